#!/usr/bin/env bash
# Fetches Debian's source package of an installed library package (the version the desktop build
# links against, e.g. libxmp-dev gives libxmp's source) into DIR and unpacks it there, checked
# against its .dsc by the package tools. The source entries are the machine's own apt entries
# turned into deb-src, in a private sources file and lists folder, so the machine's package lists
# are left alone. Prints the unpacked source folder.
#
#   tools/fetch-source.sh BINARY-PACKAGE DIR
set -euo pipefail
binary=$1
dir=$(realpath -m "$2")
mkdir -p "$dir/apt/lists/partial" "$dir/apt/archives/partial" "$dir/apt/cache"
version=$(dpkg-query -W -f='${source:Version}' "$binary" 2>/dev/null || true)
package=$(dpkg-query -W -f='${source:Package}' "$binary" 2>/dev/null || true)
[[ -n "$version" && -n "$package" ]] ||
  { echo "fetch-source: $binary is not installed (scripts/packages.txt)" >&2; exit 1; }
upstream=${version#*:}
upstream=${upstream%-*}
src="$dir/$package-$upstream"
if [[ -f "$src/.korvane-checked" ]]; then echo "$src"; exit 0; fi

# The machine's deb entries, as deb-src: deb822 stanzas and one-line entries alike.
sources="$dir/apt/sources.sources"
: > "$sources"
for file in /etc/apt/sources.list.d/*.sources; do
  [[ -f "$file" ]] || continue
  awk 'BEGIN { RS = ""; ORS = "\n\n" }
       /(^|\n)Types:[^\n]*deb/ && !/(^|\n)Enabled: *no/ {
         sub(/(^|\n)Types:[^\n]*/, "\nTypes: deb-src"); sub(/^\n/, ""); print }' "$file" >> "$sources"
done
for file in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
  [[ -f "$file" ]] || continue
  sed -n 's/^[[:space:]]*deb[[:space:]]\+/deb-src /p' "$file" >> "$dir/apt/sources.list"
done
touch "$dir/apt/sources.list"
opts=(-o Dir::Etc::SourceList="$dir/apt/sources.list" -o Dir::Etc::SourceParts="$dir/apt/parts"
      -o Dir::State::Lists="$dir/apt/lists" -o Dir::Cache="$dir/apt/cache" -o Dir::Cache::Archives="$dir/apt/archives"
      -o Debug::NoLocking=1)
mkdir -p "$dir/apt/parts"
cp "$sources" "$dir/apt/parts/sources.sources"
apt-get "${opts[@]}" -qq update >&2
cd "$dir"
rm -rf "$src"
# apt-get source checks the downloads against the signed index, dpkg-source -x against the .dsc.
apt-get "${opts[@]}" -qq source --download-only "$package=$version" >&2
dsc=$(ls "$dir"/"$package"_"$upstream"*.dsc | head -n 1)
dpkg-source --no-copy -x "$dsc" "$src" >&2
touch "$src/.korvane-checked"
echo "$src"
