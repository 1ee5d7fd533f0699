#!/usr/bin/zsh -f
# Complete.zsh COMPLETION_DIR ORIVANE: the zsh completion for orivane as a user meets it: keys typed
# into an interactive zsh in a pseudo-terminal (zpty), compinit finding the completion on its
# fpath, the tab completing through zle. What each tab offered is caught where the completion
# hands it to zsh (compadd), and what the completed line gives `orivane` (a shell function there,
# so nothing else runs) is read back. The printers and fonts the program lists have names a shell
# would run or expand if they reached it as code.
emulate -R zsh
setopt extendedglob
completion_dir=$1
orivane=$2

zmodload zsh/zpty 2>/dev/null || {
  print "skipped: this zsh has no zpty module"
  exit 77
}

work=$(mktemp -d) || exit 1
Cleanup() {
  zpty -d shell 2>/dev/null
  rm -rf -- "$work"
}
trap Cleanup EXIT
mkdir -p $work/bin $work/home $work/zdot $work/files/sub $work/files/odd $work/plain

# The orivane on PATH lists what $work/printers and $work/fonts hold, or does what $work/lister
# says (fail, hang), and is the real program for everything else. Its help names --font as the
# program's does, where the program's does not yet, and one option more, in words that would run
# if read as code.
cat >$work/bin/orivane <<EOF
#!/bin/sh
if [ -f $work/lister ]; then
  case \$1 in --list-printers | --list-fonts) . $work/lister ;; esac
fi
case \$1 in
  --list-printers) exec cat $work/printers ;;
  --list-fonts) exec cat $work/fonts ;;
  --help)
    help=\$(${(q)orivane} --help) || exit
    printf '%s\\n' "\$help"
    case \$help in *--font=*) ;; *) echo '      --font=FONT        every letter from FONT' ;; esac
    echo '      --say-words        words [\$(touch\${IFS}PWNED)]: \`touch\${IFS}PWNED\`'
    exit 0
    ;;
esac
exec ${(q)orivane} "\$@"
EOF
chmod +x $work/bin/orivane

run='$(touch${IFS}PWNED)'
tick='`touch${IFS}PWNED`'
hostile=($run $tick '*' '~root' '{a,b}' '$((1+2))' '${HOME}' 'my printer' "it's" 'Q"!' 'Office:2' 'Laser')
print -rl -- $hostile >$work/printers
# As --list-fonts says them: the name first, then what it is.
fonts=($run '*' '{a,b}' '$((1+2))' 'Lat15-Fixed16')
for name in $fonts; do
  print -r -- "  $name    16 rows    256 characters  /usr/share/consolefonts/x.psf.gz"
done >$work/fonts
touch $work/files/sub/inner.ban $work/files/HELLO.BAN $work/files/old.ban $work/files/hello.pdf "$work/files/odd/${run}a" \
  $work/plain/notes.txt

cat >$work/zdot/.zshrc <<EOF
fpath=(${(q)completion_dir} \$fpath)
autoload -Uz compinit && compinit -u -D
unsetopt autolist listbeep beep
PS1='> '
orivane() { print -rl -- "\$@" >$work/args.new && mv $work/args.new $work/args }
# Every word offered reaches zsh through compadd: those that match what is typed are noted.
compadd() {
  if (( \${@[(I)-[OAD]*]} )); then
    builtin compadd "\$@"
    return
  fi
  local -a hits
  builtin compadd -O hits "\$@"
  (( \$#hits )) && print -rl -- "\${hits[@]}" >>$work/offered
  builtin compadd "\$@"
}
# ^T ends a try: the line as completed is noted and cleared.
precmd() { : >$work/prompt }
Done() { print -r -- "\$BUFFER" >$work/line.new && mv $work/line.new $work/line; BUFFER= }
zle -N Done
bindkey '^T' Done
cd $work/files
: >$work/ready
EOF

zpty shell "env -i HOME=${(q)work}/home ZDOTDIR=${(q)work}/zdot PATH=${(q)work}/bin:${(q)PATH} TERM=xterm LANG=C.UTF-8 zsh -i"

screen=''
# WaitFor FILE: whether FILE appears within ten seconds; what the shell shows meanwhile is kept
# in screen, and read so its terminal never fills.
WaitFor() {
  local tries chunk
  for ((tries = 0; tries < 200; tries++)); do
    while zpty -rt shell chunk 2>/dev/null; do screen+=$chunk; done
    [[ -e $1 ]] && return 0
    sleep 0.05
  done
  return 1
}
WaitFor $work/ready || {
  print "the interactive zsh did not start"
  exit 1
}

failed=0
Fail() {
  print -r -- "$@"
  failed=1
}
Ran() {
  if [[ -n $(find $work -name 'PWNED*') ]]; then
    find $work -name 'PWNED*' -delete
    return 0
  fi
  return 1
}

# Offered TYPED: sets offered to the words a tab after TYPED offers, sorted, one a line, and
# screen to what the terminal showed meanwhile.
Offered() {
  rm -f $work/offered $work/line
  screen=''
  offered=''
  zpty -wn shell "$1"$'\t\x14'
  WaitFor $work/line || {
    Fail "typing '$1' and a tab did not come back"
    return
  }
  [[ -f $work/offered ]] && offered=$(LC_ALL=C sort -u $work/offered)
}

# Expect TYPED WORD...: a tab after TYPED offers exactly these words, and runs nothing.
Expect() {
  local typed=$1 got expected
  shift
  Offered $typed
  got=$offered
  expected=$( (($#)) && print -rl -- "$@" | LC_ALL=C sort -u)
  [[ $got == $expected ]] || Fail "'$typed' offered:"$'\n'"$got"$'\n'"expected:"$'\n'"$expected"
  Ran && Fail "completing '$typed' ran a command a name held"
}

# Gives TYPED ARG...: TYPED, a tab and Enter hand orivane exactly these arguments.
Gives() {
  local typed=$1 got expected
  shift
  rm -f $work/args
  zpty -wn shell "$typed"$'\t\r'
  if WaitFor $work/args; then
    got=$(<$work/args)
    expected=$(print -rl -- "$@")
    [[ $got == $expected ]] || Fail "'$typed', a tab and Enter gave:"$'\n'"$got"$'\n'"expected:"$'\n'"$expected"
  else
    Fail "'$typed', a tab and Enter did not run orivane"
    rm -f $work/prompt
    zpty -wn shell $'\x03'
    WaitFor $work/prompt
  fi
  Ran && Fail "completing '$typed' ran a command a name held"
}

# An option that takes its value in the same word or the next is offered by its name.
Expect 'orivane --sc' --scale
Expect 'orivane --say' --say-words
Expect 'orivane --scale ' 1 2 3
Expect 'orivane --scale=' 1 2 3
Expect 'orivane -s ' 1 2 3
Expect 'orivane --format ' ban pdf png svg text
Expect 'orivane --format p' pdf png
Expect 'orivane --paper le' ledger legal letter
Expect 'orivane --paper s' strip strip:
Expect 'orivane -d ' $hostile
Expect 'orivane --destination=' $hostile
Expect 'orivane -d L' Laser
Expect 'orivane --font ' $fonts
# Files as zsh lists them: the name, a folder's / and the path typed before it aside.
Expect 'orivane -o ' HELLO.BAN hello.pdf odd old.ban sub
Expect 'orivane --from ' HELLO.BAN odd old.ban sub
Expect 'orivane --from ../plain/' notes.txt
Expect 'orivane -f '

# Every long option the program's help lists is offered after --.
Offered 'orivane --'
offered=$'\n'$offered$'\n'
for option in ${(u)${(f)"$(env -i PATH=$PATH LANG=C.UTF-8 $orivane --help | grep -o -- '--[a-z][a-z0-9-]*')"}}; do
  [[ $offered == *$'\n'$option(|=)$'\n'* ]] || Fail "'orivane --' does not offer $option"
done

Gives "orivane -d '\$(t" -d $run
Gives 'orivane -d \`' -d $tick
Gives 'orivane -d my' -d 'my printer'
Gives "orivane -d '~r" -d '~root'
Gives 'orivane -d \~r' -d '~root'
Gives "orivane -d '\$((" -d '$((1+2))'
Gives "orivane -d '\${" -d '${HOME}'
Gives 'orivane -d \{' -d '{a,b}'
Gives 'orivane -d "{' -d '{a,b}'
Gives 'orivane -d \*' -d '*'
Gives 'orivane -d "it' -d "it's"
Gives 'orivane -d Off' -d Office:2
Gives "orivane -d 'Q" -d 'Q"!'
Gives 'orivane --destination=L' --destination=Laser
Gives "orivane --destination='my" '--destination=my printer'
Gives "orivane --font '\$(t" --font $run
Gives "orivane --font=\\*" '--font=*'
Gives 'orivane --font Lat' --font Lat15-Fixed16
Gives 'orivane --font ../plain/n' --font ../plain/notes.txt
Gives "orivane -o 'odd/\$" -o "odd/${run}a"
Gives 'orivane -o sub/i' -o sub/inner.ban
Gives 'orivane --from=H' --from=HELLO.BAN

# A program that does not know the listing options (it fails, saying so), one that hangs, and one
# that ignores the request to stop as well: nothing offered, nothing said, within the time-out.
for lister in 'echo "orivane: unrecognized option" >&2; exit 2' 'exec sleep 30' \
  'trap "" TERM; exec sleep 30'; do
  print -r -- $lister >$work/lister
  start=$SECONDS
  for typed in 'orivane -d ' 'orivane --font '; do
    Expect $typed
    [[ $screen == *unrecognized* ]] && Fail "with a lister that does '$lister', its message was shown"
  done
  (( SECONDS - start <= 8 )) || Fail "with a lister that does '$lister', completing took $((SECONDS - start)) s"
done

exit $failed
