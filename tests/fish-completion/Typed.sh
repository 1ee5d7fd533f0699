#!/bin/bash
# Typed.sh COMPLETION ORIVANE: the fish completion as a user meets it: keys typed into an interactive fish
# in a real terminal (tmux), the tab completing, and the arguments the shell then hands to
# `orivane` (a fish function there, so nothing else runs) read back. The printers the program
# lists have names a shell would run or expand if the completed line held them unquoted.
# The names and typed words hold $ and backticks as text, for the completion to meet.
# shellcheck disable=SC2016
set -u
completion=$1
orivane=$2

if ! command -v fish >/dev/null; then
  echo "skipped: no fish"
  exit 77
fi
if ! command -v tmux >/dev/null; then
  echo "skipped: no tmux to type into fish through"
  exit 77
fi

work=$(mktemp -d)
# shellcheck source=../support/TypedShell.sh
. "$(dirname "$0")/../support/TypedShell.sh"
trap 'tmux -S "$socket" kill-server 2>/dev/null; rm -rf "$work"' EXIT
mkdir -p "$work/bin" "$work/home" "$work/share/fish/vendor_completions.d" "$work/files"
cp "$completion" "$work/share/fish/vendor_completions.d/orivane.fish"
run='$(touch${IFS}PWNED)'
printf '%s\n' "$run" '`touch${IFS}PWNED`' '$((1+2))' '${HOME}' '~root' '{a,b}' '*' 'my printer' \
  "it's" 'Q"!' 'Laser' >"$work/printers"
# The orivane on PATH lists those printers and is the real program for everything else; the
# completed line runs the function.
printf '#!/bin/sh\n[ "$1" = --list-printers ] && exec cat %q\nexec %q "$@"\n' "$work/printers" "$orivane" \
  >"$work/bin/orivane"
chmod +x "$work/bin/orivane"
touch "$work/files/${run}.ban"

cat >"$work/rc.fish" <<EOF
function orivane
    printf '%s\n' \$argv >'$work/args.new'; and mv '$work/args.new' '$work/args'
end
function fish_prompt
    echo '> '
end
cd '$work/files'
: >'$work/ready'
EOF

# The runtime folder too: fish falls back to /tmp/fish.$USER without one.
mkdir -p -m 700 "$work/runtime"
shell=$(printf '%q ' env -i HOME="$work/home" XDG_RUNTIME_DIR="$work/runtime" XDG_CONFIG_HOME="$work/home/.config" \
  XDG_DATA_HOME="$work/home/.local/share" XDG_DATA_DIRS="$work/share:/usr/share" \
  PATH="$work/bin:$PATH" TERM=xterm LANG=C.UTF-8 fish -C "source '$work/rc.fish'")
StartShell fish "$shell"

# CompletedLine LINE: whether the prompt's line, LINE as typed, has changed within ten seconds.
CompletedLine() {
  local tries now
  for ((tries = 0; tries < 200; tries++)); do
    now=$(tmux -S "$socket" capture-pane -p | grep -a '^> ' | tail -1 | sed 's/ *$//')
    [ -n "$now" ] && [ "$now" != "$1" ] && return 0
    sleep 0.05
  done
  return 1
}

status=0
# Try EXPECTED TYPED: types TYPED, a tab and Enter, and checks the arguments orivane was given,
# one a line, and that nothing the names hold ran.
Try() {
  local expected=$1 typed=$2 got
  rm -f "$work/args"
  tmux -S "$socket" send-keys -l "$typed"
  tmux -S "$socket" send-keys Tab
  # Enter only once the tab has changed the line: fish may still be reading the keys before.
  CompletedLine "> $typed" && tmux -S "$socket" send-keys Enter
  if WaitFor "$work/args"; then
    got=$(cat "$work/args")
    [ "$got" = "$expected" ] || {
      printf 'typing %s, a tab and Enter gave orivane:\n%s\nexpected:\n%s\n' "$typed" "$got" "$expected"
      status=1
    }
  else
    printf 'typing %s, a tab and Enter did not run orivane; the screen:\n%s\n' "$typed" \
      "$(tmux -S "$socket" capture-pane -p)"
    tmux -S "$socket" send-keys C-c
    status=1
  fi
  RanNothing "$typed"
}

nl=$'\n'
Try "-d$nl$run" "orivane -d '\$(t"
Try "-d$nl\`touch\${IFS}PWNED\`" 'orivane -d \`'
Try "-d$nl\$((1+2))" "orivane -d '\$(("
Try "-d$nl~root" 'orivane -d \~'
Try "-d$nl{a,b}" 'orivane -d \{'
Try "-d$nl*" "orivane -d '*"
Try "-d${nl}my printer" 'orivane -d my'
Try "-d${nl}it's" 'orivane -d it'
Try "-d${nl}Q\"!" 'orivane -d Q'
Try '--destination=${HOME}' 'orivane --destination=\$\{'
Try "--from=${run}.ban" "orivane --from='\$"

exit $status
