#!/usr/bin/env bash
# Lighthouse 12.2.3 (npm, pinned; kept beside the web library cache) on the served browser
# build, as a mobile page: prints its performance score and timings. Its largest-contentful-
# paint element audit fails with an internal error on a canvas page; that audit is ignored.
# Builds and serves the way `scripts/web.sh --serve` does, or serves a given folder: a site
# (build-web/site) the same way, an older build's folder with a plain server.
#
#   bench/lighthouse.sh [--runs N] [--dir FOLDER] [--out PREFIX]   (reports PREFIX-1.json ...)
set -euo pipefail
cd "$(dirname "$0")/.."
dir=""
out=""
runs=1
while [ $# -gt 0 ]; do
  case "$1" in
    --dir) dir=$(cd "$2" && pwd); shift 2 ;;
    --out) out=$2; shift 2 ;;
    --runs) runs=$2; shift 2 ;;
    -h|--help) sed -n '2,7p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) echo "lighthouse.sh: unknown option $1 (try --help)" >&2; exit 2 ;;
  esac
done
source scripts/web-browser-env.sh
lh="$CACHE/../lighthouse-node"
if [ ! -x "$lh/node_modules/.bin/lighthouse" ]; then
  mkdir -p "$lh"
  npm install --prefix "$lh" -E --no-audit --no-fund --loglevel=error lighthouse@12.2.3
fi

port=$(free_port)
work=$(mktemp -d)
if [ -n "$dir" ] && [ -f "$dir/sw.js" ]; then  # a site as scripts/web.sh lays it out: served as --serve does
  python3 scripts/web-serve.py "$dir" --port "$port" --bind 127.0.0.1 > "$work/server.log" 2>&1 &
elif [ -n "$dir" ]; then
  python3 -m http.server "$port" --bind 127.0.0.1 --directory "$dir" > "$work/server.log" 2>&1 &
else
  bash scripts/web.sh > /dev/null
  BC_WEB_PORT=$port bash scripts/web.sh --serve > "$work/server.log" 2>&1 &
fi
server=$!
trap 'kill "$server" 2>/dev/null || true; rm -rf "$work"' EXIT
url="http://127.0.0.1:$port/bubblecomb.html"
wait_for_url "$url" 60 || true
flags="--headless --disable-gpu --enable-unsafe-swiftshader"
if [ "$(id -u)" -eq 0 ]; then flags="$flags --no-sandbox"; fi
reports=()
for i in $(seq "$runs"); do
  report=${out:-$work/report}-$i.json
  "$lh/node_modules/.bin/lighthouse" "$url" --quiet --only-categories=performance --output=json \
    --output-path="$report" --chrome-path="$(command -v chromium)" --chrome-flags="$flags" --max-wait-for-load=90000
  reports+=("$report")
done
node -e '
const ids = [["first-contentful-paint", "FCP"], ["largest-contentful-paint", "LCP"], ["total-blocking-time", "TBT"],
  ["interactive", "TTI"], ["speed-index", "Speed Index"], ["cumulative-layout-shift", "CLS"],
  ["max-potential-fid", "max potential FID"], ["mainthread-work-breakdown", "main-thread work"],
  ["bootup-time", "JS execution"], ["total-byte-weight", "bytes"]];
const runs = process.argv.slice(1).map((f) => require(require("path").resolve(f)));
const median = (xs) => { const v = [...xs].sort((a, b) => a - b); const m = v.length >> 1; return v.length % 2 ? v[m] : (v[m - 1] + v[m]) / 2; };
runs.forEach((r, i) => {
  const a = r.audits;
  console.log(`run ${i + 1}: Lighthouse ${r.lighthouseVersion}, ${r.configSettings.formFactor}, ${r.configSettings.throttlingMethod} throttling`);
  console.log(`  performance ${Math.round(r.categories.performance.score * 100)}`);
  for (const [id, name] of ids) console.log(`  ${name.padEnd(18)} ${(a[id] && a[id].displayValue) || "n/a"}`);
  const broken = Object.values(a).filter((x) => x.scoreDisplayMode === "error").map((x) => x.id);
  if (broken.length) console.log(`  audits with errors (ignored): ${broken.join(", ")}`);
});
if (runs.length > 1) {
  const num = (id) => median(runs.map((r) => (r.audits[id] && r.audits[id].numericValue) || 0));
  console.log(`median of ${runs.length}: performance ${median(runs.map((r) => Math.round(r.categories.performance.score * 100)))}, ` +
    `TBT ${Math.round(num("total-blocking-time"))} ms, TTI ${(num("interactive") / 1000).toFixed(1)} s, ` +
    `FCP ${(num("first-contentful-paint") / 1000).toFixed(1)} s, Speed Index ${(num("speed-index") / 1000).toFixed(1)} s`);
}
' "${reports[@]}"
