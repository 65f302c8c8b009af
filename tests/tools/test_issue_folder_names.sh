#!/usr/bin/env bash
# An issue folder from a stranger: no file name of it reaches the build's commands. Configuring
# refuses, naming it, a page file whose name would have written a make rule (newlines, a colon, a
# tab and a command), a ';' in an asset's name and a newline in the folder's own path; nothing of
# the names runs, before or after a build is tried (the file the injected command would make never
# appears). A licence that links out of the folder or is a FIFO is refused too (it would ship a
# file of whoever builds, or hang). A folder with spaces and parentheses in its path and an
# ordinary space in a sources/ name configures.
set -uo pipefail
src=$(cd "$(dirname "$0")/../.." && pwd)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
build="$tmp/build"
# The injected commands would make this file where make runs (a name can hold no '/').
marker=PWNED

good="$tmp/my issues (copy)/issue"
mkdir -p "$(dirname "$good")"
cp -r "$src/issue" "$good"
touch "$good/sources/notes for the next issue.txt"
cmake -S "$src" -B "$build" -DKORVANE_ISSUE_DIR="$good" >"$tmp/log" 2>&1 || { cat "$tmp/log"; fail "a good folder does not configure"; }

# $1: the label; $2: the folder; $3: what the message must say (a fixed string).
expect_refused() {
  if cmake -S "$src" -B "$build" -DKORVANE_ISSUE_DIR="$2" >"$tmp/log" 2>&1; then fail "$1: configured"; fi
  # Messages are wrapped by CMake: compared with the line breaks and indentation taken out.
  tr -d '\n' <"$tmp/log" | tr -s ' ' | grep -qF -- "$3" || { cat "$tmp/log"; fail "$1: no message naming it ($3)"; }
  cmake --build "$build" --target korvane_issue >>"$tmp/log" 2>&1 && fail "$1: a build ran"
  [[ -z "$(find "$tmp" -name "$marker")" ]] || fail "$1: the injected command ran"
}

bad="$tmp/injected/issue"
mkdir -p "$(dirname "$bad")"
cp -r "$good" "$bad"
touch "$bad/pages/z"$'\n'"libkorvane_issue.a:PWN"$'\n'"PWN:"$'\n\t'"touch\${IFS}$marker"
expect_refused "a page file that writes a make rule" "$bad" \
  "$bad/pages/z\\x0Alibkorvane_issue.a:PWN\\x0APWN:\\x0A\\x09touch\${IFS}$marker: this file name holds a control character"
rm "$bad/pages/z"*

touch "$bad/assets/tune1.xm;touch \$IFS$marker"
expect_refused "a ';' in an asset's name" "$bad" "$bad: a file name with a ';' in it (the part '"
rm "$bad/assets/tune1.xm;"*

newline="$tmp/new"$'\n'"line"
cp -r "$bad" "$newline"
expect_refused "a newline in the folder's path" "$newline" "the issue folder's path '$tmp/new\\x0Aline' holds a control character"

# The licence goes into the packages: a link to a file elsewhere (a key of the one who builds) is refused.
echo "a secret of whoever builds this" >"$tmp/secret"
mv "$bad/LICENSE" "$tmp/LICENSE"
ln -s "$tmp/secret" "$bad/LICENSE"
expect_refused "a licence that links out of the folder" "$bad" "$bad/LICENSE: the issue's licence must be a file of the issue folder itself"
rm "$bad/LICENSE"
mkfifo "$bad/LICENSE"
expect_refused "a licence that is a FIFO" "$bad" "$bad/LICENSE: the issue's licence must be a file of the issue folder itself"
rm "$bad/LICENSE"
mv "$tmp/LICENSE" "$bad/LICENSE"

cmake -S "$src" -B "$build" -DKORVANE_ISSUE_DIR="$bad" >"$tmp/log" 2>&1 || { cat "$tmp/log"; fail "the mended folder does not configure"; }
echo "PASS: three hostile names and two odd licences refused at configure time by name, nothing run; spaces in the path and in sources/ configure"
