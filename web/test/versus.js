// Versus in the browser. On the phone, a match against the computer by touch: held upright,
// the player's board fills the screen and the computer's plays on as a miniature; turned
// sideways, the two boards stand side by side with no rotate screen over them, the match goes
// on unpaused and taps aim and fire the player's board; upright again, and out of versus the
// rotate screen is back. Then, in a desktop window at full speed, the game's own work per
// frame while the computer at HARD decides its shots.
'use strict';
const d = require('./driver');

const { PHONE, REF_H, sleep, step, log, check } = d;
const SIDEWAYS = { ...PHONE, width: PHONE.height, height: PHONE.width, screenOrientation: { type: 'landscapePrimary', angle: 90 } };
const UPRIGHT = { ...PHONE, screenOrientation: { type: 'portraitPrimary', angle: 0 } };
const LANDSCAPE_WIDTH = 2100;  // the game's screen in landscape versus (VersusLayout)

// Where the boards are on the game's screen, in its reference pixels: the rows near the top.
const PORTRAIT_BOARD = [40, 380, 1040, 840];
const PORTRAIT_MINIATURE = [740, 0, 1000, 330];
const LANDSCAPE_BOARDS = [[90, 320, 950, 800], [1150, 320, 2010, 800]];
// The player's launcher and a point above it to aim by (landscape: the left board's).
const PORTRAIT_AIM = { from: [540, 1300], left: [420, 1250], right: [660, 1250] };
const LANDSCAPE_AIM = { from: [520, 1450], left: [420, 1400], right: [620, 1400] };

const shown = (s, name) => (s.objects || []).some((o) => o.name === name && o.active);
// A round being played: no round or result panel over it, neither board lost.
const inPlay = (s) => s.versus && !shown(s, 'RoundPanel') && !shown(s, 'ResultPanel') && !s.versus.boards.some((b) => b.isGameOver);

// Waits for a round in play (the computer may clear its board quickly: the next round's);
// a match already over is played again.
async function waitInPlay(page, how = 'tap') {
  for (const until = Date.now() + 30000; Date.now() < until;) {
    const s = await page.state();
    if (inPlay(s)) return s;
    if (shown(s, 'ResultPanel')) {
      const again = await page.locateNow('RematchBtn');
      if (again) await page[how](again);
    }
    await sleep(200);
  }
  throw new Error(`${step.name}: no round in play for 30 s`);
}

function layoutOf(s) {
  const mini = (s.objects || []).find((o) => o.name === 'Miniature');
  return mini && mini.active ? 'portrait' : 'landscape';
}

function versusFacts(s) {
  const v = s.versus;
  return { round: v.round, wins: v.wins, sent: v.sent, moves: v.boards.map((b) => b.totalMoves),
           paused: v.boards.map((b) => b.isGamePaused) };
}

// The rotate screen's display, whether the game is what a finger at the middle touches, and
// the canvas against the viewport.
async function pageLayout(page) {
  return page.eval(`(() => {
    const r = document.getElementById('rotate');
    const top = document.elementFromPoint(innerWidth / 2, innerHeight / 2);
    const b = Module.canvas.getBoundingClientRect();
    return { rotate: r ? getComputedStyle(r).display : 'missing', top: top ? top.id || top.tagName : 'nothing',
             anyWay: document.documentElement.classList.contains('any-way'),
             w: innerWidth, h: innerHeight, canvas: [b.width, b.height] };
  })()`);
}

// Shots by touch at the player's board, each waited for; `aim` in reference pixels.
async function shoot(page, aim, shots, firstFinger) {
  let s = await page.state();
  for (let shot = 0; shot < shots; shot++) {
    step.name = `versus shot ${firstFinger + shot}`;
    s = await page.waitFor('the player\'s launcher to be ready',
      (st) => st.versus && (st.versus.boards[0].canShootBubble || st.versus.winner !== null), 30);
    if (s.versus.winner !== null) break;
    const moves = s.versus.boards[0].totalMoves;
    const from = await page.toPage(...aim.from);
    const to = await page.toPage(...(shot % 2 ? aim.right : aim.left));
    await page.shoot(from, to, firstFinger + shot);
    s = await page.waitFor('the shot to land', (st) => st.versus && st.versus.boards[0].totalMoves !== moves, 30);
  }
  return s;
}

async function playByTouch(page, checkShot) {
  step.name = 'versus';
  await page.tap(await page.locate('CloseBtn'));
  await d.waitForMenu(page);
  // What the page asks of the screen's orientation lock from here on (a browser tab refuses it).
  await page.eval(`(() => {
    window.__bcLocks = [];
    const o = screen.orientation;
    if (o) o.lock = (how) => { __bcLocks.push(how); return Promise.reject(new Error('not in a test')); };
  })()`);
  await page.tap(await page.locate('ModesBtn'));
  await page.settle();
  await page.tap(await page.locate('VersusBtn'));
  // The round is on once the computer has taken its first shot.
  let s = await page.waitFor('a versus round to start', (st) => st.scene === 'Versus' && st.versus &&
    st.versus.boards[1].totalMoves > 0 && st.versus.boards[0].canShootBubble, 60);
  check(layoutOf(s) === 'portrait', 'an upright phone shows versus in the landscape layout');
  s = await shoot(page, PORTRAIT_AIM, 3, 21);
  await sleep(1500);
  s = await page.state();
  check(s.versus.boards[1].totalMoves > 1 || s.versus.round > 1, 'the computer did not go on shooting');
  s = await waitInPlay(page);
  await sleep(300);
  await checkShot(page, '5-versus', { board: PORTRAIT_BOARD, bubbleColours: 2 });
  await checkShot(page, '5-versus-miniature', { board: PORTRAIT_MINIATURE, bubbleColours: 2 });
  const upright = versusFacts(s);
  log(`versus upright: 3 shots by touch, the computer took ${upright.moves[1]}; the computer's board a miniature`);

  // Sideways: the two boards side by side, the match going on.
  step.name = 'versus sideways';
  await page.c.Emulation.setDeviceMetricsOverride(SIDEWAYS);
  s = await page.waitFor('the landscape layout', (st) => st.versus && layoutOf(st) === 'landscape', 20);
  page.surfaceWidth = LANDSCAPE_WIDTH;
  await sleep(300);
  let l = await pageLayout(page);
  check(l.rotate === 'none' && l.anyWay, `versus on a phone held sideways (${l.w} x ${l.h}) shows the rotate screen`);
  check(l.top === 'canvas' || l.top === 'frame', `something covers the game sideways (${l.top})`);
  check(Math.abs(l.canvas[0] - l.w) <= 2 && Math.abs(l.canvas[1] - l.h) <= 2,
    `the canvas (${l.canvas}) does not fill the sideways screen (${l.w} x ${l.h})`);
  const screen = await page.screen();
  check(Math.abs(screen.scale * REF_H - l.h) <= 2, `the boards are ${(screen.scale * REF_H).toFixed(0)} px tall on a ${l.h} px screen`);
  check(!s.versus.boards.some((b) => b.isGamePaused), 'turning the phone sideways paused the match');
  const before = versusFacts(s);
  s = await shoot(page, LANDSCAPE_AIM, 4, 31);
  await sleep(1500);
  s = await page.state();
  const after = versusFacts(s);
  check(after.moves[0] >= before.moves[0] + 3 || s.versus.winner !== null || after.round > before.round,
    `taps sideways did not shoot the player's board (moves ${before.moves[0]} -> ${after.moves[0]})`);
  check(after.moves[1] > before.moves[1] || after.round > before.round, 'the computer stopped playing sideways');
  check(after.sent.every((n, k) => Number.isInteger(n) && n >= before.sent[k]), `the sent counts went wrong (${before.sent} -> ${after.sent})`);
  await waitInPlay(page);
  await sleep(300);
  for (const [k, board] of LANDSCAPE_BOARDS.entries())
    await checkShot(page, k ? '5-versus-sideways-right' : '5-versus-sideways', { board, bubbleColours: 2 });
  log(`versus sideways: both boards side by side at ${l.h} px, no rotate screen; shots ${before.moves} -> ${after.moves}, ` +
    `sent ${upright.sent} -> ${after.sent}, round ${after.round}, wins ${after.wins}`);

  // Upright again: the miniature; then out of versus the phone's portrait habits are back.
  step.name = 'versus upright again';
  await page.c.Emulation.setDeviceMetricsOverride(UPRIGHT);
  s = await page.waitFor('the portrait layout again', (st) => st.versus && layoutOf(st) === 'portrait', 20);
  page.surfaceWidth = d.REF_W;
  check(!s.versus.boards.some((b) => b.isGamePaused), 'turning the phone upright paused the match');
  await leave(page);
  step.name = 'sideways after versus';
  await page.c.Emulation.setDeviceMetricsOverride(SIDEWAYS);
  await sleep(500);
  l = await pageLayout(page);
  check(l.rotate !== 'none' && !l.anyWay, 'after versus, a phone held sideways shows no rotate screen');
  const locks = await page.eval('window.__bcLocks');
  check(locks.join() === 'any,portrait', `the orientation lock was asked for ${locks.join(', ') || 'nothing'}, not any then portrait`);
  await page.c.Emulation.setDeviceMetricsOverride(PHONE);
  await sleep(500);
  log('after versus the rotate screen is back for a phone held sideways (the lock asked: any in versus, portrait after)');
  await twoOnOnePhone(page, checkShot);
}

// Two players on one phone held sideways: a finger on each half, both at once, each shooting
// its own board.
async function twoOnOnePhone(page, checkShot) {
  step.name = 'two players sideways';
  await page.tap(await page.locate('ModesBtn'));
  await page.settle();
  await page.tap(await page.locate('TwoPlayerBtn'));
  await page.frames(3);
  await page.tap(await page.locate('VersusBtn'));
  await page.waitFor('a two-player round', (st) => st.scene === 'Versus' && inPlay(st) &&
    st.versus.boards.every((b) => b.canShootBubble), 60);
  await page.c.Emulation.setDeviceMetricsOverride(SIDEWAYS);
  let s = await page.waitFor('the landscape layout', (st) => st.versus && layoutOf(st) === 'landscape', 20);
  page.surfaceWidth = LANDSCAPE_WIDTH;
  const before = versusFacts(s);
  for (let shot = 0; shot < 2; shot++) {
    s = await page.waitFor('both launchers ready', (st) => st.versus && st.versus.boards.every((b) => b.canShootBubble), 30);
    const moves = versusFacts(s).moves;
    const from = [await page.toPage(520, 1450), await page.toPage(1580, 1450)];
    const to = [await page.toPage(shot ? 620 : 420, 1400), await page.toPage(shot ? 1480 : 1680, 1400)];
    const fingers = (k) => [0, 1].map((i) => ({ x: from[i].x + (to[i].x - from[i].x) * k, y: from[i].y + (to[i].y - from[i].y) * k, id: 41 + 2 * shot + i }));
    await page.touch('touchStart', fingers(0));
    for (let i = 1; i <= 4; i++) {
      await page.frames(1);
      await page.touch('touchMove', fingers(i / 4));
    }
    await page.frames(2);
    await page.touch('touchEnd', []);
    s = await page.waitFor('both shots to land', (st) => st.versus && st.versus.boards.every((b, k) => b.totalMoves > moves[k]), 30);
  }
  const after = versusFacts(s);
  await sleep(800);
  await checkShot(page, '5-versus-two-players', { board: LANDSCAPE_BOARDS[1], bubbleColours: 2 });
  log(`two players sideways: a finger on each half at once, each board shot (moves ${before.moves} -> ${after.moves})`);
  await page.c.Emulation.setDeviceMetricsOverride(UPRIGHT);
  await page.waitFor('the portrait layout again', (st) => st.versus && layoutOf(st) === 'portrait', 20);
  page.surfaceWidth = d.REF_W;
  await leave(page);
}

// Back (Escape) leaves the match; where it opens a pause panel first, its HOME button does.
async function leave(page) {
  step.name = 'leaving versus';
  const key = { key: 'Escape', code: 'Escape', windowsVirtualKeyCode: 27, nativeVirtualKeyCode: 27 };
  await page.c.Input.dispatchKeyEvent({ type: 'rawKeyDown', ...key });
  await page.frames(2);
  await page.c.Input.dispatchKeyEvent({ type: 'keyUp', ...key });
  for (const until = Date.now() + 20000; Date.now() < until;) {
    const s = await page.state();
    if (s && s.scene === 'MainMenu') return d.waitForMenu(page);
    const home = s && s.scene === 'Versus' ? await page.locateNow('HomeBtn') : null;
    if (home) {
      await sleep(600);
      await page.tap(await page.locate('HomeBtn'));
    }
    await sleep(200);
  }
  throw new Error(`${step.name}: Back did not lead out of versus`);
}

// --- the game's work per frame while the computer decides ------------------------------------
// Each animation frame callback (the game's frame) timed from the page's first line.
const FRAME_TIMER = `
  window.__bcWork = { frames: null };
  const raf = window.requestAnimationFrame.bind(window);
  window.requestAnimationFrame = (callback) => raf((t) => {
    const start = performance.now();
    try { callback(t); } finally { if (__bcWork.frames) __bcWork.frames.push([start, performance.now() - start]); }
  });
`;

function quantile(sorted, q) { return sorted.length ? sorted[Math.min(sorted.length - 1, Math.floor(q * sorted.length))] : 0; }

// One stretch of play measured: the game's work in each frame and the computer's shots,
// counted twice a second (a new round starts the count again). Frames between two looks that
// saw a round end or begin (a panel up, a new round) are told apart: those build boards anew.
async function measureFrames(page, seconds) {
  const look = async () => {
    const st = await page.state();
    return { t: await page.eval('performance.now()'), st, moves: st.versus.boards[1].totalMoves, round: st.versus.round,
             panel: shown(st, 'RoundPanel') || shown(st, 'ResultPanel') };
  };
  const looks = [await look()];
  let shots = 0;
  await page.eval('__bcWork.frames = []');
  for (const until = Date.now() + seconds * 1000; Date.now() < until;) {
    await sleep(500);
    const l = await look();
    const last = looks[looks.length - 1];
    shots += l.moves >= last.moves ? l.moves - last.moves : l.moves;
    looks.push(l);
    if (shown(l.st, 'ResultPanel')) await waitInPlay(page, 'click');  // the computer won: again
  }
  const frames = await page.eval('(() => { const f = __bcWork.frames; __bcWork.frames = null; return f; })()');
  const betweenRounds = ([t]) => {
    const i = looks.findIndex((l) => l.t > t);
    const a = looks[Math.max(0, i - 1)];
    const b = i < 0 ? a : looks[i];
    return a.panel || b.panel || a.round !== b.round;
  };
  const work = frames.map((f) => f[1]);
  const inPlay = frames.filter((f) => !betweenRounds(f)).map((f) => f[1]);
  const sorted = [...work].sort((x, y) => x - y);
  const longest = sorted.slice(-Math.max(1, shots));
  return { frames: work.length, shots, median: quantile(sorted, 0.5), p95: quantile(sorted, 0.95),
           max: sorted[sorted.length - 1] || 0, over20: work.filter((t) => t > 20).length, decision: quantile(longest, 0.5),
           inPlay: inPlay.length, maxInPlay: Math.max(0, ...inPlay), over20InPlay: inPlay.filter((t) => t > 20).length };
}

function describe(f) {
  return `${f.frames} frames, the computer shot ${f.shots} times; the game's work per frame: median ${f.median.toFixed(2)} ms, ` +
    `95th percentile ${f.p95.toFixed(2)} ms, longest ${f.max.toFixed(1)} ms; the ${Math.max(1, f.shots)} longest (one a computer shot): ` +
    `median ${f.decision.toFixed(1)} ms, ${(f.decision / Math.max(0.01, f.median)).toFixed(1)}x the median frame; ${f.over20} frames over 20 ms; ` +
    `within rounds (${f.inPlay} frames) the longest ${f.maxInPlay.toFixed(1)} ms, ${f.over20InPlay} over 20 ms`;
}

// A match against HARD in a desktop window: the player stays still, the computer shoots every
// second or so, so every frame of the stretch is one of a computer thinking, turning, shooting
// or clearing. The figures: the game's work in each frame (the animation frame's callback),
// and the longest frames, as many as it took shots (each shot's decision, burst or falls). At
// full speed, then with the CPU slowed 4x as on the phone.
async function cpuFrames(o, seconds = 10) {
  step.name = 'frames while the computer decides';
  const s = await d.openGame(o, o.url, `${o.profile}-versus`, async (page) => {
    await page.c.Page.addScriptToEvaluateOnNewDocument({ source: FRAME_TIMER });
    await page.c.Emulation.setTouchEmulationEnabled({ enabled: false });
    await page.c.Emulation.setDeviceMetricsOverride({ width: 1280, height: 720, deviceScaleFactor: 1, mobile: false });
  });
  const { page } = s;
  try {
    await d.waitForMenu(page);
    await page.click(await page.locate('ModesBtn'));
    await page.settle();
    await page.click(await page.locate('HardBtn'));
    await page.frames(3);
    await page.click(await page.locate('VersusBtn'));
    await page.waitFor('a round against HARD', (x) => x.scene === 'Versus' && x.versus && x.versus.boards[1].totalMoves > 0, 60);
    const fast = await measureFrames(page, seconds);
    log(`versus against HARD, desktop window at full speed, ${seconds} s: ${describe(fast)}`);
    await page.c.Emulation.setCPUThrottlingRate({ rate: 4 });
    const slow = await measureFrames(page, seconds);
    await page.c.Emulation.setCPUThrottlingRate({ rate: 1 });
    log(`versus against HARD, the CPU slowed 4x, ${seconds} s: ${describe(slow)}`);
    check(fast.shots > 0 && slow.shots > 0, 'the computer never shot');
    return { fast, slow };
  } finally {
    await d.stopBrowser(s.browser, s.client);
  }
}

module.exports = { playByTouch, cpuFrames };
