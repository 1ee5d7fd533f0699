#!/bin/bash
# Complete.sh BASH_COMPLETION COMPLETION ORIVANE: drives the completion for orivane in a real bash,
# with bash-completion's own functions loaded, as an interactive shell would: each case is a
# command line up to the cursor and the words the completion must offer.
set -u
bash_completion=$1
completion=$2
orivane=$3

if [ ! -r "$bash_completion" ]; then
  echo "skipped: no bash-completion at $bash_completion"
  exit 77
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/bin" "$work/files/sub"
ln -s "$orivane" "$work/bin/orivane"
touch "$work/files/HELLO.BAN" "$work/files/hello.pdf"
PATH="$work/bin:$PATH"

# shellcheck disable=SC1090
. "$bash_completion"
# shellcheck disable=SC1090
. "$completion"

# compopt works only inside a completion bash itself started; what it would set is not offered
# words, so here it does nothing.
compopt() { :; }

# The words offered for a command line whose cursor is at its end, one a line, sorted.
Offered() {
  local line=$1
  COMP_LINE=$line
  COMP_POINT=${#line}
  # bash splits the line at blanks and at COMP_WORDBREAKS' = as readline does.
  read -r -a COMP_WORDS <<<"$line"
  [[ $line == *' ' ]] && COMP_WORDS+=("")
  COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
  COMPREPLY=()
  _orivane orivane "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]:-}"
  printf '%s\n' "${COMPREPLY[@]}" | sort -u | tr '\n' ' ' | sed 's/ $//'
}

status=0
Expect() {
  local line=$1 expected=$2 got
  got=$(Offered "$line")
  if [ "$got" != "$expected" ]; then
    echo "'$line' offered '$got', expected '$expected'"
    status=1
  fi
}

cd "$work/files"
# A scheduler that knows two destinations, as orivane --list-printers says them.
Scheduler() {
  rm -f "$work/bin/orivane"
  printf '#!/bin/sh\n[ "$1" = --list-printers ] || exec "%s" "$@"\n%s\n' "$orivane" "$1" \
    >"$work/bin/orivane"
  chmod +x "$work/bin/orivane"
}
Scheduler 'printf "PDF\\nLaser\\n"'

Expect 'orivane --sc' '--scale='
Expect 'orivane --scale ' '1 2 3'
Expect 'orivane -s ' '1 2 3'
Expect 'orivane --format ' 'ban pdf png svg text'
Expect 'orivane --format p' 'pdf png'
Expect 'orivane --paper le' 'ledger legal letter'
Expect 'orivane --paper s' 'strip strip:'
Expect 'orivane --destination ' 'Laser PDF'
Expect 'orivane -d L' 'Laser'
Expect 'orivane -o ' 'HELLO.BAN hello.pdf sub'
Expect 'orivane --from H' 'HELLO.BAN'
Expect 'orivane -f ' ''

# --scale=VALUE: bash hands the = as a word of its own; the value is completed after it.
COMP_WORDBREAKS_SAVED=$COMP_WORDBREAKS
got=$(
  COMP_LINE='orivane --scale='
  COMP_POINT=${#COMP_LINE}
  COMP_WORDS=(orivane --scale = "")
  COMP_CWORD=3
  _orivane orivane "" "="
  printf '%s ' "${COMPREPLY[@]}"
)
[ "$got" = "1 2 3 " ] || { echo "'orivane --scale=' offered '$got', expected '1 2 3'"; status=1; }
COMP_WORDBREAKS=$COMP_WORDBREAKS_SAVED

# Every long option the program's help lists is offered after --.
offered=" $(Offered 'orivane --') "
for option in $(env -i PATH="$PATH" LANG=C.UTF-8 orivane --help | grep -o -- '--[a-z][a-z0-9-]*' | sort -u); do
  case $offered in
    *" $option "* | *" $option= "*) ;;
    *) echo "'orivane --' does not offer $option"; status=1 ;;
  esac
done

# A scheduler that never answers: the destinations are given up within the time-out, and none is
# offered. The time is measured in whole seconds, far above the one-second bound, so a loaded
# machine does not fail it.
Scheduler 'exec sleep 60'
start=$(date +%s)
got=$(Offered 'orivane -d ')
elapsed=$(($(date +%s) - start))
[ -z "$got" ] || { echo "with no scheduler answering, -d offered '$got'"; status=1; }
[ "$elapsed" -le 5 ] || { echo "with no scheduler answering, completing -d took ${elapsed} s"; status=1; }
# The real orivane with no scheduler at the address it is given: nothing offered, no message.
rm "$work/bin/orivane"
ln -s "$orivane" "$work/bin/orivane"
got=$(CUPS_SERVER="$work/no-scheduler.sock" Offered 'orivane -d ' 2>&1)
[ -z "$got" ] || { echo "with no scheduler, -d offered '$got'"; status=1; }

exit $status
