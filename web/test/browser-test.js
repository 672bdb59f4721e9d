#!/usr/bin/env node
// Plays the browser build in headless Chromium, driven over the DevTools protocol, the way a
// phone player would: the menu, Play, level 1, two shots by touch, the sound switch, a reload
// and a new browser on the same profile. Every step is checked from a screenshot (the board is
// drawn: not blank, the bubble colours present) and from the game's own state.
//
//   node browser-test.js --url URL --chromium PATH --profile DIR --shots DIR [--port N]
'use strict';
const { spawn } = require('child_process');
const fs = require('fs');
const http = require('http');
const path = require('path');
const CDP = require('chrome-remote-interface');
const { decodePng } = require('./png');

const REF_W = 1080;  // the game's portrait reference screen
const REF_H = 1920;
// The six bubble colours, as the levels store them.
const PALETTE = [[213, 94, 0], [240, 228, 66], [0, 158, 115], [86, 180, 233], [0, 114, 178], [204, 121, 167]];
const PHONE = { width: 390, height: 844, deviceScaleFactor: 2, mobile: true };

function options() {
  const o = { port: 9333 };
  const argv = process.argv.slice(2);
  for (let i = 0; i < argv.length; i += 2) o[argv[i].replace(/^--/, '')] = argv[i + 1];
  for (const k of ['url', 'chromium', 'profile', 'shots'])
    if (!o[k]) throw new Error(`missing --${k} (see the top of ${path.basename(__filename)})`);
  o.port = Number(o.port);
  return o;
}

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
let stepName = 'start';
function log(text) { console.log(`web-test: ${text}`); }
function check(ok, what) {
  if (!ok) throw new Error(`${stepName}: ${what}`);
}

// --- the browser -----------------------------------------------------------------------------
function getJson(port, route) {
  return new Promise((resolve, reject) => {
    http.get({ host: '127.0.0.1', port, path: route }, (res) => {
      let body = '';
      res.on('data', (d) => { body += d; });
      res.on('end', () => { try { resolve(JSON.parse(body)); } catch (e) { reject(e); } });
    }).on('error', reject);
  });
}

async function startBrowser(o) {
  const args = [
    '--headless', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
    '--disable-component-update', '--disable-sync', '--enable-unsafe-swiftshader',
    '--remote-debugging-address=127.0.0.1', `--remote-debugging-port=${o.port}`,
    `--user-data-dir=${o.profile}`, `--window-size=${PHONE.width},${PHONE.height}`, 'about:blank',
  ];
  if (process.getuid && process.getuid() === 0) args.unshift('--no-sandbox');  // Chromium refuses root otherwise
  const proc = spawn(o.chromium, args, { stdio: ['ignore', 'ignore', 'pipe'] });
  let stderr = '';
  proc.stderr.on('data', (d) => { stderr = (stderr + d).slice(-4000); });
  for (let i = 0; i < 150; i++) {
    if (proc.exitCode !== null) throw new Error(`chromium exited at once:\n${stderr}`);
    try {
      await getJson(o.port, '/json/version');
      return { proc, stderr: () => stderr };
    } catch (e) {
      await sleep(200);
    }
  }
  proc.kill('SIGKILL');
  throw new Error(`chromium's DevTools port ${o.port} never opened:\n${stderr}`);
}

async function stopBrowser(browser, client) {
  try { if (client) await client.Browser.close(); } catch (e) { /* already gone */ }
  for (let i = 0; i < 50 && browser.proc.exitCode === null; i++) await sleep(100);
  if (browser.proc.exitCode === null) browser.proc.kill('SIGKILL');
}

// --- the page ----------------------------------------------------------------------------------
class Page {
  constructor(client, o) {
    this.c = client;
    this.o = o;
    this.console = [];
  }

  async open(url) {
    const { Page: page, Runtime, Emulation, Log } = this.c;
    await Promise.all([page.enable(), Runtime.enable(), Log.enable()]);
    Runtime.consoleAPICalled((e) => this.console.push(e.args.map((a) => a.value).join(' ')));
    Runtime.exceptionThrown((e) => this.console.push(`exception: ${e.exceptionDetails.text}`));
    await Emulation.setDeviceMetricsOverride(PHONE);
    await Emulation.setTouchEmulationEnabled({ enabled: true, maxTouchPoints: 5 });
    await page.navigate({ url });
  }

  async eval(expression) {
    const r = await this.c.Runtime.evaluate({ expression, returnByValue: true, awaitPromise: true });
    if (r.exceptionDetails) throw new Error(`${stepName}: page error: ${r.exceptionDetails.text} in ${expression}`);
    return r.result.value;
  }

  // The game's own state dump, or null before it runs.
  async state() {
    let text = '';
    try {
      text = await this.eval(
        "typeof Module !== 'undefined' && Module.calledRun && Module._bc_web_state ? Module.ccall('bc_web_state', 'string') : ''");
    } catch (e) {
      if (!/navigated or closed|context/i.test(e.message)) throw e;  // the page is being replaced
    }
    return text ? JSON.parse(text) : null;
  }

  async waitFor(what, test, seconds = 60) {
    const until = Date.now() + seconds * 1000;
    let last = null;
    while (Date.now() < until) {
      last = await this.state();
      if (last && test(last)) return last;
      await sleep(100);
    }
    throw new Error(`${stepName}: timed out waiting for ${what}; last state: ${last ? JSON.stringify({
      scene: last.scene, ui: last.ui, prefs: last.prefs, board: last.board && { paused: last.board.isGamePaused,
        moves: last.board.totalMoves } }) : 'none'}\nconsole:\n${this.console.slice(-20).join('\n')}`);
  }

  // The game's letterboxed screen in page pixels.
  async screen() {
    const r = await this.eval("(() => { const b = Module.canvas.getBoundingClientRect(); return [b.left, b.top, b.width, b.height]; })()");
    const scale = Math.min(r[2] / REF_W, r[3] / REF_H);
    return { x: r[0] + (r[2] - REF_W * scale) / 2, y: r[1] + (r[3] - REF_H * scale) / 2, scale };
  }

  async toPage(refX, refY) {
    const s = await this.screen();
    return { x: s.x + refX * s.scale, y: s.y + refY * s.scale };
  }

  // Where a named button is, in page pixels, found by the game itself.
  // Buttons slide and grow into place: the answer counts once it holds still for 0.2 s.
  async locate(name) {
    const ask = () => this.eval(`Module.ccall('bc_web_locate', 'string', ['string'], [${JSON.stringify(name)}])`);
    let answer = await ask();
    for (const until = Date.now() + 15000; Date.now() < until;) {
      await sleep(200);
      const again = await ask();
      if (again && again === answer) break;
      answer = again;
    }
    check(answer, `no active UI element named ${name}`);
    const [fx, fy] = answer.split(' ').map(Number);
    const r = await this.eval("(() => { const b = Module.canvas.getBoundingClientRect(); return [b.left, b.top, b.width, b.height]; })()");
    return { x: r[0] + fx * r[2], y: r[1] + fy * r[3] };
  }

  async frame() {
    return this.eval("typeof Module !== 'undefined' && Module.calledRun ? Module.bcFrames || 0 : 0");
  }

  // Waits until the game has run `n` more frames: a press and its release must reach it in
  // different frames, however slowly a headless machine draws.
  async frames(n) {
    const start = await this.frame();
    const until = Date.now() + 10000;
    while (Date.now() < until && (await this.frame()) < start + n) await sleep(15);
  }

  // Screens and panels open with animations that the button hit areas follow; let them end.
  async settle() {
    await sleep(1200);
    await this.frames(15);
  }

  async click(p) {
    const { Input } = this.c;
    await Input.dispatchMouseEvent({ type: 'mouseMoved', x: p.x, y: p.y });
    await this.frames(1);
    await Input.dispatchMouseEvent({ type: 'mousePressed', x: p.x, y: p.y, button: 'left', clickCount: 1 });
    await this.frames(2);
    await Input.dispatchMouseEvent({ type: 'mouseReleased', x: p.x, y: p.y, button: 'left', clickCount: 1 });
  }

  async touch(type, points) {
    await this.c.Input.dispatchTouchEvent({ type, touchPoints: points.map((p) => ({ x: p.x, y: p.y, id: p.id })) });
  }

  async tap(p) {
    await this.touch('touchStart', [{ ...p, id: 1 }]);
    await this.frames(2);
    await this.touch('touchEnd', []);
  }

  // Press, drag to aim, lift to fire, with finger `id`.
  async shoot(from, to, id) {
    await this.touch('touchStart', [{ ...from, id }]);
    for (let i = 1; i <= 5; i++) {
      await this.frames(1);
      await this.touch('touchMove', [{ x: from.x + (to.x - from.x) * i / 5, y: from.y + (to.y - from.y) * i / 5, id }]);
    }
    await this.frames(2);
    await this.touch('touchEnd', []);
  }

  async screenshot(name) {
    const { data } = await this.c.Page.captureScreenshot({ format: 'png' });
    const bytes = Buffer.from(data, 'base64');
    const file = path.join(this.o.shots, `${name}.png`);
    fs.writeFileSync(file, bytes);
    return { image: decodePng(bytes), file };
  }
}

// --- what a drawn screen looks like -------------------------------------------------------------
// Counts colours (5 bits a channel) over a region in reference pixels, and the pixels close to
// each bubble colour.
function measure(image, screen, region) {
  const k = image.width / PHONE.width;  // device pixels per page pixel
  const x0 = Math.max(0, Math.floor((screen.x + region[0] * screen.scale) * k));
  const y0 = Math.max(0, Math.floor((screen.y + region[1] * screen.scale) * k));
  const x1 = Math.min(image.width, Math.ceil((screen.x + region[2] * screen.scale) * k));
  const y1 = Math.min(image.height, Math.ceil((screen.y + region[3] * screen.scale) * k));
  const colours = new Map();
  const hits = PALETTE.map(() => 0);
  let n = 0;
  for (let y = y0; y < y1; y++) {
    for (let x = x0; x < x1; x++) {
      const i = (y * image.width + x) * 4;
      const r = image.rgba[i];
      const g = image.rgba[i + 1];
      const b = image.rgba[i + 2];
      const key = ((r >> 3) << 10) | ((g >> 3) << 5) | (b >> 3);
      colours.set(key, (colours.get(key) || 0) + 1);
      PALETTE.forEach((c, j) => {
        if (Math.abs(r - c[0]) + Math.abs(g - c[1]) + Math.abs(b - c[2]) < 60) hits[j]++;
      });
      n++;
    }
  }
  let common = 0;
  for (const v of colours.values()) if (v >= n * 0.002) common++;
  const largest = Math.max(...colours.values());
  return { pixels: n, colours: colours.size, common, largestShare: largest / n, bubbleColours: hits.filter((h) => h >= n * 0.004).length };
}

async function checkShot(page, name, want) {
  const { image, file } = await page.screenshot(name);
  const screen = await page.screen();
  const whole = measure(image, screen, [0, 0, REF_W, REF_H]);
  check(whole.common >= 12 && whole.largestShare < 0.9,
    `${file} looks blank (${whole.common} common colours, the largest covers ${(whole.largestShare * 100).toFixed(0)}%)`);
  let board = null;
  if (want.board) {
    board = measure(image, screen, want.board);
    check(board.common >= 16 && board.bubbleColours >= want.bubbleColours,
      `${file}: the board is not drawn (${board.common} common colours, ${board.bubbleColours} bubble colours in its area)`);
  }
  log(`${name}: ${whole.common} colours on screen${board ? `, ${board.bubbleColours} bubble colours on the board` : ''} (${file})`);
  return image;
}

function differs(a, b) {
  let changed = 0;
  for (let i = 0; i < a.rgba.length; i += 4)
    if (Math.abs(a.rgba[i] - b.rgba[i]) + Math.abs(a.rgba[i + 1] - b.rgba[i + 1]) + Math.abs(a.rgba[i + 2] - b.rgba[i + 2]) > 30) changed++;
  return changed / (a.rgba.length / 4);
}

// --- the play-through ----------------------------------------------------------------------------
const BOARD_TOP = [40, 180, 1040, 700];  // level 1's rows, in reference pixels

async function waitForMenu(page) {
  const s = await page.waitFor('the main menu', (st) => st.scene === 'MainMenu', 90);
  await page.settle();
  return s;
}

async function waitSaved(page, savesBefore) {
  const until = Date.now() + 10000;
  while (Date.now() < until) {
    const done = await page.eval(`Module.bcSaves > ${savesBefore} && !Module.bcSaving()`);
    if (done) {
      const error = await page.eval('Module.bcSaveError');
      check(!error, `copying to IndexedDB failed on the way: ${error}`);
      return;
    }
    await sleep(50);
  }
  throw new Error(`${stepName}: the change was never copied to IndexedDB (${await page.eval('Module.bcSaveError')})`);
}

async function openSettings(page, how) {
  await page[how](await page.locate('SettingsBtn'));
  const s = await page.waitFor('the settings panel', (st) => (st.ui.active || []).some((n) => /Settings/.test(n)), 20);
  await page.settle();
  return s;
}

async function playThrough(page) {
  stepName = 'menu';
  await waitForMenu(page);
  const f0 = await page.frame();
  await sleep(1000);
  log(`frame rate: ${(await page.frame()) - f0} per second`);
  await checkShot(page, '1-menu', {});
  const pageFacts = await page.eval(`(async () => {
    const icon = document.querySelector('link[rel=icon]');
    const got = icon ? await fetch(icon.href) : null;
    return { title: document.title, icon: got ? got.status + ' ' + got.headers.get('content-type') : 'none',
             loading: getComputedStyle(document.getElementById('loading')).opacity,
             viewport: document.querySelector('meta[name=viewport]').content,
             canvas: [Module.canvas.width, Module.canvas.height, innerWidth, innerHeight, devicePixelRatio] };
  })()`);
  check(pageFacts.title === 'Bubblecomb', `the page's title is ${pageFacts.title}`);
  check(/^200 image\/png/.test(pageFacts.icon), `the favicon did not load (${pageFacts.icon})`);
  check(pageFacts.loading === '0', 'the loading screen is still shown');
  check(/user-scalable=no/.test(pageFacts.viewport), 'the page can be zoomed');
  const [cw, ch, vw, vh, dpr] = pageFacts.canvas;
  check(Math.abs(cw - vw * dpr) <= 2 && Math.abs(ch - vh * dpr) <= 2,
    `the canvas (${cw} x ${ch}) does not fill the screen (${vw} x ${vh} at ${dpr}x)`);
  const audioBefore = await page.eval("Module.SDL2 && Module.SDL2.audioContext ? Module.SDL2.audioContext.state : 'none'");

  stepName = 'play';
  await page.click(await page.locate('PlayBtn'));
  await page.waitFor('the level selection', (s) => s.scene === 'LevelSelection', 30);
  await page.settle();
  await checkShot(page, '2-levels', {});
  const audioAfter = await page.eval("Module.SDL2 && Module.SDL2.audioContext ? Module.SDL2.audioContext.state : 'none'");
  log(`sound: ${audioBefore} before the first tap, ${audioAfter} after it`);
  check(audioAfter === 'running' || audioAfter === 'none', `the sound did not start with the first tap (${audioAfter})`);

  stepName = 'level 1';
  await page.tap(await page.locate('Level1'));
  let s = await page.waitFor('level 1, ready to shoot',
    (st) => st.scene === 'LevelBased' && st.board && !st.board.isGamePaused && st.board.canShootBubble, 60);
  let before = await checkShot(page, '3-level1', { board: BOARD_TOP, bubbleColours: 2 });

  for (let shot = 1; shot <= 2; shot++) {
    stepName = `shot ${shot}`;
    const moves = s.board.totalMoves;
    // Aim up and a little to one side from above the launcher, with a new finger each time.
    const from = await page.toPage(540, 1300);
    const to = await page.toPage(shot === 1 ? 420 : 660, 1250);
    await page.shoot(from, to, 10 + shot);
    s = await page.waitFor(`shot ${shot} to land`,
      (st) => st.board && st.board.totalMoves > moves && st.board.canShootBubble && !st.board.isGameOver, 30);
    await sleep(600);  // let bursts and falls finish drawing
    const after = await checkShot(page, `4-shot${shot}`, { board: BOARD_TOP, bubbleColours: 1 });
    const view = await page.eval('[scrollX, scrollY, visualViewport ? visualViewport.scale : 1]');
    check(view[0] === 0 && view[1] === 0 && view[2] === 1, `the drag moved or zoomed the page (${view})`);
    const change = differs(before, after);
    check(change > 0.002, `the screen did not change after the shot (${(change * 100).toFixed(2)}% of pixels)`);
    before = after;
  }

  stepName = 'sound switch';
  // From the first touch on, the game treats the page as a touch screen: taps only.
  await page.tap(await page.locate('PauseBtn'));
  await page.waitFor('the pause panel', (st) => (st.ui.active || []).includes('PauseUI'), 20);
  await page.settle();
  await page.tap(await page.locate('HomeBtn'));
  await waitForMenu(page);
  await openSettings(page, 'tap');
  s = await page.state();
  check(s.prefs.SoundState === 1, `the sound starts on (SoundState ${s.prefs.SoundState})`);
  const saves = await page.eval('Module.bcSaves');
  await page.tap(await page.locate('SoundBtn'));
  s = await page.waitFor('the sound to switch off', (st) => st.prefs.SoundState === 0, 10);
  await waitSaved(page, saves);
  // SQLite keeps a rollback journal there (a WAL needs shared memory the browser lacks).
  const files = await page.eval("Module.FS.readdir('/data').filter((n) => n[0] !== '.')");
  check(files.includes('prefs.db') && !files.some((n) => /-wal$|-shm$/.test(n)),
    `the data folder holds ${files.join(', ')}`);
  await sleep(300);
  await checkShot(page, '5-sound-off', {});
}

async function checkStillOff(page, name, launches) {
  stepName = name;
  await waitForMenu(page);
  const s = await openSettings(page, 'click');
  check(s.prefs.SoundState === 0, `the sound switch came back on (SoundState ${s.prefs.SoundState})`);
  check(s.prefs.LaunchCounter >= launches, `the launch count was forgotten (${s.prefs.LaunchCounter}, want ${launches})`);
  await sleep(300);
  await checkShot(page, `6-${name.replace(/ /g, '-')}`, {});
  log(`${name}: the sound switch stayed off`);
}

async function main() {
  const o = options();
  fs.mkdirSync(o.shots, { recursive: true });
  fs.rmSync(o.profile, { recursive: true, force: true });
  const started = Date.now();
  let browser = await startBrowser(o);
  let client = null;
  let page = null;
  try {
    client = await CDP({ host: '127.0.0.1', port: o.port });
    page = new Page(client, o);
    await page.open(o.url);
    await playThrough(page);

    stepName = 'reload';
    await Promise.all([client.Page.loadEventFired(), client.Page.reload({ ignoreCache: true })]);
    await checkStillOff(page, 'after a reload', 2);

    await stopBrowser(browser, client);
    client = null;
    browser = await startBrowser(o);  // a new browser process on the same profile
    client = await CDP({ host: '127.0.0.1', port: o.port });
    page = new Page(client, o);
    await page.open(o.url);
    await checkStillOff(page, 'in a new browser', 3);
    log(`passed in ${((Date.now() - started) / 1000).toFixed(1)} s`);
  } catch (e) {
    console.error(`web-test: FAILED: ${e.message}`);
    if (page) console.error(`page console (last lines):\n${page.console.slice(-15).join('\n')}`);
    process.exitCode = 1;
  } finally {
    await stopBrowser(browser, client);
  }
}

main();
