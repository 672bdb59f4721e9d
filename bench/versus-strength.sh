#!/usr/bin/env bash
# The computer opponent's strength table: HARD against NORMAL and NORMAL against EASY, each
# over a number of seeded headless matches (default 40), the stronger side on the left for
# even seeds and on the right for odd ones. Prints each pairing's wins and share, and fails
# (exit 1) when a stronger level wins less than 75 % of its matches.
#   bench/versus-strength.sh [--matches N] [--bin PATH] [--jobs J]
set -euo pipefail
cd "$(dirname "$0")/.."
matches=40
bin=build/bubblecomb
jobs=8
while [ $# -gt 0 ]; do
  case "$1" in
    --matches) matches=$2; shift 2 ;;
    --bin) bin=$2; shift 2 ;;
    --jobs) jobs=$2; shift 2 ;;
    *) echo "usage: $0 [--matches N] [--bin PATH] [--jobs J]" >&2; exit 2 ;;
  esac
done
[ -x "$bin" ] || { echo "no game binary at $bin (build first)" >&2; exit 2; }
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

play() {  # strong weak seed -> prints "strong-won frames sent-by-strong sent-by-weak"
  local strong=$1 weak=$2 seed=$3 left right side
  if [ $((seed % 2)) -eq 0 ]; then left=$strong; right=$weak; side=0; else left=$weak; right=$strong; side=1; fi
  local dump="$out/$strong-$weak-$seed.json"
  "$bin" --headless --versus "$left,$right" --seed "$seed" --data-dir "$out/data-$strong-$seed" --dump "$dump" >/dev/null 2>&1
  python3 - "$dump" "$side" <<'PY'
import json, sys
d = json.load(open(sys.argv[1])); v = d["versus"]; s = int(sys.argv[2])
print(1 if v["winner"] == s else 0, d["frame"], v["sent"][s], v["sent"][1 - s], "decided" if v["winner"] is not None else "undecided")
PY
}
export -f play
export bin out

status=0
printf '%-24s %8s %8s %12s %14s\n' pairing matches won share "mean frames"
for pair in "cpu-hard cpu-normal" "cpu-normal cpu-easy"; do
  set -- $pair
  seq 1 "$matches" | xargs -P "$jobs" -I{} bash -c "play $1 $2 {}" > "$out/$1.txt"
  read -r won total frames undecided < <(awk '{w+=$1; f+=$2; n++; if ($5=="undecided") u++} END {print w, n, f/n, u+0}' "$out/$1.txt")
  share=$(awk -v w="$won" -v n="$total" 'BEGIN {printf "%.1f %%", 100*w/n}')
  printf '%-24s %8s %8s %12s %14.0f\n' "${1#cpu-} vs ${2#cpu-}" "$total" "$won" "$share" "$frames"
  [ "$undecided" -eq 0 ] || { echo "  $undecided matches ended without a winner" >&2; status=1; }
  awk -v w="$won" -v n="$total" 'BEGIN {exit !(w >= 0.75 * n)}' || status=1
done
exit $status
