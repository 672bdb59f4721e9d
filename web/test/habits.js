// A phone's habits, checked in the browser: a level paused when the tab goes out of sight or the
// phone is turned sideways (the pause panel there on return), the rotate screen, and a desktop
// window in landscape keeping the whole portrait game at full height.
'use strict';
const d = require('./driver');

const { PHONE, REF_H, log, check, sleep } = d;

// Another tab in front, then this one again: the page is hidden and shown for real.
async function leaveAndComeBack(page) {
  const other = await page.c.Target.createTarget({ url: 'about:blank', newWindow: false, background: false });
  await page.c.Target.activateTarget({ targetId: other.targetId });
  const until = Date.now() + 5000;
  while ((await page.eval('document.visibilityState')) !== 'hidden') {
    check(Date.now() < until, 'the page never became hidden behind another tab');
    await sleep(50);
  }
  await sleep(500);
  await page.c.Target.closeTarget({ targetId: other.targetId });
  const targets = await page.c.Target.getTargets();
  const me = targets.targetInfos.find((t) => t.type === 'page');
  await page.c.Target.activateTarget({ targetId: me.targetId });
  await page.c.Page.bringToFront();
}

async function pausedOnReturn(page) {
  d.step.name = 'leaving the tab';
  await leaveAndComeBack(page);
  const s = await page.waitFor('the pause panel after coming back',
    (st) => (st.ui.active || []).includes('PauseUI') && st.board && st.board.isGamePaused, 20);
  log(`left the tab mid-level: paused on return (time scale ${s.timeScale})`);
}

// Turned sideways mid-level, the phone shows the rotate screen over a paused level; upright
// again, the pause panel is there, and the level goes on from it.
async function pausedWhenTurned(page) {
  d.step.name = 'turned sideways mid-level';
  const { Emulation } = page.c;
  await Emulation.setDeviceMetricsOverride({ ...PHONE, width: PHONE.height, height: PHONE.width,
    screenOrientation: { type: 'landscapePrimary', angle: 90 } });
  await page.waitFor('the level to pause under the rotate screen',
    (st) => (st.ui.active || []).includes('PauseUI') && st.board && st.board.isGamePaused, 20);
  await Emulation.setDeviceMetricsOverride(PHONE);
  await sleep(500);
  await page.tap(await page.locate('ResumeBtn'));
  await page.waitFor('the level to go on', (st) => st.board && !st.board.isGamePaused, 20);
  await page.settle();  // the panel's way out
  log('turned sideways mid-level: paused under the rotate screen, the pause panel there when upright');
}

// Where the rotate screen shows, and how much of the viewport the game gets.
async function layout(page) {
  return page.eval(`(() => {
    const r = document.getElementById('rotate');
    const b = Module.canvas.getBoundingClientRect();
    return { rotate: r ? getComputedStyle(r).display : 'missing', w: innerWidth, h: innerHeight,
             canvas: [b.width, b.height], text: r ? r.innerText.replace(/\\s+/g, ' ').trim() : '' };
  })()`);
}

async function orientations(page, shot) {
  const { Emulation } = page.c;
  d.step.name = 'phone held sideways';
  await Emulation.setDeviceMetricsOverride({ ...PHONE, width: PHONE.height, height: PHONE.width,
    screenOrientation: { type: 'landscapePrimary', angle: 90 } });
  await sleep(500);
  let l = await layout(page);
  check(l.rotate !== 'none', `a phone in landscape (${l.w} x ${l.h}) shows no rotate screen`);
  check(/turn your phone/i.test(l.text), `the rotate screen says "${l.text}"`);
  await shot('7-phone-sideways');

  d.step.name = 'desktop window in landscape';
  await Emulation.setTouchEmulationEnabled({ enabled: false });
  await Emulation.setDeviceMetricsOverride({ width: 1280, height: 720, deviceScaleFactor: 1, mobile: false });
  await sleep(800);
  l = await layout(page);
  check(l.rotate === 'none', 'a desktop window in landscape shows the rotate screen');
  const screen = await page.screen();
  check(Math.abs(screen.scale * REF_H - l.h) <= 2, `the game is ${(screen.scale * REF_H).toFixed(0)} px tall in a ${l.h} px window`);
  await shot('8-desktop-landscape');
  log(`landscape: the phone shows the rotate screen; a desktop window keeps the game ${l.h} px tall`);

  await Emulation.setDeviceMetricsOverride(PHONE);
  await Emulation.setTouchEmulationEnabled({ enabled: true, maxTouchPoints: 5 });
  await sleep(500);
}

module.exports = { pausedOnReturn, pausedWhenTurned, orientations, leaveAndComeBack };
