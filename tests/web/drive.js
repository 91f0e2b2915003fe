// tests/web/drive.js - plays the browser version in headless Chromium and holds it to the native game's runs.
//
// node drive.js URL NATIVE_DIR SCRATCH_DIR
// NATIVE_DIR holds what the native headless game made from the same keys (test-web.sh): its shots,
// its save.dat and its music. The browser runs in real time; its clock is held at the native
// game's start time (12:00:00 on 1 January 2000) so the loading screen and the seed agree.
'use strict';

const fs = require('fs');
const path = require('path');
const puppeteer = require('puppeteer-core');

const [url, nativeDir, scratch] = process.argv.slice(2);
const kStart = Date.UTC(2000, 0, 1, 12, 0, 0);
const kChromium = process.env.CHROMIUM || '/usr/bin/chromium-headless-shell';
const kNewGameKeys = ['Enter', 'B', 'o', 'Enter', ...Array(12).fill('Enter')];
const kHeartlandSong = '/data/DUNGEON.MID';

let passed = 0, failed = 0;
function report(ok, what, detail) {
  if (ok) ++passed; else ++failed;
  console.log((ok ? 'ok - ' : 'not ok - ') + what + (detail ? ' (' + detail + ')' : ''));
}
const sleep = ms => new Promise(r => setTimeout(r, ms));

async function launch(profile, withPad) {
  const browser = await puppeteer.launch({
    executablePath: kChromium, headless: 'shell', userDataDir: profile,
    args: ['--no-sandbox', '--disable-gpu', '--mute-audio'],
  });
  const page = await browser.newPage();
  page.on('pageerror', e => console.log('page error: ' + e.message));
  page.on('console', m => { if (m.type() === 'error') console.log('page console: ' + m.text()); });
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

async function typeKeys(page, keys) {
  for (const key of keys) {
    await page.keyboard.press(key);
    await sleep(60);
  }
}

// The game's 320x200 picture against a native shot: waits up to `ms` for them to agree, and
// returns the pixels that still differ.
async function differsFrom(page, shot, ms = 8000) {
  const png = fs.readFileSync(path.join(nativeDir, shot)).toString('base64');
  return page.evaluate(async (png, ms) => {
    const blob = await (await fetch('data:image/png;base64,' + png)).blob();
    const bitmap = await createImageBitmap(blob, { colorSpaceConversion: 'none', premultiplyAlpha: 'none' });
    const want = new OffscreenCanvas(bitmap.width, bitmap.height).getContext('2d');
    want.drawImage(bitmap, 0, 0);
    const expected = want.getImageData(0, 0, bitmap.width, bitmap.height).data;
    const screen = document.getElementById('screen');
    let differing = -1;
    for (const until = performance.now() + ms; performance.now() < until;) {
      if (screen.width === bitmap.width && screen.height === bitmap.height) {
        const got = screen.getContext('2d').getImageData(0, 0, screen.width, screen.height).data;
        differing = 0;
        for (let i = 0; i < got.length; i += 4)
          if (got[i] !== expected[i] || got[i + 1] !== expected[i + 1] || got[i + 2] !== expected[i + 2]) ++differing;
        if (differing === 0) return 0;
      }
      await new Promise(r => setTimeout(r, 50));
    }
    return differing;
  }, png, ms);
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

  await typeKeys(page, ['Enter']);
  await samePicture(page, 'title.png', 'the title after the first key');
  await page.screenshot({ path: path.join(scratch, 'page-title.png') });

  // Alt+Enter switches full screen and back, and the game never sees the Enter.
  const altEnter = async () => {
    await page.keyboard.down('Alt');
    await page.keyboard.press('Enter');
    await page.keyboard.up('Alt');
  };
  await altEnter();
  report(await waitFor(page, () => document.fullscreenElement && document.fullscreenElement.id === 'stage', null, 3000),
         'Alt+Enter shows the game full screen');
  await page.screenshot({ path: path.join(scratch, 'page-fullscreen.png') });
  await altEnter();
  report(await waitFor(page, () => !document.fullscreenElement, null, 3000), 'Alt+Enter again leaves full screen');
  await samePicture(page, 'title.png', 'the title after Alt+Enter twice');
  await typeKeys(page, [' ']);  // the title's menu ignores it; a page would scroll
  report(await waitFor(page, () => Module.page.audioContext().state === 'running'),
         "the page's audio graph runs after the first key");

  await typeKeys(page, kNewGameKeys);
  await samePicture(page, 'room.png', 'the first room after a new game');

  await page.screenshot({ path: path.join(scratch, 'page-room.png') });
  await typeKeys(page, ['Escape']);
  await samePicture(page, 'menu.png', 'the game menu');

  const storedBefore = await page.evaluate(() => Module.page.stored());
  await typeKeys(page, ['ArrowDown', 'ArrowDown', 'Enter']);
  await samePicture(page, 'saved.png', 'Save Game');
  const scroll = await page.evaluate(() => ({ y: window.scrollY, room: document.documentElement.scrollHeight - innerHeight }));
  report(scroll.room > 0 && scroll.y === 0, 'Space and the arrows leave the page where it was',
         'the page could scroll ' + scroll.room + ' px, scrolled ' + scroll.y);
  report(await waitFor(page, n => Module.page.stored() > n, storedBefore),
         "the save reaches the browser's storage");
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

  // The save and a screenshot come out of the browser as downloads.
  await page.click('#download');
  await typeKeys(page, ['F12']);
  let shot = null;
  for (let i = 0; i < 100 && !shot; ++i) {
    await sleep(50);
    shot = fs.readdirSync(scratch).find(f => /^gloomfen-\d{8}-\d{6}\.png$/.test(f));
  }
  const downloaded = path.join(scratch, 'save.dat');
  report(fs.existsSync(downloaded) && fs.readFileSync(downloaded).equals(Buffer.from(nativeSave)),
         'Download save gives the save file');
  report(!!shot, 'F12 downloads a screenshot named as on the desktop', shot || 'none');
  if (shot) {
    fs.copyFileSync(path.join(scratch, shot), path.join(nativeDir, 'f12.png'));
    await samePicture(page, 'f12.png', 'the downloaded screenshot');  // holds the picture it shows
  }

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
  await browser.close();
}

async function secondSession(profile) {
  const { browser, page } = await launch(profile);
  await page.goto(url);
  await samePicture(page, 'loading.png', 'the loading screen after the browser restarted');
  const nativeSave = Array.from(fs.readFileSync(path.join(nativeDir, 'save.dat')));
  report((await pageSave(page) || []).join() === nativeSave.join(), 'the save is still there after the browser restarted');
  await typeKeys(page, ['Enter', 'ArrowDown', 'Enter']);
  await samePicture(page, 'loaded.png', 'Load Game after the restart');
  await browser.close();
}

async function pressPad(page, button) {
  for (const down of [true, false]) {
    await page.evaluate((button, down) => {
      const b = window.testPad.buttons[button];
      b.pressed = down;
      b.value = down ? 1 : 0;
      window.testPad.timestamp = performance.now();
    }, button, down);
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

(async () => {
  const profile = path.join(scratch, 'profile');
  try {
    await firstSession(profile);
    await secondSession(profile);
    await padSession(profile);
  } catch (e) {
    report(false, 'the browser run went through', String(e && e.stack || e));
  }
  console.log(passed + ' passed, ' + failed + ' failed');
  process.exit(failed ? 1 : 0);
})();
