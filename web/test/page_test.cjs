// Drives the browser build in Debian's headless Chromium: first what the page costs (the bytes
// a first visit transfers, the time from the navigation to the first frame with a warm cache,
// the longest frame of the first 10 s; each printed, and past its aim in AIMS a failure), then
// the menu draws (and keeps 16:9 in a
// window of another shape; held upright, a hint asks to turn the device), the first level
// starts from the menu's first button and the sound with that click, a held Space scores, a
// won level unlocks the next for good (the unlock is still there after a reload), and the quit
// button ends the game with a word from the page.
// One line on failure, exit status 1.
//
//   node page_test.cjs URL SHOTS_FOLDER
//
// The game's state is read from the page (Module.candybeamState(): the JSON of the run's
// report); screenshots go to SHOTS_FOLDER.
'use strict';

const fs = require('fs');
const os = require('os');
const path = require('path');
const puppeteer = require('puppeteer-core');

const [url, shots] = process.argv.slice(2);
if (!url || !shots) {
  console.error('usage: node page_test.cjs URL SHOTS_FOLDER');
  process.exit(2);
}

class TestFailure extends Error {}
const fail = (why) => {
  throw new TestFailure(why);
};
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

/// Waits until `check()` gives something true, up to `seconds`; fails naming `what`.
async function until(what, seconds, check) {
  const end = Date.now() + seconds * 1000;
  let last;
  while (Date.now() < end) {
    try {
      last = await check();
      if (last) return last;
    } catch (err) {
      last = err.message;
    }
    await sleep(100);
  }
  fail(`${what} (not within ${seconds} s; last: ${JSON.stringify(last)})`);
}

const state = (page) =>
  page.evaluate(() => (window.Module && Module.candybeamState ? Module.candybeamState() : null));

/// A screenshot saved as NAME.png; fails if it is one flat colour (nothing drawn). The picture
/// is decoded by the page itself, which has a PNG decoder.
async function shot(page, name) {
  const file = path.join(shots, name + '.png');
  const png = Buffer.from(await page.screenshot({type: 'png'}));
  fs.writeFileSync(file, png);
  const colours = await page.evaluate(async (data) => {
    const img = new Image();
    img.src = 'data:image/png;base64,' + data;
    await img.decode();
    const c = document.createElement('canvas');
    c.width = 160;
    c.height = 90;
    const g = c.getContext('2d');
    g.drawImage(img, 0, 0, c.width, c.height);
    const px = g.getImageData(0, 0, c.width, c.height).data;
    const seen = new Set();
    for (let i = 0; i < px.length; i += 4) seen.add((px[i] >> 4) << 8 | (px[i + 1] >> 4) << 4 | px[i + 2] >> 4);
    return seen.size;
  }, png.toString('base64'));
  if (colours < 8) fail(`${name}.png is blank (${colours} colours): nothing was drawn`);
  console.log(`web test: ${file} (${colours} colours)`);
}

/// A point of the game's 1920x1080 screen, in the page's pixels.
async function toPage(page, x, y) {
  const box = await (await page.$('#canvas')).boundingBox();
  return {x: box.x + (x / 1920) * box.width, y: box.y + (y / 1080) * box.height};
}

/// Held about 100 ms, so that the press falls in at least one frame.
async function holdKey(page, key) {
  await page.keyboard.down(key);
  await sleep(120);
  await page.keyboard.up(key);
}

async function open(page, query) {
  await page.goto(url + (query || ''), {waitUntil: 'load'});
  return until('the game starts', 60, async () => {
    const s = await state(page);
    return s && s.frame > 30 ? s : null;
  });
}

// What the page may cost on this machine: bytes over the wire for a first visit, milliseconds
// from the navigation to the game's first frame with the files in the browser's cache, and the
// longest frame of the browser's loop in the first 10 s after the navigation.
const AIMS = {bytes: 2.5e6, firstFrameMs: 700, longestFrameMs: 20};
const FRAME_WINDOW_MS = 10000;

/// What the browser fetched for the page: bytes over the wire (headers included, 0 for a file
/// the cache gave) and the bodies as sent, as the page's PerformanceResourceTiming tells.
const transferred = (page) =>
  page.evaluate(() => {
    const entries = [...performance.getEntriesByType('navigation'), ...performance.getEntriesByType('resource')];
    const files = entries.map((e) => ({name: e.name.replace(/^.*\//, '') || '/', wire: e.transferSize, body: e.encodedBodySize, size: e.decodedBodySize}));
    return {wire: files.reduce((n, f) => n + f.wire, 0), files};
  });

/// Loads the page and waits for its first frame: milliseconds from the navigation to it.
async function firstFrame(page, query) {
  await page.goto(url + (query || ''), {waitUntil: 'load'});
  return until('the first frame', 60, () => page.evaluate(() => Module.candybeamTiming.firstFrame));
}

/// The longest frame of the browser's loop from the first frame until FRAME_WINDOW_MS after the
/// navigation, waiting for that moment to come; [milliseconds, when it began].
async function longestFrame(page) {
  const now = await page.evaluate(() => performance.now());
  await sleep(Math.max(0, FRAME_WINDOW_MS - now) + 100);
  return page.evaluate((windowMs) => {
    let longest = [0, 0];
    for (const [at, ms] of Module.candybeamTiming.frames) if (at < windowMs && ms > longest[0]) longest = [ms, at];
    return longest;
  }, FRAME_WINDOW_MS);
}

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const kB = (bytes) => `${(bytes / 1000).toFixed(0)} kB`;

/// The page's weight and speed against AIMS: a first visit (an empty cache), then warm loads.
async function measure(page) {
  const cold = await firstFrame(page);
  const sent = await transferred(page);
  const listed = sent.files.map((f) => `${f.name} ${kB(f.wire)} (${kB(f.size)})`).join(', ');
  console.log(`web test: a first visit took ${kB(sent.wire)} over the wire: ${listed}; first frame at ${cold.toFixed(0)} ms`);
  if (sent.files.some((f) => f.name === 'index.wasm' && f.wire === 0)) fail('the first visit took index.wasm from a cache');
  const warm = [];
  for (let i = 0; i < 3; ++i) warm.push(await firstFrame(page));
  const again = await transferred(page);
  const [longest, at] = await longestFrame(page);
  const making = await page.evaluate(() => Module.candybeamTiming.firstTick);
  const firstMs = median(warm);
  console.log(`web test: with a warm cache the first frame came at ${firstMs.toFixed(0)} ms (median of ${warm.map((ms) => ms.toFixed(0)).join(', ')}; ${kB(again.wire)} over the wire)`);
  console.log(`web test: the longest frame in the first ${FRAME_WINDOW_MS / 1000} s took ${longest.toFixed(1)} ms (at ${at.toFixed(0)} ms; before it, making the game and its first frame took ${making.toFixed(0)} ms)`);
  // For ./bench.sh's table.
  fs.writeFileSync(path.join(shots, 'figures.json'),
                   JSON.stringify({bytes: sent.wire, firstFrameMs: firstMs, longestFrameMs: longest}) + '\n');
  if (sent.wire > AIMS.bytes) fail(`a first visit transferred ${kB(sent.wire)}, more than ${kB(AIMS.bytes)}`);
  if (firstMs > AIMS.firstFrameMs) fail(`with a warm cache the first frame came at ${firstMs.toFixed(0)} ms, later than ${AIMS.firstFrameMs} ms`);
  if (longest > AIMS.longestFrameMs) fail(`a frame at ${at.toFixed(0)} ms took ${longest.toFixed(1)} ms, longer than ${AIMS.longestFrameMs} ms`);
}

async function run(browser) {
  const page = await browser.newPage();
  await page.setViewport({width: 1280, height: 720});
  const errors = [];
  page.on('pageerror', (err) => errors.push(err.message));
  page.on('console', (msg) => {
    if (process.env.CANDYBEAM_WEB_TEST_VERBOSE) console.log('page: ' + msg.text());
    if (/Aborted|exception thrown|RuntimeError/.test(msg.text())) errors.push(msg.text());
  });
  const noErrors = () => {
    if (errors.length) fail('the page reported: ' + errors[0]);
  };

  await measure(page);
  noErrors();

  // The menu.
  let s = await open(page);
  if (s.scene !== 'Menu') fail(`the game started in ${s.scene}, not the menu`);
  if (s.maxAllowLevel !== 1) fail(`a fresh browser has level ${s.maxAllowLevel} open, not 1`);
  await shot(page, 'menu');
  noErrors();

  // A window of another shape: the canvas fills it one way and keeps 16:9.
  await page.setViewport({width: 900, height: 800});
  await sleep(500);
  const box = await (await page.$('#canvas')).boundingBox();
  if (Math.abs(box.width - 900) > 1 || Math.abs(box.width / box.height - 16 / 9) > 0.01)
    fail(`in a 900x800 window the canvas is ${box.width}x${box.height}, not 900 wide at 16:9`);
  await shot(page, 'menu-900x800');

  // A phone held upright: a hint to turn it covers the thin strip; in landscape it is gone.
  const turnHint = () =>
    page.evaluate(() => {
      const hint = document.getElementById('turn');
      return getComputedStyle(hint).display === 'none' ? null : hint.textContent.trim();
    });
  await page.setViewport({width: 390, height: 844});
  await sleep(300);
  const hint = await turnHint();
  if (hint !== 'Turn your device') fail(`held upright, the page shows ${JSON.stringify(hint)}, not the hint to turn`);
  await page.screenshot({path: path.join(shots, 'portrait.png')});
  await page.setViewport({width: 844, height: 390});
  await sleep(300);
  if ((await turnHint()) !== null) fail('in landscape the hint to turn the device is still there');
  await page.setViewport({width: 1280, height: 720});
  await sleep(500);

  // Its first button starts the first level.
  const button = await toPage(page, 1400, 372);
  await page.mouse.move(button.x, button.y);
  await page.mouse.down();
  await sleep(120);
  await page.mouse.up();
  await until('the first button starts Level1', 20, async () => (await state(page)).scene === 'Level1');
  // The click was the page's first input: the sound is on now, as browsers allow.
  const sound = await page.evaluate(() => {
    const ctx = Module.SDL2 && Module.SDL2.audioContext;
    return ctx ? ctx.state : 'no audio context';
  });
  if (sound !== 'running') fail(`the sound did not start with the first click (${sound})`);
  await sleep(1500);
  await shot(page, 'level');

  // Space fires; held a moment, as a player would. Some shots miss: try for a while.
  const before = {frame: (await state(page)).frame, at: Date.now()};
  s = await until('a held Space scores points', 60, async () => {
    await holdKey(page, 'Space');
    await sleep(900);
    const now = await state(page);
    return now.points > 0 ? now : null;
  });
  const rate = ((s.frame - before.frame) * 1000) / (Date.now() - before.at);
  console.log(`web test: Space scored ${s.points} points (the page ran ${rate.toFixed(0)} frames a second)`);
  await shot(page, 'scored');
  noErrors();

  // A won level opens the next one, and the browser keeps it.
  s = await open(page, '?arg=--autoplay&arg=--level&arg=1');
  s = await until('the bot wins Level1 and level 2 opens', 150, async () => {
    const now = await state(page);
    return now.maxAllowLevel >= 2 ? now : null;
  });
  await shot(page, 'won');
  await until('the progress is written to the browser store', 20, () =>
    page.evaluate(() => Module.candybeamStoreWrites > 0 && Module.candybeamStoreIdle()));
  noErrors();

  s = await open(page);
  if (s.maxAllowLevel < 2) fail(`after a reload level ${s.maxAllowLevel} is the last open, not 2`);
  const stored = await page.evaluate(() => FS.readFile('/data/levels.xml', {encoding: 'utf8'}));
  const kept = /<MaxAllowLevel>(\d+)<\/MaxAllowLevel>/.exec(stored);
  if (!kept || Number(kept[1]) < 2) fail(`/data/levels.xml after the reload does not open level 2: ${stored}`);
  await shot(page, 'reloaded');
  noErrors();

  // The menu's last button ends the game: the page says so rather than stand still.
  const quit = await toPage(page, 1410, 952);
  await page.mouse.click(quit.x, quit.y, {delay: 120});
  await until('the quit button ends the game and the page tells', 10, () =>
    page.evaluate(() => document.getElementById('status').textContent.includes('Reload')));
  await shot(page, 'ended');
  noErrors();
  console.log('web test: all passed');
}

(async () => {
  fs.mkdirSync(shots, {recursive: true});
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'candybeam-chromium-'));
  const args = [
    '--headless', '--no-first-run', '--disable-background-networking', '--disable-component-update',
    '--disable-sync', '--enable-unsafe-swiftshader', `--user-data-dir=${profile}`,
    '--window-size=1280,720',
  ];
  // Chromium's sandbox refuses to start as root.
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  let browser;
  let status = 0;
  try {
    // headless: false, since the flags above already say it; puppeteer would add its own.
    browser = await puppeteer.launch({executablePath: '/usr/bin/chromium', headless: false, args});
    await run(browser);
  } catch (err) {
    console.error('web test: ' + (err instanceof TestFailure ? err.message : 'failed: ' + err.message));
    status = 1;
  } finally {
    if (browser) await browser.close().catch(() => {});
    fs.rmSync(profile, {recursive: true, force: true});
  }
  process.exit(status);
})();
