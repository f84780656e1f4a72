#!/bin/sh
# The help page that the Help menu opens: the README as a web page of its
# own. cmark leaves out raw HTML, so the page holds only what Markdown says.
set -eu
cmark="$1" readme="$2" out="$3"
mkdir -p "$(dirname "$out")"
{
  printf '<!DOCTYPE html>\n<html lang="en">\n<head>\n<meta charset="utf-8">\n<title>jixplay Help</title>\n</head>\n<body>\n'
  "$cmark" "$readme"
  printf '</body>\n</html>\n'
} >"$out.part"
mv "$out.part" "$out"
