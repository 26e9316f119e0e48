#!/usr/bin/env bash
# Builds the fuzz targets in build-fuzz and runs each of them for the given
# number of seconds (default 20), several at once. A crash, a hang, a broken
# invariant or a memory blow-up of any target fails the script; its input is
# kept in build-fuzz/artifacts/<target>/.
#
#   tests/fuzz/run.sh          # 20 s per target
#   tests/fuzz/run.sh 600      # ten minutes per target
#
# Each target starts from its seeds in tests/fuzz/corpus/<target>/ and from
# what earlier runs in this folder found (build-fuzz/corpus/<target>/); new
# inputs go to the latter only, so the committed seeds stay as they are.
# A file tests/fuzz/<target>.flags may hold further libFuzzer flags for that
# target, on one line (for example -max_len=65536); they override the defaults.
set -euo pipefail
secs=${1:-20}
cd "$(dirname "$0")/../.."
root=$PWD
out=$root/build-fuzz
jobs=${JOBS:-$(nproc 2>/dev/null || echo 2)}

command -v clang++ >/dev/null || { echo "fuzz: clang++ is needed" >&2; exit 1; }
mkdir -p "$out"
if ! { cmake -S . -B "$out" -DFUZZ=ON -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_C_COMPILER=clang \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTS=OFF && cmake --build "$out" -j"$jobs"; } \
  >"$out/build.log" 2>&1; then
  cat "$out/build.log"
  echo "fuzz: the build failed" >&2
  exit 1
fi

targets=()
for source in tests/fuzz/*_fuzz.cpp; do
  name=$(basename "$source" .cpp)
  [ -x "$out/$name" ] && targets+=("${name%_fuzz}")
done
if [ ${#targets[@]} -eq 0 ]; then
  echo "fuzz: no target was built" >&2
  exit 1
fi

run_one() {  # target name
  local name=$1
  local seeds=$root/tests/fuzz/corpus/$name
  local work=$out/corpus/$name
  local art=$out/artifacts/$name
  local scratch=$out/scratch/$name
  local flags=()
  [ -f "$root/tests/fuzz/$name.flags" ] && read -r -a flags <"$root/tests/fuzz/$name.flags"
  rm -rf "$art"
  mkdir -p "$seeds" "$work" "$art" "$scratch"
  # The scratch folder is the working folder: nothing a target might write
  # lands in the source tree.
  (cd "$scratch" && exec "$out/${name}_fuzz" -max_total_time="$secs" -max_len=256 -timeout=10 \
    -rss_limit_mb=2048 -print_final_stats=1 "${flags[@]}" -artifact_prefix="$art/" \
    "$work" "$seeds") \
    >"$out/$name.log" 2>&1 </dev/null
}

echo "== fuzzing ${targets[*]} for $secs s each"
declare -A pids
for name in "${targets[@]}"; do
  while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do wait -n || true; done
  run_one "$name" &
  pids[$name]=$!
done

passed=0
failed=0
for name in "${targets[@]}"; do
  if wait "${pids[$name]}"; then
    passed=$((passed + 1))
    echo "$name: $(grep -E '^#[0-9]+[[:space:]]+DONE' "$out/$name.log" | tail -1)"
    grep -E '^stat::(number_of_executed_units|average_exec_per_sec|peak_rss_mb)' \
      "$out/$name.log" | sed "s/^/$name: /"
  else
    failed=$((failed + 1))
    echo "$name: FAILED (log $out/$name.log)"
    tail -n 40 "$out/$name.log"
    ls "$out/artifacts/$name"
  fi
done
echo "fuzz: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
