// tests/web/drive.js - plays the browser version in headless Chromium and holds it to the native game's runs.
//
// node drive.js URL NATIVE_DIR SCRATCH_DIR
// NATIVE_DIR holds what the native headless game made from the same keys (test-web.sh): its shots,
// its save.dat and its music. The browser runs in real time; its clock is held at the native
// game's start time (12:00:00 on 1 January 2000) so the loading screen and the seed agree.
'use strict';

const fs = require('fs');
const http = require('http');
const path = require('path');
const puppeteer = require('puppeteer-core');
const zlib = require('zlib');

const [url, nativeDir, scratch] = process.argv.slice(2);
const sourceDir = path.resolve(__dirname, '..', '..');
const kStart = Date.UTC(2000, 0, 1, 12, 0, 0);
const kChromium = process.env.CHROMIUM || '/usr/bin/chromium-headless-shell';
const kNewGameKeys = ['Enter', 'B', 'o', 'Enter', ...Array(12).fill('Enter')];
const kHeartlandSong = '/data/DUNGEON.MID';
const kMostGzippedBytes = 2.5e6;

let passed = 0, failed = 0;
function report(ok, what, detail) {
  if (ok) ++passed; else ++failed;
  console.log((ok ? 'ok - ' : 'not ok - ') + what + (detail ? ' (' + detail + ')' : ''));
}
const sleep = ms => new Promise(r => setTimeout(r, ms));

// What the pages asked the published folder's server for while they played (the test's own
// servers of copies left out), and what it answered other than a file.
const asked = new Set();
const answeredBadly = [];
function notePublishedRequests(page) {
  const served = new URL(url);
  const ours = address => address.protocol === 'http:' && address.port === served.port;
  page.on('request', r => {
    const address = new URL(r.url());
    if (ours(address)) asked.add(decodeURIComponent(address.pathname).replace(/^\/+/, '') || 'index.html');
  });
  page.on('response', r => {
    const address = new URL(r.url());
    if (ours(address) && !(r.ok() || r.status() === 304)) answeredBadly.push(address.pathname + ' ' + r.status());
  });
}

async function launch(profile, withPad, extraArgs = []) {
  const browser = await puppeteer.launch({
    executablePath: kChromium, headless: 'shell', userDataDir: profile,
    args: ['--no-sandbox', '--disable-gpu', '--mute-audio', ...extraArgs],
  });
  const page = await browser.newPage();
  // A page left with progress since the last save asks first: the tests take the question as yes.
  page.unloadQuestions = 0;
  page.on('dialog', d => { if (d.type() === 'beforeunload') ++page.unloadQuestions; d.accept(); });
  page.on('pageerror', e => console.log('page error: ' + e.message));
  notePublishedRequests(page);
  // FluidSynth on the page's thread warns of channels without a preset before the SoundFont is in.
  page.on('console', m => {
    if (m.type() === 'error' && !/^fluidsynth: (warning: No preset found|error: function \w+ is a stub)/.test(m.text()))
      console.log('page console: ' + m.text());
  });
  await page.emulateTimezone('UTC');
  await page.evaluateOnNewDocument(start => {
    const RealDate = Date;
    class HeldDate extends RealDate {
      constructor(...args) { if (args.length) super(...args); else super(start); }
      static now() { return start; }
    }
    window.Date = HeldDate;
  }, kStart);
  if (withPad) {
    // A pad in the browser's standard layout, its buttons pressed from the test.
    await page.evaluateOnNewDocument(() => {
      const pad = { id: 'test pad', index: 0, connected: true, mapping: 'standard', timestamp: 0,
                    axes: [0, 0, 0, 0], buttons: Array.from({ length: 17 }, () => ({ pressed: false, value: 0 })) };
      window.testPad = pad;
      navigator.getGamepads = () => [pad];
    });
  }
  await page.setViewport({ width: 800, height: 600 });
  const client = await page.createCDPSession();
  await client.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: scratch });
  return { browser, page, client };
}

// A static file server of its own over a folder, as any web server would serve the page; close()
// cuts it off at once, open connections and all, as a lost network does.
function serve(dir, port = 0) {
  const types = { '.html': 'text/html', '.js': 'text/javascript', '.json': 'application/json', '.wasm': 'application/wasm',
                  '.png': 'image/png', '.webmanifest': 'application/manifest+json', '.txt': 'text/plain' };
  const sockets = new Set();
  const server = http.createServer((req, res) => {
    const name = decodeURIComponent(new URL(req.url, 'http://x').pathname).replace(/^\/+/, '') || 'index.html';
    const file = path.join(dir, path.normalize(name));
    fs.readFile(file, (error, bytes) => {
      if (error) { res.writeHead(404, 'Not Found'); res.end(); return; }
      res.writeHead(200, { 'Content-Type': types[path.extname(file)] || 'application/octet-stream' });
      res.end(bytes);
    });
  });
  server.on('connection', s => { sockets.add(s); s.on('close', () => sockets.delete(s)); });
  return new Promise(done => server.listen(port, '127.0.0.1', () => done({
    port: server.address().port,
    close: () => new Promise(closed => { server.close(closed); for (const s of sockets) s.destroy(); }),
  })));
}

// The page's folder copied into the scratch folder, to be served with a file missing or changed.
function copyPage(name) {
  const webDir = process.env.GLOOMFEN_WEB_DIR;
  const dir = path.join(scratch, name);
  fs.mkdirSync(dir, { recursive: true });
  for (const file of JSON.parse(fs.readFileSync(path.join(webDir, 'files.json'))).files.map(f => f.name).concat(['files.json', 'sw.js']))
    fs.copyFileSync(path.join(webDir, file), path.join(dir, file));
  return dir;
}

// Whether leaving the page now makes the browser ask first.
async function unloadAsks(page) {
  const before = page.unloadQuestions;
  await page.reload();
  return page.unloadQuestions > before;
}

async function typeKeys(page, keys) {
  for (const key of keys) {
    await page.keyboard.press(key);
    await sleep(60);
  }
}

// The game's 320x200 picture against a native shot: waits up to `ms` for them to agree, and
// returns the pixels that still differ; `region` ([x0, y0, x1, y1], ends excluded) compares part of it.
async function differsFrom(page, shot, ms = 8000, region = null) {
  const png = fs.readFileSync(path.join(nativeDir, shot)).toString('base64');
  return page.evaluate(async (png, ms, region) => {
    const blob = await (await fetch('data:image/png;base64,' + png)).blob();
    const bitmap = await createImageBitmap(blob, { colorSpaceConversion: 'none', premultiplyAlpha: 'none' });
    const want = new OffscreenCanvas(bitmap.width, bitmap.height).getContext('2d');
    want.drawImage(bitmap, 0, 0);
    const expected = want.getImageData(0, 0, bitmap.width, bitmap.height).data;
    const screen = document.getElementById('screen');
    let differing = -1;
    for (const until = performance.now() + ms; ;) {
      if (screen.width === bitmap.width && screen.height === bitmap.height) {
        const got = screen.getContext('2d').getImageData(0, 0, screen.width, screen.height).data;
        differing = 0;
        const [x0, y0, x1, y1] = region || [0, 0, screen.width, screen.height];
        for (let y = y0; y < y1; ++y)
          for (let i = (y * screen.width + x0) * 4; i < (y * screen.width + x1) * 4; i += 4)
            if (got[i] !== expected[i] || got[i + 1] !== expected[i + 1] || got[i + 2] !== expected[i + 2]) ++differing;
        if (differing === 0) return 0;
      }
      if (performance.now() >= until) break;
      await new Promise(r => setTimeout(r, 50));
    }
    return differing;
  }, png, ms, region);
}

async function samePicture(page, shot, what) {
  const differing = await differsFrom(page, shot);
  report(differing === 0, what + ' is the native ' + shot + ' pixel for pixel',
         differing ? differing + ' pixels differ' : '');
  if (differing) {
    const data = await page.evaluate(() => document.getElementById('screen').toDataURL('image/png'));
    fs.writeFileSync(path.join(scratch, 'page-' + shot), Buffer.from(data.split(',')[1], 'base64'));
  }
}

async function waitFor(page, test, arg, ms = 8000) {
  try {
    await page.waitForFunction(test, { timeout: ms, polling: 50 }, arg);
    return true;
  } catch (e) {
    return false;
  }
}

function readWavRms(file, fromEnd, toEnd) {
  const b = fs.readFileSync(file);
  const data = b.indexOf('data', 12);
  const samples = new Int16Array(b.buffer.slice(b.byteOffset + data + 8, b.byteOffset + b.length));
  const frames = samples.length / 2;
  const a = (frames - Math.round(fromEnd * 48000)) * 2, z = (frames - Math.round(toEnd * 48000)) * 2;
  let sum = 0;
  for (let i = a; i < z; ++i) sum += samples[i] * samples[i];
  return Math.sqrt(sum / (z - a));
}

async function pageSave(page) {
  return page.evaluate(() => {
    try { return Array.from(FS.readFile(UTF8ToString(Module._gloomfen_web_save_path()))); } catch (e) { return null; }
  });
}

async function firstSession(profile) {
  const { browser, page } = await launch(profile);
  const began = Date.now();
  await page.goto(url);
  await samePicture(page, 'loading.png', 'the loading screen');
  console.log('# page load to the loading screen: ' + (Date.now() - began) + ' ms');
  report(await page.evaluate(() => !document.body.classList.contains('touch') &&
                                   getComputedStyle(document.getElementById('touch-left')).display === 'none'),
         'without a touch screen the page shows no touch controls');

  await typeKeys(page, ['Enter']);
  await samePicture(page, 'title.png', 'the title after the first key');
  await page.screenshot({ path: path.join(scratch, 'page-title.png') });

  // Alt+Enter switches full screen and back, and the game never sees the Enter.
  const altEnter = async () => {
    await page.keyboard.down('Alt');
    await page.keyboard.press('Enter');
    await page.keyboard.up('Alt');
  };
  await page.evaluate(() => {
    window.lockedKeys = null;
    const keyboard = navigator.keyboard;
    const lock = keyboard.lock.bind(keyboard);
    keyboard.lock = codes => { window.lockedKeys = codes; return lock(codes); };
  });
  await altEnter();
  report(await waitFor(page, () => document.fullscreenElement && document.fullscreenElement.id === 'stage', null, 3000),
         'Alt+Enter shows the game full screen');
  report(await waitFor(page, () => (window.lockedKeys || []).includes('Escape'), null, 3000),
         'full screen locks Escape for the game', JSON.stringify(await page.evaluate(() => window.lockedKeys)));
  await page.screenshot({ path: path.join(scratch, 'page-fullscreen.png') });
  await altEnter();
  report(await waitFor(page, () => !document.fullscreenElement, null, 3000), 'Alt+Enter again leaves full screen');
  await samePicture(page, 'title.png', 'the title after Alt+Enter twice');
  await typeKeys(page, [' ']);  // the title's menu ignores it; a page would scroll

  await typeKeys(page, kNewGameKeys);
  await samePicture(page, 'room.png', 'the first room after a new game');
  report(await waitFor(page, () => Module.page.audioContext().state === 'running'),
         "the page's audio device runs once a song plays, after the player's keys");
  const music = await page.evaluate(() => document.getElementById('music').dataset.mode);
  report(music === 'worklet' && await waitFor(page, () => GloomfenAudio.level() > 300, null, 15000),
         'the music plays in an AudioWorklet from localhost (the page\'s level check)',
         music + ', level ' + (await page.evaluate(() => GloomfenAudio.level())).toFixed(0));
  // The music off rests the audio device; on again, the song plays.
  await typeKeys(page, ['m']);
  report(await waitFor(page, () => Module.page.audioContext().state === 'suspended'), 'the music off suspends the audio device');
  await typeKeys(page, ['m']);
  report(await waitFor(page, () => Module.page.audioContext().state === 'running' && GloomfenAudio.level() > 300, null, 15000),
         'the music on again plays');

  await page.screenshot({ path: path.join(scratch, 'page-room.png') });
  await typeKeys(page, ['Escape']);
  await samePicture(page, 'menu.png', 'the game menu');

  // The first save asks the browser to keep the site's storage; this one says no.
  await page.evaluate(() => {
    window.persistAsked = 0;
    navigator.storage.persist = () => { ++window.persistAsked; return Promise.resolve(false); };
  });
  const storedBefore = await page.evaluate(() => Module.page.stored());
  await typeKeys(page, ['ArrowDown', 'ArrowDown', 'Enter']);
  await samePicture(page, 'saved.png', 'Save Game');
  const scroll = await page.evaluate(() => ({ y: window.scrollY, room: document.documentElement.scrollHeight - innerHeight }));
  report(scroll.room > 0 && scroll.y === 0, 'Space and the arrows leave the page where it was',
         'the page could scroll ' + scroll.room + ' px, scrolled ' + scroll.y);
  report(await waitFor(page, n => Module.page.stored() > n, storedBefore),
         "the save reaches the browser's storage");
  report(await waitFor(page, () => window.persistAsked === 1 && /may clear/.test(document.getElementById('storage-note').textContent)),
         'the first save asks the browser to keep the storage, and the page says when it will not',
         await page.evaluate(() => window.persistAsked + ': ' + document.getElementById('storage-note').textContent));
  const saved = await pageSave(page);
  const nativeSave = Array.from(fs.readFileSync(path.join(nativeDir, 'save.dat')));
  report(saved && saved.join() === nativeSave.join(), "the page's save.dat is the native game's byte for byte");

  // A damaged save is refused as Load Game refuses it, and the kept save stays.
  const damaged = path.join(scratch, 'damaged.dat');
  fs.writeFileSync(damaged, fs.readFileSync(path.join(nativeDir, 'save.dat')).toString().replace(/^("[^"]*",)\d+/, '$199'));
  await (await page.$('#upload-file')).uploadFile(damaged);
  const refused = await waitFor(page, () => /Not loaded: Saved game is damaged\./.test(document.getElementById('status').textContent));
  report(refused, 'an uploaded damaged save is refused with the game\'s words',
         await page.evaluate(() => document.getElementById('status').textContent));
  report((await pageSave(page)).join() === nativeSave.join(), 'the refused upload leaves the kept save');
  await page.evaluate(() => { document.getElementById('status').textContent = ''; });
  await (await page.$('#upload-file')).uploadFile(path.join(nativeDir, 'save.dat'));
  report(await waitFor(page, () => /^Save uploaded/.test(document.getElementById('status').textContent)),
         'an uploaded good save is taken');
  // A good save line followed by 3 MB: taken, and only the line is kept.
  const padded = path.join(scratch, 'padded.dat');
  fs.writeFileSync(padded, Buffer.concat([fs.readFileSync(path.join(nativeDir, 'save.dat')), Buffer.alloc(3 << 20, 'x')]));
  await page.evaluate(() => { document.getElementById('status').textContent = ''; });
  await (await page.$('#upload-file')).uploadFile(padded);
  report(await waitFor(page, () => /^Save uploaded/.test(document.getElementById('status').textContent)) &&
         (await pageSave(page)).join() === nativeSave.join(),
         'an upload of a save line and 3 MB after it keeps the save line alone',
         await page.evaluate(() => document.getElementById('status').textContent));

  // The save and a screenshot come out of the browser as downloads. The button keeps the focus:
  // the game does not see F12 until the picture has the focus again.
  await page.click('#download');
  await typeKeys(page, ['F12']);
  await sleep(500);
  const shots = () => fs.readdirSync(scratch).filter(f => /^gloomfen-\d{8}-\d{6}(-\d+)?\.png$/.test(f)).sort();
  report(shots().length === 0, 'keys pressed while a button has the focus do not reach the game', shots().join(' '));
  await page.click('#display');
  await typeKeys(page, ['F12']);
  let shot = null;
  for (let i = 0; i < 100 && !shot; ++i) {
    await sleep(50);
    shot = shots()[0];
  }
  // Two shots in one second (the page's clock stands still here) get two names.
  await typeKeys(page, ['F12']);
  for (let i = 0; i < 100 && shots().length < 2; ++i) await sleep(50);
  const notice = await page.evaluate(() => document.getElementById('status').textContent);
  const second = shots().find(n => /-2\.png$/.test(n));
  report(shots().length === 2 && second && notice.includes(second),
         'a second screenshot in the same second gets a name of its own, and the page says it', shots().join(' ') + '; ' + notice);
  const downloaded = path.join(scratch, 'save.dat');
  report(fs.existsSync(downloaded) && fs.readFileSync(downloaded).equals(Buffer.from(nativeSave)),
         'Download save gives the save file');
  report(!!shot, 'F12 downloads a screenshot named as on the desktop', shot || 'none');
  if (shot) {
    fs.copyFileSync(path.join(scratch, shot), path.join(nativeDir, 'f12.png'));
    await samePicture(page, 'f12.png', 'the downloaded screenshot');  // holds the picture it shows
  }

  // The page's buttons from the keyboard: Shift+Tab leaves the picture, Tab and Enter work them.
  fs.unlinkSync(downloaded);
  await page.focus('#display');
  await page.keyboard.down('Shift');
  await page.keyboard.press('Tab');
  await page.keyboard.up('Shift');
  const left = await page.evaluate(() => document.activeElement.id);
  await page.keyboard.press('Tab');
  await page.keyboard.press('Tab');
  await page.keyboard.press('Enter');
  let again = false;
  for (let i = 0; i < 60 && !again; ++i) { await sleep(50); again = fs.existsSync(downloaded); }
  report(left === 'fullscreen' && again, 'Shift+Tab leaves the picture for the buttons, and Download save works from the keyboard',
         'focus went to ' + left);
  await page.focus('#display');

  await layoutSizes(page);

  // The tab's CPU while walking: the renderer's busy time over wall time.
  await typeKeys(page, ['Enter', 'Escape']);
  await sleep(300);
  const picture = () => page.evaluate(() => document.getElementById('screen').toDataURL());
  const before = await picture();
  const busy = async () => (await page.metrics()).TaskDuration;
  const t0 = await busy(), w0 = Date.now();
  await page.keyboard.down('ArrowLeft');
  await sleep(1500);
  await page.keyboard.up('ArrowLeft');
  await page.keyboard.down('ArrowUp');
  await sleep(1500);
  await page.keyboard.up('ArrowUp');
  const t1 = await busy(), w1 = Date.now();
  report((await picture()) !== before, 'held arrows walk the player');
  console.log('# CPU of the tab while walking: ' + (100 * (t1 - t0) / ((w1 - w0) / 1000)).toFixed(1) + '% of a core');

  // The heartland song rendered in the page, offline, by the page's own synthesizer.
  const rms = await page.evaluate(async song => GloomfenAudio.renderRms(FS.readFile(song), 5, 0.5, 4.5), kHeartlandSong);
  const nativeRms = readWavRms(path.join(nativeDir, 'music.wav'), 4.5, 0.5);
  console.log('# heartland song RMS, 0.5 s to 4.5 s: page ' + rms.toFixed(0) + ', native ' + nativeRms.toFixed(0));
  report(rms > 100 && Math.abs(rms - nativeRms) < 0.1 * nativeRms,
         'the page\'s synthesizer renders the heartland song as loud as the native one (within 10%)',
         'page ' + rms.toFixed(0) + ', native ' + nativeRms.toFixed(0));
  report(await unloadAsks(page), 'closing the tab with progress since the last save asks first');
  await browser.close();
}

// The picture keeps 4:3 within a pixel at every window size, inside the window, with nothing
// wider than the window.
async function layoutSizes(page) {
  const sizes = [[320, 480, 1], [390, 844, 3], [844, 390, 3], [768, 1024, 2], [1024, 768, 1], [1280, 720, 1],
                 [1920, 1080, 1], [641, 401, 1.5]];
  const wrong = [];
  for (const [width, height, dpr] of sizes) {
    await page.setViewport({ width, height, deviceScaleFactor: dpr });
    await sleep(200);
    const r = await page.evaluate(() => {
      const box = document.getElementById('display').getBoundingClientRect();
      return { w: box.width, h: box.height, left: box.left, right: box.right, top: box.top, bottom: box.bottom,
               scrollWidth: document.documentElement.scrollWidth, innerWidth, innerHeight };
    });
    const ok = Math.abs(r.w - r.h * 4 / 3) <= 1 && r.left >= 0 && r.right <= r.innerWidth && r.top >= 0 &&
               r.bottom <= r.innerHeight && r.scrollWidth <= r.innerWidth && r.w >= Math.min(width, 320) * 0.9;
    if (!ok) wrong.push(width + 'x' + height + ': ' + JSON.stringify(r));
  }
  await page.setViewport({ width: 800, height: 600 });
  report(wrong.length === 0, 'the picture is 4:3 within a pixel and inside the window at ' + sizes.length + ' window sizes',
         wrong.join('; '));
}

// Served over plain HTTP from a name that is not localhost, the page has no AudioWorklet: the
// same synthesizer plays on the page's thread, and the page says so.
async function plainHttpSession(profile, port) {
  const { browser, page } = await launch(profile, false, ['--host-resolver-rules=MAP gloomfen.test 127.0.0.1']);
  await page.goto('http://gloomfen.test:' + port + '/index.html');
  await samePicture(page, 'loading.png', 'the loading screen over plain HTTP from gloomfen.test');
  await typeKeys(page, ['Enter', ' ', ...kNewGameKeys]);
  await samePicture(page, 'room.png', 'the first room over plain HTTP');
  const mode = await page.evaluate(() => ({ secure: isSecureContext, worklet: !!Module.page.audioContext().audioWorklet,
                                            said: document.getElementById('music').textContent }));
  report(!mode.secure && !mode.worklet && /page's own thread/.test(mode.said),
         'over plain HTTP the page says the music plays on its own thread', JSON.stringify(mode));
  report(await waitFor(page, () => GloomfenAudio.level() > 300, null, 15000),
         'the music plays over plain HTTP (the page\'s level check)', 'level ' + (await page.evaluate(() => GloomfenAudio.level())).toFixed(0));
  await browser.close();
}

// After one visit the page starts with the server gone; a new version replaces the kept files whole.
async function offlineSession(profile) {
  const dir = copyPage('offline');
  let server = await serve(dir);
  const pageUrl = 'http://127.0.0.1:' + server.port + '/index.html';
  const { browser, page } = await launch(profile);
  await page.goto(pageUrl);
  await samePicture(page, 'loading.png', 'the loading screen on the first visit');
  const kept = await waitFor(page, async () => {
    const names = await caches.keys();
    if (names.length !== 1) return false;
    const cache = await caches.open(names[0]);
    return (await cache.keys()).length >= (await (await fetch('files.json')).json()).files.length;
  }, null, 15000);
  report(kept, 'the service worker keeps the page\'s files after one visit');
  await server.close();
  await page.reload();
  await samePicture(page, 'loading.png', 'the loading screen with the server gone');
  await typeKeys(page, ['Enter']);
  await samePicture(page, 'title.png', 'the title with the server gone');

  // A new build: its service worker fetches the new version whole and drops the old one.
  const oldNames = await page.evaluate(() => caches.keys());
  const worker = path.join(dir, 'sw.js');
  fs.writeFileSync(worker, fs.readFileSync(worker, 'utf8').replace(/var kCache = '[^']*'/, "var kCache = 'gloomfen-next'"));
  server = await serve(dir, server.port);  // the same site again
  await page.goto(pageUrl);
  const replaced = await waitFor(page, async () => (await caches.keys()).join() === 'gloomfen-next', null, 15000);
  report(replaced, 'a new version replaces the kept files whole', 'before ' + oldNames.join() + ', now ' + (await page.evaluate(() => caches.keys())).join());
  await page.reload();
  await samePicture(page, 'loading.png', 'the loading screen of the new version');
  await server.close();
  await browser.close();
}

// The loading bar at 4 Mbit/s, with the time to the first frame; a start that cannot go on says why.
async function loadingSession(profile, port) {
  const { browser, page, client } = await launch(profile);
  await client.send('Network.enable');
  await client.send('Network.setCacheDisabled', { cacheDisabled: true });
  await client.send('Network.emulateNetworkConditions',
                    { offline: false, latency: 40, downloadThroughput: 4e6 / 8, uploadThroughput: 1e6 / 8 });
  const began = Date.now();
  await page.goto('http://127.0.0.1:' + port + '/index.html', { waitUntil: 'domcontentloaded' });
  const seen = [];
  let first = 0;
  for (const until = Date.now() + 60000; Date.now() < until;) {
    const state = await page.evaluate(() => ({ value: document.getElementById('progress').value, max: document.getElementById('progress').max,
                                               text: document.getElementById('progress-text').textContent,
                                               frames: window.Module && Module.page ? Module.page.frames() : 0 }));
    if (state.frames > 0) { first = Date.now() - began; break; }
    seen.push(state);
    await sleep(100);
  }
  console.log('# time to the first frame at 4 Mbit/s: ' + first + ' ms');
  const total = await page.evaluate(async () => {
    const list = await (await fetch('files.json')).json();
    return list.files.filter(f => /^gloomfen\.(js|wasm|data)$/.test(f.name)).reduce((a, f) => a + f.size, 0);
  });
  const partway = seen.filter(s => s.value > 0 && s.value < s.max && s.max === total && / of \d+\.\d MB$/.test(s.text));
  report(first > 0 && partway.length >= 3, 'the loading bar shows the bytes of the total on a slow line',
         partway.length + ' readings part way, e.g. ' + (partway[Math.floor(partway.length / 2)] || {}).text);
  await browser.close();
}

// Boot errors in plain words: a file missing from the server, and a browser without WebAssembly.
async function bootErrorSession(profile) {
  const dir = copyPage('broken');
  fs.unlinkSync(path.join(dir, 'gloomfen.data'));
  const server = await serve(dir);
  // An old copy of the game beside a newer page: the sizes files.json gives no longer agree.
  const stale = copyPage('stale');
  fs.appendFileSync(path.join(stale, 'gloomfen.wasm'), Buffer.alloc(4096));
  const staleServer = await serve(stale);
  const cases = [
    { what: 'a file missing from the server', prepare: null, words: /The file gloomfen\.data could not be loaded \(404 Not Found\)/ },
    { what: 'an old copy of the game', prepare: null, port: staleServer.port,
      words: /The file gloomfen\.wasm is not the one this page was built with .*kept an old copy/ },
    { what: 'a browser without WebAssembly', prepare: () => { delete window.WebAssembly; }, words: /cannot run WebAssembly/ },
  ];
  for (const c of cases) {
    const { browser, page } = await launch(profile + '-' + cases.indexOf(c));
    if (c.prepare) await page.evaluateOnNewDocument(c.prepare);
    await page.goto('http://127.0.0.1:' + (c.port || server.port) + '/index.html');
    const said = await waitFor(page, words => new RegExp(words).test(document.getElementById('progress-text').textContent) &&
                                              document.getElementById('loading').classList.contains('failed'), c.words.source);
    report(said, 'the page says what went wrong with ' + c.what,
           await page.evaluate(() => document.getElementById('progress-text').textContent));
    await browser.close();
  }
  await server.close();
  await staleServer.close();
}

// A browser whose first language is German, on the page's address with ?lang=auto: the game picks
// German from navigator.languages and shows what the native game shows with --lang de; without
// the address's choice the same browser shows the English game.
async function languageSession(profile) {
  const { browser, page } = await launch(profile);
  await page.evaluateOnNewDocument(() => {
    Object.defineProperty(navigator, 'languages', { get: () => ['de-DE', 'de', 'en-US'] });
    Object.defineProperty(navigator, 'language', { get: () => 'de-DE' });
  });
  const chosen = new URL(url);
  chosen.searchParams.set('lang', 'auto');
  await page.goto(chosen.href);
  await samePicture(page, 'loading-de.png', 'the loading screen of a German browser with ?lang=auto');
  await typeKeys(page, ['Enter']);
  await samePicture(page, 'title-de.png', 'the German title');
  await page.goto(url);
  await samePicture(page, 'loading.png', 'the same browser without ?lang: English');
  await browser.close();
}

async function secondSession(profile) {
  const { browser, page } = await launch(profile);
  await page.goto(url);
  await samePicture(page, 'loading.png', 'the loading screen after the browser restarted');
  report(!(await unloadAsks(page)), 'a tab with nothing played since it opened closes without asking');
  await samePicture(page, 'loading.png', 'the loading screen after a reload');
  // Waiting for a key, the game sleeps until an event comes for it: no timer wakes it.
  const wakes = await page.evaluate(async () => {
    const before = Module.page.wakes();
    await new Promise(r => setTimeout(r, 1500));
    return Module.page.wakes() - before;
  });
  report(wakes === 0, 'the game waiting at the loading screen sleeps without a timer', wakes + ' wake-ups in 1.5 s');
  const nativeSave = Array.from(fs.readFileSync(path.join(nativeDir, 'save.dat')));
  report((await pageSave(page) || []).join() === nativeSave.join(), 'the save is still there after the browser restarted');
  await typeKeys(page, ['Enter', 'ArrowDown', 'Enter']);
  await samePicture(page, 'loaded.png', 'Load Game after the restart');
  // The game's end: Q quits at once, and the page offers to play again.
  await typeKeys(page, ['Q']);
  const offered = await waitFor(page, () => Module.ended() && !document.getElementById('again').hidden);
  report(offered, 'at the game\'s end the page shows Play again');
  if (offered) {
    await page.click('#again');
    await samePicture(page, 'loading.png', 'Play again starts the game anew');
  }
  await browser.close();
}

async function pressPad(page, button) {
  for (const down of [true, false]) {
    await holdPad(page, button, down);
    await sleep(120);
  }
}

async function pushStick(page, axis, value) {
  for (const v of [value, 0]) {
    await page.evaluate((axis, v) => {
      window.testPad.axes[axis] = v;
      window.testPad.timestamp = performance.now();
    }, axis, v);
    await sleep(120);
  }
}

// A point of the game's 320x200 picture, in the page's coordinates.
async function picturePoint(page, x, y) {
  return page.evaluate((x, y) => {
    const box = document.getElementById('display').getBoundingClientRect();
    return { x: box.left + (x + 0.5) * box.width / 320, y: box.top + (y + 0.5) * box.height / 200 };
  }, x, y);
}

async function tapPicture(page, x, y) {
  const at = await picturePoint(page, x, y);
  await page.touchscreen.tap(at.x, at.y);
  await sleep(150);
}

async function tapControl(page, name) {
  const box = await (await page.$('[data-name="' + name + '"]')).boundingBox();
  await page.touchscreen.tap(box.x + box.width / 2, box.y + box.height / 2);
  await sleep(150);
}

// The open on-screen keyboard's key that types `key` (a character, 'Aa' the case key, 'Enter'),
// where the game shows it: its box on the picture, as the game's own key finder for taps has it
// (the panel moves with what the screen shows), waited for until the panel is open.
const panelKeyCode = key => key === 'Aa' ? 0 : key === 'Enter' ? 13 : key.charCodeAt(0);
async function panelKeyBox(page, key) {
  for (const until = Date.now() + 4000; Date.now() < until; await sleep(50)) {
    const said = await page.evaluate(c => UTF8ToString(Module._gloomfen_web_panel_key(c)), panelKeyCode(key));
    if (said) {
      const [x, y, width, height] = said.split(' ').map(Number);
      return { x, y, width, height };
    }
  }
  throw new Error('the on-screen keyboard shows no key ' + key);
}

async function tapPanelKey(page, key) {
  const box = await panelKeyBox(page, key);
  await tapPicture(page, box.x + Math.floor(box.width / 2), box.y + Math.floor(box.height / 2));
}

// The standard pad's buttons that type `key` on the open on-screen keyboard from its highlight.
async function panelPresses(page, key) {
  await panelKeyBox(page, key);
  const said = await page.evaluate(c => UTF8ToString(Module._gloomfen_web_panel_presses(c)), panelKeyCode(key));
  return said.split(' ').filter(Boolean).map(Number);
}

// A phone by touch alone, as its player holds it: from the loading screen through the name typed on
// the on-screen keyboard, the intro, out of the house, and walking in the fens.
async function phoneSession(profile, width, height, shot) {
  const { browser, page } = await launch(profile);
  await page.setViewport({ width, height, deviceScaleFactor: 3, isMobile: true, hasTouch: true });
  await page.goto(url);
  const where = width + 'x' + height;
  await samePicture(page, 'loading.png', 'the loading screen on a phone ' + where);
  const layout = await page.evaluate(() => {
    const box = e => document.querySelector(e).getBoundingClientRect();
    const controls = Array.from(document.querySelectorAll('.touch-button, #dpad')).map(e => e.getBoundingClientRect());
    const picture = box('#display');
    const overlaps = controls.filter(c => c.left < picture.right && c.right > picture.left && c.top < picture.bottom && c.bottom > picture.top);
    return { touch: document.body.classList.contains('touch'), smallest: Math.min(...controls.map(c => Math.min(c.width, c.height))),
             inside: controls.every(c => c.left >= 0 && c.right <= innerWidth && c.top >= 0 && c.bottom <= innerHeight),
             overlaps: overlaps.length, picture: [picture.width, picture.height], scrollWidth: document.documentElement.scrollWidth };
  });
  report(layout.touch && layout.smallest >= 44 && layout.inside && layout.overlaps === 0 && layout.scrollWidth <= width &&
         Math.abs(layout.picture[0] - layout.picture[1] * 4 / 3) <= 1,
         'on a phone ' + where + ' the touch controls show, at least 44 px, in view and beside the 4:3 picture', JSON.stringify(layout));
  await tapPicture(page, 160, 100);
  await samePicture(page, 'title.png', 'the title after a tap on the picture (' + where + ')');
  await tapControl(page, 'ok');    // New Game
  await tapControl(page, 'keys');  // the on-screen keyboard
  for (const key of ['B', 'o']) await tapPanelKey(page, key);  // a name's letters after its first are small
  await samePicture(page, 'phone-name.png', 'the name typed by taps on the on-screen keyboard (' + where + ')');
  await page.screenshot({ path: path.join(scratch, shot + '-name.png') });
  await tapPanelKey(page, 'Enter');  // the touch controls have no Start: the panel's own Enter
  for (let i = 0; i < 12; ++i) await tapControl(page, 'ok');
  await samePicture(page, 'phone-room.png', 'the first room after the intro by taps (' + where + ')');
  report(await waitFor(page, () => Module.page.audioContext().state === 'running' && GloomfenAudio.level() > 300, null, 15000),
         'the music plays after taps alone (' + where + ')');
  await page.screenshot({ path: path.join(scratch, shot + '-room.png') });

  // Down on the D-pad, held: out of the house, to stand at its door.
  const pad = await (await page.$('#dpad')).boundingBox();
  const cx = pad.x + pad.width / 2, cy = pad.y + pad.height / 2;
  await page.touchscreen.touchStart(cx, cy + pad.height * 0.4);
  await sleep(1500);
  await page.touchscreen.touchEnd();
  await samePicture(page, 'phone-outside.png', 'out of the house by the D-pad held (' + where + ')');
  await page.screenshot({ path: path.join(scratch, shot + '-outside.png') });

  // The D-pad held, then slid across to another direction, walks.
  const picture = () => page.evaluate(() => document.getElementById('screen').toDataURL());
  const before = await picture();
  await page.touchscreen.touchStart(cx - pad.width * 0.4, cy);
  await sleep(800);
  await page.touchscreen.touchMove(cx, cy - pad.height * 0.4);
  await sleep(800);
  await page.touchscreen.touchEnd();
  report((await picture()) !== before, 'holding the D-pad and sliding across it walks (' + where + ')');
  await sleep(4500);
  report(await page.evaluate(() => document.body.classList.contains('idle') &&
                                   getComputedStyle(document.getElementById('touch-right')).opacity < 0.5),
         'the controls dim when left untouched (' + where + ')');
  // A pad in use hides them.
  await page.evaluate(() => window.dispatchEvent(new Event('gamepadconnected')));
  report(await page.evaluate(() => !document.body.classList.contains('touch') &&
                                   getComputedStyle(document.getElementById('touch-left')).display === 'none'),
         'the touch controls hide while a pad is in use (' + where + ')');
  await browser.close();
}

// The battle world in a page: its maps and enemies in the page's data folder, its save uploaded.
async function seedBattleWorld(page) {
  const world = path.join(sourceDir, 'tests/battle/fixtures/world');
  for (const name of ['map17.map', 'map18.map', 'map19.map', 'enemy.dat'])
    await page.evaluate((name, bytes) => FS.writeFile('/data/' + name, new Uint8Array(bytes)), name,
                        Array.from(fs.readFileSync(path.join(world, name))));
  await (await page.$('#upload-file')).uploadFile(path.join(world, 'save.dat'));
  return waitFor(page, () => /^Save uploaded/.test(document.getElementById('status').textContent));
}

// A phone by taps alone in the battle world: Load Game by the D-pad and OK, the D-pad held into the
// grass until a battle, and the battle fought by taps on the on-screen keyboard (Keys, a key, Keys).
async function phoneBattleSession(profile) {
  const { browser, page } = await launch(profile);
  await page.setViewport({ width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true });
  await page.goto(url);
  await samePicture(page, 'loading.png', 'the loading screen before a battle by taps');
  report(await seedBattleWorld(page), "the battle world's save is taken on a phone");
  const pad = await (await page.$('#dpad')).boundingBox();
  const cx = pad.x + pad.width / 2, cy = pad.y + pad.height / 2;
  const towards = { down: [0, 0.4], left: [-0.4, 0], right: [0.4, 0] };
  const hold = {};
  for (const [direction, [dx, dy]] of Object.entries(towards))
    hold[direction] = down => down ? page.touchscreen.touchStart(cx + pad.width * dx, cy + pad.height * dy) : page.touchscreen.touchEnd();
  const tapDpad = async direction => { await hold[direction](true); await sleep(120); await hold[direction](false); await sleep(150); };
  await tapPicture(page, 160, 100);
  await samePicture(page, 'title.png', 'the title by a tap, before a battle by taps');
  await tapDpad('down');     // Load Game
  await tapControl(page, 'ok');
  await sleep(200);
  const battle = await walkIntoBattle(page, hold, 'phone-walk');
  report(battle, 'holding the touch D-pad meets a battle');
  if (battle) {
    await sameBattleOpening(page, 'on a phone');
    await page.screenshot({ path: path.join(scratch, 'phone-battle.png') });
    const typeByTaps = async key => {
      await tapControl(page, 'keys');
      await tapPanelKey(page, key);
      await tapControl(page, 'keys');
    };
    await fightToTheEnd(page, 'taps', typeByTaps, () => tapControl(page, 'ok'));
  }
  await browser.close();
}

// The pad's default buttons: south is Enter; the D-pad and the left stick type the arrows.
async function padSession(profile) {
  const { browser, page } = await launch(profile, true);
  await page.goto(url);
  await samePicture(page, 'loading.png', 'the loading screen with a pad');
  await pressPad(page, 0);
  await samePicture(page, 'title.png', 'the title after the pad\'s south button');
  await pushStick(page, 1, 0.9);  // down: Load Game
  await pressPad(page, 13);        // down: Help/Info
  await pushStick(page, 1, 0.4);   // inside the dead zone: nothing
  await pressPad(page, 12);        // up: Load Game again
  await pressPad(page, 0);
  await samePicture(page, 'loaded.png', 'Load Game chosen with the stick, the D-pad and the south button');
  await browser.close();
}

async function holdPad(page, button, down) {
  await page.evaluate((button, down) => {
    const b = window.testPad.buttons[button];
    b.pressed = down;
    b.value = down ? 1 : 0;
    window.testPad.timestamp = performance.now();
  }, button, down);
}

// The standard layout's buttons the game's pad plays with.
const kPadSouth = 0, kPadWest = 2, kPadNorth = 3, kPadStart = 9, kPadUp = 12, kPadDown = 13, kPadLeft = 14,
      kPadRight = 15;
// Opens the on-screen keyboard on its three A I N and types "Ada" (west types the left of the
// three: A, then d of D G M below, then a), then Enter with Start: the presses of the native
// pad-name.txt.
const kNameOnThePanel = [kPadNorth, kPadWest, kPadDown, kPadWest, kPadUp, kPadWest];
const kEnterOnThePanel = [kPadStart];

// A new game from the pad alone: the name typed on the on-screen keyboard drawn over the picture,
// as on the desktop; then a battle in the battle world, fought with the pad's letters and digits.
async function padGameSession(profile) {
  const { browser, page } = await launch(profile, true);
  await page.goto(url);
  await samePicture(page, 'loading.png', 'the loading screen before a pad game');
  for (const button of [kPadSouth, kPadSouth, ...kNameOnThePanel]) await pressPad(page, button);
  await samePicture(page, 'pad-name.png', 'the name "Ada" typed on the on-screen keyboard, drawn over the picture,');
  for (const button of kEnterOnThePanel) await pressPad(page, button);
  await samePicture(page, 'pad-intro.png', 'the intro after Enter on the on-screen keyboard');
  await browser.close();

  const again = await launch(profile + '-battle', true);
  await again.page.goto(url);
  await samePicture(again.page, 'loading.png', 'the loading screen before a pad battle');
  report(await seedBattleWorld(again.page), "the battle world's save is taken");
  for (const button of [kPadSouth, kPadDown, kPadSouth]) await pressPad(again.page, button);  // Load Game
  await sleep(200);
  const held = (button, down) => holdPad(again.page, button, down);
  const battle = await walkIntoBattle(again.page, {
    down: d => held(kPadDown, d), left: d => held(kPadLeft, d), right: d => held(kPadRight, d) }, 'pad-walk');
  report(battle, 'walking with the D-pad meets a battle');
  if (battle) {
    await sameBattleOpening(again.page, 'with the pad');
    const typeOnPanel = async key => {
      await pressPad(again.page, kPadNorth);  // the panel opens
      for (const button of await panelPresses(again.page, key)) await pressPad(again.page, button);
      await pressPad(again.page, kPadNorth);  // and is closed again
    };
    await fightToTheEnd(again.page, 'pad', typeOnPanel, () => pressPad(again.page, kPadSouth));
  }
  await again.browser.close();
}
// Walks out of the building of the battle world into the grass, then back and forth, until a battle
// holds the game at its commands; `hold` has down, left and right, each taking whether it is held.
// The steps and rolls of a real-time walk are the page's own, so only the battle's banner is the
// native one's.
async function walkIntoBattle(page, hold, shot) {
  const walk = async (direction, ms) => {
    await hold[direction](true);
    let battle = false;
    for (const until = Date.now() + ms; Date.now() < until && !battle;)
      battle = await differsFrom(page, 'pad-battle.png', 0, kBattleBanner) === 0;
    await hold[direction](false);
    await sleep(60);
    return battle;
  };
  let battle = await walk('down', 170) || await walk('down', 570);
  for (const until = Date.now() + 120000; !battle && Date.now() < until;)
    battle = await walk('right', 1290) || await walk('left', 1290);
  if (!battle) {
    const data = await page.evaluate(() => document.getElementById('screen').toDataURL('image/png'));
    fs.writeFileSync(path.join(scratch, 'page-' + shot + '.png'), Buffer.from(data.split(',')[1], 'base64'));
  }
  return battle;
}

// The battle's opening screen: the banner and the player's side (the saved game's hit points, gold,
// weapon, armour, skills and the three commands) are the native game's from the same save; the
// enemies met are the page's own.
async function sameBattleOpening(page, how) {
  await sleep(300);
  const differing = await differsFrom(page, 'pad-battle.png', 4000, kPlayerSide);
  report(differing === 0, 'the battle opens ' + how + ' with the native pad-battle.png\'s banner and player\'s side, pixel for pixel',
         differing ? differing + ' pixels differ' : '');
}

// What the battle window shows: 'commands' (waiting for A, B or C), 'target' (which enemy),
// 'turn' (a turn's lines, waiting for a key), 'won' (the enemies gone, the gold told) or 'over'
// (the window gone); and the enemies still standing, by their lines.
async function battleState(page) {
  const bannerOff = await differsFrom(page, 'pad-battle.png', 0, kBattleBanner);
  const promptOff = await differsFrom(page, 'pad-fight.png', 0, kTargetPrompt);
  return page.evaluate((banner, prompt, turnLines, enemyLines) => {
    const screen = document.getElementById('screen');
    const got = screen.getContext('2d').getImageData(0, 0, screen.width, screen.height).data;
    const blank = ([x0, y0, x1, y1]) => {
      const at = (y0 * screen.width + x0) * 4;
      for (let y = y0; y < y1; ++y)
        for (let i = (y * screen.width + x0) * 4; i < (y * screen.width + x1) * 4; i += 4)
          if (got[i] !== got[at] || got[i + 1] !== got[at + 1] || got[i + 2] !== got[at + 2]) return false;
      return true;
    };
    const standing = enemyLines.map((line, i) => blank(line) ? 0 : i + 1).filter(Boolean);
    let state = 'over';
    if (banner === 0) {
      if (!blank(turnLines)) state = standing.length ? 'turn' : 'won';
      else if (prompt === 0) state = 'target';
      else state = standing.length ? 'commands' : 'drawing';
    }
    return { state, standing };
  }, bannerOff, promptOff, kTurnLines, [1, 2, 3].map(slot => [165, 25 + 10 * slot, 316, 25 + 10 * slot + 8]));
}

async function waitBattle(page, states, ms = 8000) {
  let seen;
  for (const until = Date.now() + ms; Date.now() < until;) {
    seen = await battleState(page);
    if (states.includes(seen.state)) return seen;
    await sleep(50);
  }
  return seen;
}

// Fights the battle to its end: A, then the first enemy still standing, then a key past the
// turn's lines, until the window says the battle is won (or the warrior falls). `type(key)` types
// a key of the on-screen keyboard, `goOn()` answers a wait for a key.
async function fightToTheEnd(page, how, type, goOn) {
  let turns = 0, seen = await waitBattle(page, ['commands']), asked = true, told = true;
  while (seen.state === 'commands' && turns < 60) {
    await type('A');  // fight
    const target = await waitBattle(page, ['target']);
    asked = asked && target.state === 'target';
    await type(String(seen.standing[0]));  // the enemy's number
    const turn = await waitBattle(page, ['turn', 'won', 'over']);
    told = told && turn.state !== 'target';
    if (!turns) await page.screenshot({ path: path.join(scratch, how + '-battle-turn.png') });
    ++turns;
    await goOn();
    seen = await waitBattle(page, ['commands', 'won', 'over']);
    if (seen.state === 'won') {
      await page.screenshot({ path: path.join(scratch, how + '-battle-won.png') });
      await goOn();
      seen = await waitBattle(page, ['over']);
      seen.state = seen.state === 'over' ? 'won' : seen.state;
      break;
    }
  }
  await page.screenshot({ path: path.join(scratch, how + '-battle-end.png') });
  // The saved warrior, at 1 hit point and poisoned, mostly falls: then the screen is the native fall's.
  if (seen.state === 'over') await samePicture(page, 'defeated.png', 'the end of the battle fought by ' + how);
  report(asked && told, 'A typed on the on-screen keyboard (' + how + ') asks which enemy, and its number fights a turn, every turn');
  report(seen.state === 'won' || seen.state === 'over', 'the battle fought by ' + how + ' alone comes to its end',
         seen.state + ' after ' + turns + ' turns');
  return seen.state;
}
// Parts of the battle window: its top with the banner, the target prompt, the lines of a turn.
const kBattleBanner = [2, 2, 318, 20];
const kTargetPrompt = [160, 74, 316, 84];
const kTurnLines = [4, 124, 316, 190];
const kPlayerSide = [2, 2, 162, 124];

// The published folder holds the page's files and nothing else: exactly the files files.json lists
// and the service worker keeps, each of them one the page fetched while it played here or one it
// links to (the icons, the manifest, the licences), and everything the page fetched is among them.
// The audio worklet's modules, which the browser fetches out of the test's sight, are taken from
// the names audio.js loads (the first session hears the music play through them).
function publishedFolder() {
  const webDir = process.env.GLOOMFEN_WEB_DIR;
  const entries = fs.readdirSync(webDir, { withFileTypes: true });
  const present = entries.map(e => e.name).sort();
  const notFiles = entries.filter(e => !e.isFile()).map(e => e.name);
  const listed = JSON.parse(fs.readFileSync(path.join(webDir, 'files.json'))).files.map(f => f.name).concat(['files.json', 'sw.js']).sort();
  const worker = fs.readFileSync(path.join(webDir, 'sw.js'), 'utf8').match(/var kFiles = (\[[^\]]*\]);/);
  const kept = (worker ? JSON.parse(worker[1]) : []).concat(['sw.js']).sort();
  const differ = (a, b) => 'only in the folder: ' + a.filter(n => !b.includes(n)).join(' ') + '; only in the list: ' + b.filter(n => !a.includes(n)).join(' ');
  report(present.join() === listed.join() && notFiles.length === 0,
         'the published folder holds exactly the files files.json lists, all plain files', differ(present, listed) + '; not files: ' + notFiles.join(' '));
  report(kept.join() === present.join(), "the service worker's list is the published folder's files", differ(present, kept));
  const folders = [sourceDir, path.dirname(path.resolve(webDir))];
  const naming = present.filter(n => notFiles.indexOf(n) < 0 && folders.some(f => fs.readFileSync(path.join(webDir, n)).includes(f)));
  report(naming.length === 0, 'no published file names the folders the game was built from and in', naming.join(' '));
  if (!asked.size) return;  // GLOOMFEN_WEB_ONLY left out every session that plays from the folder
  const html = fs.readFileSync(path.join(webDir, 'index.html'), 'utf8');
  const linked = Array.from(html.matchAll(/(?:href|src)="([^":]+)"/g), m => m[1])
    .concat(JSON.parse(fs.readFileSync(path.join(webDir, 'manifest.webmanifest'))).icons.map(i => i.src), ['sw.js'],
            Array.from(fs.readFileSync(path.join(webDir, 'audio.js'), 'utf8').matchAll(/= '([\w.-]+\.js)'/g), m => m[1]));
  const used = new Set([...asked, ...linked]);
  report([...used].every(n => present.includes(n)) && answeredBadly.length === 0,
         'every file the page fetched or links to is published, and was served',
         'missing: ' + [...used].filter(n => !present.includes(n)).join(' ') + '; answered: ' + answeredBadly.join(' '));
  report(present.every(n => used.has(n)), 'every published file is one the page fetched or links to',
         'unused: ' + present.filter(n => !used.has(n)).join(' '));
}

// What a player on a slow line fetches: every file of the page, as a server that compresses sends it.
function pageWeight() {
  const webDir = process.env.GLOOMFEN_WEB_DIR;
  const names = JSON.parse(fs.readFileSync(path.join(webDir, 'files.json'))).files.map(f => f.name).concat(['files.json', 'sw.js']);
  const gzipped = names.reduce((sum, name) => sum + zlib.gzipSync(fs.readFileSync(path.join(webDir, name)), { level: 9 }).length, 0);
  report(gzipped <= kMostGzippedBytes, 'the page is at most 2.5 MB gzipped in all', (gzipped / 1e6).toFixed(2) + ' MB');
}

(async () => {
  const profile = path.join(scratch, 'profile');
  const port = new URL(url).port;
  const sessions = {
    first: () => firstSession(profile),
    second: () => secondSession(profile),
    pad: () => padSession(profile),
    phone: () => phoneSession(path.join(scratch, 'profile-phone'), 390, 844, 'phone-portrait'),
    phoneLandscape: () => phoneSession(path.join(scratch, 'profile-phone-landscape'), 844, 390, 'phone-landscape'),
    padGame: () => padGameSession(path.join(scratch, 'profile-pad')),
    phoneBattle: () => phoneBattleSession(path.join(scratch, 'profile-phone-battle')),
    plainHttp: () => plainHttpSession(path.join(scratch, 'profile-http'), port),
    offline: () => offlineSession(path.join(scratch, 'profile-offline')),
    loading: () => loadingSession(path.join(scratch, 'profile-slow'), port),
    bootError: () => bootErrorSession(path.join(scratch, 'profile-broken')),
    weight: async () => pageWeight(),
    language: () => languageSession(path.join(scratch, 'profile-language')),
    // Last, once every session has played from the folder.
    published: async () => publishedFolder(),
  };
  // GLOOMFEN_WEB_ONLY=name,name runs only those sessions, for work on one of them.
  const only = (process.env.GLOOMFEN_WEB_ONLY || '').split(',').filter(Boolean);
  try {
    for (const [name, run] of Object.entries(sessions))
      if (!only.length || only.includes(name)) await run();
  } catch (e) {
    report(false, 'the browser run went through', String(e && e.stack || e));
  }
  console.log(passed + ' passed, ' + failed + ' failed');
  process.exit(failed ? 1 : 0);
})();
