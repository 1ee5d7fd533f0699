#!/bin/sh
# LintPackage.sh PACKAGE_BUILD VERSION: lintian finds nothing to say of the package `make package`
# made: no error, warning, information or pedantic note.
set -u
package_build=$1
version=$2
deb=$package_build/orivane_${version}_$(dpkg --print-architecture).deb
if [ ! -f "$deb" ]; then
  echo "no package at $deb"
  exit 1
fi
# lintian keeps files of its own in TMPDIR, and leaves some there: in one of the test's, removed.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
said=$(TMPDIR=$work lintian --pedantic --display-info --fail-on error,warning,info,pedantic "$deb" 2>&1)
status=$?
# lintian says it would rather not run as root; that line is no finding.
findings=$(printf '%s\n' "$said" | grep -v -x -e 'running with root privileges is not recommended!' -e '')
if [ "$status" -ne 0 ] || [ -n "$findings" ]; then
  echo "lintian --pedantic on $deb (status $status):"
  printf '%s\n' "$said"
  exit 1
fi
