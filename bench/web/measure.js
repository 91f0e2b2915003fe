// bench/web/measure.js - the browser page's cost against the bare canvas page (floor.html), side by side.
//
// node measure.js URL_OF_THE_PAGE_FOLDER [SECONDS] [ROUNDS]
// Serves nothing itself: URL is where index.html and floor.html are served (measure.sh serves
// them). Each round measures, one after another in fresh headless Chromium browsers (software
// compositing), the floor and the game at its loading screen, at the title and walking in the
// fens; for each it takes the CPU time of the whole browser (every process) over the seconds and
// its threads' context switches (wake-ups), and prints the medians of the rounds with their spread
// and each state's ratio to the floor.
'use strict';

const fs = require('fs');
const puppeteer = require('puppeteer-core');

const [base, secondsArg, roundsArg] = process.argv.slice(2);
const kSeconds = Number(secondsArg || 10);
const kRounds = Number(roundsArg || 3);
const kChromium = process.env.CHROMIUM || '/usr/bin/chromium-headless-shell';
const kTicks = 100;  // clock ticks a second of /proc's CPU times
// The page settles first: the service worker keeps the page's files after the first frame.
const kSettleMs = 4000;
const sleep = ms => new Promise(r => setTimeout(r, ms));

// The processes of a browser: its own and every descendant.
function tree(root) {
  const parents = {};
  for (const pid of fs.readdirSync('/proc').filter(n => /^\d+$/.test(n))) {
    try {
      const stat = fs.readFileSync('/proc/' + pid + '/stat', 'utf8');
      parents[pid] = stat.slice(stat.lastIndexOf(')') + 2).split(' ')[1];
    } catch (e) { /* gone */ }
  }
  const all = [String(root)];
  for (let grew = true; grew;) {
    grew = false;
    for (const [pid, parent] of Object.entries(parents))
      if (all.includes(parent) && !all.includes(pid)) { all.push(pid); grew = true; }
  }
  return all;
}

// CPU seconds and context switches of all threads of those processes.
function usage(pids) {
  let cpu = 0, switches = 0;
  for (const pid of pids) {
    let tasks = [];
    try { tasks = fs.readdirSync('/proc/' + pid + '/task'); } catch (e) { continue; }
    for (const tid of tasks) {
      try {
        const stat = fs.readFileSync('/proc/' + pid + '/task/' + tid + '/stat', 'utf8');
        const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
        cpu += (Number(fields[11]) + Number(fields[12])) / kTicks;
        const status = fs.readFileSync('/proc/' + pid + '/task/' + tid + '/status', 'utf8');
        switches += Number(/voluntary_ctxt_switches:\s+(\d+)/.exec(status)[1]) +
                    Number(/nonvoluntary_ctxt_switches:\s+(\d+)/.exec(status)[1]);
      } catch (e) { /* gone */ }
    }
  }
  return { cpu, switches };
}

async function measure(browser) {
  const pids = tree(browser.process().pid);
  const a = usage(pids), t0 = Date.now();
  await sleep(kSeconds * 1000);
  const b = usage(tree(browser.process().pid)), t1 = Date.now();
  const wall = (t1 - t0) / 1000;
  return { cpu: 100 * (b.cpu - a.cpu) / wall, wakeups: (b.switches - a.switches) / wall };
}

async function open(path) {
  const browser = await puppeteer.launch({ executablePath: kChromium, headless: 'shell',
    args: ['--no-sandbox', '--disable-gpu', '--mute-audio'] });
  const page = await browser.newPage();
  await page.setViewport({ width: 1000, height: 900 });
  await page.goto(base + path);
  return { browser, page };
}

// Waits for the game's first frame, asking the page as a script would (puppeteer's own evaluate
// counts as a player's gesture, which would let the music's audio device start).
async function firstFrame(page) {
  const client = await page.createCDPSession();
  for (const until = Date.now() + 30000; Date.now() < until; await sleep(100)) {
    const { result } = await client.send('Runtime.evaluate', { expression: 'window.Module && Module.page && Module.page.frames() > 0',
                                                               userGesture: false, returnByValue: true });
    if (result.value) return;
  }
  throw new Error('no frame');
}

async function keys(page, list) {
  for (const key of list) { await page.keyboard.press(key); await sleep(80); }
}

// Holds Left and Right in turn while the measurement runs, out in the fens by the house.
async function walkWhile(page, measuring) {
  let done = false;
  const walking = (async () => {
    for (let i = 0; !done; ++i) {
      const key = i % 2 ? 'ArrowRight' : 'ArrowLeft';
      await page.keyboard.down(key);
      await sleep(1500);
      await page.keyboard.up(key);
    }
  })();
  const result = await measuring;
  done = true;
  await walking;
  return result;
}

const states = {
  // A blank page: what the browser costs doing nothing.
  async blank() {
    const { browser } = await open('blank.html');
    await sleep(1000);
    const r = await measure(browser);
    await browser.close();
    return r;
  },
  async floor(size) {
    const { browser } = await open('floor.html?w=' + size.w + '&h=' + size.h);
    await sleep(1000);
    const r = await measure(browser);
    await browser.close();
    return r;
  },
  async loading() {
    const { browser, page } = await open('index.html');
    await firstFrame(page);
    await sleep(kSettleMs);
    const r = await measure(browser);
    await browser.close();
    return r;
  },
  async title() {
    const { browser, page } = await open('index.html');
    await firstFrame(page);
    await keys(page, ['Enter']);
    await sleep(kSettleMs);
    const r = await measure(browser);
    await browser.close();
    return r;
  },
  async walking() {
    const { browser, page } = await open('index.html');
    await firstFrame(page);
    // The music off, as the floor has none.
    await keys(page, ['Enter', 'Enter', 'B', 'o', 'Enter', ...Array(12).fill('Enter'), 'm']);
    await sleep(500);
    await page.keyboard.down('ArrowDown');  // out of the house
    await sleep(1500);
    await page.keyboard.up('ArrowDown');
    await sleep(500);
    const r = await walkWhile(page, measure(browser));
    await browser.close();
    return r;
  },
};

const median = list => list.slice().sort((a, b) => a - b)[Math.floor(list.length / 2)];

(async () => {
  // The picture's size as the game's page lays it out in this window, for the floor to match.
  const { browser, page } = await open('index.html');
  await firstFrame(page);
  const size = await page.evaluate(() => {
    const box = document.getElementById('display').getBoundingClientRect();
    return { w: Math.round(box.width), h: Math.round(box.height) };
  });
  await browser.close();
  console.log('# picture ' + size.w + 'x' + size.h + ' CSS px in a 1000x900 window, ' + kSeconds + ' s a measurement, ' +
              kRounds + ' rounds');
  const results = {};
  for (let round = 0; round < kRounds; ++round)
    for (const [name, run] of Object.entries(states)) (results[name] = results[name] || []).push(await run(size));
  const floorCpu = median(results.floor.map(r => r.cpu));
  const floorWakeups = median(results.floor.map(r => r.wakeups));
  console.log('state      CPU % of a core (min-max)   wake-ups/s (min-max)   CPU vs floor   wake-ups vs floor');
  for (const [name, list] of Object.entries(results)) {
    const cpu = list.map(r => r.cpu), wake = list.map(r => r.wakeups);
    console.log(name.padEnd(10) + (median(cpu).toFixed(1) + ' (' + Math.min(...cpu).toFixed(1) + '-' + Math.max(...cpu).toFixed(1) + ')').padEnd(28) +
                (median(wake).toFixed(0) + ' (' + Math.min(...wake).toFixed(0) + '-' + Math.max(...wake).toFixed(0) + ')').padEnd(23) +
                (median(cpu) / floorCpu).toFixed(2).padEnd(15) + (median(wake) / floorWakeups).toFixed(2));
  }
})();
