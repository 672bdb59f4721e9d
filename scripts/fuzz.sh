#!/usr/bin/env bash
# Fuzzes the PNG decoder, the level image reader, the script reader and the preference store's
# open (tests/fuzz/) with libFuzzer under ASan/UBSan. Each harness first replays its kept crash inputs
# (tests/fuzz/regressions/), then fuzzes from its seed corpus for FUZZ_SECONDS seconds or
# FUZZ_RUNS runs, whichever ends first (defaults 60 and 200000). They run side by side.
# New inputs go to the build folder, never into the repository. Without clang's libFuzzer
# the step says so and is skipped.
#   FUZZ_SECONDS=3600 FUZZ_RUNS=-1 ./scripts/fuzz.sh     # an hour each, no run limit
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${BUILD_DIR:-build-fuzz}
SECONDS_EACH=${FUZZ_SECONDS:-60}
RUNS_EACH=${FUZZ_RUNS:-200000}

probe=$(mktemp -d)
trap 'rm -rf "$probe"' EXIT
echo 'extern "C" int LLVMFuzzerTestOneInput(const unsigned char*, unsigned long) { return 0; }' >"$probe/p.cpp"
if ! command -v clang++ >/dev/null || ! clang++ -fsanitize=fuzzer "$probe/p.cpp" -o "$probe/p" 2>/dev/null; then
  echo "fuzz: clang++ with libFuzzer is not installed (scripts/deps.sh installs clang and libclang-rt-14-dev); skipped"
  exit 0
fi

cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DBC_FUZZ=ON -DBC_BENCHMARKS=OFF >/dev/null
cmake --build "$BUILD_DIR" --target png_fuzzer level_image_fuzzer script_fuzzer store_open_fuzzer

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0:allocator_may_return_null=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
declare -A seeds=(
  [png]="tests/fuzz/corpus/png assets/Data/Levels"
  [level_image]="tests/fuzz/corpus/level_image assets/Data/Levels"
  [script]="tests/fuzz/corpus/script"
  [store_open]="tests/fuzz/corpus/store_open"
)
declare -A maxlen=([png]=65536 [level_image]=16384 [script]=8192 [store_open]=65536)
pids=()
for name in png level_image script store_open; do
  (
    set -e
    log="$BUILD_DIR/fuzz-$name.log"
    work="$BUILD_DIR/corpus-$name"
    mkdir -p "$work" "$BUILD_DIR/crashes-$name"
    regressions=(tests/fuzz/regressions/$name/*)
    if [ -e "${regressions[0]}" ]; then
      "$BUILD_DIR/${name}_fuzzer" -rss_limit_mb=2048 -malloc_limit_mb=256 "${regressions[@]}" >"$log" 2>&1 || { echo "fuzz $name: a kept crash input fails again:"; tail -40 "$log"; exit 1; }
    fi
    # shellcheck disable=SC2086
    if ! "$BUILD_DIR/${name}_fuzzer" -max_total_time="$SECONDS_EACH" -runs="$RUNS_EACH" -max_len="${maxlen[$name]}" \
        -rss_limit_mb=2048 -malloc_limit_mb=256 -timeout=10 -print_final_stats=1 \
        -artifact_prefix="$BUILD_DIR/crashes-$name/" "$work" ${seeds[$name]} >>"$log" 2>&1; then
      echo "fuzz $name: found a failing input (kept in $BUILD_DIR/crashes-$name/):"
      tail -60 "$log"
      exit 1
    fi
    runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | tail -1 | grep -o '[0-9]*$' || echo "?")
    echo "fuzz $name: no failure in $runs runs"
  ) &
  pids+=($!)
done
status=0
for p in "${pids[@]}"; do wait "$p" || status=1; done
exit $status
