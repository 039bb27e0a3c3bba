#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The program as a real process on an X display, driven with keys as a person would:
# - a move made in its window is in Accounts.dat at once, so a SIGKILL right after loses nothing;
# - SIGTERM and SIGHUP (a shutdown, a closed session) end it at once, and the connection file of
#   an account it has just started is retired on the way out, not left with its password blob.
# Usage: live_process.sh QUILLONA QUILLONA_CLI (on a display: run it under xvfb-run).
set -euo pipefail
quillona=$1
cli=$2
for tool in xdotool; do
  command -v "$tool" >/dev/null || { echo "missing: $tool"; exit 1; }
done
work=$(mktemp -d)
pid=
cleanup() {
  [ -n "$pid" ] && kill -KILL "$pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# The program keeps its accounts in the Profiles folder beside it.
cp "$quillona" "$work/quillona"
mkdir -p "$work/Profiles" "$work/bin"
accounts() { "$cli" --profile "$work/Profiles" "$@"; }
for title in alpha beta gamma; do accounts add --title "$title" --address "h-$title" >/dev/null; done
# A Remote Desktop client that reads what it is given and lingers a little.
printf '#!/bin/sh\ncat >/dev/null\nsleep 3\n' >"$work/bin/xfreerdp"
chmod +x "$work/bin/xfreerdp"
export PATH="$work/bin:$PATH" QT_QPA_PLATFORM=xcb

fail() { echo "FAIL: $*"; exit 1; }

start() {
  (cd "$work" && exec ./quillona) >"$work/log" 2>&1 &
  pid=$!
  window=$(timeout 20 xdotool search --sync --name 'Corvane' | head -1) || fail "no window"
  xdotool windowfocus "$window"
  sleep 0.5
}

# Selects the account with this title through the find box, back in the main window.
select_account() {
  xdotool key ctrl+f
  sleep 0.4
  xdotool type "$1"
  xdotool key Return
  sleep 0.3
  xdotool key Escape
  sleep 0.3
  xdotool windowfocus "$window"
  sleep 0.3
}

# Waits up to $2 tenths of a second for the process to end.
ended_within() {
  for _ in $(seq "$2"); do
    kill -0 "$1" 2>/dev/null || return 0
    sleep 0.1
  done
  return 1
}

# 1. A move, then SIGKILL: the move is on disk.
start
select_account beta
xdotool key alt+v  # 下移(&V)
# On disk while the program runs, without an exit or a save of its own.
for _ in $(seq 50); do
  [ "$(accounts list | cut -f2 | tr '\n' ' ')" = "alpha gamma beta " ] && break
  sleep 0.1
done
kill -KILL "$pid"
wait "$pid" 2>/dev/null || true
pid=
order=$(accounts list | cut -f2 | tr '\n' ' ')
[ "$order" = "alpha gamma beta " ] || fail "after the move and SIGKILL the file has: $order"
echo "ok: a move survives SIGKILL"

# 2. SIGTERM and SIGHUP right after a start: the program ends at once and the connection file
# goes (IsSaveRdpFile: deleted, not just emptied).
accounts set IsSaveRdpFile True >/dev/null
accounts check 1 on >/dev/null  # 连接 is on and has the focus
for signal in TERM HUP; do
  start
  select_account gamma
  xdotool key space  # 连接(&P), which has the focus
  for _ in $(seq 30); do [ -s "$work/Profiles/gamma.rdp" ] && break; sleep 0.05; done
  [ -s "$work/Profiles/gamma.rdp" ] || fail "SIG$signal: the connection was not started"
  kill "-$signal" "$pid"
  ended_within "$pid" 30 || fail "SIG$signal did not end the program within 3 s"
  wait "$pid" 2>/dev/null || true
  pid=
  [ ! -e "$work/Profiles/gamma.rdp" ] || fail "SIG$signal left the connection file behind"
  echo "ok: SIG$signal ends the program with its connection file retired"
done
