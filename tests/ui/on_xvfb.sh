#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs a test program on a private Xvfb with a notification area (trayer) and the desktop's
# fonts, the way the program meets a real desktop. The packages come with the project's
# dependencies; without them the run fails rather than passing unseen.
set -euo pipefail
program="$1"
for tool in xvfb-run trayer xdotool xwininfo; do
  command -v "$tool" >/dev/null || { echo "missing: $tool"; exit 1; }
done
export QT_QPA_PLATFORM=xcb
exec xvfb-run -a -s "-screen 0 1024x768x24" bash -c '
  trayer --edge bottom --align right --widthtype pixel --width 120 --height 24 \
         --SetDockType true --transparent false >/dev/null 2>&1 &
  tray=$!
  # The notification area is up once trayer has taken the selection.
  for _ in $(seq 50); do
    xdotool search --class trayer >/dev/null 2>&1 && break
    sleep 0.1
  done
  status=0
  "$0" || status=$?
  kill "$tray" 2>/dev/null || true
  exit "$status"
' "$program"
