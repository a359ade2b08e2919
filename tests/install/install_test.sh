#!/usr/bin/env bash
# Installs the build into a scratch DESTDIR and checks what a user gets: the files, the
# installed program converting a picture and reading its theme from share/rondix/gfx, its
# desktop part starting (the screenshot mode needs no display), and the validators of the
# desktop entry, the AppStream data and the man page (skipped when not installed).
#   install_test.sh BUILD_FOLDER
set -euo pipefail
export LC_ALL=C
build=$(cd "$1" && pwd)
scratch=$(mktemp -d "${TMPDIR:-/tmp}/rondix-install-XXXXXX")
trap 'rm -rf "$scratch"' EXIT
root=$scratch/root
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }
skip() { echo "skipped: $*"; }

if ! DESTDIR=$root cmake --install "$build" --prefix /usr > "$scratch/install.log" 2>&1; then
  cat "$scratch/install.log" >&2
  echo "FAIL: cmake --install" >&2
  exit 1
fi

# --- the files -------------------------------------------------------------------------
icon_sizes="16 24 32 48 64 128 256"
expected=$(
  {
    echo usr/bin/rondix
    echo usr/lib/rondix/modules/rondix-desktop.so
    echo usr/lib/rondix/modules/rondix-overlay.so
    echo usr/lib/systemd/user/rondix-watch@.service
    echo usr/share/applications/com.pelloran.rondix.desktop
    echo usr/share/doc/rondix/changelog.Debian.gz
    echo usr/share/doc/rondix/copyright
    echo usr/share/doc/rondix/manual.html
    for size in $icon_sizes; do echo "usr/share/icons/hicolor/${size}x${size}/apps/rondix.png"; done
    echo usr/share/man/man1/rondix.1.gz
    echo usr/share/metainfo/com.pelloran.rondix.metainfo.xml
    echo usr/share/rondix/gfx/handdrawn.zip
  } | sort
)
actual=$(cd "$root" && find . ! -type d | sed 's|^\./||' | sort)
if [ "$actual" != "$expected" ]; then
  diff <(echo "$expected") <(echo "$actual") >&2 || true
  fail "installed files differ from the list (< expected, > installed)"
fi

# Each icon is as large as its folder says.
for size in $icon_sizes; do
  icon=$root/usr/share/icons/hicolor/${size}x${size}/apps/rondix.png
  [ -f "$icon" ] || continue
  read -r w3 w2 w1 w0 h3 h2 h1 h0 < <(od -An -tu1 -j16 -N8 "$icon")
  width=$(((w3 << 24) | (w2 << 16) | (w1 << 8) | w0))
  height=$(((h3 << 24) | (h2 << 16) | (h1 << 8) | h0))
  [ "$width x $height" = "$size x $size" ] || fail "icon ${size}x${size} is $width x $height"
done

# --- the installed program -------------------------------------------------------------
exe=$root/usr/bin/rondix
export XDG_CONFIG_HOME=$scratch/config XDG_RUNTIME_DIR=$scratch/run
mkdir -p "$XDG_CONFIG_HOME" "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM
cd "$scratch"

# A 2 x 1 TGA, 24 bits: header, then a blue and a green pixel (BGR).
printf '\0\0\2\0\0\0\0\0\0\0\0\0\2\0\1\0\30\0\377\0\0\0\377\0' > a.tga
mkdir out
"$exe" -q -i "$scratch/a.tga" -o "$scratch/out" || fail "rondix -i a.tga exited with $?"
signature=$(head -c 8 out/a.png 2>/dev/null | od -An -tx1 | tr -d ' \n')
[ "$signature" = 89504e470d0a1a0a ] || fail "the installed program wrote no PNG"
# A frame needs the drawing module from lib/rondix/modules.
"$exe" -q -i "$scratch/a.tga" -o "$scratch/out" --filename-mask=framed.%ext% --fr-solid-left=1 \
  --fr-solid-left-color=FF0000 || fail "a framed conversion exited with $?"
[ -s out/framed.png ] || fail "the installed program wrote no framed PNG"

# Screenshots of the desktop window: with the installed theme, with a red one in its place,
# and with the installed one again. Only a program that reads share/rondix/gfx sees the
# difference (the hand-drawn theme looks like the built-in pictures).
screenshot() {
  mkdir -p "$scratch/$1"
  "$exe" -T "$scratch/$1" || fail "rondix -T exited with $?"
  [ -s "$scratch/$1/rondix1.jpg" ] && [ -s "$scratch/$1/rondix1x.jpg" ] ||
    fail "rondix -T wrote no screenshots"
}
screenshot shots-installed

gfx=$root/usr/share/rondix/gfx
mkdir theme
printf '\0\0\2\0\0\0\0\0\0\0\0\0\100\0\100\0\30\0' > red.tga
printf '\0\0\377%.0s' $(seq 4096) >> red.tga
"$exe" -q -i "$scratch/red.tga" -o "$scratch/theme" || fail "rondix -i red.tga exited with $?"
printf '[Theme]\r\nName=Red\r\n\r\n[Buttons]\r\nConvert=red.png\r\n' > theme/theme.cfg
(cd theme && cmake -E tar cf "$scratch/red.zip" --format=zip theme.cfg red.png)
mv "$gfx/handdrawn.zip" "$scratch/handdrawn.zip"
cp red.zip "$gfx/handdrawn.zip"
screenshot shots-red
mv "$scratch/handdrawn.zip" "$gfx/handdrawn.zip"
screenshot shots-again
cmp -s shots-installed/rondix1.jpg shots-again/rondix1.jpg ||
  fail "two screenshots with the same theme differ"
! cmp -s shots-installed/rondix1.jpg shots-red/rondix1.jpg ||
  fail "the installed program did not read its theme from share/rondix/gfx"

# --- the desktop entry, AppStream data and man page --------------------------------------
desktop=$root/usr/share/applications/com.pelloran.rondix.desktop
exec_line=$(sed -n 's/^Exec=//p' "$desktop")
[ -x "$root/usr/bin/${exec_line%% *}" ] || fail "the desktop entry runs '$exec_line', not installed"
if command -v desktop-file-validate > /dev/null; then
  report=$(desktop-file-validate "$desktop" 2>&1) || fail "desktop-file-validate failed"
  [ -z "$report" ] || fail "desktop-file-validate: $report"
else
  skip "desktop-file-validate is not installed (desktop-file-utils)"
fi

if command -v appstreamcli > /dev/null; then
  appstreamcli validate --no-net --pedantic \
    "$root/usr/share/metainfo/com.pelloran.rondix.metainfo.xml" > "$scratch/appstream.log" 2>&1 ||
    { cat "$scratch/appstream.log" >&2; fail "appstreamcli validate"; }
else
  skip "appstreamcli is not installed (appstream)"
fi

if command -v man > /dev/null && command -v groff > /dev/null; then
  # Read from standard input: man may drop to another user that cannot see the scratch folder.
  warnings=$(gzip -dc "$root/usr/share/man/man1/rondix.1.gz" |
    MANWIDTH=80 MAN_DISABLE_SECCOMP=1 man --warnings -l - 2>&1 > /dev/null) || fail "man failed"
  [ -z "$warnings" ] || fail "man --warnings: $warnings"
else
  skip "man or groff is not installed (man-db, groff-base)"
fi

# --- the watch service ----------------------------------------------------------------------
unit=$root/usr/lib/systemd/user/rondix-watch@.service
exec_start=$(sed -n 's/^ExecStart=//p' "$unit")
[ "${exec_start%% *}" = /usr/bin/rondix ] || fail "the watch service runs '$exec_start'"
if command -v systemd-analyze > /dev/null; then
  # verify wants an instance and a program it can run: the installed one, under the root.
  instance=$scratch/rondix-watch@srv-renders.service
  sed "s|^ExecStart=/usr/bin/rondix|ExecStart=$exe|" "$unit" > "$instance"
  report=$(systemd-analyze verify --man=no "$instance" 2>&1) || fail "systemd-analyze verify failed"
  [ -z "$report" ] || fail "systemd-analyze verify: $report"
else
  skip "systemd-analyze is not installed (systemd)"
fi

[ "$failures" -eq 0 ] || exit 1
echo "install: files, conversion, theme, screenshots, service and validators all right"
