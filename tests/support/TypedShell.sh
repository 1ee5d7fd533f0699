# TypedShell.sh, sourced by the tests that type into an interactive shell in a real terminal: a
# tmux of the test's own, waiting for what the shell writes, and the check that nothing a name
# held was run. The test sets $work (its scratch folder) before sourcing this, and its own EXIT
# trap ends the tmux ("$socket") and removes $work; `status` is the test's outcome.

# A tmux of its own, whatever terminal or tmux the test itself runs in.
unset TMUX
socket=$work/tmux

# WaitFor FILE: whether FILE appears within ten seconds.
WaitFor() {
  local tries
  for ((tries = 0; tries < 200; tries++)); do
    [ -e "$1" ] && return 0
    sleep 0.05
  done
  return 1
}

# StartShell NAME COMMAND: runs COMMAND, an interactive shell that writes $work/ready once it is
# up, in the tmux, 200 columns by 50 lines; ends the test where it does not start.
StartShell() {
  tmux -S "$socket" -f /dev/null new-session -d -x 200 -y 50 "$2"
  WaitFor "$work/ready" || {
    echo "the interactive $1 did not start"
    exit 1
  }
}

# RanNothing TYPED: fails the test where typing TYPED ran a command a name held (each such name
# touches a file PWNED).
RanNothing() {
  if [ -n "$(find "$work" -name 'PWNED*')" ]; then
    echo "typing $1 ran a command a name held"
    find "$work" -name 'PWNED*' -delete
    status=1
  fi
}
