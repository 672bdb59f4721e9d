// The installable app, checked on a server and a browser profile of its own: the files come
// compressed with the right cache headers, Chromium finds nothing in the way of installing,
// the game starts with the server gone after one visit, and a new build shows its notice and
// replaces the old one when the player taps it.
'use strict';
const { spawn } = require('child_process');
const fs = require('fs');
const http = require('http');
const net = require('net');
const os = require('os');
const path = require('path');

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

function freePort() {
  return new Promise((resolve, reject) => {
    const s = net.createServer();
    s.listen(0, '127.0.0.1', () => { const { port } = s.address(); s.close(() => resolve(port)); });
    s.on('error', reject);
  });
}

function head(port, route, encoding) {
  return new Promise((resolve, reject) => {
    http.request({ host: '127.0.0.1', port, path: route, method: 'HEAD', headers: { 'Accept-Encoding': encoding } },
      (res) => { res.resume(); resolve(res); }).on('error', reject).end();
  });
}

async function serve(root, port) {
  const proc = spawn('python3', [path.join(__dirname, '../../scripts/web-serve.py'), root, '--port', String(port)],
    { stdio: ['ignore', 'ignore', 'ignore'] });
  for (let i = 0; i < 100; i++) {
    try {
      await head(port, '/bubblecomb.html', '');
      return proc;
    } catch (e) {
      await sleep(50);
    }
  }
  proc.kill();
  throw new Error(`the site server on port ${port} never answered`);
}

async function stop(proc) {
  if (proc.exitCode !== null) return;
  proc.kill();
  await new Promise((r) => proc.once('exit', r));
}

// A copy of the site that is a new build: another worker (its build name) over the same files.
function newBuild(site) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'bc-site-'));
  for (const name of fs.readdirSync(site)) fs.copyFileSync(path.join(site, name), path.join(dir, name));
  const sw = path.join(dir, 'sw.js');
  fs.writeFileSync(sw, fs.readFileSync(sw, 'utf8').replace(/const BUILD = "([^"]+)"/, 'const BUILD = "$1-next"'));
  for (const ext of ['.br', '.gz']) fs.rmSync(sw + ext, { force: true });
  return dir;
}

async function checkHeaders(port, check) {
  const page = await head(port, '/bubblecomb.html', 'br, gzip');
  check(page.headers['cache-control'] === 'no-cache', `the page is cached as ${page.headers['cache-control']}`);
  const html = await new Promise((resolve, reject) => {
    http.get({ host: '127.0.0.1', port, path: '/bubblecomb.html' }, (res) => {
      let body = '';
      res.on('data', (d) => { body += d; });
      res.on('end', () => resolve(body));
    }).on('error', reject);
  });
  const facts = JSON.parse(/<script id="bc-site" type="application\/json">(.*?)<\/script>/.exec(html)[1]);
  const wasm = facts.files['bubblecomb.wasm'];
  for (const [encoding, want] of [['br, gzip', 'br'], ['gzip', 'gzip'], ['', undefined]]) {
    const res = await head(port, `/${wasm}`, encoding);
    check(res.headers['content-encoding'] === want, `${wasm} for "${encoding}" came as ${res.headers['content-encoding']}`);
    check(res.headers['content-type'] === 'application/wasm', `${wasm} came as ${res.headers['content-type']}`);
    check(/immutable/.test(res.headers['cache-control']) && /accept-encoding/i.test(res.headers.vary),
      `${wasm}: cache-control ${res.headers['cache-control']}, vary ${res.headers.vary}`);
  }
  const sw = await head(port, '/sw.js', 'br');
  check(sw.headers['cache-control'] === 'no-cache', `the service worker is cached as ${sw.headers['cache-control']}`);
}

async function workerState(page) {
  return page.eval(`(async () => {
    const reg = await navigator.serviceWorker.getRegistration();
    const keys = await caches.keys();
    const cached = keys.length ? (await (await caches.open(keys[0])).keys()).length : 0;
    return { controlled: !!navigator.serviceWorker.controller, active: !!(reg && reg.active), keys, cached,
             update: !document.getElementById('update').hidden, late: Module.bcLateDone };
  })()`);
}

async function waitWorker(page, what, test, seconds = 30) {
  let s = null;
  for (const until = Date.now() + seconds * 1000; Date.now() < until; await sleep(200)) {
    s = await workerState(page).catch(() => null);
    if (s && test(s)) return s;
  }
  throw new Error(`app: timed out waiting for ${what}; last: ${JSON.stringify(s)}`);
}

// `h` is the test driver (web/test/driver.js).
async function run(o, h) {
  if (!o.site) throw new Error('app: missing --site (the built site folder)');
  const port = await freePort();
  const options = { ...o, port: await freePort(), profile: fs.mkdtempSync(path.join(os.tmpdir(), 'bc-app-')) };
  let server = await serve(o.site, port);
  let next = null;
  let browser = null;
  let client = null;
  try {
    await checkHeaders(port, (ok, what) => h.check(ok, `headers: ${what}`));
    h.log('app: compressed files, immutable hashed names, no-cache page and worker');

    browser = await h.startBrowser(options);
    client = await h.connect(options);
    const page = new h.Page(client, options);
    await page.open(`http://127.0.0.1:${port}/bubblecomb.html`);
    await h.waitForMenu(page);
    const { installabilityErrors: errors } = await client.Page.getInstallabilityErrors();
    h.check(errors.length === 0, `installability errors: ${JSON.stringify(errors)}`);
    const manifest = await client.Page.getAppManifest();
    h.check(manifest.errors.length === 0, `manifest errors: ${JSON.stringify(manifest.errors)}`);
    const s = await waitWorker(page, 'the worker to keep the game', (st) => st.controlled && st.cached >= 9 && st.late === true);
    h.log(`app: installable, no installability errors; ${s.cached} files kept in ${s.keys.join(', ')}`);

    await stop(server);  // the network is gone
    // A plain reload: a forced one would go past the service worker.
    await Promise.all([client.Page.loadEventFired(), client.Page.reload({})]);
    await h.waitForMenu(page);
    await waitWorker(page, 'the sounds offline', (st) => st.late === true, 20);
    await page.screenshot('7-offline');
    h.log('app: started with the server gone, sounds and all');

    // A new build on the server: the notice shows, and a tap restarts into it.
    next = newBuild(o.site);
    server = await serve(next, port);
    await Promise.all([client.Page.loadEventFired(), client.Page.reload({})]);
    await h.waitForMenu(page);
    // The browser's first look at the new server can wait on a connection to the old one.
    await waitWorker(page, 'the new version notice', (st) => st.update, 90);
    await page.screenshot('8-update-ready');
    const { x, y, width, height } = await page.eval(
      "(() => { const b = document.getElementById('update').getBoundingClientRect(); return { x: b.x, y: b.y, width: b.width, height: b.height }; })()");
    await Promise.all([client.Page.loadEventFired(), page.tap({ x: x + width / 2, y: y + height / 2 })]);
    await h.waitForMenu(page);
    const after = await waitWorker(page, 'the new build to take over', (st) => st.keys.length === 1 && /-next$/.test(st.keys[0]), 30);
    h.check(!after.update, 'the notice is still shown after the restart');
    h.log(`app: the new version notice restarted into ${after.keys[0]}, the old cache is gone`);
  } finally {
    if (browser) await h.stopBrowser(browser, client);
    await stop(server);
    fs.rmSync(options.profile, { recursive: true, force: true });
    if (next) fs.rmSync(next, { recursive: true, force: true });
  }
}

module.exports = { run };
