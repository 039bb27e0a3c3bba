#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the Debian packages that building and testing Quillona need, when any is missing.
set -euo pipefail

packages=(
  # build
  cmake ninja-build g++ clang libclang-rt-14-dev clang-format pkg-config dpkg-dev file
  libicu-dev libssl-dev libopencc-dev libsqlite3-dev
  # the program's windows: Qt 6 Widgets, its SVG icons, Qt's own Chinese texts, and the two CJK
  # fonts Chinese desktops draw captions with (the windows' fit check measures both)
  qt6-base-dev libqt6svg6 qt6-translations-l10n fonts-wqy-microhei fonts-noto-cjk
  # tests and benchmarks
  libgtest-dev libbenchmark-dev libmcrypt-dev
  # the Windows build and its tests under Wine
  g++-mingw-w64-x86-64-posix wine wine64 locales
  # Remote Desktop: the client, and a server on loopback for the end-to-end test
  freerdp2-x11 xvfb xauth xrdp tigervnc-standalone-server
  # the tray test: a notification area on Xvfb, and a real click on its icon
  trayer xdotool x11-utils
  # the package test: the menu entry's check, the manual, the Windows zip
  desktop-file-utils man-db unzip
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "installing: ${missing[*]}"
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  $sudo apt-get -o DPkg::Lock::Timeout=600 update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get -o DPkg::Lock::Timeout=600 install -y -qq \
    --no-install-recommends "${missing[@]}"
fi

# The Windows tests run once more with the ANSI code page 936, which Wine takes from the locale.
if ! locale -a 2>/dev/null | grep -qi '^zh_CN.utf-\?8$'; then
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  $sudo sed -i 's/^# *zh_CN.UTF-8 UTF-8/zh_CN.UTF-8 UTF-8/' /etc/locale.gen
  grep -q '^zh_CN.UTF-8 UTF-8' /etc/locale.gen || echo 'zh_CN.UTF-8 UTF-8' | $sudo tee -a /etc/locale.gen >/dev/null
  $sudo locale-gen >/dev/null
fi
