# Sourced by the browser tests and benches: Debian's chromium and npm (installed when missing),
# the DevTools client from npm (pinned, kept beside the web library cache) in WEB_NODE_MODULES,
# free_port and wait_for_url.
CACHE=${BC_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/bubblecomb/web-libs}
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
need=()
command -v chromium >/dev/null || need+=(chromium)
command -v npm >/dev/null || need+=(npm)
if [ ${#need[@]} -gt 0 ]; then
  echo "web: installing ${need[*]}"
  $SUDO apt-get -o DPkg::Lock::Timeout=600 update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get -o DPkg::Lock::Timeout=600 install -y --no-install-recommends "${need[@]}"
fi
modules="$CACHE/../web-test-node"
if [ ! -f "$modules/node_modules/chrome-remote-interface/package.json" ]; then
  mkdir -p "$modules"
  npm install --prefix "$modules" --no-audit --no-fund --no-save --loglevel=error chrome-remote-interface@0.34.0
fi
WEB_NODE_MODULES="$(cd "$modules" && pwd)/node_modules"
free_port() { python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'; }
# wait_for_url URL [SECONDS]: until the server answers (default 10 s; 0 when it did, 1 if not).
wait_for_url() {
  local tries=$(( ${2:-10} * 10 ))
  for _ in $(seq "$tries"); do
    python3 -c "import urllib.request; urllib.request.urlopen('$1')" 2>/dev/null && return 0
    sleep 0.1
  done
  return 1
}
