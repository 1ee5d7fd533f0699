#!/bin/sh
# SectionOrder.sh PAGE SECTION...: the page's sections are exactly these, in this order, the order
# a reader of manual pages looks for them in.
set -u
page=$1
shift
found=$(sed -n 's/^\.SH *"\{0,1\}\([^"]*\)"\{0,1\} *$/\1/p' "$page")
wanted=$(printf '%s\n' "$@")
if [ "$found" != "$wanted" ]; then
  echo "$page has the sections:"
  printf '%s\n' "$found"
  echo "expected:"
  printf '%s\n' "$wanted"
  exit 1
fi
