// page.js - the browser version's page side of the platform: the canvas scaled sharp at 4:3, full
// screen, screenshots, the audio device, and the save folder kept in the browser's storage.
'use strict';

var Module = (function () {
  var kPersist = '/persist';                 // the browser storage, mounted here
  var kDataHome = kPersist + '/data';        // XDG_DATA_HOME: the save folder is gloomfen/ in it
  var kConfigHome = kPersist + '/config';    // XDG_CONFIG_HOME: the settings file
  var kAudioRate = 48000;

  var screen = document.getElementById('screen');
  var screenContext = screen.getContext('2d');
  var display = document.getElementById('display');
  var displayContext = display.getContext('2d');
  var stage = document.getElementById('stage');
  var statusLine = document.getElementById('status');
  var controls = document.querySelector('.controls');
  var image = null;
  var audio = null;
  var ended = false;
  var frames = 0;  // pictures shown, for anyone watching the page

  function say(text) { statusLine.textContent = text; }

  // The picture as large as fits at 4:3, made of whole multiples of the game's pixels first and
  // smoothed only for the rest of the way, as on the desktop: pixels stay crisp and even.
  function layout() {
    var full = document.fullscreenElement === stage;
    // Out of full screen the status line and the buttons stay in view below the picture.
    var below = statusLine.offsetHeight + controls.offsetHeight + 48;
    var room = full ? { w: window.innerWidth, h: window.innerHeight }
                    : { w: stage.parentElement.clientWidth, h: window.innerHeight - below };
    var w = room.w, h = Math.floor(w * 3 / 4);
    if (h > room.h) { h = room.h; w = Math.floor(h * 4 / 3); }
    w = Math.max(w, 320); h = Math.max(h, 240);
    var ratio = window.devicePixelRatio || 1;
    var deviceW = Math.round(w * ratio), deviceH = Math.round(h * ratio);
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

  // The browser storage: read into the save folder before the game starts, and written back
  // after every save (a file renamed into place there) and whenever the page is hidden.
  var syncing = false, syncAgain = false, stored = 0, told = '';
  function persist(tell) {
    if (tell) told = tell;
    if (syncing) { syncAgain = true; return; }
    syncing = true;
    FS.syncfs(false, function (error) {
      syncing = false;
      if (error) {
        say('The browser would not keep the save: ' + error);
      } else if (!syncAgain) {
        ++stored;
        if (told) say(told);
        told = '';
      }
      if (syncAgain) { syncAgain = false; persist(); }
    });
  }

  function mountStorage() {
    FS.mkdir(kPersist);
    FS.mount(IDBFS, {}, kPersist);
    ENV.XDG_DATA_HOME = kDataHome;
    ENV.XDG_CONFIG_HOME = kConfigHome;
    // A save is written beside the old one and renamed over it: the rename is the moment to keep it.
    var rename = FS.rename;
    FS.rename = function (from, to) {
      rename.call(FS, from, to);
      if (PATH_FS.resolve(to).indexOf(kPersist + '/') === 0) persist('Saved in this browser.');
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
      FS.writeFile(savePath() + '.upload', new Uint8Array(buffer));
      var problem = UTF8ToString(Module._gloomfen_web_take_save());
      if (problem) {
        say('Not loaded: ' + problem);
      } else {
        persist('Save uploaded: choose Load Game on the title screen to play it.');
      }
    });
  }

  function wire() {
    document.getElementById('fullscreen').addEventListener('click', page.toggleFullscreen);
    document.getElementById('shot').addEventListener('click', function () { Module._gloomfen_web_screenshot(); });
    document.getElementById('download').addEventListener('click', downloadSave);
    var chooser = document.getElementById('upload-file');
    document.getElementById('upload').addEventListener('click', function () { chooser.click(); });
    chooser.addEventListener('change', function () {
      if (chooser.files.length) uploadSave(chooser.files[0]);
      chooser.value = '';
    });
    window.addEventListener('resize', layout);
    document.addEventListener('fullscreenchange', layout);
    document.addEventListener('visibilitychange', function () {
      if (document.visibilityState === 'hidden') persist();
    });
    window.addEventListener('pagehide', persist);
    // A pad's buttons do not count as the player's gesture that lets the page's sound start.
    window.addEventListener('gamepadconnected', function () {
      if (audio && audio.state !== 'running') say('Pad ready. Press a key or click the page once for the music.');
    });
    ['keydown', 'pointerdown', 'touchstart'].forEach(function (type) {
      window.addEventListener(type, function () {
        if (audio && audio.state !== 'running') audio.resume();
      }, true);
    });
    layout();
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
      ++frames;
    },
    frames: function () { return frames; },
    stored: function () { return stored; },  // times the save folder reached the browser's storage
    toggleFullscreen: function () {
      if (document.fullscreenElement) document.exitFullscreen();
      else if (stage.requestFullscreen) stage.requestFullscreen().catch(function () {});
    },
    // A file the game wrote, handed to the browser as a download and then removed.
    downloadFile: function (path, name) {
      var bytes = FS.readFile(path);
      FS.unlink(path);
      download(new Blob([bytes], { type: name.endsWith('.png') ? 'image/png' : 'application/octet-stream' }), name);
    },
    // The audio device: made at once, running from the player's first key or click on.
    audioContext: function () {
      if (!audio && typeof AudioContext !== 'undefined')
        audio = new AudioContext({ sampleRate: kAudioRate, latencyHint: 'playback' });
      return audio;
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

  return {
    page: page,
    preRun: [mountStorage],
    onRuntimeInitialized: function () { say(''); },
    print: function (text) { console.log(text); },
    printErr: function (text) { console.warn(text); say(text); },
    onExit: function () {
      ended = true;
      persist();
      say('The game has ended. Reload the page to play again.');
    },
    onAbort: function (what) { say('The game stopped: ' + what); },
    ended: function () { return ended; },
    wire: wire,
  };
})();
Module.wire();
