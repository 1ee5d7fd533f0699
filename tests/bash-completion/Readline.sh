#!/bin/bash
# Readline.sh BASH_COMPLETION COMPLETION: the completion for orivane as a user meets it: keys typed
# into an interactive bash in a real terminal (tmux), the tab completing through readline, and the
# arguments the shell then hands to `orivane` (a shell function here, so nothing else runs) read
# back. Printer and file names are ones a shell would run or expand if they reached it unquoted.
# The names and typed words hold $ and backticks as text, for the completion to meet.
# shellcheck disable=SC2016
set -u
bash_completion=$1
completion=$2

if [ ! -r "$bash_completion" ]; then
  echo "skipped: no bash-completion at $bash_completion"
  exit 77
fi
if ! command -v tmux >/dev/null; then
  echo "skipped: no tmux to type into bash through"
  exit 77
fi

work=$(mktemp -d)
# shellcheck source=../support/TypedShell.sh
. "$(dirname "$0")/../support/TypedShell.sh"
trap 'tmux -S "$socket" kill-server 2>/dev/null; rm -rf "$work"' EXIT
mkdir -p "$work/bin" "$work/home/sub dir" "$work/files"
run='$(touch${IFS}PWNED)'
printf '%s\n' "$run" '`touch${IFS}PWNED`' '$((1+2))' '${HOME}' '~root' '{a,b}' '*' 'my printer' "it's" \
  'Q"!' 'Office:2' 'Laser' >"$work/printers"
# The scheduler's printers as orivane --list-printers says them; the completion runs the program,
# never the shell function below that stands for it on the command line.
printf '#!/bin/sh\n[ "$1" = --list-printers ] && exec cat "%s"\n' "$work/printers" >"$work/bin/orivane"
chmod +x "$work/bin/orivane"
touch "$work/files/${run}a" "$work/files/${run}b" "$work/home/sub dir/file.ban" "$work/home/home.ban"

{
  printf '. %q\n. %q\n' "$bash_completion" "$completion"
  printf 'orivane() { printf "%%s\\n" "$@" >%q && mv %q %q; }\n' "$work/args.new" "$work/args.new" "$work/args"
  printf 'PS1="$ "\nunset HISTFILE\ncd %q\n: >%q\n' "$work/files" "$work/ready"
} >"$work/rc"

shell=$(printf '%q ' env -i HOME="$work/home" PATH="$work/bin:$PATH" TERM=xterm LANG=C.UTF-8 \
  INPUTRC=/dev/null bash --noprofile --rcfile "$work/rc" -i)
StartShell bash "$shell"

status=0
# Try EXPECTED KEY...: types the keys (Tab and Enter as keys, anything else as text) and checks
# the arguments orivane was given, one a line, and that nothing the names hold ran.
Try() {
  local expected=$1 key got
  shift
  rm -f "$work/args"
  for key; do
    case $key in
      Tab | Enter) tmux -S "$socket" send-keys "$key" ;;
      *) tmux -S "$socket" send-keys -l "$key" ;;
    esac
  done
  if WaitFor "$work/args"; then
    got=$(cat "$work/args")
    [ "$got" = "$expected" ] || {
      printf 'typing %s gave orivane:\n%s\nexpected:\n%s\n' "$*" "$got" "$expected"
      status=1
    }
  else
    printf 'typing %s did not run orivane; the screen:\n%s\n' "$*" "$(tmux -S "$socket" capture-pane -p)"
    tmux -S "$socket" send-keys C-c
    status=1
  fi
  RanNothing "$*"
}

nl=$'\n'
Try "-d$nl$run" "orivane -d '\$(t" Tab Enter
Try "-d${nl}my printer" 'orivane -d my' Tab Enter
Try "-d$nl~root" 'orivane -d ~r' Tab Enter
Try "-d$nl\$((1+2))" 'orivane -d "$((' Tab Enter
Try "-d$nl{a,b}" 'orivane -d {' Tab Enter
Try "-d$nl*" 'orivane -d \*' Tab Enter
Try "-d${nl}it's" "orivane -d 'it" Tab Enter
Try "-d${nl}Q\"!" 'orivane -d "Q' Tab Enter
Try "-d${nl}Office:2" 'orivane -d Office:' Tab Enter
Try "--destination=Laser" 'orivane --destination=L' Tab Enter
Try "--destination=my printer" "orivane --destination='my" Tab Enter
Try "--destination=\${HOME}" 'orivane --destination="${' Tab Enter
# Two files whose names begin with a command: the first tab leaves it in an open quote, the
# second lists both, a third completes the one chosen.
Try "-o$nl${run}a" "orivane -o '" Tab Tab a Tab Enter
# A directory is gone into, its name's blank quoted.
Try "-o$nl$work/home/sub dir/file.ban" 'orivane -o ~/su' Tab f Tab Enter
Try "-o$nl$work/home/home.ban" 'orivane -o ~/h' Tab Enter

exit $status
