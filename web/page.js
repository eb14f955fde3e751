// The page around the module: loading bar, arguments from the address, the browser's back
// gesture, sound on the first touch, and window.pawtrailStats.
(function () {
  'use strict';
  // Byte sizes of the two downloads, written in by tools/web.sh (the bar's denominators).
  var sizes = { 'pawtrail.wasm': 0, 'pawtrail.data': 0 };
  /* @PAWTRAIL_SIZES@ */
  var loading = document.getElementById('loading');
  var fill = loading.querySelector('.fill');
  var canvas = document.getElementById('canvas');
  var received = {};
  function showProgress() {
    var got = 0, total = 0;
    for (var name in sizes) { got += received[name] || 0; total += sizes[name] || received[name] || 0; }
    fill.style.width = (total ? Math.min(100, 100 * got / total) : 0) + '%';
  }
  function fail(message) {
    loading.classList.add('failed');
    loading.querySelector('.label').textContent = message;
    console.error('Pawtrail: ' + message);
  }
  // Streams a file, counting bytes for the bar.
  function download(name) {
    return fetch(name).then(function (response) {
      if (!response.ok) throw new Error(name + ': ' + response.status);
      if (!response.body || !response.body.getReader) return response.arrayBuffer();
      var reader = response.body.getReader(), chunks = [], length = 0;
      function pump() {
        return reader.read().then(function (step) {
          if (step.done) {
            var bytes = new Uint8Array(length), at = 0;
            chunks.forEach(function (c) { bytes.set(c, at); at += c.length; });
            return bytes.buffer;
          }
          chunks.push(step.value);
          length += step.value.length;
          received[name] = length;
          showProgress();
          return pump();
        });
      }
      return pump();
    });
  }
  var wasm = download('pawtrail.wasm');
  var data = download('pawtrail.data');

  // ?args=--level%203 passes options to the game, as on the command line.
  var query = new URLSearchParams(location.search);
  var args = (query.get('args') || '').split(' ').filter(function (a) { return a.length > 0; });

  function printLine(text) {
    if (text.indexOf('[error]') === 0) console.error(text);
    else if (text.indexOf('[warning]') === 0) console.warn(text);
    else console.log(text);
  }

  var module = null;
  window.pawtrailModuleLoaded = function () {
    Promise.all([wasm, data]).then(function (files) {
      var dataFile = files[1];
      return createPawtrail({
        canvas: canvas,
        arguments: args,
        wasmBinary: files[0],
        // The content arrives through our own download, so the module does not fetch it again.
        getPreloadedPackage: function () { return dataFile; },
        print: printLine,
        printErr: printLine,
        locateFile: function (path) { return path; },
        // Keys reach the game through the focused canvas.
        onRuntimeInitialized: function () { loading.style.display = 'none'; canvas.focus(); },
        onAbort: function (what) { fail('The game stopped (' + what + ')'); }
      });
    }).then(function (m) { module = m; window.pawtrailModule = m; }, function (error) {
      fail('Loading failed: ' + error.message);
    });
  };

  // Browsers start sound only after a gesture: the first touch, click or key resumes it.
  function resumeSound() {
    var sdl = module && module.SDL2;
    if (sdl && sdl.audioContext && sdl.audioContext.state === 'suspended') sdl.audioContext.resume();
  }
  ['touchstart', 'touchend', 'pointerdown', 'keydown'].forEach(function (type) {
    window.addEventListener(type, resumeSound, { capture: true, passive: true });
  });

  // The back gesture opens the game's exit confirmation instead of leaving the page: one entry
  // of our own on the history stays on top.
  history.pushState({ pawtrail: true }, '');
  window.addEventListener('popstate', function () {
    history.pushState({ pawtrail: true }, '');
    if (module) module._pawtrail_back();
  });

  // Frame costs: window.pawtrailStats, and an overlay with ?stats=1.
  function stats() {
    if (!module || !module._pawtrail_stats) return null;
    var p = module._pawtrail_stats() / 8, h = module.HEAPF64;
    return { frames: h[p], simulationMs: h[p + 1], drawingMs: h[p + 2], lastSimulationMs: h[p + 3],
             lastDrawingMs: h[p + 4], firstFrameMs: h[p + 5], gameTime: h[p + 6],
             walker: h[p + 7] ? { x: h[p + 8], z: h[p + 9] } : null,
             savesSynced: module.pawtrailStorageIdle ? module.pawtrailStorageIdle() : true };
  }
  Object.defineProperty(window, 'pawtrailStats', { get: stats });
  if (query.get('stats') === '1') {
    var overlay = document.getElementById('stats');
    overlay.style.display = 'block';
    setInterval(function () {
      var s = stats();
      if (s) overlay.textContent = 'sim ' + s.simulationMs.toFixed(2) + ' ms  draw ' + s.drawingMs.toFixed(2) +
        ' ms  (' + s.frames + ' frames)';
    }, 500);
  }
})();
