// The page's side of the game, run before the game's own code: saved progress on IndexedDB,
// sound that starts with the first tap, the loading bar and what happens when things fail.

(function () {
  'use strict';
  var DATA = '/data';  // the game's data folder: preferences and editor levels
  Module['arguments'] = (Module['arguments'] || []).concat(['--data-dir', DATA]);

  // --- saved progress -------------------------------------------------------------------
  // The folder lives in memory over IndexedDB. It is read back before main runs. After every
  // change the game reports (and when the page is hidden or left) the files that changed since
  // the last copy are put into IndexedDB in a transaction of their own, committed at once. A
  // whole FS.syncfs first reads every key IndexedDB holds and commits only once the page has
  // heard back about each file, which took 20-170 ms while the game drew: a phone that ended
  // the browser in that time lost the change. IndexedDB runs the transactions in the order they
  // were made, so a copy never waits for the one before it.
  var copied = {};       // path -> modification time (ms) of the copy IndexedDB holds or will
  var copyStarted = 0;   // when the last copy looked at the files
  var pending = 0;
  var failures = 0;
  Module['bcSaves'] = 0;  // copies finished, for the test to wait on
  Module['bcSaveError'] = '';
  Module['bcSaveMs'] = 0;  // how long the last copy took, from the change to IndexedDB's answer

  function mountOfData() { return FS.lookupPath(DATA).node.mount; }

  // What changed: files and folders new or modified since their copy (a file written twice in
  // the millisecond of the last copy counts as changed), and those gone.
  function changesSince(local) {
    var put = [];
    var gone = [];
    Object.keys(local).forEach(function (path) {
      var t = local[path].timestamp.getTime();
      if (copied[path] !== t || t >= copyStarted) put.push(path);
    });
    Object.keys(copied).forEach(function (path) { if (!local[path]) gone.push(path); });
    return { put: put.sort(), gone: gone.sort().reverse() };  // folders before their files; files before their folders
  }

  function copyChanges(done) {
    var mount = mountOfData();
    var started = Date.now();
    IDBFS.getLocalSet(mount, function (err, local) {
      if (err) return done(err);
      var c = changesSince(local.entries);
      if (!c.put.length && !c.gone.length) return done(null);
      IDBFS.getDB(mount.mountpoint, function (err, db) {
        if (err) return done(err);
        var tx;
        var failed = null;
        try {
          tx = db.transaction([IDBFS.DB_STORE_NAME], 'readwrite');
          var store = tx.objectStore(IDBFS.DB_STORE_NAME);
          c.put.forEach(function (path) {
            IDBFS.loadLocalEntry(path, function (e, entry) {
              if (e) throw e;
              store.put(entry, path);
            });
          });
          c.gone.forEach(function (path) { store.delete(path); });
        } catch (e) {
          failed = e;
        }
        if (failed) {
          if (tx) try { tx.abort(); } catch (e) { /* already over */ }
          else delete IDBFS.dbs[mount.mountpoint];  // the connection was closed: a new one next time
          return done(failed);
        }
        // Counted as copied from now on: the next change is compared with this copy.
        Object.keys(local.entries).forEach(function (path) { copied[path] = local.entries[path].timestamp.getTime(); });
        c.gone.forEach(function (path) { delete copied[path]; });
        copyStarted = started;
        // Committed without waiting for the page to hear about each file (a busy frame delays that).
        if (tx.commit) tx.commit();
        tx.oncomplete = function () { done(null); };
        tx.onabort = function () { done(tx.error || new Error('the copy was aborted')); };
      });
    });
  }

  // After a failed copy what IndexedDB holds is not known: the whole folder is reconciled the
  // slow way (FS.syncfs reads what is there first), and the quick copies go on from its result.
  function copyAll(done) {
    var started = Date.now();
    FS.syncfs(false, function (err) {
      if (err) return done(err);
      IDBFS.getLocalSet(mountOfData(), function (e, local) {
        copied = {};
        if (!e) Object.keys(local.entries).forEach(function (path) { copied[path] = local.entries[path].timestamp.getTime(); });
        copyStarted = started;
        done(null);
      });
    });
  }

  function flush(whole) {
    if (!Module['bcDataLoaded']) return;  // never overwrite what has not been read yet
    var asked = performance.now();
    pending++;
    (whole ? copyAll : copyChanges)(function (err) {
      pending--;
      if (err) {
        // A file that went away while being copied fails the copy: try again, a few times.
        Module['bcSaveError'] = String(err) + (err.errno !== undefined ? ' (errno ' + err.errno + ')' : '');
        console.warn('Bubblecomb: progress could not be saved in this browser: ' + Module['bcSaveError']);
        if (++failures <= 3) flush(true);
      } else {
        failures = 0;
        Module['bcSaves']++;
        Module['bcSaveMs'] = performance.now() - asked;
      }
    });
  }
  Module['bcFlushData'] = function () { flush(false); };
  Module['bcSaving'] = function () { return pending > 0; };

  Module['preRun'] = [].concat(Module['preRun'] || []);
  Module['preRun'].push(function () {
    FS.mkdir(DATA);
    try {
      FS.mount(IDBFS, {}, DATA);
    } catch (e) {
      console.warn('Bubblecomb: no IndexedDB here, progress lasts until the page closes: ' + e);
      Module['bcDataLoaded'] = false;
      return;
    }
    addRunDependency('bc-saved-data');
    FS.syncfs(true, function (err) {
      // Private windows and blocked storage: the game still runs, saving only in memory.
      if (err) console.warn('Bubblecomb: saved progress could not be read: ' + err);
      Module['bcDataLoaded'] = !err;
      if (!err) {
        // What was read is what IndexedDB holds.
        copyStarted = Date.now();
        IDBFS.getLocalSet(mountOfData(), function (e, local) {
          if (!e) Object.keys(local.entries).forEach(function (path) { copied[path] = local.entries[path].timestamp.getTime(); });
        });
      }
      removeRunDependency('bc-saved-data');
    });
  });
  window.addEventListener('pagehide', Module['bcFlushData']);
  document.addEventListener('visibilitychange', function () {
    if (document.visibilityState === 'hidden') Module['bcFlushData']();
  });

  // --- sound ------------------------------------------------------------------------------
  // Browsers keep audio suspended until the player touches the page; resume it on the events
  // that count as a gesture (touchend and pointerup do on phones, touchstart does not).
  function resumeAudio() {
    var sdl = Module['SDL2'];
    var ctx = sdl && sdl.audioContext;
    if (ctx && ctx.state !== 'running' && ctx.resume) ctx.resume();
  }
  ['touchend', 'pointerup', 'mousedown', 'keydown'].forEach(function (type) {
    window.addEventListener(type, resumeAudio, true);
  });
  // Like a phone game, fall silent while the page is hidden, and sound again on return.
  document.addEventListener('visibilitychange', function () {
    var sdl = Module['SDL2'];
    var ctx = sdl && sdl.audioContext;
    if (!ctx) return;
    if (document.visibilityState === 'hidden') { if (ctx.state === 'running') ctx.suspend(); }
    else resumeAudio();
  });

  // --- upright on a phone -------------------------------------------------------------------
  // The installed app (and a page in fullscreen) may hold the screen in portrait; elsewhere the
  // browser says no, and the page's rotate screen asks the player to turn the phone instead.
  function lockPortrait() {
    var o = window.screen && screen.orientation;
    if (o && o.lock) o.lock('portrait').catch(function () { /* not allowed here */ });
  }
  lockPortrait();
  document.addEventListener('fullscreenchange', function () { if (document.fullscreenElement) lockPortrait(); });

  // --- no page gestures ---------------------------------------------------------------------
  // Some phone browsers ignore user-scalable=no: stop pinch, double-tap zoom and pull-to-refresh.
  function stop(e) { if (e.cancelable) e.preventDefault(); }
  document.addEventListener('touchmove', stop, { passive: false });
  document.addEventListener('gesturestart', stop, { passive: false });
  document.addEventListener('dblclick', stop, { passive: false });

  // --- loading ------------------------------------------------------------------------------
  // The site step (scripts/web-site.py) writes into the page where each file went (hashed
  // names) and how big it is. The bar fills with the bytes of the code and the data as they
  // arrive, then with the steps after them, and leaves with the first frame.
  var site = Module['bcSite'] || {};  // from the page (web/shell.html), which also sets locateFile
  var files = site.files || {};
  var late = site.late || { files: [] };
  Module['bcLateAssets'] = late.files.map(function (f) { return f.name; });

  var overlay = Module['bcLoading'];
  // How far each download is (0 to 1), weighed by its size: the data's progress comes as sent
  // (compressed or not), the code's is counted as it is read.
  var sizes = site.sizes || {};
  var wasmSize = sizes[files['bubblecomb.wasm']] || 0;
  var dataSize = sizes[files['bubblecomb.data']] || 0;
  var got = { wasm: 0, data: 0, code: false, running: false, done: false };
  function show(text, fraction) {
    if (!overlay) return;
    overlay.querySelector('#status').textContent = text;
    if (fraction === undefined) return;
    overlay.querySelector('#fill').style.width = Math.round(fraction * 100) + '%';
    overlay.setAttribute('aria-valuenow', String(Math.round(fraction * 100)));
  }
  // What the page is waiting for now. The downloads fill 85 % of the bar; then the code's
  // compiling, the saved progress and the game's own start (its first screen) share the rest.
  var step = '';
  function report() {
    if (overlay && overlay.classList.contains('failed')) return;
    var f = wasmSize + dataSize ? (got.wasm * wasmSize + got.data * dataSize) / (wasmSize + dataSize) : got.data;
    if (got.done) step = 'done';
    else if (got.running) step = 'start';
    else if (f < 1) step = 'download';
    else if (!got.code) step = 'compile';
    else if (Module['bcDataLoaded'] === undefined) step = 'saved';
    else step = 'start';
    var at = { download: [0, 'Loading… ' + Math.floor(f * 100) + '%'], compile: [0.88, 'Preparing the game…'],
               saved: [0.92, 'Reading your progress…'], start: [0.96, 'Starting…'], done: [1, 'Starting…'] }[step];
    show(at[1], step === 'download' ? 0.85 * f : at[0]);
  }
  Module['bcStep'] = function () { return step; };
  Module['setStatus'] = function (text) {
    var m = /\((\d+(?:\.\d+)?)\/(\d+)\)/.exec(text || '');
    if (m && /Downloading/.test(text)) {
      got.data = Number(m[2]) ? Math.min(1, Number(m[1]) / Number(m[2])) : 0;
    } else if (text && /Running/.test(text)) {
      got.running = true;
      got.data = 1;
    }
    report();
  };

  // The code compiles while it downloads (instantiateStreaming, which wants application/wasm);
  // its bytes are counted on the way for the bar.
  Module['instantiateWasm'] = function (imports, receive) {
    var url = Module['locateFile']('bubblecomb.wasm', '');
    var read = 0;
    fetch(url, { credentials: 'same-origin' }).then(function (response) {
      if (!response.ok) throw new Error('its code did not load (' + response.status + ' ' + response.statusText + ')');
      if (response.body && typeof TransformStream === 'function') {
        response = new Response(response.body.pipeThrough(new TransformStream({
          transform: function (chunk, out) {
            read += chunk.byteLength;
            got.wasm = wasmSize ? Math.min(1, read / wasmSize) : 0;
            report();
            out.enqueue(chunk);
          },
        })), { headers: { 'Content-Type': 'application/wasm' } });
      }
      if (typeof WebAssembly.instantiateStreaming === 'function') return WebAssembly.instantiateStreaming(response, imports);
      return response.arrayBuffer().then(function (b) { return WebAssembly.instantiate(b, imports); });
    }).then(function (result) {
      got.wasm = 1;
      got.code = true;
      report();
      receive(result.instance, result.module);
    }).catch(function (e) { fail(String(e.message || e)); });
    return {};
  };

  // The sounds come after the first screen, in a package of their own; the game plays each one
  // from the moment it is there (Audio::ClipsArrived).
  Module['bcLateDone'] = false;
  function loadLate() {
    if (!late.url) { Module['bcLateDone'] = true; return Promise.resolve(); }
    return fetch(late.url, { credentials: 'same-origin' }).then(function (response) {
      if (!response.ok) throw new Error(response.status + ' ' + response.statusText);
      return response.arrayBuffer();
    }).then(function (buffer) {
      var bytes = new Uint8Array(buffer);
      late.files.forEach(function (f) {
        var path = '/assets/' + f.name;
        var slash = path.lastIndexOf('/');
        FS.createPath('/', path.slice(1, slash), true, true);
        FS.writeFile(path, bytes.subarray(f.start, f.end));
      });
      Module['_bc_web_assets_arrived']();
      Module['bcLateDone'] = true;
    }).catch(function (e) {
      console.warn('Bubblecomb: the sounds did not load, the game plays silently: ' + e);
      Module['bcLateDone'] = 'failed';
    });
  }

  Module['postRun'] = [].concat(Module['postRun'] || []);
  Module['postRun'].push(function () {
    // The first frame is drawn on the next animation frame: the bar is full then.
    requestAnimationFrame(function () {
      got.done = true;
      report();
      if (overlay && !overlay.classList.contains('failed')) overlay.classList.add('done');
    });
    if (Module['canvas']) Module['canvas'].focus();
    loadLate().then(startOffline);
  });

  // --- offline play and updates ---------------------------------------------------------------
  // Registered once everything has loaded, so that the worker finds the files in the browser's
  // cache instead of fetching them again.
  function startOffline() {
    if (!('serviceWorker' in navigator) || !site.late) return;
    var sw = navigator.serviceWorker;
    // Registering again when a worker is in charge can wait on the browser's own update check
    // (seen in Chromium for many seconds): take the registration there is and check for a build.
    (sw.controller ? sw.getRegistration() : Promise.resolve(null)).then(function (reg) {
      return reg || sw.register('sw.js');
    }).then(function (reg) {
      Module['bcWorker'] = reg;
      function watch(worker) {
        if (worker) worker.addEventListener('statechange', function () { if (worker.state === 'installed') offerUpdate(worker); });
      }
      if (reg.waiting) offerUpdate(reg.waiting);
      watch(reg.installing);
      reg.addEventListener('updatefound', function () { watch(reg.installing); });
      // Look for a new build now and whenever the player comes back to the game.
      function check() { reg.update().catch(function () { /* offline: next time */ }); }
      check();
      document.addEventListener('visibilitychange', function () { if (document.visibilityState === 'visible') check(); });
    }).catch(function (e) { console.warn('Bubblecomb: no offline play in this browser: ' + e); });
  }
  // A new build is installed beside the running one. The player restarts into it with a tap
  // (after the progress is saved), or it takes over once every window of this one has closed.
  function offerUpdate(worker) {
    var button = Module['bcUpdate'];
    if (!navigator.serviceWorker.controller || !button) return;  // the first install replaces nothing
    button.hidden = false;
    button.onclick = function () {
      button.disabled = true;
      navigator.serviceWorker.addEventListener('controllerchange', function () { location.reload(); });
      Module['bcFlushData']();
      (function whenSaved() {
        if (Module['bcSaving']()) setTimeout(whenSaved, 20);
        else worker.postMessage('take-new-version');
      })();
    };
  }

  function fail(why) {
    if (!overlay) return;
    overlay.classList.remove('done');
    overlay.classList.add('failed');
    show('Bubblecomb cannot run here: ' + why);
  }
  Module['onAbort'] = function (what) { fail(String(what || 'it stopped')); };
  if (typeof WebAssembly !== 'object') fail('this browser has no WebAssembly.');
  window.addEventListener('error', function (e) {
    if (!Module['calledRun']) fail(e.message || 'it stopped while loading');
  });
})();
