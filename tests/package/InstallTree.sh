#!/bin/sh
# InstallTree.sh BUILD_DIR VERSION: `cmake --install` into a staging directory (DESTDIR) under a
# prefix of its own puts exactly the programs, the manual pages and the documents in their
# places, stripped, and the installed programs run from there.
set -eu
build=$1
version=$2
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
prefix=/opt/orivane-test

DESTDIR="$stage" cmake --install "$build" --prefix "$prefix" >/dev/null
root=$stage$prefix
if [ ! -d "$root" ]; then
  echo "nothing was installed under DESTDIR/$prefix:"
  find "$stage"
  exit 1
fi

expected="bin/orivane
bin/orivane-comspec
lib/orivane/orivane-picture.so
share/bash-completion/completions/orivane
share/doc/orivane/LICENSE
share/doc/orivane/README.md
share/doc/orivane/docs/banner-page.png
share/doc/orivane/docs/interactive-run.png
share/man/man1/orivane-comspec.1
share/man/man1/orivane.1
share/zsh/vendor-completions/_orivane
share/fish/vendor_completions.d/orivane.fish"
found=$(cd "$stage" && find . ! -type d | sort)
wanted=$(printf '%s\n' "$expected" | sed "s|^|.$prefix/|" | sort)
if [ "$found" != "$wanted" ]; then
  echo "installed files:"
  printf '%s\n' "$found"
  echo "expected:"
  printf '%s\n' "$wanted"
  exit 1
fi

for program in orivane orivane-comspec; do
  if [ ! -x "$root/bin/$program" ]; then
    echo "$root/bin/$program is not executable"
    exit 1
  fi
done
# Installed programs are stripped, as a package's are: their symbols and debugging sections belong
# to the build tree.
for program in bin/orivane bin/orivane-comspec lib/orivane/orivane-picture.so; do
  kept=$(readelf -S -W "$root/$program" | sed -n 's/.*\] *\(\.symtab\|\.debug_[a-z_]*\) .*/\1/p')
  if [ -n "$kept" ]; then
    echo "$root/$program is not stripped: it keeps" $kept
    exit 1
  fi
done
for page in orivane.1 orivane-comspec.1; do
  if ! grep -q "^\.TH .* \"Orivane $version\"" "$root/share/man/man1/$page"; then
    echo "$page does not name version $version in its title line"
    exit 1
  fi
done
# The companion names the version the build was made with, as orivane does.
said=$("$root/bin/orivane-comspec" --version | sed -n 1p)
case "$said" in
  "orivane-comspec "*" $version") ;;
  *)
    echo "the installed orivane-comspec --version does not name version $version: $said"
    exit 1
    ;;
esac
# The installed program finds its drawing module where it was installed.
drawn=$(PAPERSIZE=a4 "$root/bin/orivane" --format=pdf Hi | head -c 5)
if [ "$drawn" != "%PDF-" ]; then
  echo "the installed orivane --format=pdf Hi does not write a PDF: $drawn"
  exit 1
fi
