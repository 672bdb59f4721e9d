// Drives Debian's headless Chromium over the DevTools protocol for the browser tests and the
// phone measurements: starting and stopping (or killing) the browser, and a page with the
// game in it that can be asked for the game's state, tapped, dragged and photographed.
'use strict';
const { spawn } = require('child_process');
const fs = require('fs');
const http = require('http');
const path = require('path');
const CDP = require('chrome-remote-interface');
const { decodePng } = require('./png');

const REF_W = 1080;  // the game's portrait reference screen
const REF_H = 1920;
// A mid-range phone held upright: 390 x 844 page pixels at 3x, a touch screen.
const PHONE = { width: 390, height: 844, deviceScaleFactor: 3, mobile: true };

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
const step = { name: 'start' };  // what the test is doing, for its messages
function log(text) { console.log(`web-test: ${text}`); }
function check(ok, what) {
  if (!ok) throw new Error(`${step.name}: ${what}`);
}

// --arg value pairs; `needed` must all be there.
function options(needed, defaults = {}) {
  const o = { port: 9333, ...defaults };
  const argv = process.argv.slice(2);
  for (let i = 0; i < argv.length; i += 2) o[argv[i].replace(/^--/, '')] = argv[i + 1];
  for (const k of needed)
    if (o[k] === undefined) throw new Error(`missing --${k} (see the top of ${path.basename(process.argv[1])})`);
  o.port = Number(o.port);
  return o;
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

// A browser on `profile` (default o.profile), in its own process group so that a kill takes
// its helpers (renderer, GPU process) with it.
async function startBrowser(o, profile = o.profile) {
  const args = [
    '--headless', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
    '--disable-component-update', '--disable-sync', '--enable-unsafe-swiftshader',
    '--remote-debugging-address=127.0.0.1', `--remote-debugging-port=${o.port}`,
    `--user-data-dir=${profile}`, `--window-size=${PHONE.width},${PHONE.height}`, 'about:blank',
  ];
  if (process.getuid && process.getuid() === 0) args.unshift('--no-sandbox');  // Chromium refuses root otherwise
  const proc = spawn(o.chromium, args, { stdio: ['ignore', 'ignore', 'pipe'], detached: true });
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
  killBrowser({ proc });
  throw new Error(`chromium's DevTools port ${o.port} never opened:\n${stderr}`);
}

// SIGKILL to the whole group, as a phone's system ends an app: nothing gets to clean up.
function killBrowser(browser) {
  try { process.kill(-browser.proc.pid, 'SIGKILL'); } catch (e) { /* already gone */ }
}

async function waitExit(browser, ms) {
  for (let i = 0; i < ms / 50 && browser.proc.exitCode === null && browser.proc.signalCode === null; i++) await sleep(50);
}

async function stopBrowser(browser, client) {
  try { if (client) await client.Browser.close(); } catch (e) { /* already gone */ }
  await waitExit(browser, 5000);
  killBrowser(browser);
  await waitExit(browser, 2000);
}

// The DevTools session of the browser's page (not a worker's: emulation applies per target).
async function connect(o) {
  for (let i = 0; i < 50; i++) {
    const targets = await getJson(o.port, '/json/list');
    const page = targets.find((t) => t.type === 'page');
    if (page) return CDP({ host: '127.0.0.1', port: o.port, target: page });
    await sleep(100);
  }
  throw new Error('the browser has no page target');
}

// A fresh browser with the game page open on it.
async function openGame(o, url, profile, setup) {
  const browser = await startBrowser(o, profile);
  const client = await connect(o);
  const page = new Page(client, o);
  await page.open(url, setup);
  return { browser, client, page };
}

// --- the page ----------------------------------------------------------------------------------
class Page {
  constructor(client, o) {
    this.c = client;
    this.o = o;
    this.console = [];
    this.surfaceWidth = REF_W;  // versus in landscape widens the game's screen (both boards)
  }

  // `setup(page)` runs after the phone's emulation is on and before the navigation.
  async open(url, setup) {
    const { Page: page, Runtime, Emulation, Log } = this.c;
    await Promise.all([page.enable(), Runtime.enable(), Log.enable()]);
    Runtime.consoleAPICalled((e) => this.console.push(e.args.map((a) => a.value).join(' ')));
    Runtime.exceptionThrown((e) => this.console.push(`exception: ${e.exceptionDetails.text}`));
    await Emulation.setDeviceMetricsOverride(PHONE);
    await Emulation.setTouchEmulationEnabled({ enabled: true, maxTouchPoints: 5 });
    if (setup) await setup(this);
    await page.navigate({ url });
  }

  async eval(expression) {
    const r = await this.c.Runtime.evaluate({ expression, returnByValue: true, awaitPromise: true });
    if (r.exceptionDetails) throw new Error(`${step.name}: page error: ${r.exceptionDetails.text} in ${expression}`);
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
    throw new Error(`${step.name}: timed out waiting for ${what}; last state: ${last ? JSON.stringify({
      scene: last.scene, ui: last.ui, prefs: last.prefs, board: last.board && { paused: last.board.isGamePaused,
        moves: last.board.totalMoves } }) : 'none'}\nconsole:\n${this.console.slice(-20).join('\n')}`);
  }

  async canvasRect() {
    return this.eval("(() => { const b = Module.canvas.getBoundingClientRect(); return [b.left, b.top, b.width, b.height, innerWidth]; })()");
  }

  // The game's letterboxed screen in page pixels (and the page's width, for screenshots).
  async screen() {
    const r = await this.canvasRect();
    const w = this.surfaceWidth;
    const scale = Math.min(r[2] / w, r[3] / REF_H);
    return { x: r[0] + (r[2] - w * scale) / 2, y: r[1] + (r[3] - REF_H * scale) / 2, scale, pageWidth: r[4] };
  }

  async toPage(refX, refY) {
    const s = await this.screen();
    return { x: s.x + refX * s.scale, y: s.y + refY * s.scale };
  }

  // Where a named button is now, in page pixels, or null.
  async locateNow(name) {
    const answer = await this.eval(`Module.ccall('bc_web_locate', 'string', ['string'], [${JSON.stringify(name)}])`);
    if (!answer) return null;
    const [fx, fy] = answer.split(' ').map(Number);
    const r = await this.canvasRect();
    return { x: r[0] + fx * r[2], y: r[1] + fy * r[3] };
  }

  // Where a named button is, in page pixels, found by the game itself.
  // Buttons slide and grow into place: the answer counts once it holds still for 0.2 s.
  async locate(name) {
    let answer = await this.locateNow(name);
    for (const until = Date.now() + 15000; Date.now() < until;) {
      await sleep(200);
      const again = await this.locateNow(name);
      if (again && answer && again.x === answer.x && again.y === answer.y) break;
      answer = again;
    }
    check(answer, `no active UI element named ${name}`);
    return answer;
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

  // Press, drag to aim in `steps` moves, lift to fire, with finger `id`.
  async shoot(from, to, id, steps = 5) {
    await this.touch('touchStart', [{ ...from, id }]);
    for (let i = 1; i <= steps; i++) {
      await this.frames(1);
      await this.touch('touchMove', [{ x: from.x + (to.x - from.x) * i / steps, y: from.y + (to.y - from.y) * i / steps, id }]);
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

async function waitForMenu(page, seconds = 90) {
  const s = await page.waitFor('the main menu', (st) => st.scene === 'MainMenu', seconds);
  await page.settle();
  return s;
}

async function openSettings(page, how) {
  await page[how](await page.locate('SettingsBtn'));
  const s = await page.waitFor('the settings panel', (st) => (st.ui.active || []).some((n) => /Settings/.test(n)), 20);
  await page.settle();
  return s;
}

module.exports = {
  REF_W, REF_H, PHONE, sleep, step, log, check, options,
  startBrowser, killBrowser, stopBrowser, waitExit, connect, openGame, Page, waitForMenu, openSettings, getJson,
};
