// Browser tests of the web build: Debian's chromium (found on PATH, or $PAWTRAIL_CHROMIUM) driven
// by playwright-core, against build-web/ served on localhost. Run by tools/web.sh --test.
//   node tests/web/run.mjs BUILD_WEB_FOLDER
// Waits are generous but bounded: the software renderer of a 2-core machine draws a level at a
// few frames a second, so tests wait for game states, never for wall-clock durations.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { resolve } from 'node:path';
import { launch } from './browser.mjs';
import { serve } from './serve.mjs';

const folder = resolve(process.argv[2] || 'build-web');
const waitMs = 60000;
// Bounds each test as a whole, so a stuck page fails the run rather than hanging it.
const bounded = { timeout: 300000 };
let server, browser, base;

before(async () => {
  server = await serve(folder);
  base = `http://127.0.0.1:${server.address().port}/`;
  browser = await launch();
});

after(async () => {
  await browser?.close();
  server?.close();
});

// A page of the game with its console collected; `args` go to the game as on the command line.
async function open(args = '') {
  const page = await browser.newPage();
  const log = { errors: [], lines: [] };
  page.on('console', (m) => {
    log.lines.push(m.text());
    if (m.type() === 'error') log.errors.push(m.text());
  });
  page.on('pageerror', (e) => log.errors.push(e.message));
  await page.goto(base + (args ? '?args=' + encodeURIComponent(args) : ''));
  await until(page, () => window.pawtrailStats && window.pawtrailStats.frames > 0);
  return { page, log };
}

function until(page, fn, arg) {
  return page.waitForFunction(fn, arg, { timeout: waitMs, polling: 100 });
}

async function logged(log, pattern) {
  const end = Date.now() + waitMs;
  while (Date.now() < end) {
    if (log.lines.some((l) => pattern.test(l))) return;
    await new Promise((r) => setTimeout(r, 100));
  }
  assert.fail(`no console line matched ${pattern}`);
}

// Game frames, not milliseconds: waits until `count` more frames have run.
async function frames(page, count) {
  const now = await page.evaluate(() => window.pawtrailStats.frames);
  await until(page, (n) => window.pawtrailStats.frames >= n, now + count);
}

const started = (level) => new RegExp(`"progression_start","labels":\\["[^"]*","${String(level).padStart(4, '0')}"\\]`);
const won = (level) => new RegExp(`"progression_complete","labels":\\["[^"]*","${String(level).padStart(4, '0')}"\\]`);

test('the page loads and plays with no console error', bounded, async () => {
  const { page, log } = await open();
  await frames(page, 30);
  const stats = await page.evaluate(() => window.pawtrailStats);
  console.log(`first frame ${stats.firstFrameMs.toFixed(0)} ms after the page started loading; ` +
              `per frame: simulation ${stats.simulationMs.toFixed(2)} ms, drawing ${stats.drawingMs.toFixed(2)} ms`);
  assert.deepEqual(log.errors, []);
  await page.close();
});

// Touches through the browser's own touch events, as a phone sends them.
async function touchscreen(page) {
  const cdp = await page.context().newCDPSession(page);
  return (type, x, y) => cdp.send('Input.dispatchTouchEvent',
    { type, touchPoints: type === 'touchEnd' ? [] : [{ x, y, id: 1 }] });
}

// Points of the 390 x 844 page: the goal popup's "Let's go!" and the start menu's "Play".
const letsGo = [195, 521];
const play = [195, 681];

async function tap(touch, page, [x, y]) {
  await touch('touchStart', x, y);
  await frames(page, 2);
  await touch('touchEnd');
  await frames(page, 2);
}

// A level opens with the camera's scroll and the goal popup; its button starts the walk.
async function startWalking(page, touch) {
  await until(page, () => window.pawtrailStats.walker !== null && window.pawtrailStats.gameTime > 3);
  await tap(touch, page, letsGo);
}

test('a touch drag on the joystick moves the walker', bounded, async () => {
  const { page, log } = await open('--level 0');
  await logged(log, started(0));
  const touch = await touchscreen(page);
  await startWalking(page, touch);
  const from = await page.evaluate(() => window.pawtrailStats.walker);
  // Drag up from the lower middle and hold there: the joystick steers up the course (+z). The
  // popup may still be closing on a slow machine, so the drag is tried again a few times.
  let moved = false;
  for (let attempt = 0; attempt < 4 && !moved; ++attempt) {
    await touch('touchStart', 195, 700);
    for (let i = 1; i <= 5; ++i) {
      await touch('touchMove', 195, 700 - i * 16);
      await frames(page, 1);
    }
    await frames(page, 60);
    moved = await page.evaluate((z) => window.pawtrailStats.walker.z > z + 1, from.z);
    await touch('touchEnd');
    if (!moved) await tap(touch, page, letsGo);
  }
  assert.ok(moved, 'the walker did not move up the course');
  assert.deepEqual(log.errors, []);
  await page.close();
});

let savedPlayer = '';
const readData = (page, name) => page.evaluate((path) => {
  const fs = window.pawtrailModule.FS;
  try { return fs.readFile(path, { encoding: 'utf8' }); } catch { return ''; }
}, '/data/' + name);

test('the win key finishes a level and the progress reaches the browser storage', bounded, async () => {
  const { page, log } = await open();
  const touch = await touchscreen(page);
  await frames(page, 10);
  await tap(touch, page, play);
  await logged(log, started(0));
  await startWalking(page, touch);
  // Keys reach the game through the focused canvas. The key counts once the goal popup has
  // closed and the walk is on, so it is pressed again until the level is won.
  await page.bringToFront();
  await page.locator('#canvas').focus();
  const done = won(0);
  for (let attempt = 0; attempt < 20 && !log.lines.some((l) => done.test(l)); ++attempt) {
    await page.keyboard.down('w');
    await frames(page, 3);
    await page.keyboard.up('w');
    await frames(page, 30);
  }
  await logged(log, done);
  await until(page, () => {
    const fs = window.pawtrailModule.FS;
    try {
      return /"CurrentLevel": 1/.test(fs.readFile('/data/preferences.json', { encoding: 'utf8' })) &&
             window.pawtrailStats.savesSynced;
    } catch { return false; }
  });
  savedPlayer = await readData(page, 'player_data.json');
  assert.match(savedPlayer, /"savedDogs":\[\{/);
  assert.deepEqual(log.errors, []);
  await page.close();
});

// The page of the test before is closed: this is the player coming back to the game.
test('closing the page and opening it again keeps the level, the cookies and the yard', bounded, async () => {
  const { page, log } = await open();
  assert.match(await readData(page, 'preferences.json'), /"CurrentLevel": 1/);
  assert.equal(await readData(page, 'player_data.json'), savedPlayer);
  const touch = await touchscreen(page);
  await frames(page, 10);
  await tap(touch, page, play);
  await logged(log, started(1));
  assert.deepEqual(log.errors, []);
  await page.close();
});
