// The page's side of the game, run before the game's own code: saved progress on IndexedDB,
// sound that starts with the first tap, the loading bar and what happens when things fail.

(function () {
  'use strict';
  var DATA = '/data';  // the game's data folder: preferences and editor levels
  Module['arguments'] = (Module['arguments'] || []).concat(['--data-dir', DATA]);

  // --- saved progress -------------------------------------------------------------------
  // The folder lives in memory over IndexedDB. It is read back before main runs, and copied
  // out after every change the game reports (and when the page is hidden or left).
  var saving = false;
  var again = false;
  var failures = 0;
  Module['bcSaves'] = 0;  // flushes finished, for the test to wait on
  Module['bcSaveError'] = '';
  function flush() {
    if (!Module['bcDataLoaded']) return;  // never overwrite what has not been read yet
    if (saving) { again = true; return; }
    saving = true;
    FS.syncfs(false, function (err) {
      saving = false;
      if (err) {
        // A file that went away while being copied fails the whole copy: try again, a few times.
        Module['bcSaveError'] = String(err) + (err.errno !== undefined ? ' (errno ' + err.errno + ')' : '');
        console.warn('Bubblecomb: progress could not be saved in this browser: ' + Module['bcSaveError']);
        if (++failures <= 3) again = true;
      } else {
        failures = 0;
        Module['bcSaves']++;
      }
      if (again) { again = false; flush(); }
    });
  }
  Module['bcFlushData'] = flush;
  Module['bcSaving'] = function () { return saving || again; };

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
      removeRunDependency('bc-saved-data');
    });
  });
  window.addEventListener('pagehide', flush);
  document.addEventListener('visibilitychange', function () {
    if (document.visibilityState === 'hidden') flush();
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

  // --- no page gestures ---------------------------------------------------------------------
  // Some phone browsers ignore user-scalable=no: stop pinch, double-tap zoom and pull-to-refresh.
  function stop(e) { if (e.cancelable) e.preventDefault(); }
  document.addEventListener('touchmove', stop, { passive: false });
  document.addEventListener('gesturestart', stop, { passive: false });
  document.addEventListener('dblclick', stop, { passive: false });

  // --- loading ------------------------------------------------------------------------------
  var overlay = Module['bcLoading'];
  function show(text, fraction) {
    if (!overlay) return;
    overlay.querySelector('#status').textContent = text;
    if (fraction !== undefined) {
      overlay.querySelector('#fill').style.width = Math.round(fraction * 100) + '%';
      overlay.setAttribute('aria-valuenow', String(Math.round(fraction * 100)));
    }
  }
  Module['setStatus'] = function (text) {
    var m = /\((\d+(?:\.\d+)?)\/(\d+)\)/.exec(text || '');
    if (m && /Downloading/.test(text)) {
      var done = Number(m[1]);
      var total = Number(m[2]);
      show('Loading… ' + (total ? Math.round(done / total * 100) : 0) + '%', total ? done / total : 0);
    } else if (text && /Running/.test(text)) {
      show('Starting…', 1);
    }
  };
  Module['postRun'] = [].concat(Module['postRun'] || []);
  Module['postRun'].push(function () {
    if (overlay && !overlay.classList.contains('failed')) overlay.classList.add('done');
    if (Module['canvas']) Module['canvas'].focus();
  });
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
