#!/usr/bin/env node
// Plays the browser build in headless Chromium, driven over the DevTools protocol, the way a
// phone player would: the menu, Play, level 1, two shots by touch, leaving the tab (the level
// pauses), the sound switch, a reload, versus by touch upright and sideways (versus.js), the
// daily puzzle's board against the desktop build's for the same day (daily.js, with --native), a new
// browser on the same profile, the phone held sideways and a desktop window in landscape
// (habits.js), and the game's work per frame while the computer decides in versus. Every
// step is checked from a screenshot (the board is drawn: not blank, the bubble colours
// present) and from the game's own state. Then one pass
// on the emulated phone (phone.js) prints the phone's figures, with `--kills` kill tests; the
// offline start at its end stops the server whose process id `--server-pid` gives.
//
//   node browser-test.js --url URL --chromium PATH --profile DIR --shots DIR [--port N] [--native PATH]
//                        [--kills N] [--server-pid PID]
'use strict';
const fs = require('fs');
const d = require('./driver');
const phone = require('./phone');
const { checkFrame } = require('./pixels');
const habits = require('./habits');
const versus = require('./versus');

const { REF_H, sleep, step, log, check } = d;
// The six bubble colours, as the levels store them.
const PALETTE = [[213, 94, 0], [240, 228, 66], [0, 158, 115], [86, 180, 233], [0, 114, 178], [204, 121, 167]];

// --- what a drawn screen looks like -------------------------------------------------------------
// Counts colours (5 bits a channel) over a region in reference pixels, and the pixels close to
// each bubble colour.
function measure(image, screen, region) {
  const k = image.width / screen.pageWidth;  // device pixels per page pixel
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
  await checkFrame(page, name);
  const { image, file } = await page.screenshot(name);
  const screen = await page.screen();
  const whole = measure(image, screen, [0, 0, page.surfaceWidth, REF_H]);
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
  throw new Error(`${step.name}: the change was never copied to IndexedDB (${await page.eval('Module.bcSaveError')})`);
}


async function playThrough(page) {
  step.name = 'menu';
  await d.waitForMenu(page);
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
  // No AudioContext before the first gesture: making one is slow, and it could not sound anyway.
  const audioBefore = await page.eval("Module.SDL2 && Module.SDL2.audioContext ? (Module.SDL2.audioContext.bcStandIn ? 'not made' : Module.SDL2.audioContext.state) : 'none'");
  check(audioBefore !== 'running', 'the sound started before the player touched the page');

  step.name = 'play';
  await page.click(await page.locate('PlayBtn'));
  await page.waitFor('the level selection', (s) => s.scene === 'LevelSelection', 30);
  await page.settle();
  await checkShot(page, '2-levels', {});
  const audioAfter = await page.eval("Module.SDL2 && Module.SDL2.audioContext ? Module.SDL2.audioContext.state : 'none'");
  log(`sound: ${audioBefore} before the first tap, ${audioAfter} after it`);
  check(audioAfter === 'running' || audioAfter === 'none', `the sound did not start with the first tap (${audioAfter})`);

  step.name = 'level 1';
  await page.tap(await page.locate('Level1'));
  let s = await page.waitFor('level 1, ready to shoot',
    (st) => st.scene === 'LevelBased' && st.board && !st.board.isGamePaused && st.board.canShootBubble, 60);
  await habits.pausedWhenTurned(page);
  let before = await checkShot(page, '3-level1', { board: BOARD_TOP, bubbleColours: 2 });

  // Level 1 may be cleared by these shots: the win panel then leads home.
  const won = (st) => (st.ui.active || []).includes('GameWinUI');
  for (let shot = 1; shot <= 2 && !won(s); shot++) {
    step.name = `shot ${shot}`;
    const moves = s.board.totalMoves;
    // Aim up and a little to one side from above the launcher, with a new finger each time.
    const from = await page.toPage(540, 1300);
    const to = await page.toPage(shot === 1 ? 420 : 660, 1250);
    await page.shoot(from, to, 10 + shot);
    s = await page.waitFor(`shot ${shot} to land`,
      (st) => st.board && st.board.totalMoves > moves && ((st.board.canShootBubble && !st.board.isGameOver) || won(st)), 30);
    await sleep(600);  // let bursts and falls finish drawing
    const after = await checkShot(page, `4-shot${shot}`, won(s) ? {} : { board: BOARD_TOP, bubbleColours: 1 });
    const view = await page.eval('[scrollX, scrollY, visualViewport ? visualViewport.scale : 1]');
    check(view[0] === 0 && view[1] === 0 && view[2] === 1, `the drag moved or zoomed the page (${view})`);
    const change = differs(before, after);
    check(change > 0.002, `the screen did not change after the shot (${(change * 100).toFixed(2)}% of pixels)`);
    before = after;
  }

  // Leaving the tab pauses the level: the pause panel is there on return (a won level has its
  // win panel instead, which leads home too).
  if (!won(s)) {
    await habits.pausedOnReturn(page);
    await checkShot(page, '4-paused-on-return', {});
  }

  step.name = 'sound switch';
  // From the first touch on, the game treats the page as a touch screen: taps only.
  await page.settle();
  await page.tap(await page.locate('HomeBtn'));
  await d.waitForMenu(page);
  await d.openSettings(page, 'tap');
  s = await page.state();
  check(s.prefs.SoundState === 1, `the sound starts on (SoundState ${s.prefs.SoundState})`);
  const saves = await page.eval('Module.bcSaves');
  await page.tap(await page.locate('SoundBtn'));
  s = await page.waitFor('the sound to switch off', (st) => st.prefs.SoundState === 0, 10);
  await waitSaved(page, saves);
  // The page hears back between frames: on a busy page later than the copy is stored.
  log(`IndexedDB confirmed the copy ${(await page.eval('Module.bcSaveMs')).toFixed(0)} ms after the change`);
  // SQLite keeps a rollback journal there (a WAL needs shared memory the browser lacks).
  const files = await page.eval("Module.FS.readdir('/data').filter((n) => n[0] !== '.')");
  check(files.includes('prefs.db') && !files.some((n) => /-wal$|-shm$/.test(n)),
    `the data folder holds ${files.join(', ')}`);
  await sleep(300);
  await checkShot(page, '5-sound-off', {});
}

async function checkStillOff(page, name, launches) {
  step.name = name;
  await d.waitForMenu(page);
  const s = await d.openSettings(page, 'click');
  check(s.prefs.SoundState === 0, `the sound switch came back on (SoundState ${s.prefs.SoundState})`);
  check(s.prefs.LaunchCounter >= launches, `the launch count was forgotten (${s.prefs.LaunchCounter}, want ${launches})`);
  await sleep(300);
  await checkShot(page, `6-${name.replace(/ /g, '-')}`, {});
  log(`${name}: the sound switch stayed off`);
}

async function main() {
  const o = d.options(['url', 'chromium', 'profile', 'shots'], { kills: 3 });
  fs.mkdirSync(o.shots, { recursive: true });
  fs.rmSync(o.profile, { recursive: true, force: true });
  const started = Date.now();
  let s = null;
  try {
    s = await d.openGame(o, o.url);
    await playThrough(s.page);

    step.name = 'reload';
    await Promise.all([s.client.Page.loadEventFired(), s.client.Page.reload({ ignoreCache: true })]);
    await checkStillOff(s.page, 'after a reload', 2);
    await versus.playByTouch(s.page, checkShot);
    await require('./daily').sameAsDesktop(s.page, o.native);

    await d.stopBrowser(s.browser, s.client);
    s = await d.openGame(o, o.url);  // a new browser process on the same profile
    await checkStillOff(s.page, 'in a new browser', 3);
    await require('./transfer').exportAndImport(s.page, `${o.profile}-downloads`);
    await habits.orientations(s.page, (name) => s.page.screenshot(name));
    await d.stopBrowser(s.browser, s.client);
    s = null;
    await versus.cpuFrames(o);
    log(`play-through passed in ${((Date.now() - started) / 1000).toFixed(1)} s`);
    step.name = 'installable app';  // on a server and a profile of its own (web/test/app-test.js)
    await require('./app-test').run(o, d);

    // One measured pass on the emulated phone (bench/web-phone.sh gives medians of three).
    const f = await phone.measure(o, o.url, `${o.profile}-phone`, Number(o.kills), o['server-pid']);
    console.log(phone.table(f));
    step.name = 'kill test';
    check(f.kills.kept === f.kills.total, `a change made before the browser was killed was lost (${f.kills.kept} of ${f.kills.total} kept)`);
    log(`passed in ${((Date.now() - started) / 1000).toFixed(1)} s`);
  } catch (e) {
    console.error(`web-test: FAILED: ${e.message}`);
    if (s) console.error(`page console (last lines):\n${s.page.console.slice(-15).join('\n')}`);
    process.exitCode = 1;
  } finally {
    if (s) await d.stopBrowser(s.browser, s.client);
  }
}

main();
