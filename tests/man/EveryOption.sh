#!/bin/sh
# EveryOption.sh GROFF ORIVANE PAGE: every long option that `orivane --help` lists is described
# in the manual page, so the page cannot fall behind the program, and an option that takes a
# value names it as --help does (--from=FILE in both, not FILE in one and NAME in the other).
set -u
groff=$1
orivane=$2
page=$3
# In a clean environment, as the tests start every program: an ORIVANE_CHARSET or a locale the
# developer has exported is not the page's concern.
if ! help=$(env -i PATH="$PATH" LANG=C.UTF-8 "$orivane" --help 2>/dev/null </dev/null); then
  echo "skipped: $orivane --help does not run yet"
  exit 77
fi
options=$(printf '%s\n' "$help" | grep -o -- '--[a-z][a-z0-9-]*' | sort -u)
if [ -z "$options" ]; then
  echo "orivane --help lists no long option:"
  printf '%s\n' "$help"
  exit 1
fi
# The page as it reads, with the formatting taken out.
text=$("$groff" -t -man -Tascii -P-cbou "$page" 2>/dev/null)
status=0
for option in $options; do
  if ! printf '%s\n' "$text" | grep -q -- "$option"; then
    echo "$page does not describe $option"
    status=1
  fi
done
valued=$(printf '%s\n' "$help" | grep -o -- '--[a-z][a-z0-9-]*=[A-Z][A-Z]*' | sort -u)
for option in $valued; do
  if ! printf '%s\n' "$text" | grep -q -- "$option"; then
    echo "$page does not name the value of ${option%%=*} as --help does: $option"
    status=1
  fi
done
exit $status
