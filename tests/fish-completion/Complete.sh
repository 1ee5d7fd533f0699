#!/bin/bash
# Complete.sh COMPLETION ORIVANE: the fish completion for orivane in a real fish: the completion
# installed in a vendor_completions.d of a data folder fish is given, so fish finds and loads it
# by the command's name as it does Debian's, and each command line completed with `complete -C`,
# which gives the words a tab would offer. The printers and fonts the program lists have names a
# shell would run or expand if they reached it as code.
# The names and typed words hold $ and backticks as text, for the completion to meet.
# shellcheck disable=SC2016
set -u
completion=$1
orivane=$2

if ! command -v fish >/dev/null; then
  echo "skipped: no fish"
  exit 77
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/bin" "$work/home" "$work/share/fish/vendor_completions.d" "$work/files/sub" "$work/plain"
cp "$completion" "$work/share/fish/vendor_completions.d/orivane.fish"

# The orivane on PATH lists what $work/printers and $work/fonts hold, or does what $work/lister
# says (fail, hang), and is the real program for everything else. Its help names --font as the
# program's does, where the program's does not yet, and one option more, in words that would run
# if read as code.
cat >"$work/bin/orivane" <<EOF
#!/bin/sh
if [ -f '$work/lister' ]; then
  case \$1 in --list-printers | --list-fonts) . '$work/lister' ;; esac
fi
case \$1 in
  --list-printers) exec cat '$work/printers' ;;
  --list-fonts) exec cat '$work/fonts' ;;
  --help)
    help=\$('$orivane' --help) || exit
    printf '%s\\n' "\$help"
    case \$help in *--font=*) ;; *) echo '      --font=FONT        every letter from FONT' ;; esac
    echo '      --say-words        words [\$(touch\${IFS}PWNED)]: \`touch\${IFS}PWNED\`'
    exit 0
    ;;
esac
exec '$orivane' "\$@"
EOF
chmod +x "$work/bin/orivane"

run='$(touch${IFS}PWNED)'
tick='`touch${IFS}PWNED`'
hostile=("$run" "$tick" '*' '~root' '{a,b}' '$((1+2))' '${HOME}' 'my printer' "it's" 'Q"!' 'Office:2' 'Laser')
printf '%s\n' "${hostile[@]}" >"$work/printers"
# As --list-fonts says them: the name first, then what it is.
fonts=("$run" '*' '{a,b}' '$((1+2))' 'Lat15-Fixed16')
printf '  %s    16 rows    256 characters  /usr/share/consolefonts/x.psf.gz\n' "${fonts[@]}" >"$work/fonts"
touch "$work/files/HELLO.BAN" "$work/files/old.ban" "$work/files/hello.pdf" "$work/files/sub/inner.ban" \
  "$work/plain/notes.txt"

status=0
# Offered LINE: the words completing LINE offers, sorted, one a line, their descriptions aside;
# whatever fish or the completion says on the error output goes to $work/said.
Offered() {
  (cd "$work/files" && env -i HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" \
    XDG_DATA_HOME="$work/home/.local/share" XDG_DATA_DIRS="$work/share:/usr/share" \
    PATH="$work/bin:$PATH" LANG=C.UTF-8 fish -c 'complete -C $argv[1]' "$1" 2>"$work/said") |
    cut -f1 | LC_ALL=C sort -u
}

# Expect LINE WORD...: completing LINE offers exactly these words, says nothing and runs nothing.
Expect() {
  local line=$1 got expected
  shift
  got=$(Offered "$line")
  expected=$( (($#)) && printf '%s\n' "$@" | LC_ALL=C sort -u)
  if [ "$got" != "$expected" ]; then
    printf "'%s' offered:\n%s\nexpected:\n%s\n" "$line" "$got" "$expected"
    status=1
  fi
  if [ -s "$work/said" ]; then
    printf "completing '%s' said:\n%s\n" "$line" "$(head -5 "$work/said")"
    status=1
  fi
  if [ -n "$(find "$work" -name 'PWNED*')" ]; then
    echo "completing '$line' ran a command a name held"
    find "$work" -name 'PWNED*' -delete
    status=1
  fi
}

Expect 'orivane --sc' --scale=
Expect 'orivane --scale ' 1 2 3
Expect 'orivane --scale=' --scale=1 --scale=2 --scale=3
Expect 'orivane -s ' 1 2 3
Expect 'orivane --format ' ban pdf png svg text
Expect 'orivane --format p' pdf png
Expect 'orivane --paper le' ledger legal letter
Expect 'orivane --paper s' strip strip:
Expect 'orivane -d ' "${hostile[@]}"
Expect 'orivane -d L' Laser
Expect "orivane -d '\$(t" "$run"
Expect 'orivane -d \*' '*'
Expect 'orivane -d \~' '~root'
Expect "orivane -d '\$((" '$((1+2))'
Expect "orivane -d 'my" 'my printer'
Expect 'orivane --destination=' "${hostile[@]/#/--destination=}"
Expect "orivane --destination='\${" '--destination=${HOME}'
Expect 'orivane --font ' "${fonts[@]}"
Expect "orivane --font '\$(" "$run" '$((1+2))'
Expect 'orivane --font=L' --font=Lat15-Fixed16
Expect 'orivane --font ../plain/' ../plain/notes.txt
Expect 'orivane -o ' HELLO.BAN hello.pdf old.ban sub/
Expect 'orivane --output=hello.p' --output=hello.pdf
Expect 'orivane --from ' HELLO.BAN hello.pdf old.ban sub/
Expect 'orivane --from=s' --from=sub/
Expect 'orivane --from sub/' sub/inner.ban
Expect 'orivane -f '
Expect 'orivane '

# The help's words for an option are shown as they are.
Expect 'orivane --say' --say-words
got=$(cd "$work/files" && env -i HOME="$work/home" XDG_DATA_DIRS="$work/share:/usr/share" \
  PATH="$work/bin:$PATH" LANG=C.UTF-8 fish -c 'complete -C "orivane --say"')
expected=$(printf '%s\t%s' --say-words "words [$run]: $tick")
[ "$got" = "$expected" ] || { echo "'orivane --say' offered '$got', expected '$expected'"; status=1; }

# --from lists banner files and folders before the rest.
got=$(cd "$work/files" && env -i HOME="$work/home" XDG_DATA_DIRS="$work/share:/usr/share" \
  PATH="$work/bin:$PATH" LANG=C.UTF-8 fish -c 'complete -C "orivane --from "' | cut -f1 | tr '\n' ' ')
case $got in
  *hello.pdf*BAN* | *hello.pdf*old.ban* | *hello.pdf*sub/*)
    echo "'orivane --from ' put another file before the banner files: $got"
    status=1
    ;;
esac

# Every long option the program's help lists is offered after --.
offered=" $(Offered 'orivane --' | tr '\n' ' ') "
for option in $(env -i PATH="$PATH" LANG=C.UTF-8 "$orivane" --help | grep -o -- '--[a-z][a-z0-9-]*' | sort -u); do
  case $offered in
    *" $option "* | *" $option= "*) ;;
    *) echo "'orivane --' does not offer $option"; status=1 ;;
  esac
done

# A program that does not know the listing options (it fails, saying so), one that hangs, and one
# that ignores the request to stop as well: nothing offered, nothing said, within the time-out.
# The time is measured in whole seconds, far above the bound, so a loaded machine does not fail it.
for lister in 'echo "orivane: unrecognized option" >&2; exit 2' 'exec sleep 30' \
  'trap "" TERM; exec sleep 30'; do
  printf '%s\n' "$lister" >"$work/lister"
  for line in 'orivane -d ' 'orivane --font '; do
    start=$(date +%s)
    Expect "$line"
    elapsed=$(($(date +%s) - start))
    [ "$elapsed" -le 6 ] || { echo "with a lister that does '$lister', '$line' took ${elapsed} s"; status=1; }
  done
done

exit $status
