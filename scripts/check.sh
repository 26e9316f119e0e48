#!/usr/bin/env bash
# Installs whatever is missing, builds both platforms and the sanitizer build,
# and runs every test: native, Windows under Wine, and under the sanitizers;
# then builds the unit tests under ThreadSanitizer and runs those of the jobs
# (jobs_unit whole, the *Job* tests of the programs' binaries); then runs
# each fuzz target briefly; first it checks that the C++ sources are
# laid out as .clang-format says. Each stage writes its output to
# build-logs/<stage>.log, shown only when the stage fails; a summary of the
# stages, each passed or failed with its time, ends the run. JOBS=n limits
# the parallel jobs of the builds and tests (default: one per processor).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
export JOBS=${JOBS:-$(nproc 2>/dev/null || echo 2)}
jobs=$JOBS
logs=$root/build-logs
mkdir -p "$logs"
status=0
summary=()

stage() {  # name, command...: runs the command with its output in the stage's log
  local name=$1
  shift
  local log=$logs/${name// /-}.log start=$SECONDS result
  echo "== $name"
  if "$@" >"$log" 2>&1 </dev/null; then
    result=passed
  else
    result=failed
    status=1
    cat "$log"
    echo "== $name failed (log: ${log#"$root"/})"
  fi
  summary+=("$(printf '  %-18s %-8s %5d s' "$name" "$result" $((SECONDS - start)))")
  [ "$result" = passed ]
}

not_run() {  # name: a stage left out because one it needs failed
  summary+=("$(printf '  %-18s %-8s' "$1" "not run")")
}

print_summary() {
  echo
  echo "summary (logs in ${logs#"$root"/}/):"
  printf '%s\n' "${summary[@]}"
}

sudo=""
[ "$(id -u)" -eq 0 ] || sudo=sudo

missing=()
command -v cmake >/dev/null || missing+=(cmake)
command -v make >/dev/null || missing+=(make)
command -v g++ >/dev/null || missing+=(g++)
command -v python3 >/dev/null || missing+=(python3)
command -v groff >/dev/null || missing+=(groff-base)
command -v man >/dev/null || missing+=(man-db)
command -v unzip >/dev/null || missing+=(unzip)
command -v patch >/dev/null || missing+=(patch)
command -v file >/dev/null || missing+=(file)
command -v dpkg-shlibdeps >/dev/null || missing+=(dpkg-dev)
command -v lintian >/dev/null || missing+=(lintian)
[ -f /usr/src/googletest/CMakeLists.txt ] || missing+=(googletest)
[ -f /usr/share/i18n/locales/en_IN ] || missing+=(locales)  # the sources that localedef builds
command -v i686-w64-mingw32-g++-posix >/dev/null || missing+=(g++-mingw-w64-i686)
command -v clang++ >/dev/null || missing+=(clang)
command -v clang-format >/dev/null || missing+=(clang-format)
[ -f "$(clang++ -print-file-name=libclang_rt.fuzzer-x86_64.a 2>/dev/null)" ] ||
  missing+=(libclang-rt-14-dev)
if ! command -v wine >/dev/null || ! dpkg -s wine32:i386 >/dev/null 2>&1; then
  missing+=(wine wine32:i386)
fi
install_missing() {
  export DEBIAN_FRONTEND=noninteractive
  $sudo dpkg --add-architecture i386
  $sudo apt-get update -q
  $sudo apt-get install -y -q "${missing[@]}"
}
if [ ${#missing[@]} -gt 0 ]; then
  echo "installing: ${missing[*]}"
  stage "install" install_missing || { print_summary; exit 1; }
fi

prefix=$root/build-win32/wineprefix
stop_wine() { WINEPREFIX=$prefix wineserver -k 2>/dev/null || true; }
trap stop_wine EXIT

build() {  # folder, cmake arguments...
  local dir=$1
  shift
  cmake -S . -B "$dir" -DWERROR=ON -DBUILD_TESTS=ON "$@" && cmake --build "$dir" -j"$jobs"
}

run_tests() {  # folder
  (cd "$1" && LC_ALL=C ctest -j"$jobs" --output-on-failure)
}

# Every C++ source as .clang-format lays it out.
check_format() {
  git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format --dry-run --Werror
}
stage "format" check_format || true

declare -A built=()
stage "build build" build build && built[build]=1
stage "build build-win32" build build-win32 \
  -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-i686.cmake" && built[build-win32]=1
stage "build build-asan" build build-asan -DSANITIZE=ON -DCMAKE_BUILD_TYPE=Debug &&
  built[build-asan]=1

for dir in build build-win32 build-asan; do
  if [ -n "${built[$dir]:-}" ]; then
    stage "tests $dir" run_tests "$dir" || true
  else
    not_run "tests $dir"
  fi
done
stop_wine

# The job queue and the output ordering under ThreadSanitizer: the unit test
# binaries only, to keep the run short.
build_tsan() {
  cmake -S . -B build-tsan -DWERROR=ON -DBUILD_TESTS=ON -DSANITIZE=thread &&
    cmake --build build-tsan -j"$jobs" --target jobs_unit quibble_unit gemel_unit
}
run_tsan_tests() {
  # The sanitizer runs a thread of its own: death tests start a fresh process
  # instead of forking a threaded one.
  local env=(env LC_ALL=C TSAN_OPTIONS=halt_on_error=1 GTEST_DEATH_TEST_STYLE=threadsafe)
  (cd build-tsan && "${env[@]}" ./jobs_unit &&
    "${env[@]}" ./quibble_unit --gtest_filter='*Job*' &&
    "${env[@]}" ./gemel_unit --gtest_filter='*Job*')
}
if stage "build build-tsan" build_tsan; then
  stage "tests build-tsan" run_tsan_tests || true
else
  not_run "tests build-tsan"
fi

LC_ALL=C stage "fuzz" tests/fuzz/run.sh 20 || true

print_summary
exit $status
