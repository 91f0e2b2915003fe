// page.js - the browser version's page side of the platform: loading the game's files with their
// progress, the canvas scaled sharp at 4:3, full screen, screenshots, the audio device, the save
// folder kept in the browser's storage, and the files kept for playing offline.
'use strict';

var Module = (function () {
  var kPersist = '/persist';                 // the browser storage, mounted here
  var kDataHome = kPersist + '/data';        // XDG_DATA_HOME: the save folder is gloomfen/ in it
  var kConfigHome = kPersist + '/config';    // XDG_CONFIG_HOME: the settings file
  var kSoundFont = '/soundfont/songs.sf2';   // the SoundFont the build cut down to the songs' presets
  var kAudioRate = 48000;
  var kFileList = 'files.json';              // the build's list of the page's files, their sizes and version

  var screen = document.getElementById('screen');
  var screenContext = screen.getContext('2d');
  var display = document.getElementById('display');
  var displayContext = display.getContext('2d');
  var stage = document.getElementById('stage');
  var statusLine = document.getElementById('status');
  var loading = document.getElementById('loading');
  var progress = document.getElementById('progress');
  var progressText = document.getElementById('progress-text');
  var musicLine = document.getElementById('music');
  var again = document.getElementById('again');
  var touchLeft = document.getElementById('touch-left');
  var touchRight = document.getElementById('touch-right');
  var image = null;
  var audio = null;
  var ended = false;
  var frames = 0;  // pictures shown, for anyone watching the page
  var failed = '';  // what stopped the page from starting, in plain words
  var keysSinceSave = 0;  // keys the game took since the last save reached the browser's storage
  var askedToPersist = false;
  var shotNames = {};  // screenshot names handed out, so that no two downloads share one

  function say(text) { statusLine.textContent = text; }

  // The game asleep while it waits for the player: woken by the page's events for it. The wake
  // comes as a task of its own, after the event has reached the game's handlers.
  var wakeGame = null, wakes = 0;
  function wake() {
    if (wakeGame) setTimeout(function () { if (wakeGame) wakeGame(); }, 0);
  }

  // A start that cannot go on: said in plain words where the picture would be, and kept.
  function fail(text) {
    if (failed) return;
    failed = text;
    loading.hidden = false;
    loading.classList.add('failed');
    progressText.textContent = text;
    say('');
  }

  function megabytes(bytes) { return (bytes / 1e6).toFixed(1); }

  // The picture as large as fits at 4:3, made of whole multiples of the game's pixels first and
  // smoothed only for the rest of the way, as on the desktop: pixels stay crisp and even. Out of
  // full screen the picture fits the page's width and leaves the status line and the buttons in
  // view below it.
  function layout() {
    var full = document.fullscreenElement === stage;
    var room;
    if (full) {
      room = { w: window.innerWidth, h: window.innerHeight };
    } else {
      // With touch controls the picture has the screen but for them: below it in portrait, at
      // its sides in landscape; the page's buttons and notes follow further down.
      var touching = document.body.classList.contains('touch');
      var portrait = window.innerHeight >= window.innerWidth;
      var below = !touching ? statusLine.offsetHeight + document.querySelector('.controls').offsetHeight + 32
                            : portrait ? Math.max(touchLeft.offsetHeight, touchRight.offsetHeight) + 24 : 8;
      var above = stage.getBoundingClientRect().top + window.scrollY;
      room = { w: stage.clientWidth, h: Math.max(window.innerHeight - above - below, 120) };
    }
    var ratio = window.devicePixelRatio || 1;
    // In device pixels, so that the picture's edges fall on whole pixels of the screen.
    var deviceW = Math.floor(room.w * ratio), deviceH = Math.floor(room.h * ratio);
    if (deviceW * 3 > deviceH * 4) deviceW = Math.floor(deviceH * 4 / 3);
    else deviceH = Math.floor(deviceW * 3 / 4);
    deviceW = Math.max(deviceW, 4);
    deviceH = Math.max(deviceH, 3);
    var m = Math.max(1, Math.floor(deviceW / screen.width));
    var n = Math.max(1, Math.floor(deviceH / screen.height));
    display.width = m * screen.width;
    display.height = n * screen.height;
    display.style.width = (deviceW / ratio) + 'px';
    display.style.height = (deviceH / ratio) + 'px';
    display.classList.toggle('smooth', display.width !== deviceW || display.height !== deviceH);
    stage.style.height = full ? '' : (deviceH / ratio) + 'px';
    redraw();
  }

  function redraw() {
    displayContext.imageSmoothingEnabled = false;
    displayContext.drawImage(screen, 0, 0, display.width, display.height);
  }

  function download(blob, name) {
    var link = document.createElement('a');
    link.href = URL.createObjectURL(blob);
    link.download = name;
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(function () { URL.revokeObjectURL(link.href); }, 1000);
  }

  // A screenshot's name not yet handed out: the desktop's, or with -2, -3 ... for two in one second.
  function uniqueName(name) {
    var dot = name.lastIndexOf('.');
    var unique = name;
    for (var k = 2; shotNames[unique]; ++k) unique = name.slice(0, dot) + '-' + k + name.slice(dot);
    shotNames[unique] = true;
    return unique;
  }

  // The browser storage: read into the save folder before the game starts, and written back
  // after every save (a file renamed into place there) and whenever the page is hidden.
  var syncing = false, syncAgain = false, stored = 0, told = '';
  function persist(tell) {
    if (tell) told = tell;
    if (syncing) { syncAgain = true; return; }
    syncing = true;
    var keys = keysSinceSave;
    FS.syncfs(false, function (error) {
      syncing = false;
      if (error) {
        say('The browser would not keep the save: ' + error);
      } else if (!syncAgain) {
        ++stored;
        if (told) {
          say(told);
          keysSinceSave -= keys;
        }
        told = '';
      }
      if (syncAgain) { syncAgain = false; persist(); }
    });
  }

  // The first save asks the browser to keep the site's storage for good (else it may clear it
  // when space runs short, or after a week without a visit), and says when it will not.
  function askToPersist() {
    if (askedToPersist || !navigator.storage || !navigator.storage.persist) return;
    askedToPersist = true;
    navigator.storage.persist().then(function (granted) {
      if (!granted) {
        document.getElementById('storage-note').textContent =
          'This browser may clear saves it keeps for a site: download the save now and then to keep a copy.';
      }
    });
  }

  function mountStorage() {
    FS.mkdir(kPersist);
    FS.mount(IDBFS, {}, kPersist);
    ENV.XDG_DATA_HOME = kDataHome;
    ENV.XDG_CONFIG_HOME = kConfigHome;
    ENV.GLOOMFEN_SOUNDFONT = kSoundFont;
    // A save is written beside the old one and renamed over it: the rename is the moment to keep it.
    var rename = FS.rename;
    FS.rename = function (from, to) {
      rename.call(FS, from, to);
      if (PATH_FS.resolve(to).indexOf(kDataHome + '/') === 0) {
        askToPersist();
        persist('Saved in this browser.');
      }
    };
    Module.addRunDependency('storage');
    FS.syncfs(true, function (error) {
      if (error) say('The browser storage cannot be read; saves last only while the page is open.');
      [kDataHome, kConfigHome].forEach(function (folder) {
        try { FS.mkdir(folder); } catch (e) { /* already there */ }
      });
      Module.removeRunDependency('storage');
    });
  }

  function savePath() { return UTF8ToString(Module._gloomfen_web_save_path()); }

  function downloadSave() {
    var path = savePath();
    var bytes;
    try { bytes = FS.readFile(path); } catch (e) { say('No saved game yet: save from the game menu first.'); return; }
    download(new Blob([bytes], { type: 'application/octet-stream' }), PATH.basename(path));
    say('Save downloaded.');
  }

  // An uploaded file is checked as Load Game checks a save; a file the game would refuse is
  // refused here too, and the save already kept stays.
  function uploadSave(file) {
    file.arrayBuffer().then(function (buffer) {
      // Called straight, not through ccall: while the game sleeps, ccall would take the call for
      // one that went asynchronous and hand back a promise.
      // No more than the save reader reads is kept, however large the file.
      var limit = Module._gloomfen_web_save_limit();
      FS.writeFile(savePath() + '.upload', new Uint8Array(buffer, 0, Math.min(buffer.byteLength, limit)));
      var problem = UTF8ToString(Module._gloomfen_web_take_save());
      if (problem) {
        say('Not loaded: ' + problem);
      } else {
        persist('Save uploaded: choose Load Game on the title screen to play it.');
      }
    });
  }

  // The game takes the keys only while its picture has the focus, so that the page's buttons
  // and links work from the keyboard too; Shift+Tab leaves the picture for the buttons.
  function guardKeys() {
    ['keydown', 'keyup'].forEach(function (type) {
      window.addEventListener(type, function (e) {
        if (document.activeElement !== display) {
          e.stopImmediatePropagation();
          return;
        }
        if (e.key === 'Tab' && e.shiftKey) {
          e.stopImmediatePropagation();
          e.preventDefault();
          if (type === 'keydown') document.getElementById('fullscreen').focus();
          return;
        }
        if (type === 'keydown' && !e.ctrlKey && !e.metaKey) ++keysSinceSave;
        wake();
      }, true);
    });
  }

  // Full screen holds Escape for the game (it is its menu key) where the browser lets a page
  // lock keys; elsewhere Escape leaves full screen as usual.
  function onFullscreenChange() {
    var keyboard = navigator.keyboard;
    if (keyboard && keyboard.lock) {
      if (document.fullscreenElement) keyboard.lock(['Escape']).catch(function () {});
      else keyboard.unlock();
    }
    display.focus();
    layout();
  }

  function wire() {
    document.getElementById('fullscreen').addEventListener('click', page.toggleFullscreen);
    document.getElementById('shot').addEventListener('click', function () {
      Module._gloomfen_web_screenshot();
      wake();
    });
    document.getElementById('download').addEventListener('click', downloadSave);
    var chooser = document.getElementById('upload-file');
    document.getElementById('upload').addEventListener('click', function () { chooser.click(); });
    chooser.addEventListener('change', function () {
      if (chooser.files.length) uploadSave(chooser.files[0]);
      chooser.value = '';
    });
    again.addEventListener('click', function () { location.reload(); });
    guardKeys();
    wireTouch();
    window.addEventListener('resize', layout);
    window.addEventListener('blur', wake);  // the keys held are let go
    document.addEventListener('fullscreenchange', onFullscreenChange);
    document.addEventListener('visibilitychange', function () {
      if (document.visibilityState === 'hidden') persist();
    });
    window.addEventListener('pagehide', function () { persist(); });
    // Progress since the last save would be lost with the tab: the browser asks first.
    window.addEventListener('beforeunload', function (e) {
      if (ended || failed || keysSinceSave === 0) return;
      e.preventDefault();
      e.returnValue = '';
    });
    // The browser lets a page's sound start only from the player's gesture: a key, a click, or a
    // tap once the finger lifts.
    ['keydown', 'mousedown', 'pointerup', 'touchend'].forEach(function (type) {
      window.addEventListener(type, page.gesture, true);
    });
    display.addEventListener('pointerdown', function () { display.focus(); });
    layout();
    display.focus();
  }

  // The touch controls: the game's touch pad, on Pointer Events. They show on a device with a
  // touch screen while no pad is in use, and dim after a few seconds untouched.
  var kTouchDimMs = 4000;
  var kDpadButtons = { up: 8, down: 9, left: 10, right: 11 };  // the pad's D-pad, in the game's order
  var kDpadRest = 0.25;  // the middle of the D-pad, as a share of its radius, holds no direction
  var kTapMostMs = 500, kTapMostPx = 12;  // a tap on the picture: short, and hardly moved
  function gameReady() { return typeof Module._gloomfen_web_touch === 'function' && !ended; }
  function touchButton(button, down) {
    if (!gameReady()) return;
    Module._gloomfen_web_touch(button, down ? 1 : 0);
    wake();
  }

  function wireTouch() {
    var touchScreen = navigator.maxTouchPoints > 0 || matchMedia('(pointer: coarse)').matches;
    var padsIn = 0, dimTimer = 0;
    function show() {
      var on = touchScreen && padsIn === 0;
      if (on !== document.body.classList.contains('touch')) {
        document.body.classList.toggle('touch', on);
        layout();
      }
    }
    function awake() {
      document.body.classList.remove('idle');
      clearTimeout(dimTimer);
      dimTimer = setTimeout(function () { document.body.classList.add('idle'); }, kTouchDimMs);
    }
    window.addEventListener('gamepadconnected', function () {
      ++padsIn;
      show();
      wake();
      // Browsers do not count a pad's buttons as the gesture that lets a page's sound start.
      if (navigator.userActivation && !navigator.userActivation.hasBeenActive)
        say('Pad ready. The browser lets the music start only after a key, a click or a tap on the page.');
    });
    window.addEventListener('gamepaddisconnected', function () { padsIn = Math.max(0, padsIn - 1); show(); });
    window.addEventListener('pointerdown', function (e) {
      if (e.pointerType !== 'touch') return;
      // A finger on the screen brings the controls back, pad or not.
      touchScreen = true;
      padsIn = 0;
      show();
      awake();
    }, true);

    // Each button holds its pad button from the finger's press until it lifts or slides away.
    Array.prototype.forEach.call(document.querySelectorAll('.touch-button'), function (el) {
      var button = Number(el.dataset.button), held = false;
      function release() {
        if (!held) return;
        held = false;
        el.classList.remove('down-now');
        touchButton(button, false);
      }
      el.addEventListener('pointerdown', function (e) {
        e.preventDefault();
        el.setPointerCapture(e.pointerId);
        held = true;
        el.classList.add('down-now');
        touchButton(button, true);
      });
      ['pointerup', 'pointercancel', 'lostpointercapture'].forEach(function (type) { el.addEventListener(type, release); });
    });

    // The D-pad holds the direction under the finger, and changes it as the finger slides across.
    var dpad = document.getElementById('dpad');
    var arrows = {};
    Array.prototype.forEach.call(dpad.querySelectorAll('.arrow'), function (a) { arrows[a.dataset.at] = a; });
    var direction = null;
    function hold(next) {
      if (next === direction) return;
      if (direction) { arrows[direction].classList.remove('down-now'); touchButton(kDpadButtons[direction], false); }
      direction = next;
      if (direction) { arrows[direction].classList.add('down-now'); touchButton(kDpadButtons[direction], true); }
    }
    function under(e) {
      var box = dpad.getBoundingClientRect();
      var dx = (e.clientX - box.left) / box.width * 2 - 1, dy = (e.clientY - box.top) / box.height * 2 - 1;
      if (Math.sqrt(dx * dx + dy * dy) < kDpadRest) return null;
      return Math.abs(dx) > Math.abs(dy) ? (dx < 0 ? 'left' : 'right') : (dy < 0 ? 'up' : 'down');
    }
    dpad.addEventListener('pointerdown', function (e) {
      e.preventDefault();
      dpad.setPointerCapture(e.pointerId);
      hold(under(e));
    });
    dpad.addEventListener('pointermove', function (e) { if (dpad.hasPointerCapture(e.pointerId)) hold(under(e)); });
    ['pointerup', 'pointercancel', 'lostpointercapture'].forEach(function (type) {
      dpad.addEventListener(type, function () { hold(null); });
    });

    // A tap on the picture: a key of the open on-screen keyboard, or "any key". A mouse's click
    // only gives the picture the focus.
    var tapStart = null;
    display.addEventListener('pointerdown', function (e) {
      tapStart = e.pointerType === 'mouse' ? null : { x: e.clientX, y: e.clientY, t: e.timeStamp };
    });
    display.addEventListener('pointerup', function (e) {
      var start = tapStart;
      tapStart = null;
      if (!start || !gameReady() || e.timeStamp - start.t > kTapMostMs ||
          Math.abs(e.clientX - start.x) > kTapMostPx || Math.abs(e.clientY - start.y) > kTapMostPx) return;
      var box = display.getBoundingClientRect();
      var x = Math.floor((e.clientX - box.left) / box.width * screen.width);
      var y = Math.floor((e.clientY - box.top) / box.height * screen.height);
      if (x >= 0 && y >= 0 && x < screen.width && y < screen.height) {
        Module._gloomfen_web_tap(x, y);
        wake();
      }
    });
    show();
    awake();
  }

  // The page's files, fetched with their progress shown: the game (gloomfen.wasm) and its data
  // (gloomfen.data) are handed to the game's script, which is then started.
  function fetchWithProgress(name, size, onBytes) {
    return fetch(name).then(function (response) {
      if (!response.ok) throw new Error('The file ' + name + ' could not be loaded (' + response.status + ' ' + response.statusText + ').');
      if (!response.body || !response.body.getReader) return response.arrayBuffer();
      var reader = response.body.getReader();
      var parts = [], got = 0;
      function pump() {
        return reader.read().then(function (step) {
          if (step.done) {
            var whole = new Uint8Array(got), at = 0;
            parts.forEach(function (p) { whole.set(p, at); at += p.length; });
            return whole.buffer;
          }
          parts.push(step.value);
          got += step.value.length;
          onBytes(step.value.length);
          return pump();
        });
      }
      return pump();
    }, function () {
      throw new Error('The file ' + name + ' could not be loaded: the network is down or the server did not answer.');
    }).then(function (buffer) {
      if (size && buffer.byteLength !== size)
        throw new Error('The file ' + name + ' is not the one this page was built with (' + buffer.byteLength + ' bytes, not ' + size +
                        '): the browser or a proxy kept an old copy. Reload the page; if that does not help, clear this site\'s data.');
      return buffer;
    });
  }

  function boot() {
    if (typeof WebAssembly !== 'object' || typeof WebAssembly.instantiate !== 'function') {
      fail('This browser cannot run WebAssembly, which the game is made of. A recent Firefox, Chrome, Edge or Safari can play it.');
      return;
    }
    fetch(kFileList, { cache: 'no-cache' }).then(function (r) {
      if (!r.ok) throw new Error('The file ' + kFileList + ' could not be loaded (' + r.status + ' ' + r.statusText + ').');
      return r.json();
    }, function () {
      throw new Error('The page\'s files could not be loaded: the network is down or the server did not answer.');
    }).then(function (list) {
      var sizes = {};
      list.files.forEach(function (f) { sizes[f.name] = f.size; });
      var wanted = ['gloomfen.wasm', 'gloomfen.data', 'gloomfen.js'];
      var total = 0, got = 0;
      wanted.forEach(function (name) { total += sizes[name] || 0; });
      progress.max = total;
      function onBytes(n) {
        if (failed) return;
        got += n;
        progress.value = Math.min(got, total);
        progressText.textContent = 'Loading the game: ' + megabytes(got) + ' of ' + megabytes(total) + ' MB';
      }
      onBytes(0);
      return Promise.all(wanted.map(function (name) { return fetchWithProgress(name, sizes[name], onBytes); }));
    }).then(function (buffers) {
      Module.wasmBinary = buffers[0];
      var data = buffers[1];
      Module.getPreloadedPackage = function () { return data; };
      var script = document.createElement('script');
      script.src = URL.createObjectURL(new Blob([buffers[2]], { type: 'text/javascript' }));
      script.onerror = function () { fail('The game\'s script gloomfen.js would not run in this browser.'); };
      document.body.appendChild(script);
    }).catch(function (e) {
      fail(e.message || String(e));
    });
  }

  // Offline play: the service worker keeps this version's files; a new version replaces them.
  // It is asked for once the game shows, so that its fetching does not slow the first start.
  function keepForOffline() {
    if (!('serviceWorker' in navigator)) return;
    var before = navigator.serviceWorker.controller;
    navigator.serviceWorker.addEventListener('controllerchange', function () {
      if (before) say('A new version of the game has been fetched: reload the page to play it.');
    });
    navigator.serviceWorker.register('sw.js').catch(function (e) { console.warn('gloomfen: no offline copy: ' + e); });
  }

  var page = {
    openScreen: function (width, height) {
      screen.width = width;
      screen.height = height;
      image = screenContext.createImageData(width, height);
      layout();
    },
    present: function (rgba, width, height) {
      if (!image || image.width !== width || image.height !== height) page.openScreen(width, height);
      image.data.set(rgba);
      screenContext.putImageData(image, 0, 0);
      redraw();
      if (++frames === 1) {
        loading.hidden = true;
        stage.classList.add('playing');
        if (!document.activeElement || document.activeElement === document.body) display.focus();
        keepForOffline();
      }
    },
    frames: function () { return frames; },
    // The game's sleep until an event for it, or ms milliseconds (ms < 0: an event alone).
    waitForInput: function (ms) {
      return new Promise(function (done) {
        var timer = ms >= 0 ? setTimeout(finish, ms) : 0;
        function finish() {
          clearTimeout(timer);
          if (wakeGame === finish) wakeGame = null;
          ++wakes;
          done();
        }
        wakeGame = finish;
      });
    },
    wakes: function () { return wakes; },  // times the game woke from such a sleep
    stored: function () { return stored; },  // times the save folder reached the browser's storage
    failed: function () { return failed; },
    toggleFullscreen: function () {
      if (document.fullscreenElement) document.exitFullscreen();
      else if (stage.requestFullscreen) stage.requestFullscreen().catch(function () {});
    },
    // A file the game wrote, handed to the browser as a download and then removed.
    downloadFile: function (path, name) {
      var bytes = FS.readFile(path);
      FS.unlink(path);
      var png = name.endsWith('.png');
      if (png) name = uniqueName(name);
      download(new Blob([bytes], { type: png ? 'image/png' : 'application/octet-stream' }), name);
      if (png) say('Screenshot downloaded as ' + name + '.');
    },
    // The audio device: made at once, running from the player's first gesture on.
    audioContext: function () {
      if (!audio && typeof AudioContext !== 'undefined')
        audio = new AudioContext({ sampleRate: kAudioRate, latencyHint: 'playback' });
      return audio;
    },
    gesture: function () {
      if (audio && audio.state !== 'running' && GloomfenAudio.wanted()) audio.resume();
    },
    musicMode: function (mode) {
      musicLine.textContent = mode === 'worklet'
        ? 'Music: played in the browser\'s audio thread (AudioWorklet).'
        : 'Music: played on the page\'s own thread (this browser gives no AudioWorklet here, as over plain HTTP).';
      musicLine.dataset.mode = mode;
    },
    beep: function (seconds, hz) {
      if (!audio || audio.state !== 'running') return;
      var tone = audio.createOscillator();
      var level = audio.createGain();
      tone.type = 'square';
      tone.frequency.value = hz;
      level.gain.value = 6000 / 32768;  // the desktop's beep level
      tone.connect(level).connect(audio.destination);
      tone.start();
      tone.stop(audio.currentTime + seconds);
    },
  };

  // The page's address may choose the game's language: ?lang=de or ?lang=fr, or ?lang=auto for the
  // first of the browser's languages (navigator.languages) the game has a pack of; without it the
  // game is in English.
  function languageArguments() {
    var lang = new URLSearchParams(location.search).get('lang');
    return lang && /^[a-z_-]{1,16}$/.test(lang) ? ['--lang', lang] : [];
  }

  return {
    page: page,
    arguments: languageArguments(),
    preRun: [mountStorage],
    locateFile: function (name) { return name; },
    onRuntimeInitialized: function () { say(''); },
    print: function (text) { console.log(text); },
    printErr: function (text) { console.warn(text); say(text); },
    onExit: function () {
      ended = true;
      persist();
      say('The game has ended.');
      again.hidden = false;
      again.focus();
    },
    onAbort: function (what) {
      var text = String(what);
      if (/LinkError|CompileError|import/.test(text))
        fail('The game\'s files are from two different versions (the browser kept an old copy of one). Reload the page; if that does not help, clear this site\'s data.');
      else if (frames === 0)
        fail('The game could not start: ' + text);
      else
        say('The game stopped: ' + text);
    },
    ended: function () { return ended; },
    wire: wire,
    boot: boot,
  };
})();
Module.wire();
Module.boot();
