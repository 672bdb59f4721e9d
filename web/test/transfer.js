// The progress file in the browser, where the data folder is out of the player's reach: EXPORT
// hands it over as a download, IMPORT takes it back from the device's file picker and merges it
// after asking. Run with the settings panel open.
'use strict';
const fs = require('fs');
const path = require('path');
const d = require('./driver');

const { log, check, sleep } = d;

async function waitForFile(file, seconds) {
  const until = Date.now() + seconds * 1000;
  while (!fs.existsSync(file) || fs.statSync(file).size === 0) {
    check(Date.now() < until, `no download of ${path.basename(file)} within ${seconds} s`);
    await sleep(100);
  }
  await sleep(200);  // the browser renames the finished download into place
  return fs.readFileSync(file, 'utf8');
}

async function waitConsole(page, pattern, what, seconds = 10) {
  const until = Date.now() + seconds * 1000;
  while (!page.console.some((line) => pattern.test(line))) {
    check(Date.now() < until, `${what}: nothing in the page's log within ${seconds} s`);
    await sleep(100);
  }
}

async function exportAndImport(page, folder) {
  d.step.name = 'progress file';
  fs.rmSync(folder, { recursive: true, force: true });
  fs.mkdirSync(folder, { recursive: true });
  await page.c.Browser.setDownloadBehavior({ behavior: 'allow', downloadPath: folder });
  await page.tap(await page.locate('ExportBtn'));
  const text = await waitForFile(path.join(folder, 'bubblecomb-progress.txt'), 15);
  check(/^Bubblecomb progress 1\n/.test(text) && /\nchecksum [0-9a-f]{8}\n$/.test(text),
    `the download is not a progress file: ${JSON.stringify(text.slice(0, 80))}`);
  log(`EXPORT downloaded bubblecomb-progress.txt (${text.split('\n').length - 3} values)`);
  await page.tap(await page.locate('PositiveBtn'));  // the INFO dialog's OK
  await sleep(800);

  await page.c.Page.setInterceptFileChooserDialog({ enabled: true });
  const chooser = new Promise((resolve) => page.c.Page.fileChooserOpened(resolve));
  await page.tap(await page.locate('ImportBtn'));
  const opened = await Promise.race([chooser, sleep(10000).then(() => null)]);
  check(opened, 'IMPORT did not open the file picker');
  await page.c.DOM.setFileInputFiles({ files: [path.join(folder, 'bubblecomb-progress.txt')],
    backendNodeId: opened.backendNodeId });
  await page.tap(await page.locate('PositiveBtn'));  // YES, merge it
  await waitConsole(page, /Progress imported from bubblecomb-progress\.txt/, 'the import');
  await page.c.Page.setInterceptFileChooserDialog({ enabled: false });
  log('IMPORT took the file back from the picker after asking');
  await page.tap(await page.locate('PositiveBtn'));
  await sleep(800);
}

module.exports = { exportAndImport };
