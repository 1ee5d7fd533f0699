#!/bin/sh
# InstallRoundTrip.sh BUILD_DIR INSTALL_TREE: the install make install runs, into a staging
# directory (DESTDIR) under a prefix, twice, and then make uninstall's: every file the install put
# in the stage and every folder it made there are gone, and nothing else: not what was in the stage
# before, nor the files of the same names under the prefix itself, outside the stage. A DESTDIR
# that the install made goes too.
set -eu
build=$1
install_tree=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix=$work/machine
stage=$work/stage
record=$work/record
status=0
fail() {
  echo "$*"
  status=1
}

# The machine's own install under the prefix, which a staged install's uninstall must not touch,
# and what the stage held before: a file in a folder the install also installs into.
mkdir -p "$prefix/bin" "$stage$prefix/share/doc"
echo "the machine's own" >"$prefix/bin/orivane"
echo "someone else's" >"$stage$prefix/share/doc/other"
Tree() {
  (cd "$work" && find machine stage | sort)
}
before=$(Tree)

for round in 1 2; do
  DESTDIR=$stage sh "$install_tree" install "$build" "$record" "$prefix" >/dev/null
done
[ -x "$stage$prefix/bin/orivane" ] || fail "the install put no $stage$prefix/bin/orivane"
for path in "$stage$prefix/bin/orivane-comspec" "$stage$prefix/share/man/man1/orivane.1" \
  "$stage$prefix/share/doc/orivane/README.md"; do
  grep -Fqx "F $path" "$record" || fail "the record lacks $path: $(cat "$record")"
done
grep -Fqx "D $stage$prefix/share/doc/orivane" "$record" ||
  fail "the record lacks the folder the install made, $stage$prefix/share/doc/orivane"
grep -Fqx "D $stage$prefix/share/doc" "$record" &&
  fail "the record has $stage$prefix/share/doc, which was there before"

DESTDIR=/nowhere sh "$install_tree" uninstall "$record" >"$work/said" || fail "uninstall failed"
after=$(Tree)
if [ "$before" != "$after" ]; then
  fail "after install and uninstall, the tree is not as it was:
$(printf '%s\n' "$before" >"$work/before"; printf '%s\n' "$after" | diff "$work/before" - || true)"
fi
[ "$(cat "$prefix/bin/orivane")" = "the machine's own" ] || fail "$prefix/bin/orivane was changed"
[ ! -e "$record" ] || fail "the record is left after uninstall"
grep -q "^removed $stage$prefix/bin/orivane$" "$work/said" ||
  fail "uninstall does not say what it removed: $(cat "$work/said")"

# A DESTDIR the install makes is taken away with the rest.
DESTDIR=$work/new/stage sh "$install_tree" install "$build" "$record" "$prefix" >/dev/null
sh "$install_tree" uninstall "$record" >/dev/null || fail "uninstall from a new DESTDIR failed"
[ ! -e "$work/new" ] || fail "uninstall left the DESTDIR the install made: $(find "$work/new")"

# Once undone there is nothing to undo, and it says so.
if sh "$install_tree" uninstall "$record" 2>"$work/said"; then
  fail "a second uninstall succeeded"
fi
grep -q 'no install to undo' "$work/said" || fail "a second uninstall says: $(cat "$work/said")"
exit $status
