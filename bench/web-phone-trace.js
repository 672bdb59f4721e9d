#!/usr/bin/env node
// Where the page's long tasks go: the game opened on the emulated phone (web/test/phone.js's
// throttling, or none with --fast 1) with a Chromium trace running from the navigation until
// `--seconds` after the menu can be used. Prints every main-thread task over `--over` ms (when it
// began, how long, what ran at its top) and the functions that took most of it by the trace's
// samples (the game's own names where the wasm keeps them: a build linked with --profiling-funcs).
// With `--tap NAME` the menu is left to settle, the named button is tapped (PlayBtn: the level
// list opens) and only the tasks from the tap on are listed.
//
//   node bench/web-phone-trace.js --chromium PATH --url URL --profile DIR
//                                 [--seconds 15] [--over 50] [--fast 0] [--out trace.json]
//                                 [--focus NAME,NAME: the share of each function matching one]
//                                 [--tap NAME]
'use strict';
const fs = require('fs');
const d = require('../web/test/driver');
const phone = require('../web/test/phone');

const CATEGORIES = ['toplevel', 'devtools.timeline', 'disabled-by-default-devtools.timeline', 'v8.execute', 'v8',
  'disabled-by-default-v8.cpu_profiler', 'blink.user_timing', 'loading'];
const TAP_MARK = 'bc-trace-tap';

async function record(o) {
  const events = [];
  const s = await d.openGame(o, o.url, o.profile, async (page) => {
    page.c.Tracing.dataCollected(({ value }) => events.push(...value));
    await page.c.Tracing.start({ traceConfig: { includedCategories: CATEGORIES, recordMode: 'recordContinuously' },
      transferMode: 'ReportEvents' });
    if (!Number(o.fast)) await phone.throttle(page);
  });
  try {
    for (const until = Date.now() + 120000; Date.now() < until; await d.sleep(100)) {
      const up = await s.page.eval(`typeof Module !== 'undefined' && !!Module.calledRun && !!Module._bc_web_locate &&
        !!Module.ccall('bc_web_locate', 'string', ['string'], ['PlayBtn'])`).catch(() => false);
      if (up) break;
    }
    if (o.tap) {
      await d.sleep(3000);  // the menu's intro and the idle warming behind it
      const at = await s.page.locate(o.tap);
      await s.page.eval(`performance.mark('${TAP_MARK}')`);
      await s.page.tap(at);
    }
    await d.sleep(Number(o.seconds) * 1000);
    const done = new Promise((r) => s.page.c.Tracing.tracingComplete(r));
    await s.page.c.Tracing.end();
    await done;
  } finally {
    await d.stopBrowser(s.browser, s.client);
  }
  return events;
}

// The renderer's main thread, its top-level tasks and the samples of its CPU profile.
// `fromTap`: only the tasks from the --tap mark on.
function analyse(events, overMs, focus = [], fromTap = false) {
  const main = events.find((e) => e.name === 'thread_name' && e.args.name === 'CrRendererMain' &&
    events.some((x) => x.pid === e.pid && x.name === 'navigationStart'));
  if (!main) throw new Error('no renderer main thread in the trace');
  const on = events.filter((e) => e.pid === main.pid && e.tid === main.tid);
  let nav = on.filter((e) => e.name === 'navigationStart').map((e) => e.ts).sort((a, b) => b - a)[0];
  let from = 0;
  if (fromTap) {
    const mark = events.find((e) => e.pid === main.pid && e.name === TAP_MARK);
    if (!mark) throw new Error('no tap mark in the trace');
    from = mark.ts;
  }
  // The outermost tasks only (a task's own RunTask sits inside the scheduler's).
  const all = on.filter((e) => e.ph === 'X' && (e.name === 'ThreadControllerImpl::RunTask' || e.name === 'RunTask'))
    .sort((a, b) => a.ts - b.ts || b.dur - a.dur);
  const tasks = [];
  for (const t of all) if (!tasks.length || t.ts >= tasks[tasks.length - 1].ts + tasks[tasks.length - 1].dur) tasks.push(t);
  const nodes = new Map();
  const samples = [];  // [ts, node id]
  const ids = new Set(events.filter((x) => x.pid === main.pid && x.tid === main.tid && x.name === 'Profile').map((x) => x.id));
  let at = 0;
  for (const e of events.filter((x) => x.pid === main.pid && ids.has(x.id) && (x.name === 'Profile' || x.name === 'ProfileChunk'))) {
    const data = e.args.data || {};
    if (e.name === 'Profile') { at = data.startTime; continue; }
    const cpu = data.cpuProfile || {};
    for (const n of cpu.nodes || []) nodes.set(n.id, n);
    const deltas = data.timeDeltas || [];
    (cpu.samples || []).forEach((id, i) => { at += deltas[i] || 0; samples.push([at, id]); });
  }
  const name = (id) => {
    const n = nodes.get(id);
    if (!n) return '?';
    const f = n.callFrame;
    // C++ names without their arguments and namespaces' noise; script functions with their file.
    let fn = (f.functionName || '(anonymous)').replace(/std::__2::/g, '').replace(/\(anonymous namespace\)::/g, '');
    if (/\.wasm$/.test(f.url || '')) return fn.replace(/\((?:[^()]|\([^()]*\))*\)( const)?$/, '');
    return `${fn}${f.url ? ' ' + f.url.replace(/^.*\//, '').replace(/\.[0-9a-f]{12}\./, '.') : ''}`;
  };
  const parentOf = new Map();
  for (const n of nodes.values()) if (n.parent) parentOf.set(n.id, n.parent);
  for (const n of nodes.values()) for (const c of n.children || []) parentOf.set(c, n.id);
  const lines = [];
  if (fromTap) {
    const after = tasks.filter((x) => x.ts + x.dur >= from);
    const longest = after.reduce((m, x) => Math.max(m, x.dur), 0);
    lines.push(`after the tap: longest task ${(longest / 1000).toFixed(1)} ms (${after.length} tasks)`);
    nav = from;
  }
  for (const t of tasks.filter((x) => x.dur / 1000 > overMs && x.ts + x.dur >= from).sort((a, b) => a.ts - b.ts)) {
    const inside = on.filter((e) => e.ph === 'X' && e.ts >= t.ts && e.ts < t.ts + t.dur && e !== t && e.dur > 2000);
    const top = inside.slice(0, 6).map((e) => `${e.name}${e.args && e.args.data && e.args.data.functionName ?
      ':' + e.args.data.functionName : ''} ${(e.dur / 1000).toFixed(0)}`).join(', ');
    lines.push(`task at ${((t.ts - nav) / 1000).toFixed(0)} ms${fromTap ? ' after the tap' : ''}: ${(t.dur / 1000).toFixed(0)} ms  [${top}]`);
    const self = new Map();
    const total = new Map();
    let count = 0;
    for (const [ts, id] of samples) {
      if (ts < t.ts || ts > t.ts + t.dur) continue;
      count++;
      self.set(name(id), (self.get(name(id)) || 0) + 1);
      const seen = new Set();
      for (let p = id, k = 0; p && k < 200; p = parentOf.get(p), k++) {
        const nm = name(p);
        if (seen.has(nm)) continue;
        seen.add(nm);
        total.set(nm, (total.get(nm) || 0) + 1);
      }
    }
    if (!count) continue;
    const pct = (n) => `${Math.round(100 * n / count)}%`;
    const best = (m, k) => [...m.entries()].sort((a, b) => b[1] - a[1]).slice(0, k);
    lines.push(`  self:  ${best(self, 12).map(([n, c]) => `${n} ${pct(c)}`).join('; ')}`);
    for (const f of focus) {
      const hits = [...total.entries()].filter(([n]) => n.includes(f));
      if (hits.length) lines.push(`  ${f}: ${hits.map(([n, c]) => `${n.slice(0, 80)} ${pct(c)}`).join('; ')}`);
    }
    lines.push(`  total: ${best(total, 24).filter(([n]) => !/^\((root|program)\)/.test(n)).map(([n, c]) => `${n} ${pct(c)}`).join('; ')}`);
  }
  return lines.join('\n');
}

async function main() {
  const o = d.options(['chromium', 'url', 'profile'], { seconds: 15, over: 50, fast: 0 });
  const events = await record(o);
  if (o.out) fs.writeFileSync(o.out, JSON.stringify({ traceEvents: events }));
  console.log(analyse(events, Number(o.over), o.focus ? o.focus.split(',') : [], !!o.tap));
}

if (require.main === module) {
  main().catch((e) => {
    console.error(`web-phone-trace: FAILED: ${e.stack || e.message}`);
    process.exitCode = 1;
  });
}
module.exports = { analyse };
