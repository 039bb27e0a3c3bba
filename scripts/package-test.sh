#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian package from the Linux build in build/, installs it on this machine, and
# uses it as a person would: the CLI's version and a round trip that must land in the user's
# data folder, the program started on Xvfb until its window is up, the menu entry checked;
# then removes the package. With build-win present, also makes the Windows zip and checks
# that its program needs no DLL beyond Windows' own.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"

(cd "$root/build" && cpack -G DEB >/dev/null)
deb="$(ls "$root"/build/quillona_*_amd64.deb)"
echo "package: $(basename "$deb")"
dpkg-deb --field "$deb" Depends Recommends Suggests

trap '$sudo apt-get -o DPkg::Lock::Timeout=600 remove -y -qq quillona >/dev/null 2>&1 || true' EXIT
DEBIAN_FRONTEND=noninteractive $sudo apt-get -o DPkg::Lock::Timeout=600 install -y -qq \
  --no-install-recommends "$deb" >/dev/null

desktop-file-validate /usr/share/applications/quillona.desktop
test -f /usr/share/icons/hicolor/48x48/apps/quillona.png
test -f /usr/share/quillona/help.html
dpkg-deb -c "$deb" | grep "share/man/man1/quillona-cli.1" >/dev/null

home="$(mktemp -d)"
trap 'rm -rf "$home"; $sudo apt-get -o DPkg::Lock::Timeout=600 remove -y -qq quillona >/dev/null 2>&1 || true' EXIT
run() { env -u XDG_DATA_HOME HOME="$home" "$@"; }

run /usr/bin/quillona-cli --version
profiles="$home/.local/share/quillona/Profiles"
test "$(run /usr/bin/quillona-cli where)" = "$profiles"
run /usr/bin/quillona-cli add --title 'Office 办公室' --address 10.0.0.5 >/dev/null
run /usr/bin/quillona-cli list | grep -q $'^1\tOffice 办公室\t10.0.0.5\t0\tFalse$'
test -f "$profiles/Accounts.dat"
test "$(stat -c %a "$profiles")" = 700
run /usr/bin/quillona --version | grep -q "^Profiles: $profiles\$"

# The installed program, until its main window is on the screen.
run xvfb-run -a -s "-screen 0 1024x768x24" bash -c '
  /usr/bin/quillona & pid=$!
  for _ in $(seq 1 100); do
    if xdotool search --name "Corvane远程桌面连接工具" >/dev/null 2>&1; then
      echo "the installed program shows its window"; kill $pid; wait $pid 2>/dev/null; exit 0
    fi
    sleep 0.2
  done
  kill $pid; echo "the installed program showed no window" >&2; exit 1'

if [ -d "$root/build-win" ]; then
  (cd "$root/build-win" && cpack -G ZIP >/dev/null)
  zip="$(ls "$root"/build-win/quillona-*-windows-x64.zip)"
  for exe in quillona.exe quillona-cli.exe; do
    unzip -l "$zip" | grep " quillona-[^ ]*/$exe\$" >/dev/null || { echo "the Windows zip lacks $exe" >&2; exit 1; }
    dlls="$(unzip -p "$zip" "*/$exe" >"$home/$exe" &&
      x86_64-w64-mingw32-objdump -p "$home/$exe" | sed -n 's/^\s*DLL Name: //p' | sort -u)"
    echo "Windows zip: $(basename "$zip"), $exe needs: $(echo $dlls)"
    for dll in $dlls; do
      case "${dll,,}" in
        kernel32.dll|user32.dll|gdi32.dll|comctl32.dll|comdlg32.dll|advapi32.dll|shell32.dll|crypt32.dll|wininet.dll|ws2_32.dll|msvcrt.dll|api-ms-win-*) ;;
        *) echo "the Windows zip lacks $dll" >&2; exit 1 ;;
      esac
    done
  done
fi
echo "package test passed"
