// audio.js - the browser version's music: the game's MIDI songs through FluidSynth (js-synthesizer)
// in an AudioWorklet, or on the page's own thread where the browser has no AudioWorklet (a page
// served over plain HTTP), with the desktop's sample rate, gain and looping.
'use strict';

var GloomfenAudio = (function () {
  var kRate = 48000;  // the rate of the page's audio device, as on the desktop
  // The desktop's synthesizer gain: the songs are mixed to peak below full scale at this level.
  var kSettings = { initialGain: 1.05 };
  var kFluidSynth = 'libfluidsynth-2.4.6.js';
  var kWorklet = 'js-synthesizer.worklet.min.js';
  // On the page's thread the synthesizer renders in blocks this long (4096 frames: 85 ms), enough
  // for a busy page not to break the sound.
  var kBlockFrames = 4096;
  // A song stopped or cut off by the next falls silent over 5 ms, and a song that starts rises
  // from silence over as long, as on the desktop: a jump to or from silence clicks.
  var kFadeSeconds = 0.005;

  var context = null;
  var live = null;  // the synthesizer on the page's audio device
  var meter = null;  // what the page's audio device plays, for the level check
  var font = null;  // the SoundFont's bytes, once the game has handed them over
  var chain = Promise.resolve();  // song changes, run one after another in the order asked
  var pageThread = null;  // FluidSynth loaded on the page's thread, once asked for

  // How the music is made here: in an AudioWorklet (its own audio thread), or on the page's own
  // thread, where a browser gives no AudioWorklet to a page outside a secure context.
  function mode(ctx) { return ctx.audioWorklet ? 'worklet' : 'page'; }

  // FluidSynth's script declares a global Module, as the game's own does: it is run in a scope of
  // its own, and js-synthesizer is handed what it made.
  function loadOnPageThread() {
    if (!pageThread) {
      pageThread = fetch(kFluidSynth).then(function (r) {
        if (!r.ok) throw new Error(kFluidSynth + ': ' + r.status + ' ' + r.statusText);
        return r.text();
      }).then(function (text) {
        var fluid = new Function(text + '\nreturn Module;')();
        JSSynth.Synthesizer.initializeWithFluidSynthModule(fluid);
        return JSSynth.waitForReady();
      });
    }
    return pageThread;
  }

  // A synthesizer on the given context, playing through a level that fades it out into `out`.
  function makeSynth(ctx, out) {
    var made;
    if (mode(ctx) === 'worklet') {
      made = ctx.audioWorklet.addModule(kFluidSynth).then(function () {
        return ctx.audioWorklet.addModule(kWorklet);
      }).then(function () {
        var s = new JSSynth.AudioWorkletNodeSynthesizer();
        s.init(ctx.sampleRate);
        return { synth: s, node: s.createAudioNode(ctx, kSettings) };
      });
    } else {
      made = loadOnPageThread().then(function () {
        var s = new JSSynth.Synthesizer();
        s.init(ctx.sampleRate, kSettings);
        return { synth: s, node: s.createAudioNode(ctx, kBlockFrames) };
      });
    }
    return made.then(function (m) {
      var level = ctx.createGain();
      m.node.connect(level).connect(out || ctx.destination);
      return { synth: m.synth, level: level, sounding: false };
    });
  }

  // The live graph is made at once on the page's audio device, which runs from the player's
  // first key or click on (the browser lets a page's sound start only with a gesture).
  function start() {
    if (context || !Module.page.audioContext()) return;
    context = Module.page.audioContext();
    meter = context.createAnalyser();
    meter.fftSize = 2048;
    meter.connect(context.destination);
    Module.page.musicMode(mode(context));
    var made = makeSynth(context, meter).then(function (one) { live = one; });
    chain = chain.then(function () { return made; });
  }

  // The audio device runs only while a song is asked for: between songs and with the music off it
  // is suspended, so that a synthesizer rendering silence costs nothing. It starts again for the
  // next song (once the player's first gesture has let the page's sound start).
  var wanted = false;
  function awake() {
    return context.state === 'running' ? Promise.resolve() : context.resume();
  }
  function rest() {
    if (!wanted && context.state === 'running') return context.suspend();
  }

  function run(step) {
    chain = chain.then(function () { if (live) return step(live); }).catch(function (e) {
      console.error('gloomfen: music: ' + e);
    });
  }

  // The song now sounding falls to silence; resolves once it has.
  function fadeOut(one) {
    if (!one.sounding) return Promise.resolve();
    one.sounding = false;
    var gain = one.level.gain, now = one.level.context.currentTime;
    gain.cancelScheduledValues(now);
    gain.setValueAtTime(gain.value, now);
    gain.linearRampToValueAtTime(0, now + kFadeSeconds);
    return new Promise(function (done) { setTimeout(done, kFadeSeconds * 1000 + 5); });
  }

  // Silences the synthesizer as the desktop does when a song ends or changes: no player, no
  // voice, no tail in the effects, every channel reset.
  function silence(one) {
    var s = one.synth;
    return fadeOut(one).then(function () {
      s.stopPlayer();
      return s.resetPlayer();
    }).then(function () {
      s.midiSystemReset();
      s.midiAllSoundsOff();
    });
  }

  function playOn(one, song, looping) {
    var s = one.synth;
    return silence(one).then(function () {
      return s.addSMFDataToPlayer(song.slice().buffer);
    }).then(function () {
      var gain = one.level.gain;
      gain.cancelScheduledValues(one.level.context.currentTime);
      gain.setValueAtTime(0, one.level.context.currentTime);
      s.setPlayerLoop(looping ? -1 : 1);  // -1 plays on for ever; 1 plays the song once
      one.sounding = true;
      return s.playPlayer();
    }).then(function () {
      // The song has begun in the worklet: its level rises from silence.
      var gain = one.level.gain, now = one.level.context.currentTime;
      gain.setValueAtTime(0, now);
      gain.linearRampToValueAtTime(1, now + kFadeSeconds);
    });
  }

  return {
    start: start,
    // The level the page's audio device plays now: the RMS of its last 2048 frames, in 16-bit
    // sample units (0 before the music has started).
    level: function () {
      if (!meter) return 0;
      var block = new Float32Array(meter.fftSize);
      meter.getFloatTimeDomainData(block);
      var sum = 0;
      for (var i = 0; i < block.length; ++i) sum += block[i] * block[i];
      return Math.sqrt(sum / block.length) * 32768;
    },
    loadFont: function (bytes) {
      font = bytes.slice();
      run(function (one) { return one.synth.loadSFont(font.slice().buffer); });
    },
    play: function (song, looping) {
      var copy = song.slice();
      wanted = true;
      run(function (one) { return awake().then(function () { return playOn(one, copy, looping); }); });
    },
    stop: function () {
      wanted = false;
      run(function (one) { return silence(one).then(rest); });
    },
    wanted: function () { return wanted; },  // a song is asked for: the device should run
    // The pass under way has already been counted: 0 more passes ends the song at its end.
    setLooping: function (looping) { run(function (one) { one.synth.setPlayerLoop(looping ? -1 : 0); }); },
    // Renders a song offline with the same synthesizer, SoundFont and settings, and returns the
    // RMS of both channels (in 16-bit sample units) from `from` to `to` seconds.
    renderRms: function (song, seconds, from, to) {
      var ctx = new OfflineAudioContext(2, Math.round(kRate * seconds), kRate);
      var copy = song.slice();
      return makeSynth(ctx, null).then(function (one) {
        return one.synth.loadSFont(font.slice().buffer).then(function () { return playOn(one, copy, true); });
      }).then(function () {
        return ctx.startRendering();
      }).then(function (buffer) {
        var a = Math.round(from * kRate), b = Math.min(buffer.length, Math.round(to * kRate));
        var sum = 0;
        for (var ch = 0; ch < 2; ++ch) {
          var data = buffer.getChannelData(ch);
          for (var i = a; i < b; ++i) sum += data[i] * data[i];
        }
        return Math.sqrt(sum / (2 * (b - a))) * 32768;
      });
    },
  };
})();
