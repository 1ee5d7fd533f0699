#!/bin/sh
# BuildPackage.sh SOURCE_DIR PACKAGE_BUILD CMAKE_ARG...: `make package` as a user runs it, into
# PACKAGE_BUILD, with the compiler and warning settings of the build under test.
set -eu
source_dir=$1
package_build=$2
shift 2
# A make above ctest must not lend this make its jobserver or its settings.
unset MAKEFLAGS MFLAGS MAKELEVEL
rm -f "$package_build"/*.deb
make -C "$source_dir" --no-print-directory package PACKAGE_BUILD="$package_build" CMAKE_ARGS="$*"
