#!/bin/bash
# Complete.sh BASH_COMPLETION COMPLETION ORIVANE: drives the completion for orivane in a real bash,
# with bash-completion's own functions loaded, as an interactive shell would: each case is a
# command line up to the cursor and the words the completion must offer.
# The names and typed words hold $ and backticks as text, for the completion to meet.
# shellcheck disable=SC2016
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
touch "$work/files/HELLO.BAN" "$work/files/hello.pdf" "$work/files/sub/old.ban" "$work/files/sub/notes.txt"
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

cd "$work/files" || exit 1
# A scheduler that knows two destinations, as orivane --list-printers says them: the program on
# PATH does COMMAND for --list-printers and is the real one otherwise.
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
Expect 'orivane -o ' 'HELLO.BAN hello.pdf sub/'
Expect 'orivane --from H' 'HELLO.BAN'
# --from offers the banner files and folders where there are banner files, else every file.
Expect 'orivane --from ' 'HELLO.BAN sub/'
Expect 'orivane --from h' 'hello.pdf'
Expect 'orivane --from sub/' 'sub/old.ban'
Expect 'orivane -o sub/' 'sub/notes.txt sub/old.ban'
Expect 'orivane -f ' ''
# The fonts of a folder of console fonts, by name, and unifont where its file is; a path is a file.
mkdir -p "$work/fonts"
touch "$work/fonts/Uni2-VGA8.psf.gz" "$work/fonts/Lat2-Terminus16.psf.gz" "$work/fonts/My.psfu" \
  "$work/fonts/README" "$work/fonts/unifont.hex"
export ORIVANE_CONSOLE_FONTS=$work/fonts ORIVANE_UNIFONT=$work/fonts/unifont.hex
Expect 'orivane --font ' 'Lat2-Terminus16 My Uni2-VGA8 unifont'
Expect 'orivane --font U' 'Uni2-VGA8'
Expect 'orivane --font ./H' './HELLO.BAN'
export ORIVANE_UNIFONT=$work/none
Expect 'orivane --font u' ''
unset ORIVANE_CONSOLE_FONTS ORIVANE_UNIFONT

# --scale=VALUE: bash hands the = as a word of its own; the value is completed after it.
COMP_WORDBREAKS_SAVED=$COMP_WORDBREAKS
got=$(
  COMP_LINE='orivane --scale='
  COMP_POINT=${#COMP_LINE}
  COMP_WORDS=(orivane --scale "=" "")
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

# What a word offered means: readline keeps the part of the typed word before its break (an
# opening quote, a : or =) and puts the reply after it, closing the quote; a shell then reads the
# word. Both are done here for real: the kept part as readline finds it in these plain words, and
# a child bash reading the completed words back, in the current directory.
ReadBack() {
  local prev=$1 word=$2 part opening='' closing='' kept line='' reply
  part=$word
  if [[ $part == [\'\"]* ]]; then
    opening=${part:0:1}
    part=${part:1}
  else
    part=${part##*[:=]}
  fi
  kept=${word:0:${#word}-${#part}}
  COMP_WORDS=(orivane "$prev" "$word")
  COMP_CWORD=2
  COMP_LINE="orivane $prev $word"
  COMP_POINT=${#COMP_LINE}
  COMPREPLY=()
  _orivane orivane "$part" "$prev"
  for reply in "${COMPREPLY[@]}"; do
    closing=$opening
    [[ -n $opening && $reply == *"$opening" ]] && closing=
    line+=" $kept$reply$closing"
  done
  [ -n "$line" ] || return 0
  printf 'printf "%%s\\n"%s\n' "$line" >"$work/readback.sh"
  HOME=$work/home bash --norc --noprofile "$work/readback.sh"
}

# Check PREV WORD NAME...: completing WORD after PREV offers words that read back as exactly these
# names, and nothing offered or read ran or expanded anything.
Check() {
  local prev=$1 word=$2 got expected
  shift 2
  got=$(ReadBack "$prev" "$word" | LC_ALL=C sort)
  expected=$( ((${#@})) && printf '%s\n' "$@" | LC_ALL=C sort)
  if [ "$got" != "$expected" ]; then
    printf "'orivane %s %s' read back as:\n%s\nexpected:\n%s\n" "$prev" "$word" "$got" "$expected"
    status=1
  fi
  if [ -n "$(find "$work" -name 'PWNED*')" ]; then
    echo "completing 'orivane $prev $word' ran a command it was offered"
    find "$work" -name 'PWNED*' -delete
    status=1
  fi
}

# A scheduler whose queues have names a shell would run or expand (CUPS takes $, (, backticks and
# * in a name; remote and browsed queues come with theirs), a blank, a quote, a colon and an escape.
run='$(touch${IFS}PWNED)'
tick='`touch${IFS}PWNED`'
arith='$((1+2))'
home='${HOME}'
esc=$'esc\e[31m'
odd=('*' '~root' '{a,b}' 'my printer' 'Laser' "it's" 'Office:2' 'Q"!')
printf '%s\n' "$run" "$tick" "$arith" "$home" "$esc" "${odd[@]}" >"$work/printers"
Scheduler "exec cat '$work/printers'"
mkdir -p "$work/home"

Check -d '' "$run" "$tick" "$arith" "$home" "$esc" "${odd[@]}"
Check --destination L Laser
Check -d x
Check -d my 'my printer'
Check -d 'my\ p' 'my printer'
Check -d "'my" 'my printer'
Check -d '"my' 'my printer'
Check -d '\$' "$run" "$arith" "$home"
Check -d "'\$" "$run" "$arith" "$home"
Check -d '"$' "$run" "$arith" "$home"
Check -d "'\$(" "$run" "$arith"
Check -d '"$(t' "$run"
Check -d '\`' "$tick"
Check -d '"`' "$tick"
Check -d '\*' '*'
Check -d "'*" '*'
Check -d '~' '~root'
Check -d '\~' '~root'
Check -d '{' '{a,b}'
Check -d '"{' '{a,b}'
Check -d it "it's"
Check -d "'it" "it's"
Check -d '"it' "it's"
Check -d Office: Office:2
Check -d Q 'Q"!'
Check -d "'Q" 'Q"!'
Check -d '"Q' 'Q"!'
# An escape is spelt out where no quote is open, and not offered inside one.
Check -d e "$esc"
Check -d "'e"

# File names a shell would run or expand, listed from the directory.
mkdir -p "$work/files/odd/{d}"
touch "$work/files/odd/${run}a" "$work/files/odd/${run}b" "$work/files/odd/*" \
  "$work/files/odd/sp ace" "$work/files/odd/it's" "$work/home/home.ban"
Check -o odd/ "odd/${run}a" "odd/${run}b" 'odd/*' 'odd/sp ace' "odd/it's" 'odd/{d}/'
Check --output "'odd/\$" "odd/${run}a" "odd/${run}b"
Check --from '"odd/$(' "odd/${run}a" "odd/${run}b"
Check -o 'odd/\*' 'odd/*'
Check -o "'odd/sp" 'odd/sp ace'
Check -o 'odd/{' 'odd/{d}/'
# shellcheck disable=SC2088 # the ~ as the user types it
HOME=$work/home Check -o '~/h' "$work/home/home.ban"
roothome=$(getent passwd root | cut -d: -f6)
Check -o '~roo' "$roothome/"
Check -o '\~roo'

# A quote opened on a name beginning with $ (as readline leaves it after a first tab on these).
cd odd || exit 1
Check -o "'$run" "${run}a" "${run}b"
Check -o "$(printf %q "$run")" "${run}a" "${run}b"
cd .. || exit 1

# A scheduler that never answers, and one that ignores the request to stop as well: the
# destinations are given up within the time-out, and none is offered. The time is measured in
# whole seconds, far above the two-second bound, so a loaded machine does not fail it.
for hang in 'exec sleep 30' 'trap "" TERM; exec sleep 30'; do
  Scheduler "$hang"
  start=$(date +%s)
  got=$(Offered 'orivane -d ')
  elapsed=$(($(date +%s) - start))
  [ -z "$got" ] || { echo "with a scheduler that does '$hang', -d offered '$got'"; status=1; }
  [ "$elapsed" -le 6 ] || { echo "with a scheduler that does '$hang', completing -d took ${elapsed} s"; status=1; }
done
# The real orivane with no scheduler at the address it is given: nothing offered, no message.
rm "$work/bin/orivane"
ln -s "$orivane" "$work/bin/orivane"
got=$(CUPS_SERVER="$work/no-scheduler.sock" Offered 'orivane -d ' 2>&1)
[ -z "$got" ] || { echo "with no scheduler, -d offered '$got'"; status=1; }

exit $status
