#!/usr/bin/env bash
# The Debian package: CPack writes it from the build tree, named for the issue (korvane-N);
# lintian --pedantic finds nothing in it, down to its informational tags (the program is built
# with Debian's hardening), desktop-file-validate accepts its menu entry, and unpacked into a
# temporary root with dpkg -x it holds the program (which runs), the entry, the icons, the man page
# and the copyright file, all under the issue's name, with runtime dependencies found by
# dpkg-shlibdeps. The man page lists every option and key,
# and nothing that is installed gives away what the issue keeps for its readers to find. A plain
# cmake --install also links bin/korvane to the issue's program; the package leaves that to the
# alternatives system.
set -uo pipefail
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

cpack --config "$KORVANE_BUILD_DIR/CPackConfig.cmake" -B "$tmp/out" >"$tmp/cpack.log" 2>&1 ||
  { cat "$tmp/cpack.log"; fail "cpack failed"; }
deb=$(ls "$tmp"/out/korvane-*_*.deb 2>/dev/null | head -n1)
[[ -f "$deb" ]] || fail "no .deb written"
echo "package: $(basename "$deb")"
name=$(dpkg-deb -f "$deb" Package)
[[ $name =~ ^korvane-[0-9]+$ && $(basename "$deb") == "${name}_${name#korvane-}_"*.deb ]] ||
  fail "the package is $name in $(basename "$deb"), not korvane-N version N"

depends=$(dpkg-deb -f "$deb" Depends)
for lib in libsdl2 libxmp libsidplayfp libc6; do
  grep -q "$lib" <<<"$depends" || fail "Depends lacks $lib: $depends"
done

lintian --pedantic --display-info --fail-on error,warning,info,pedantic "$deb" >"$tmp/lintian.log" 2>&1 ||
  { cat "$tmp/lintian.log"; fail "lintian"; }
grep -v "root privileges" "$tmp/lintian.log" && fail "lintian --pedantic has something to say"

root="$tmp/root"
dpkg -x "$deb" "$root" || fail "dpkg -x failed"
for f in usr/bin/$name usr/share/applications/$name.desktop usr/share/man/man1/$name.1.gz \
         usr/share/doc/$name/copyright usr/share/doc/$name/changelog.gz; do
  [[ -s "$root/$f" ]] || fail "$f is missing"
done
[[ -x "$root/usr/bin/$name" ]] || fail "the program is not executable"
desktop-file-validate "$root/usr/share/applications/$name.desktop" || fail "desktop-file-validate"
grep -qx "Exec=$name" "$root/usr/share/applications/$name.desktop" || fail "the entry does not start it full screen"
for size in 32 48 64 128 256; do
  icon="$root/usr/share/icons/hicolor/${size}x${size}/apps/$name.png"
  [[ "$(identify -format '%wx%h' "$icon" 2>/dev/null)" == "${size}x${size}" ]] || fail "icon $size is missing or not ${size}x${size}"
done
# The icon is drawn, not empty: a good part of it is opaque and it has colour.
opaque=$(convert "$root/usr/share/icons/hicolor/64x64/apps/$name.png" -alpha extract -format '%[fx:mean]' info:)
awk -v o="$opaque" 'BEGIN { exit !(o > 0.15 && o < 0.9) }' || fail "the icon is $opaque opaque"

"$root/usr/bin/$name" --version | grep -Eq '^korvane \(KORVANE\) [0-9]+$' || fail "the installed program does not run"
# korvane itself is the alternatives system's (postinst): the package holds no such file.
[[ -e "$root/usr/bin/korvane" || -L "$root/usr/bin/korvane" ]] && fail "the package holds usr/bin/korvane"
# The usage line names the program as it was run.
"$root/usr/bin/$name" --help | head -n1 | grep -qx "Usage: $name \[OPTION\]\.\.\." ||
  fail "run as $name, --help begins: $("$root/usr/bin/$name" --help | head -n1)"

# A plain install gives the command korvane too: bin/korvane -> korvane-N, relative, which runs;
# a link that leads to a later issue's program stays, one to an earlier issue's is replaced.
plain="$tmp/plain"
plain_install() { cmake --install "$KORVANE_BUILD_DIR" --prefix "$plain" >"$tmp/install.log" 2>&1 ||
  { cat "$tmp/install.log"; fail "cmake --install failed"; }; }
plain_install
[[ -L "$plain/bin/korvane" && "$(readlink "$plain/bin/korvane")" == "$name" ]] ||
  fail "plain install: bin/korvane is not a link to $name ($(ls -l "$plain/bin"))"
"$plain/bin/korvane" --help | head -n1 | grep -qx 'Usage: korvane \[OPTION\]\.\.\.' ||
  fail "plain install: korvane --help begins: $("$plain/bin/korvane" --help | head -n1)"
later="korvane-$(( ${name#korvane-} + 1 ))"
cp "$plain/bin/$name" "$plain/bin/$later"
ln -sfn "$later" "$plain/bin/korvane"
plain_install
[[ "$(readlink "$plain/bin/korvane")" == "$later" ]] || fail "plain install replaced the link to the later $later"
rm "$plain/bin/$later"
ln -sfn korvane-1 "$plain/bin/korvane"
touch "$plain/bin/korvane-1"
plain_install
[[ "$(readlink "$plain/bin/korvane")" == "$name" ]] || fail "plain install kept the link to the earlier korvane-1"

man_text=$(MANWIDTH=100 man --warnings -l "$root/usr/share/man/man1/$name.1.gz" 2>"$tmp/man.err")
[[ ! -s "$tmp/man.err" ]] || { cat "$tmp/man.err"; fail "the man page has formatting warnings"; }
for item in --window --page= --skip-intro --mute --help --version "Page Up" Home Tab Left Escape Alt+Enter F11; do
  grep -qF -- "$item" <<<"$man_text" || fail "the man page does not list $item"
done
# The sections a reader of man pages looks for, with what they must hold.
for section in "EXIT STATUS" ENVIRONMENT "REPORTING FAULTS" "SEE ALSO"; do
  grep -qx "$section" <<<"$man_text" || fail "the man page has no $section"
done
for item in 130 143 255 DISPLAY SDL_AUDIODRIVER "update-alternatives(1)"; do
  grep -qwF -- "$item" <<<"$man_text" || fail "the man page does not name $item"
done

# The secrets: no word of page 11 or of the intro's three keys.
installed_text=$(printf '%s\n' "$man_text"; cat "$root/usr/share/applications/$name.desktop"; "$root/usr/bin/$name" --help)
grep -Eiq 'page[ =]*11\b|\bJ ?[+,] ?Q\b|three keys|three-key' <<<"$installed_text" && fail "the installed texts give away a secret"
echo "PASS: $(basename "$deb"): lintian clean, entry valid, program, entry, icons and man page installed; plain install links korvane"
