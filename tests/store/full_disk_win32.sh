#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs the Windows store test that saves onto a full disk: mounts a file system of 64 KiB for
# the run and names it to the test under Wine through QUILLONA_SMALL_DISK. Skipped (77) where
# the machine does not let us mount one.
# Usage: full_disk_win32.sh WINE STORE_TESTS_EXE
set -u
wine=$1
tests=$2
disk=$(mktemp -d "${TMPDIR:-/tmp}/quillona-small-disk-XXXXXX")
if ! mount -t tmpfs -o size=64k tmpfs "$disk" 2>/dev/null; then
  rmdir "$disk"
  echo "cannot mount a tmpfs here"
  exit 77
fi
trap 'umount "$disk"; rmdir "$disk"' EXIT

# Wine's drive Z: is the root of the Unix file system.
windows_path="Z:${disk//\//\\}"
output=$(QUILLONA_SMALL_DISK=$windows_path "$wine" "$tests" \
  --gtest_filter='SaveFailureWin32Test.*' 2>&1)
status=$?
printf '%s\n' "$output"
if [ "$status" -eq 0 ] && ! grep -q '^\[  PASSED  \] 1 test' <<<"$output"; then
  echo "the full-disk test did not run"
  exit 1
fi
exit "$status"
