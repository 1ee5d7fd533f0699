#!/bin/sh
# PackageInstall.sh PACKAGE_BUILD VERSION BUILT_ORIVANE: installs the package with dpkg -i, runs
# the installed programs, removes the package and checks that nothing of it is left, not even
# dpkg's record of it. Only as root, only while dpkg is free, and never over an orivane that is
# already installed; otherwise it is skipped (exit 77) with the reason.
set -u
package_build=$1
version=$2
built_orivane=$3
deb=$package_build/orivane_${version}_$(dpkg --print-architecture).deb

if [ "$(id -u)" -ne 0 ]; then
  echo "skipped: installing a package needs root"
  exit 77
fi
if dpkg-query -W -f='${Status}' orivane 2>/dev/null | grep -q 'installed'; then
  echo "skipped: orivane is installed on this machine, and the test would remove it"
  exit 77
fi

work=$(mktemp -d)
installed=no
clean_up() {
  [ "$installed" = yes ] && dpkg -P orivane >/dev/null 2>&1
  rm -rf "$work"
}
trap clean_up EXIT

if ! dpkg -i "$deb" >"$work/dpkg" 2>&1; then
  if grep -qi 'lock' "$work/dpkg"; then
    echo "skipped: dpkg is busy:"
    cat "$work/dpkg"
    exit 77
  fi
  echo "dpkg -i $deb failed:"
  cat "$work/dpkg"
  dpkg-query -W orivane >/dev/null 2>&1 && installed=yes
  exit 1
fi
installed=yes
status=0
fail() {
  echo "$*"
  status=1
}

# Both programs name themselves and the one version (the number after the last blank of the
# first line, the GNU form), the copyright and the licence, in the same form.
for program in orivane orivane-comspec; do
  said=$("/usr/bin/$program" --version 2>&1) || fail "/usr/bin/$program --version failed: $said"
  first=$(printf '%s\n' "$said" | sed -n 1p)
  case "$first" in
    "$program "*" $version" | "$program $version") ;;
    *) fail "/usr/bin/$program --version does not name $program $version: $first" ;;
  esac
  printf '%s\n' "$said" | sed -n 2p | grep -q '^Copyright (C) [0-9]' ||
    fail "/usr/bin/$program --version has no copyright line second: $said"
  printf '%s\n' "$said" | sed -n 3p | grep -q '^License: MIT' ||
    fail "/usr/bin/$program --version names no MIT licence: $said"
  printf '%s\n' "$said" | sed "1s/^$program /PROGRAM /" >"$work/version-$program"
done
cmp -s "$work/version-orivane" "$work/version-orivane-comspec" ||
  fail "orivane and orivane-comspec --version differ in form: $(cat "$work"/version-*)"

# The scripting mode: the installed program makes the same banner as the one under test: as text
# by default, a block of 393 bytes per character at scale 1 (LF line ends), and as the banner file
# with --format=ban, 402 bytes per character (CR LF). Where the program under test has no scripting
# mode yet (it asks for a terminal), there is nothing to compare.
if "$built_orivane" Hi </dev/null >"$work/expected" 2>/dev/null; then
  while read -r format size block; do
    "$built_orivane" --format="$format" Hi </dev/null >"$work/expected" 2>/dev/null
    if ! /usr/bin/orivane --format="$format" Hi </dev/null >"$work/banner" 2>"$work/error"; then
      fail "/usr/bin/orivane --format=$format Hi failed: $(cat "$work/error")"
    elif ! cmp -s "$work/expected" "$work/banner"; then
      fail "/usr/bin/orivane --format=$format Hi differs from $built_orivane --format=$format Hi"
    elif [ "$(wc -c <"$work/banner")" -ne "$size" ]; then
      fail "/usr/bin/orivane --format=$format Hi wrote $(wc -c <"$work/banner") bytes, not 2 x $block"
    fi
  done <<'EOF'
text 786 393
ban 804 402
EOF
  if [ "$(tr -d -c '\r' <"$work/banner" | wc -c)" -ne 18 ]; then
    fail "/usr/bin/orivane --format=ban Hi does not end its 18 lines with CR LF"
  fi
  # A picture: the installed program finds its drawing module under /usr/lib/orivane.
  if ! PAPERSIZE=a4 /usr/bin/orivane -o "$work/b.pdf" Hi </dev/null 2>"$work/error"; then
    fail "/usr/bin/orivane -o b.pdf Hi failed: $(cat "$work/error")"
  elif [ "$(head -c 5 "$work/b.pdf")" != "%PDF-" ]; then
    fail "/usr/bin/orivane -o b.pdf Hi wrote no PDF"
  fi
else
  echo "note: $built_orivane Hi makes no banner yet; only --version was checked"
fi

# Each shell finds the installed completion where it looks by itself, with a home of its own.
if command -v zsh >/dev/null; then
  found=$(HOME=$work ZDOTDIR=$work zsh -fc 'autoload -Uz compinit && compinit -u -D && print -r -- $_comps[orivane]')
  [ "$found" = _orivane ] || fail "zsh does not find the installed completion: '$found'"
fi
if command -v fish >/dev/null; then
  found=$(cd "$work" && HOME=$work XDG_CONFIG_HOME=$work XDG_DATA_HOME=$work fish -c 'complete -C "orivane --form"' | cut -f1)
  [ "$found" = --format= ] || fail "fish does not find the installed completion: '$found'"
fi

# A remove leaves nothing for a purge: the package has no configuration files and no scripts, so
# dpkg forgets it at once instead of keeping it in state rc.
if ! dpkg -r orivane >"$work/dpkg" 2>&1; then
  fail "dpkg -r orivane failed: $(cat "$work/dpkg")"
fi
left=$(dpkg-query -W -f='${db:Status-Abbrev}' orivane 2>/dev/null)
if [ -n "$left" ]; then
  fail "dpkg still knows orivane after dpkg -r, as '$left'"
  if ! dpkg -P orivane >"$work/dpkg" 2>&1; then
    fail "dpkg -P orivane failed: $(cat "$work/dpkg")"
  fi
fi
installed=no
if dpkg-query -W -f='${Status}' orivane 2>/dev/null | grep -q 'installed'; then
  fail "orivane is still installed after dpkg -r and -P"
fi
for left in /usr/bin/orivane /usr/bin/orivane-comspec /usr/lib/orivane /usr/share/doc/orivane \
  /usr/share/bash-completion/completions/orivane /usr/share/zsh/vendor-completions/_orivane \
  /usr/share/fish/vendor_completions.d/orivane.fish \
  /usr/share/man/man1/orivane.1.gz /usr/share/man/man1/orivane-comspec.1.gz; do
  [ -e "$left" ] && fail "$left is left after dpkg -r"
done
exit $status
