#!/usr/bin/env bash
# Installs whatever is missing, builds both platforms and the sanitizer build,
# and runs every test: native, Windows under Wine, and under the sanitizers;
# then runs each fuzz target briefly.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
jobs=$(nproc 2>/dev/null || echo 2)

sudo=""
[ "$(id -u)" -eq 0 ] || sudo=sudo

missing=()
command -v cmake >/dev/null || missing+=(cmake)
command -v make >/dev/null || missing+=(make)
command -v g++ >/dev/null || missing+=(g++)
command -v python3 >/dev/null || missing+=(python3)
command -v groff >/dev/null || missing+=(groff-base)
command -v unzip >/dev/null || missing+=(unzip)
[ -f /usr/src/googletest/CMakeLists.txt ] || missing+=(googletest)
[ -f /usr/share/i18n/locales/en_IN ] || missing+=(locales)  # the sources that localedef builds
command -v i686-w64-mingw32-g++-posix >/dev/null || missing+=(g++-mingw-w64-i686)
command -v clang++ >/dev/null || missing+=(clang)
[ -f "$(clang++ -print-file-name=libclang_rt.fuzzer-x86_64.a 2>/dev/null)" ] ||
  missing+=(libclang-rt-14-dev)
if ! command -v wine >/dev/null || ! dpkg -s wine32:i386 >/dev/null 2>&1; then
  missing+=(wine wine32:i386)
fi
if [ ${#missing[@]} -gt 0 ]; then
  echo "installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  $sudo dpkg --add-architecture i386
  $sudo apt-get update -q
  $sudo apt-get install -y -q "${missing[@]}" </dev/null
fi

prefix=$root/build-win32/wineprefix
stop_wine() { WINEPREFIX=$prefix wineserver -k 2>/dev/null || true; }
trap stop_wine EXIT

build() {  # folder, cmake arguments...
  local dir=$1
  shift
  cmake -S . -B "$dir" -DWERROR=ON -DBUILD_TESTS=ON "$@" >/dev/null
  cmake --build "$dir" -j"$jobs"
}

build build
build build-win32 -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-i686.cmake"
build build-asan -DSANITIZE=ON -DCMAKE_BUILD_TYPE=Debug

status=0
for dir in build build-win32 build-asan; do
  echo "== tests in $dir"
  (cd "$dir" && LC_ALL=C ctest -j"$jobs" --output-on-failure </dev/null) || status=1
done
stop_wine

LC_ALL=C tests/fuzz/run.sh 20 || status=1
exit $status
