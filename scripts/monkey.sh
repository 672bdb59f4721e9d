#!/usr/bin/env bash
# The monkey: random touches, drags, widget clicks, keys, text and shots over every scene,
# with the game's rules checked every 30 frames, half a second (bubblecomb --monkey). MONKEY_FRAMES frames
# in all (default 100000), split over MONKEY_RUNS runs side by side (default: one a core, at most 8), each with
# its own seed from MONKEY_SEED on (default 1) and its own data folder. The binary is the
# sanitizer build's unless BUBBLECOMB names another.
#   MONKEY_FRAMES=2000000 MONKEY_SEED=100 ./scripts/monkey.sh     # a longer hunt
set -euo pipefail
cd "$(dirname "$0")/.."
BIN=${BUBBLECOMB:-build-asan/bubblecomb}
FRAMES=${MONKEY_FRAMES:-100000}
RUNS=${MONKEY_RUNS:-$(( $(nproc) < 8 ? $(nproc) : 8 ))}
SEED=${MONKEY_SEED:-1}
[ -x "$BIN" ] || { echo "monkey: no binary at $BIN (build it first, e.g. ./scripts/test.sh)"; exit 1; }
seconds=$(( (FRAMES + RUNS * 60 - 1) / (RUNS * 60) ))
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0} SDL_AUDIODRIVER=dummy
pids=()
for i in $(seq 0 $((RUNS - 1))); do
  # The picture is drawn small: the rules and the drawing code run all the same.
  "$BIN" --headless --size 64x114 --monkey "$seconds" --seed $((SEED + i)) --data-dir "$work/data-$i" \
    >"$work/run-$i.log" 2>&1 &
  pids+=($!)
done
status=0
for i in $(seq 0 $((RUNS - 1))); do
  if wait "${pids[$i]}"; then
    grep '^monkey (seed' "$work/run-$i.log" || true
  else
    status=1
    echo "monkey run $i (seed $((SEED + i))) failed:"
    grep -A14 'monkey (seed\|ERROR: \|runtime error' "$work/run-$i.log" | head -60 || tail -30 "$work/run-$i.log"
  fi
done
exit $status
