// The game measured on an emulated mid-range phone: 390 x 844 at 3x, touch, the CPU slowed 4x,
// a 9 Mbit/s network with 150 ms latency. One pass gives the figures of the phone table: the
// first load's bytes (as sent, and all files gzip and brotli), the time until the menu can be
// used (and unthrottled), the longest task while starting, the idle menu's main-thread and GPU
// process load, frames while aiming and firing, installability, an offline start after a visit,
// and whether a change survives the browser being killed 100 ms after it shows.
'use strict';
const fs = require('fs');
const path = require('path');
const zlib = require('zlib');
const { execSync } = require('child_process');
const CDP = require('chrome-remote-interface');
const d = require('./driver');

const CPU_SLOWDOWN = 4;
const NETWORK = { offline: false, latency: 150, downloadThroughput: 9e6 / 8, uploadThroughput: 9e6 / 8 };

// Watches the page from its first line: long tasks (over 50 ms, with their start in page time)
// and, while recording, every animation frame's time.
const RECORDER = `
  window.__bc = { long: [], frames: null };
  try {
    new PerformanceObserver((list) => {
      for (const e of list.getEntries()) __bc.long.push([e.startTime, e.duration]);
    }).observe({ type: 'longtask', buffered: true });
  } catch (e) { __bc.noLongTasks = String(e); }
  __bc.record = () => {
    const f = (__bc.frames = []);
    const tick = (t) => { if (__bc.frames === f) { f.push(t); requestAnimationFrame(tick); } };
    requestAnimationFrame(tick);
    return performance.now();
  };
  __bc.stop = () => { const f = __bc.frames; __bc.frames = null; return f; };
  __bc.longest = (from, to) => __bc.long.filter((t) => t[0] + t[1] > from && t[0] < to)
                                       .reduce((m, t) => Math.max(m, t[1]), 0);
`;

async function throttle(page) {
  await page.c.Emulation.setCPUThrottlingRate({ rate: CPU_SLOWDOWN });
  await page.c.Network.emulateNetworkConditions(NETWORK);
}

// Bytes on the wire for every response of `client` (events of any session it is attached
// to), whether the server compressed it, and when it ended.
function watchNetwork(client, seen = new Map()) {
  client.on('Network.responseReceived', ({ requestId, response }, session = '') => {
    const enc = Object.entries(response.headers).find(([k]) => k.toLowerCase() === 'content-encoding');
    seen.set(`${session}/${requestId}`, { url: response.url, encoding: enc ? enc[1] : '', bytes: 0, at: Infinity, worker: !!session });
  });
  client.on('Network.loadingFinished', ({ requestId, encodedDataLength }, session = '') => {
    const r = seen.get(`${session}/${requestId}`);
    if (r) Object.assign(r, { bytes: encodedDataLength, at: Date.now() });
  });
  return seen;
}

// The service worker fetches too (its offline copy): every worker the browser starts is held
// until its network is watched, throttled like the page's.
async function watchWorkers(port, seen) {
  const version = await d.getJson(port, '/json/version');
  const browser = await CDP({ target: version.webSocketDebuggerUrl });
  watchNetwork(browser, seen);
  browser.on('Target.attachedToTarget', async ({ sessionId, targetInfo }) => {
    try {
      if (targetInfo.type === 'service_worker') {
        await browser.send('Network.enable', {}, sessionId);
        await browser.send('Network.emulateNetworkConditions', NETWORK, sessionId);
      }
      await browser.send('Runtime.runIfWaitingForDebugger', {}, sessionId);
    } catch (e) { /* gone meanwhile */ }
  });
  await browser.send('Target.setAutoAttach', { autoAttach: true, waitForDebuggerOnStart: true, flatten: true,
    filter: [{ type: 'service_worker', exclude: false }, { exclude: true }] });
  return browser;
}

// A fresh profile's cache is empty: what the page has fetched, its service worker then finds
// there, as on a phone's first visit.
async function setUp(page, { slow, network }) {
  await page.c.Page.addScriptToEvaluateOnNewDocument({ source: RECORDER });
  await page.c.Network.enable({ maxTotalBufferSize: 0, maxResourceBufferSize: 0 });
  if (network) {
    page.seen = watchNetwork(page.c);
    page.workers = await watchWorkers(page.o.port, page.seen);
  }
  if (slow) await throttle(page);
}

// Page time (ms since the navigation began) at which the main menu's Play button is there to
// press and the loading screen has gone from over it, polled every 50 ms.
async function menuUsable(page, seconds = 120) {
  const until = Date.now() + seconds * 1000;
  while (Date.now() < until) {
    const t = await page.eval(`(() => {
      if (typeof Module === 'undefined' || !Module.calledRun || !Module._bc_web_locate) return 0;
      if (Module.bcStep && Module.bcStep() !== 'done') return 0;
      return Module.ccall('bc_web_locate', 'string', ['string'], ['PlayBtn']) ? performance.now() : 0;
    })()`).catch(() => 0);
    if (t) return t;
    await d.sleep(50);
  }
  throw new Error(`the menu was not usable within ${seconds} s\n${page.console.slice(-10).join('\n')}`);
}

// The GPU process among the browser's descendants (the chromium command may be a wrapper
// script), found by its command line.
function gpuProcess(browser) {
  const parent = new Map();
  for (const pid of fs.readdirSync('/proc').filter((n) => /^\d+$/.test(n))) {
    try {
      const stat = fs.readFileSync(`/proc/${pid}/stat`, 'utf8');
      parent.set(Number(pid), Number(stat.slice(stat.lastIndexOf(')') + 2).split(' ')[1]));
    } catch (e) { /* gone meanwhile */ }
  }
  const descends = (pid) => {
    for (let p = pid, n = 0; p > 1 && n < 20; p = parent.get(p), n++) if (p === browser.proc.pid) return true;
    return false;
  };
  for (const pid of parent.keys()) {
    try {
      if (descends(pid) && fs.readFileSync(`/proc/${pid}/cmdline`, 'utf8').includes('--type=gpu-process')) return pid;
    } catch (e) { /* gone meanwhile */ }
  }
  return 0;
}

let ticks = 0;
function cpuSeconds(pid) {
  if (!ticks) ticks = Number(execSync('getconf CLK_TCK').toString()) || 100;
  try {
    const stat = fs.readFileSync(`/proc/${pid}/stat`, 'utf8');
    const f = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
    return (Number(f[11]) + Number(f[12])) / ticks;  // utime + stime
  } catch (e) {
    return NaN;
  }
}

// Main-thread busy seconds per wall second, and the GPU process's cores, over `seconds`.
async function idleLoad(page, browser, seconds) {
  const { Performance } = page.c;
  await Performance.enable({ timeDomain: 'timeTicks' });
  const read = async () => Object.fromEntries((await Performance.getMetrics()).metrics.map((m) => [m.name, m.value]));
  const gpu = gpuProcess(browser);
  const a = await read();
  const g0 = cpuSeconds(gpu);
  const w0 = Date.now();
  await d.sleep(seconds * 1000);
  const b = await read();
  const g1 = cpuSeconds(gpu);
  const wall = (Date.now() - w0) / 1000;
  return { busy: (b.TaskDuration - a.TaskDuration) / (b.Timestamp - a.Timestamp), gpuCores: gpu ? (g1 - g0) / wall : NaN };
}

// Three shots in level 1, each aimed back and forth for about a second and a half, fired, and
// waited for; frames counted by the page's own animation frames meanwhile.
async function aimAndFire(page) {
  const t0 = await page.eval('__bc.record()');
  const from = await page.toPage(540, 1350);
  // Level 1 can be won (or lost) before the third shot: the shots end there.
  const ended = (st) => st.board.isGameOver || (st.ui.active || []).includes('GameWinUI');
  for (let shot = 0; shot < 3; shot++) {
    const s = await page.state();
    if (ended(s)) break;
    const moves = s.board.totalMoves;
    await page.touch('touchStart', [{ ...from, id: 20 + shot }]);
    for (let i = 1; i <= 30; i++) {
      const x = 540 + 380 * Math.sin(i / 30 * Math.PI * 2 + shot);
      await page.touch('touchMove', [{ ...(await page.toPage(x, 1150)), id: 20 + shot }]);
      await d.sleep(45);
    }
    await page.touch('touchEnd', []);
    const until = Date.now() + 20000;
    for (;;) {
      await d.sleep(300);
      const st = await page.state();
      if (st.board && ((st.board.totalMoves > moves && st.board.canShootBubble) || ended(st))) break;
      if (Date.now() > until) throw new Error('a shot never landed while measuring frames');
    }
  }
  const t1 = await page.eval('performance.now()');
  const frames = await page.eval('__bc.stop()');
  let over = 0;
  for (let i = 1; i < frames.length; i++) if (frames[i] - frames[i - 1] > 33.4) over++;
  const span = (frames[frames.length - 1] - frames[0]) / 1000;
  return {
    fps: (frames.length - 1) / span,
    over33: over / Math.max(1, frames.length - 1),
    longPlayMs: await page.eval(`__bc.longest(${t0}, ${t1})`),
  };
}

// Gzip (level 9) and brotli (quality 11) sizes of every file the first load fetched, fetched
// again as plain files.
async function packedSizes(urls) {
  let raw = 0;
  let gzip = 0;
  let brotli = 0;
  for (const url of urls) {
    const body = Buffer.from(await (await fetch(url)).arrayBuffer());
    raw += body.length;
    gzip += zlib.gzipSync(body, { level: 9 }).length;
    brotli += zlib.brotliCompressSync(body, { params: { [zlib.constants.BROTLI_PARAM_QUALITY]: 11,
      [zlib.constants.BROTLI_PARAM_SIZE_HINT]: body.length } }).length;
  }
  return { raw, gzip, brotli };
}

// A cold start on a fresh profile, unthrottled: how quick the game is without the phone.
async function coldStart(o, url, profile) {
  const s = await d.openGame(o, url, profile, (page) => setUp(page, {}));
  try {
    const t = await menuUsable(s.page);
    return { navMs: t, longMs: await s.page.eval(`__bc.longest(0, ${t})`) };
  } finally {
    await d.stopBrowser(s.browser, s.client);
  }
}

// The phone pass: first load, start, idle menu, installability, then level 1 aimed and fired.
async function phonePass(o, url, profile) {
  const s = await d.openGame(o, url, profile, (page) => setUp(page, { slow: true, network: true }));
  const { page } = s;
  const f = {};
  try {
    d.step.name = 'phone: start';
    const t = await menuUsable(page);
    const usableAt = Date.now();
    f.navMs = t;
    f.longStartMs = await page.eval(`__bc.longest(0, ${t})`);
    await d.sleep(3000);  // the menu's entrance ends
    // Then the sounds and the offline copy: until the service worker is in charge.
    await page.eval(`(async () => {
      if (!('serviceWorker' in navigator) || !Module.bcSite.late) return;
      for (const until = Date.now() + 30000; Date.now() < until; await new Promise((r) => setTimeout(r, 100))) {
        const reg = await navigator.serviceWorker.getRegistration();
        if (reg && reg.active && !reg.installing) return;
      }
    })()`);
    await d.sleep(500);
    const responses = [...page.seen.values()].filter((r) => /^https?:/.test(r.url));
    const first = responses.filter((r) => r.at <= usableAt);
    f.sentBytes = first.reduce((n, r) => n + r.bytes, 0);
    f.sentAllBytes = responses.reduce((n, r) => n + r.bytes, 0);
    f.workerBytes = responses.filter((r) => r.worker).reduce((n, r) => n + r.bytes, 0);
    f.files = first.length;
    f.compressed = first.filter((r) => /br|gzip|deflate|zstd/.test(r.encoding)).length;
    f.urls = [...new Set(responses.filter((r) => !r.worker).map((r) => r.url))];

    d.step.name = 'phone: idle menu';
    Object.assign(f, await idleLoad(page, s.browser, 5));
    const inst = await page.c.Page.getInstallabilityErrors().catch((e) => ({ installabilityErrors: [{ errorId: `unknown (${e.message})` }] }));
    f.installErrors = inst.installabilityErrors.map((e) => e.errorId);

    d.step.name = 'phone: level 1';
    await page.click(await page.locate('PlayBtn'));
    await page.waitFor('the level selection', (st) => st.scene === 'LevelSelection', 60);
    await page.settle();
    await page.tap(await page.locate('Level1'));
    await page.waitFor('level 1, ready to shoot',
      (st) => st.scene === 'LevelBased' && st.board && !st.board.isGamePaused && st.board.canShootBubble, 90);
    d.step.name = 'phone: aim and fire';
    Object.assign(f, await aimAndFire(page));
  } finally {
    if (page.workers) await page.workers.close().catch(() => {});
    await d.stopBrowser(s.browser, s.client);
  }
  Object.assign(f, await packedSizes(f.urls));
  return f;
}

// Switches the sound in Settings, kills the browser 100 ms after the switch shows, starts it
// again on the same profile and looks whether the switch stayed. `n` kills; gives how many
// kept the change. `session` is an open game on `profile`, or null; the last one is returned
// open.
async function killTest(o, url, profile, n, session = null, delayMs = 100) {
  let kept = 0;
  const lost = [];
  let s = session;
  for (let i = 0; i < n; i++) {
    d.step.name = `kill test ${i + 1}`;
    if (!s) s = await d.openGame(o, url, profile);
    await d.waitForMenu(s.page);
    const before = (await d.openSettings(s.page, 'click')).prefs.SoundState;
    await s.page.click(await s.page.locate('SoundBtn'));
    const want = before === 0 ? 1 : 0;
    const until = Date.now() + 10000;
    while ((await s.page.state()).prefs.SoundState !== want) {
      d.check(Date.now() < until, 'the sound switch did not change');
      await d.sleep(5);
    }
    await d.sleep(delayMs);
    s.saveMs = await s.page.eval('Module.bcSaves + " copies, the last " + Math.round(Module.bcSaveMs) + " ms"').catch(() => '?');
    d.killBrowser(s.browser);
    await d.waitExit(s.browser, 5000);
    s = await d.openGame(o, url, profile);
    const after = (await s.page.waitFor('the game', (st) => st.prefs, 90)).prefs.SoundState;
    if (after === want) kept++;
    else lost.push(i + 1);
  }
  return { kept, total: n, lost, session: s };
}

// The network gone (the server stopped when its process id is known, else emulated offline):
// does a reload start the game?
async function offlineStart(page, serverPid) {
  if (serverPid) {
    try { process.kill(Number(serverPid), 'SIGTERM'); } catch (e) { /* already gone */ }
    await d.sleep(300);
  } else {
    await page.c.Network.enable();
    await page.c.Network.emulateNetworkConditions({ ...NETWORK, offline: true, latency: 0 });
  }
  await page.eval('window.__bcBefore = 1');
  await page.c.Page.reload({ ignoreCache: false }).catch(() => {});
  const until = Date.now() + 30000;
  while (Date.now() < until) {
    // Only the new document counts, not the old one still there while the reload begins.
    const fresh = await page.eval("typeof __bcBefore === 'undefined'").catch(() => false);
    const st = fresh ? await page.state().catch(() => null) : null;
    if (st && st.scene === 'MainMenu') return { ok: true, shows: 'the main menu' };
    await d.sleep(250);
  }
  const where = await page.eval('location.href').catch(() => '?');
  return { ok: false, shows: /^chrome-error:/.test(where) ? "the browser's error page" : `no game (${where})` };
}

const MB = (n) => `${(n / 1e6).toFixed(2)} MB`;
const sec = (ms) => `${(ms / 1000).toFixed(2)} s`;

// The table, in the issue's words. Software WebGL here: frame figures are for comparing.
function table(f) {
  const lines = [
    'phone figures (headless Chromium, software WebGL on this machine: compare ratios, not absolutes)',
    `  first load as sent            ${MB(f.sentBytes)} until the menu is usable, in ${f.files} files, ${f.compressed ? `${f.compressed} compressed` : 'sent uncompressed'}`,
    `  first visit as sent           ${MB(f.sentAllBytes)} with the sounds and the offline copy (${MB(f.workerBytes)} of it the service worker's); all files ${MB(f.raw)} raw, ${MB(f.gzip)} gzip, ${MB(f.brotli)} brotli`,
    `  navigation to menu usable     ${sec(f.navMs)} (${sec(f.navMsFast)} unthrottled)`,
    `  longest task while starting   ${sec(f.longStartMs)} (${sec(f.longStartMsFast)} unthrottled)`,
    `  idle main menu                main thread ${f.busy.toFixed(2)} s per s; GPU process ${f.gpuCores.toFixed(2)} cores`,
    `  aiming and firing             ${f.fps.toFixed(1)} fps, ${(f.over33 * 100).toFixed(0)} % of frames over 33 ms`,
    `  longest task while playing    ${f.longPlayMs.toFixed(0)} ms`,
    `  installability errors         ${f.installErrors.length ? f.installErrors.join(', ') : 'none'}`,
  ];
  if (f.offline) lines.push(`  offline start after a visit   ${f.offline.ok ? 'yes' : 'no'}: ${f.offline.shows}`);
  if (f.kills) lines.push(`  change kept after a kill      ${f.kills.kept} of ${f.kills.total} kills 100 ms after it showed${f.kills.lost.length ? ` (lost in ${f.kills.lost.join(', ')})` : ''}`);
  lines.push('  (longest tasks: 0 means none over 50 ms)');
  return lines.join('\n');
}

// The whole measurement on fresh profiles under `root`: the cold start, the phone pass,
// `kills` kill tests, then the offline start on the last browser (stopping the server whose
// process id is `serverPid`).
async function measure(o, url, root, kills, serverPid) {
  fs.mkdirSync(root, { recursive: true });
  const fast = await coldStart(o, url, path.join(root, 'cold'));
  const f = await phonePass(o, url, path.join(root, 'phone'));
  f.navMsFast = fast.navMs;
  f.longStartMsFast = fast.longMs;
  const profile = path.join(root, 'kill');
  let session = null;
  if (kills > 0) {
    const k = await killTest(o, url, profile, kills);
    f.kills = { kept: k.kept, total: k.total, lost: k.lost };
    session = k.session;
  } else {
    session = await d.openGame(o, url, profile);
    await d.waitForMenu(session.page);
  }
  try {
    d.step.name = 'offline start';
    f.offline = await offlineStart(session.page, serverPid);
  } finally {
    await d.stopBrowser(session.browser, session.client);
  }
  return f;
}

module.exports = { measure, table, killTest, coldStart, phonePass, offlineStart, throttle, NETWORK, CPU_SLOWDOWN };
