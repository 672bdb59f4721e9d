// The daily puzzle is the same on every device: the browser's game chooses the board the
// desktop's chooses for the same day. (The two standard libraries once ordered shots judged
// alike differently, the planner's games went other ways, and so did the day's board.) Needs
// the desktop build (--native PATH); without one the check says so and is skipped.
'use strict';
const { spawnSync } = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const d = require('./driver');

const CHOSEN = /the puzzle of (\d{4}-\d\d-\d\d) is board (\d+ \([0-9a-f]+\))/;

async function sameAsDesktop(page, native) {
  d.step.name = 'daily puzzle';
  if (!native || !fs.existsSync(native)) {
    d.log('daily puzzle: no desktop build to compare with, not checked');
    return;
  }
  await d.waitForMenu(page);
  await page.tap(await page.locate('ModesBtn'));
  await page.settle();
  await page.tap(await page.locate('DailyBtn'));
  await page.waitFor('the daily board', (s) => s.scene === 'Daily' && s.board && s.board.canShootBubble, 180);
  const said = page.console.filter((l) => CHOSEN.test(l)).pop();
  d.check(said, 'the daily scene did not say which board it chose');
  const [, day, browserBoard] = said.match(CHOSEN);

  const data = fs.mkdtempSync(path.join(os.tmpdir(), 'bc-daily-'));
  const run = spawnSync(native, ['--headless', '--scene', 'Daily', '--date', day, '--frames', '3000', '--data-dir', data],
    { encoding: 'utf8', timeout: 120000 });
  fs.rmSync(data, { recursive: true, force: true });
  const desktop = `${run.stdout}\n${run.stderr}`.match(CHOSEN);
  d.check(desktop, `the desktop build chose no daily board for ${day} (exit ${run.status})`);
  d.check(desktop[2] === browserBoard, `the daily puzzle of ${day} is board ${browserBoard} in the browser but ${desktop[2]} on the desktop`);
  d.log(`daily puzzle of ${day}: board ${browserBoard} in the browser and on the desktop`);
}

module.exports = { sameAsDesktop };
