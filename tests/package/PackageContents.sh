#!/bin/sh
# PackageContents.sh PACKAGE_BUILD VERSION LICENSE CHANGELOG: the package `make package` made
# holds the programs, the compressed manual pages, README and changelog, and the licence in a
# machine-readable copyright file, and nothing else, with no maintainer scripts; its control
# fields name it, its maintainer, its version and its run-time dependencies.
set -eu
package_build=$1
version=$2
license=$3
changelog=$4
deb=$package_build/orivane_${version}_$(dpkg --print-architecture).deb
if [ ! -f "$deb" ]; then
  echo "no package at $deb:"
  ls -l "$package_build"
  exit 1
fi
status=0
fail() {
  echo "$*"
  status=1
}

# The files, with their modes and owners; directories aside.
files=$(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { print $1, $2, $6 }' | sort -k3)
expected="-rwxr-xr-x root/root ./usr/bin/orivane
-rwxr-xr-x root/root ./usr/bin/orivane-comspec
-rw-r--r-- root/root ./usr/lib/orivane/orivane-picture.so
-rw-r--r-- root/root ./usr/share/bash-completion/completions/orivane
-rw-r--r-- root/root ./usr/share/doc/orivane/README.md.gz
-rw-r--r-- root/root ./usr/share/doc/orivane/changelog.gz
-rw-r--r-- root/root ./usr/share/doc/orivane/copyright
-rw-r--r-- root/root ./usr/share/doc/orivane/docs/banner-page.png
-rw-r--r-- root/root ./usr/share/doc/orivane/docs/interactive-run.png
-rw-r--r-- root/root ./usr/share/fish/vendor_completions.d/orivane.fish
-rw-r--r-- root/root ./usr/share/man/man1/orivane-comspec.1.gz
-rw-r--r-- root/root ./usr/share/man/man1/orivane.1.gz
-rw-r--r-- root/root ./usr/share/zsh/vendor-completions/_orivane"
if [ "$files" != "$expected" ]; then
  fail "the package holds:
$files
expected:
$expected"
fi

field() {
  dpkg-deb -f "$deb" "$1"
}
[ "$(field Package)" = orivane ] || fail "Package: $(field Package)"
[ "$(field Version)" = "$version" ] || fail "Version: $(field Version), not $version"
[ "$(field Maintainer)" = "Orivane developers <developers@orivane.invalid>" ] ||
  fail "Maintainer: $(field Maintainer)"
[ -n "$(field Section)" ] || fail "no Section"
[ -n "$(field Description)" ] || fail "no Description"
depends=$(field Depends)
# names FIELD PACKAGE: whether the field's list names the package.
names() {
  field "$1" | tr ',' '\n' | grep -q "^ *$2\( \|$\)"
}
# The drawing module's libraries too: dpkg-shlibdeps reads everything the package ships.
for library in libtinfo6 libc6 libstdc++6 libpng16-16 libpaper1; do
  names Depends "$library" || fail "Depends lacks $library: $depends"
done
# The sound library is loaded only when a tone plays, and the bell serves without it.
names Depends libasound2 && fail "Depends names libasound2: $depends"
# So is the CUPS client library, when something is printed.
names Depends libcups2 && fail "Depends names libcups2: $depends"
for recommended in libcups2 cups-client libasound2; do
  names Recommends "$recommended" || fail "Recommends lacks $recommended: $(field Recommends)"
done
# The test build's libraries stay out: the package is built without the tests.
case "$depends" in
  *gtest* | *gmock* | *vterm* | *benchmark*) fail "Depends names a test library: $depends" ;;
esac
for suggested in bash-completion console-setup-linux unifont; do
  names Suggests "$suggested" || fail "Suggests lacks $suggested: $(field Suggests)"
done
# The fonts' packages are suggested, not recommended: console-setup-linux brings the keyboard's
# set-up along.
names Recommends console-setup-linux && fail "Recommends names console-setup-linux"
dpkg-deb -I "$deb" >/dev/null || fail "dpkg-deb -I cannot read the package"
# The module is private, where ldconfig looks for nothing: the package has nothing to run as it is
# installed or removed, and so leaves nothing known to dpkg after a remove.
scripts=$(dpkg-deb -I "$deb" | awk '$NF ~ /^(pre|post)(inst|rm)$/ || $4 ~ /^(pre|post)(inst|rm)$/')
[ -z "$scripts" ] || fail "the package has maintainer scripts: $scripts"

# The copyright file is in Debian's machine-readable format, its licence the LICENSE's text after
# the copyright line, and the pages are the filled-in pages, compressed.
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
dpkg-deb -x "$deb" "$tree"
copyright=$tree/usr/share/doc/orivane/copyright
sed -n 1p "$copyright" | grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' ||
  fail "usr/share/doc/orivane/copyright does not name the machine-readable format: $(sed -n 1p "$copyright")"
holder=$(sed -n 's/^Copyright (c) //p' "$license")
grep -qx "Copyright: $holder" "$copyright" || fail "the copyright file does not name $holder"
grep -qx 'License: Expat' "$copyright" || fail "the copyright file names no Expat licence"
sed -n '/^License: Expat$/,$p' "$copyright" | sed '1d; s/^ //; s/^\.$//' >"$tree/licence"
sed '1,/^Copyright (c) /d' "$license" | sed '/./,$!d' >"$tree/expected-licence"
cmp -s "$tree/expected-licence" "$tree/licence" ||
  fail "the copyright file's licence is not the LICENSE's: $(diff "$tree/expected-licence" "$tree/licence")"
# The changelog is Debian's form of CHANGELOG.md, its newest entry this version.
gzip -dc "$tree/usr/share/doc/orivane/changelog.gz" >"$tree/changelog"
newest=$(dpkg-parsechangelog -l "$tree/changelog" -S Version) ||
  fail "dpkg-parsechangelog cannot read the changelog"
[ "$newest" = "$version" ] || fail "the changelog's newest entry is $newest, not $version"
releases=$(grep -c '^## [0-9U]' "$changelog")
entries=$(dpkg-parsechangelog -l "$tree/changelog" --all --format rfc822 | grep -c '^Version: ')
[ "$entries" -eq "$releases" ] ||
  fail "the changelog has $entries entries, CHANGELOG.md $releases releases"
gzip -dc "$tree/usr/share/doc/orivane/README.md.gz" | sed -n 1p | grep -qx '# Orivane' ||
  fail "README.md.gz is not the README"
for page in orivane orivane-comspec; do
  gzip -dc "$tree/usr/share/man/man1/$page.1.gz" | grep -q "^\.TH .* \"Orivane $version\"" ||
    fail "$page.1.gz is not the page of version $version"
done
# The companion's examples name it where this package installs it.
gzip -dc "$tree/usr/share/man/man1/orivane-comspec.1.gz" | grep -q '^COMSPEC=/usr/bin/orivane\\-comspec ' ||
  fail "orivane-comspec.1.gz does not name /usr/bin/orivane-comspec in its examples"
exit $status
