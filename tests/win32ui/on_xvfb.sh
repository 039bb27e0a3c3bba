#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs a Windows test program under Wine in the Chinese locale (code page 936 and the CJK fonts)
# on an X display: the one of the run when there is one (the prefix's desktop process keeps the
# display it started with, so all Wine processes of a run must share it), else a private Xvfb.
# Usage: on_xvfb.sh program.exe [arguments...]
set -eu
if [ -n "${DISPLAY:-}" ]; then
  exec env LC_ALL=zh_CN.UTF-8 wine "$@"
fi
exec xvfb-run -a -s "-screen 0 1024x768x24" env LC_ALL=zh_CN.UTF-8 wine "$@"
