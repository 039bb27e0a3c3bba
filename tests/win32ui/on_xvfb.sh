#!/bin/sh
# Runs a Windows test program under Wine on a private X display, in the Chinese locale (code
# page 936 and the CJK fonts): the windows of the face need a display, CTest's runs have none.
# Usage: on_xvfb.sh program.exe [arguments...]
set -eu
exec xvfb-run -a -s "-screen 0 1024x768x24" env LC_ALL=zh_CN.UTF-8 wine "$@"
