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
  // Browsers keep sound back until the player touches the page, and making an AudioContext
  // can take a quarter of a second in one go (the browser starts its audio output). So the
  // game's sound device opens on a stand-in with SDL's few needs (a sample rate, script nodes
  // that go nowhere), and the first gesture makes the real context and hooks the nodes into it.
  // The stand-in has the mixer's own rate (44.1 kHz), so nothing is resampled in the page: the
  // browser does it, off the main thread.
  var RATE = 44100;
  function standIn() {
    var nodes = [];
    var stub = {
      bcStandIn: true, bcNodes: nodes, sampleRate: RATE, state: 'suspended', currentTime: 0, destination: {},
      createScriptProcessor: function (size, inputs, outputs) {
        var node = { bcSize: size, bcOutputs: outputs, onaudioprocess: null, connect: function () {} };
        node.disconnect = function () { node.bcGone = true; };
        nodes.push(node);
        return node;
      },
      resume: function () { return Promise.resolve(); },
      suspend: function () { return Promise.resolve(); },
      close: function () { stub.state = 'closed'; return Promise.resolve(); },
    };
    return stub;
  }
  Module['SDL2'] = Module['SDL2'] || {};
  var AudioContextType = window.AudioContext || window.webkitAudioContext;
  if (AudioContextType) Module['SDL2'].audioContext = standIn();
  function realAudio() {
    var sdl = Module['SDL2'];
    var stub = sdl.audioContext;
    if (!stub || !stub.bcStandIn) return stub;
    if (stub.state === 'closed') { delete sdl.audioContext; return null; }  // the game closed its device
    var ctx;
    try { ctx = new AudioContextType({ sampleRate: RATE }); } catch (e) { ctx = new AudioContextType(); }
    if (ctx.sampleRate !== RATE) console.warn('Bubblecomb: this browser plays sound at ' + ctx.sampleRate + ' Hz, not ' + RATE);
    stub.bcNodes.forEach(function (node) {
      if (node.bcGone) return;
      var real = ctx.createScriptProcessor(node.bcSize, 0, node.bcOutputs);
      real.onaudioprocess = function (e) { if (node.onaudioprocess) node.onaudioprocess(e); };
      real.connect(ctx.destination);
      node.disconnect = function () { real.disconnect(); };
    });
    sdl.audioContext = ctx;
    return ctx;
  }
  // The events that count as a gesture (touchend and pointerup do on phones, touchstart does
  // not) make the sound or resume it.
  function resumeAudio() {
    if (!Module['SDL2'] || !Module['SDL2'].audioContext) return;
    var ctx = realAudio();
    if (ctx && ctx.state !== 'running' && ctx.resume) ctx.resume();
  }
  ['touchend', 'pointerup', 'mousedown', 'keydown'].forEach(function (type) {
    window.addEventListener(type, resumeAudio, true);
  });
  // Like a phone game, fall silent while the page is hidden, and sound again on return.
  document.addEventListener('visibilitychange', function () {
    var sdl = Module['SDL2'];
    var ctx = sdl && sdl.audioContext;
    if (!ctx || ctx.bcStandIn) return;  // no sound before the first gesture
    if (document.visibilityState === 'hidden') { if (ctx.state === 'running') ctx.suspend(); }
    else resumeAudio();
  });

  // --- upright on a phone -------------------------------------------------------------------
  // The installed app (and a page in fullscreen) may hold the screen in portrait; elsewhere the
  // browser says no, and the page's rotate screen asks the player to turn the phone instead.
  // A scene made for both ways (versus: the two boards side by side in landscape) lets the
  // phone turn as it likes while it shows; the game tells the page each scene it shows.
  var SIDEWAYS_SCENES = { Versus: true };
  var anyWay = false;
  function lockPortrait() {
    var o = window.screen && screen.orientation;
    if (o && o.lock) o.lock(anyWay ? 'any' : 'portrait').catch(function () { /* not allowed here */ });
  }
  lockPortrait();
  document.addEventListener('fullscreenchange', function () { if (document.fullscreenElement) lockPortrait(); });

  // The rotate screen covers the game as a hidden tab does: a level pauses, and the pause
  // panel is there when the phone is upright again. (The same query as the page's style.)
  var sideways = window.matchMedia && matchMedia('(orientation: landscape) and (pointer: coarse) and (max-height: 540px)');
  function covered() { if (sideways && sideways.matches && !anyWay && Module['calledRun']) Module['_bc_web_covered'](); }
  if (sideways) {
    if (sideways.addEventListener) sideways.addEventListener('change', covered);
    else if (sideways.addListener) sideways.addListener(covered);
    Module['postRun'] = [].concat(Module['postRun'] || [], [covered]);
  }
  Module['bcSceneShown'] = function (name) {
    var was = anyWay;
    anyWay = !!SIDEWAYS_SCENES[name];
    if (anyWay === was) return;
    document.documentElement.classList.toggle('any-way', anyWay);
    lockPortrait();
    setTimeout(covered, 0);  // a sideways phone leaving versus is under the rotate screen again
  };

  // --- gamepads -------------------------------------------------------------------------------
  // A browser tells of a pad's buttons only when asked, and an idle game asks nothing until
  // something wakes it: while a pad is connected the page looks at it every animation frame
  // and wakes the game when anything on it moved.
  var padsSeen = '';
  var watchingPads = false;
  function padState() {
    var pads = navigator.getGamepads ? navigator.getGamepads() : [];
    var text = '';
    for (var i = 0; i < pads.length; i++) {
      var p = pads[i];
      if (!p) continue;
      text += i + ':' + p.buttons.map(function (b) { return b.pressed ? 1 : 0; }).join('') + ':' +
        p.axes.map(function (a) { return Math.round(a * 4); }).join(',') + ';';
    }
    return text;
  }
  function watchPads() {
    var now = padState();
    if (now !== padsSeen && Module['calledRun']) Module['_bc_web_wake']();
    padsSeen = now;
    watchingPads = now !== '';
    if (watchingPads) requestAnimationFrame(watchPads);
  }
  window.addEventListener('gamepadconnected', function () { if (!watchingPads) { watchingPads = true; requestAnimationFrame(watchPads); } });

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
  var late = site.late || [];  // packages fetched one after another once the menu is up
  function namesIn(packages) {
    return [].concat.apply([], packages.map(function (p) { return p.files.map(function (f) { return f.name; }); }));
  }
  Module['bcLateAssets'] = namesIn(late);

  var overlay = Module['bcLoading'];
  // How far each download is (0 to 1), weighed by its size: the data's progress comes as sent
  // (compressed or not), the code's is counted as it is read.
  var sizes = site.sizes || {};
  var wasmSize = sizes[files['bubblecomb.wasm']] || 0;
  var dataSize = sizes[files['bubblecomb.data']] || 0;
  var got = { wasm: 0, data: 0, code: false, running: false, done: false };
  function show(text, fraction) {
    if (!overlay) return;
    var status = overlay.querySelector('#status');
    if (status.textContent !== text) status.textContent = text;
    if (fraction === undefined) return;
    var percent = String(Math.round(fraction * 100));
    if (overlay.getAttribute('aria-valuenow') === percent) return;
    overlay.querySelector('#fill').style.width = percent + '%';
    overlay.setAttribute('aria-valuenow', percent);
  }
  // What the page is waiting for now. The downloads fill 85 % of the bar; then the code's
  // compiling, the saved progress and the game's own start (its first screen) share the rest.
  var step = '';
  // The downloads report every few kilobytes: the bar is redrawn at most once a frame.
  var drawn = null;
  var redraw = 0;
  function showSoon(text, fraction) {
    drawn = [text, fraction];
    if (redraw) return;
    redraw = requestAnimationFrame(function () {
      redraw = 0;
      if (overlay && !overlay.classList.contains('failed')) show(drawn[0], drawn[1]);
    });
  }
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
    showSoon(at[1], step === 'download' ? 0.85 * f : at[0]);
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

  // The code compiles while it downloads (instantiateStreaming, which wants application/wasm),
  // straight from the network: fed through a script's stream, the browser compiles each piece
  // on the page's thread. A copy of the response is read only to count its bytes for the bar.
  Module['instantiateWasm'] = function (imports, receive) {
    var url = Module['locateFile']('bubblecomb.wasm', '');
    fetch(url, { credentials: 'same-origin' }).then(function (response) {
      if (!response.ok) throw new Error('its code did not load (' + response.status + ' ' + response.statusText + ')');
      if (response.body && response.clone) countBytes(response.clone().body.getReader(), 0);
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
  function countBytes(reader, read) {
    reader.read().then(function (part) {
      if (part.done) return;
      read += part.value.byteLength;
      got.wasm = wasmSize ? Math.min(1, read / wasmSize) : 0;
      report();
      countBytes(reader, read);
    }).catch(function () { /* the compile reports what went wrong */ });
  }

  // What the menu does not need comes after the first screen, in packages of their own: the
  // sprites of the level list and the play field (the game draws stand-ins of them until then,
  // Assets::Arriving) and the sounds (each plays from the moment it is there). A package's
  // files are written and handed to the game a few milliseconds' worth at a time, each share
  // a task of its own (the game's frames and the player's taps go on in between): the game
  // then hears which are still on their way, and takes those that came.
  Module['bcLateDone'] = false;
  function nextTask() { return new Promise(function (resume) { setTimeout(resume, 0); }); }
  function loadPackage(i) {
    if (i >= late.length) return Promise.resolve();
    var p = late[i];
    return fetch(p.url, { credentials: 'same-origin' }).then(function (response) {
      if (!response.ok) throw new Error(response.status + ' ' + response.statusText);
      return response.arrayBuffer();
    }).then(function (buffer) {
      return deliver(i, new Uint8Array(buffer), 0);
    }).then(function () {
      return loadPackage(i + 1);
    });
  }
  function deliver(i, bytes, from) {
    var list = late[i].files;
    var until = performance.now() + 4;
    var k = from;
    for (; k < list.length && (k === from || performance.now() < until); k++) {
      var path = '/assets/' + list[k].name;
      FS.createPath('/', path.slice(1, path.lastIndexOf('/')), true, true);
      FS.writeFile(path, bytes.subarray(list[k].start, list[k].end));
    }
    Module['bcLateAssets'] = list.slice(k).map(function (f) { return f.name; }).concat(namesIn(late.slice(i + 1)));
    return nextTask().then(function () {
      Module['_bc_web_assets_arrived']();
      // Its effects are decoded ahead of their first play in the page's idle moments.
      var idle = Module['bcIdle'];
      if (idle && !idle.armed) { idle.armed = true; idle.ask(idle.run); }
      return k < list.length ? nextTask().then(function () { return deliver(i, bytes, k); }) : null;
    });
  }
  function loadLate() {
    return loadPackage(0).then(function () {
      Module['bcLateDone'] = true;
    }).catch(function (e) {
      console.warn('Bubblecomb: part of the game did not load (its pictures stay blank, its sounds silent): ' + e);
      Module['bcLateDone'] = 'failed';
    });
  }

  // The game starts in steps after its main function returns, and draws its first screen a
  // part a frame behind this loading screen; it calls this once the whole screen is drawn.
  Module['bcShown'] = function () {
    got.done = true;
    report();
    if (overlay && !overlay.classList.contains('failed')) overlay.classList.add('done');
    if (Module['canvas']) Module['canvas'].focus();
    // The rest comes once the menu has settled (the browser has a moment with no frame to
    // draw): its files are handed over beside the menu's entrance otherwise, in its frames' way.
    whenIdle(function () { loadLate().then(startOffline); });
  };
  function whenIdle(then) {
    if (!window.requestIdleCallback) return setTimeout(then, 1000);
    var since = performance.now();
    (function look(deadline) {
      if (deadline.timeRemaining() >= 40 || performance.now() - since > 5000) then();
      else requestIdleCallback(look);
    })({ timeRemaining: function () { return 0; } });
  }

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
