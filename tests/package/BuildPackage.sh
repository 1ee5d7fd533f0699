#!/bin/sh
# BuildPackage.sh SOURCE_DIR PACKAGE_BUILD CMAKE_ARG...: `make package` as a user runs it, into
# PACKAGE_BUILD, with the compiler and warning settings of the build under test. When its install
# step finds dpkg's lock held by another apt or dpkg, the test is skipped (exit 77) with the reason,
# as the install test is: that is this machine's state, not the package's.
set -u
source_dir=$1
package_build=$2
shift 2
# A make above ctest must not lend this make its jobserver or its settings.
unset MAKEFLAGS MFLAGS MAKELEVEL
mkdir -p "$package_build"
rm -f "$package_build"/*.deb
log=$package_build/make-package.log
make -C "$source_dir" --no-print-directory package PACKAGE_BUILD="$package_build" \
  CMAKE_ARGS="$*" >"$log" 2>&1
status=$?
cat "$log"
if [ "$status" -ne 0 ] && grep -q 'Could not get lock\|dpkg frontend lock\|dpkg status database is locked' "$log"; then
  echo "skipped: another apt or dpkg holds dpkg's lock"
  exit 77
fi
exit "$status"
