#!/usr/bin/env node
// Runs the phone measurement (web/test/phone.js) `--runs` times, each with its own server
// (`--serve`, a shell command in which {port} is the port; the offline start stops it) and
// fresh profiles, and prints each run's table and the medians. The kill test runs `--kills`
// times in the first run.
//
//   node bench/web-phone.js --chromium PATH --serve CMD --page NAME --profile DIR
//                           [--runs 3] [--kills 10] [--port N]
'use strict';
const { spawn, execFileSync } = require('child_process');
const path = require('path');
const d = require('../web/test/driver');
const phone = require('../web/test/phone');

function freePort() {
  return Number(execFileSync('python3', ['-c',
    'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])']).toString());
}

async function serve(cmd, page) {
  const port = freePort();
  const proc = spawn('sh', ['-c', `exec ${cmd.replace(/\{port\}/g, port)}`], { stdio: 'ignore' });
  const url = `http://127.0.0.1:${port}/${page}`;
  for (let i = 0; i < 600; i++) {
    if (proc.exitCode !== null) throw new Error(`the server stopped at once: ${cmd}`);
    try {
      if ((await fetch(url)).ok) return { proc, url };
    } catch (e) { /* not yet */ }
    await d.sleep(100);
  }
  throw new Error(`the server never answered on ${url}`);
}

const median = (xs) => {
  const v = xs.filter((x) => Number.isFinite(x)).sort((a, b) => a - b);
  if (!v.length) return NaN;
  return v.length % 2 ? v[(v.length - 1) / 2] : (v[v.length / 2 - 1] + v[v.length / 2]) / 2;
};

async function main() {
  const o = d.options(['chromium', 'serve', 'page', 'profile'], { runs: 3, kills: 10 });
  const runs = [];
  for (let i = 0; i < Number(o.runs); i++) {
    const server = await serve(o.serve, o.page);
    try {
      const f = await phone.measure(o, server.url, path.join(o.profile, `run${i + 1}`), i === 0 ? Number(o.kills) : 0,
        server.proc.pid);
      console.log(`run ${i + 1}:\n${phone.table(f)}\n`);
      runs.push(f);
    } finally {
      try { server.proc.kill('SIGTERM'); } catch (e) { /* stopped by the offline start */ }
    }
  }
  const m = { ...runs[0] };
  for (const k of Object.keys(m)) if (typeof m[k] === 'number') m[k] = median(runs.map((r) => r[k]));
  m.offline = runs.every((r) => r.offline.ok) ? runs[0].offline : runs.find((r) => !r.offline.ok).offline;
  console.log(`median of ${runs.length} runs:\n${phone.table(m)}`);
}

main().catch((e) => {
  console.error(`web-phone: FAILED: ${e.stack || e.message}`);
  process.exitCode = 1;
});
