// The frame the page shows, checked pixel by pixel: the game presents only the rectangles
// that changed, so what its canvas holds after all of them must equal the same frame drawn
// afresh by the game (its whole draw list, by a renderer of its own with nothing remembered
// from earlier frames). Colours only: the canvas is opaque.
'use strict';
const { check, log } = require('./driver');

async function checkFrame(page, name) {
  const r = await page.eval(`(async () => {
    const f = Module.bcFrame;
    if (!f || !Module.bcReadFrame) return { none: true };
    const p = Module._bc_web_redraw_whole(f.width, f.height);
    if (!p) return { failed: true };
    // Copied at once, in the same task: no frame of the game runs in between.
    const want = Module.HEAPU8.slice(p, p + f.width * f.height * 4);
    const shown = await Module.bcReadFrame();
    if (shown.width !== f.width || shown.height !== f.height || shown.data.length !== want.length)
      return { size: [shown.width, shown.height, f.width, f.height] };
    let wrong = 0, first = -1;
    for (let i = 0; i < want.length; i += 4) {
      if (want[i] !== shown.data[i] || want[i + 1] !== shown.data[i + 1] || want[i + 2] !== shown.data[i + 2]) {
        if (first < 0) first = i / 4;
        wrong++;
      }
    }
    return { width: f.width, height: f.height, wrong, first };
  })()`);
  check(!r.none, `${name}: the page has no frame of the game's own (its canvas is drawn some other way)`);
  check(!r.failed, `${name}: the game could not redraw its frame`);
  check(!r.size, `${name}: the canvas is ${r.size && r.size.slice(0, 2).join(' x ')}, the frame ${r.size && r.size.slice(2).join(' x ')}`);
  check(r.wrong === 0, `${name}: ${r.wrong} of the canvas's ${r.width * r.height} pixels differ from a full redraw ` +
    `(the first at ${r.first % r.width}, ${Math.floor(r.first / r.width)})`);
  log(`${name}: the canvas's ${r.width} x ${r.height} pixels equal a full redraw`);
}

module.exports = { checkFrame };
