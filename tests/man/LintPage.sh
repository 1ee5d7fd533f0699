#!/bin/sh
# LintPage.sh GROFF PAGE: formats PAGE as man does (through tbl, with the man macros) for the
# PostScript, ASCII and UTF-8 devices, with every warning on; any warning, or any error, fails.
set -u
groff=$1
page=$2
status=0
for device in ps ascii utf8; do
  said=$("$groff" -t -ww -z -man -T"$device" "$page" 2>&1) || status=1
  if [ -n "$said" ]; then
    printf '%s (-T%s):\n%s\n' "$page" "$device" "$said"
    status=1
  fi
done
# A @NAME@ left over means the build did not fill the page in.
if grep -n '@[A-Z_]*@' "$page"; then
  echo "$page: not filled in by the build"
  status=1
fi
exit $status
