#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Regenerates the Windows program's .ico files (src/win32ui/icons) from the Qt face's SVG
# pictures, so that both faces show the same pictures. Needs Qt 6 Gui and its SVG image plugin
# (qt6-base-dev, qt6-svg-plugins); run it after changing a picture and commit the result.
set -euo pipefail
cd "$(dirname "$0")/.."
tool=$(mktemp -d)
trap 'rm -rf "$tool"' EXIT
# shellcheck disable=SC2046
g++ -std=c++20 -O1 -fPIC scripts/svg2ico.cpp -o "$tool/svg2ico" $(pkg-config --cflags --libs Qt6Gui)
out=src/win32ui/icons
mkdir -p "$out"
for svg in src/ui/resources/icons/account*.svg src/ui/resources/{app,tray,lock,help,hand}.svg; do
  name=$(basename "$svg" .svg)
  QT_QPA_PLATFORM=offscreen "$tool/svg2ico" "$svg" "$out/$name.ico"
done
