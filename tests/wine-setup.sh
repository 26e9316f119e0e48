#!/bin/sh
# Makes the Wine prefix of the build (once) and starts one persistent Wine
# server with Wine's background services, all detached from any test's output
# pipes: otherwise a service started by a test's first program would hold that
# test's pipes open, and every run would cost seconds.
set -e
prefix=$1
export WINEPREFIX="$prefix" WINEDEBUG=-all
mkdir -p "$prefix"
wineserver -p </dev/null >/dev/null 2>&1 || true
if [ ! -d "$prefix/drive_c/windows/system32" ]; then
  wineboot -i </dev/null >/dev/null 2>&1 || true
fi
[ -d "$prefix/drive_c/windows/system32" ] || { echo "could not create the Wine prefix $prefix" >&2; exit 1; }
wine cmd /c exit </dev/null >/dev/null 2>&1 || true
