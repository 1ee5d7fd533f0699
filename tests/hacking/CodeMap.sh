#!/bin/sh
# CodeMap.sh HACKING SRC: the code map in HACKING.md names every folder under SRC as a heading
# and every file under its folder's heading, each with its job, and names nothing that is not
# there, so the map cannot fall behind a file added, moved or removed.
set -u
hacking=$1
src=$2
tmp=$(mktemp -d) || exit 1
trap 'rm -rf "$tmp"' EXIT
# The map's section only, up to the next section: "### src/FOLDER" headings, then "- `NAME`, ...:
# JOB" lines. Every name is written out as "FOLDER/NAME", the top folder's as "NAME".
awk '
  /^## / { inMap = ($0 == "## The code map"); next }
  !inMap { next }
  /^### / {
    folder = substr($0, 5)
    print folder > dirs
    sub(/^src\/?/, "", folder)
    next
  }
  /^- `/ {
    head = $0
    colon = index(head, "`: ")
    if (colon == 0) { print "no job: " $0 > bad; next }
    job = substr(head, colon + 3)
    if (job ~ /^[ \t]*$/) { print "no job: " $0 > bad; next }
    head = substr(head, 3, colon - 2)
    n = split(head, names, /`, `|`/)
    for (i = 1; i <= n; i++) {
      if (names[i] == "" || names[i] ~ /^[ ,]*$/) continue
      print (folder == "" ? "" : folder "/") names[i] > files
    }
  }
' dirs="$tmp/map-dirs" files="$tmp/map-files" bad="$tmp/bad" "$hacking"
touch "$tmp/map-dirs" "$tmp/map-files" "$tmp/bad"
status=0
if [ ! -s "$tmp/map-files" ]; then
  echo "$hacking has no code map (a \"## The code map\" section with \"### src/...\" headings)"
  exit 1
fi
if [ -s "$tmp/bad" ]; then
  cat "$tmp/bad"
  status=1
fi
(cd "$src" && find . -type d | sed -e 's|^\.$|src|' -e 's|^\./|src/|') | sort >"$tmp/tree-dirs"
(cd "$src" && find . -type f | sed 's|^\./||') | sort >"$tmp/tree-files"
sort "$tmp/map-dirs" | uniq -d | sed 's/^/folder named twice: /'
sort "$tmp/map-files" | uniq -d | sed 's/^/file named twice: /'
if [ -n "$(sort "$tmp/map-dirs" | uniq -d)$(sort "$tmp/map-files" | uniq -d)" ]; then
  status=1
fi
sort -u "$tmp/map-dirs" >"$tmp/map-dirs.sorted"
sort -u "$tmp/map-files" >"$tmp/map-files.sorted"
missing=$(comm -23 "$tmp/tree-dirs" "$tmp/map-dirs.sorted")
gone=$(comm -13 "$tmp/tree-dirs" "$tmp/map-dirs.sorted")
[ -z "$missing" ] || { printf 'folder not in the map: %s\n' $missing; status=1; }
[ -z "$gone" ] || { printf 'folder in the map but not in the tree: %s\n' $gone; status=1; }
missing=$(comm -23 "$tmp/tree-files" "$tmp/map-files.sorted")
gone=$(comm -13 "$tmp/tree-files" "$tmp/map-files.sorted")
[ -z "$missing" ] || { printf 'file not in the map under its folder: src/%s\n' $missing; status=1; }
[ -z "$gone" ] || { printf 'file in the map but not in the tree: src/%s\n' $gone; status=1; }
exit $status
