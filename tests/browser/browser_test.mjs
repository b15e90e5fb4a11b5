// The web build in Debian's headless Chromium with touch, at a tablet's and a
// phone's size: the home screen comes up, a tap goes into each activity and a
// week, a word is dragged where a game has landed, Tab and Enter open a
// screen, and the page's trace shows the same screens as the same steps in
// the headless driver (the app under node) and that clips played; ?scan=
// moves the focus by itself. A teacher's week pack in the site plays its own
// clips. The service worker keeps every clip, so an
// offline start plays them all; a clip that failed plays once the network is
// back; the audio context sleeps after the last clip; ordinary play puts no
// warning on the console. The site is served as scripts/run --web serves it
// (compressed copies) and loads over a shaped slow link; a reload resumes the
// run kept in the tab; axe-core finds nothing on any screen; the live region
// names the focused object; Chromium finds the app installable; no
// main-thread task passes 50 ms after the first screen and Lighthouse's
// median of three runs scores performance 95 (both on a machine not busy
// with other work), and it finds nothing to fault in its accessibility and
// best practices. Screenshots go to --out; the figures
// (download size, time to the first screen, idle work, frame time while
// dragging, the longest main-thread task before and after the first screen,
// Lighthouse's scores and times) are printed and written to
// --out/figures.json.
//
// node browser_test.mjs --site DIR --node-app wordstudy-node.js --assets DIR --out DIR

import { execFileSync, spawn } from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import zlib from 'node:zlib';
import { chromium } from 'playwright-core';
import axe from 'axe-core';

function argument(name) {
  const at = process.argv.indexOf('--' + name);
  if (at < 0 || at + 1 >= process.argv.length) throw new Error('missing --' + name);
  return path.resolve(process.argv[at + 1]);
}
const site = argument('site');
const nodeApp = argument('node-app');
const assets = argument('assets');
const out = argument('out');
const repo = path.resolve(path.dirname(new URL(import.meta.url).pathname), '..', '..');
fs.mkdirSync(out, { recursive: true });
// Pictures of an earlier run would pass for this one's.
for (const old of fs.readdirSync(out)) if (/^web_.*\.png$/.test(old)) fs.rmSync(path.join(out, old));

let failures = 0;
function check(ok, what) {
  console.log((ok ? 'ok   ' : 'FAIL ') + what);
  if (!ok) failures++;
}

// Timed limits (Lighthouse's performance, the longest task) hold on a
// machine with cores to spare: with the 1-minute load average above half
// the cores (other builds and tests running) a page's tasks take twice as
// long and more, so there they are figures, said as such, not checks.
function machineQuiet() {
  return os.loadavg()[0] <= os.cpus().length / 2;
}
function timedCheck(ok, quiet, what) {
  if (quiet || ok) check(ok, what);
  else console.log('note ' + what + ': not checked, the machine is busy (load ' + os.loadavg()[0].toFixed(1) +
                   ' on ' + os.cpus().length + ' cores)');
}

// ---- The site over HTTP on the loopback interface, served as
// `scripts/run --web` serves it (web/serve.py: the compressed copies by
// Accept-Encoding).

const server = spawn('python3', [path.join(repo, 'web', 'serve.py'), '--directory', site, '--port', '0'],
                     { env: { ...process.env, WS_SERVE_QUIET: '1' }, stdio: ['ignore', 'pipe', 'inherit'] });
const origin = await new Promise((resolve, reject) => {
  let said = '';
  server.stdout.on('data', (chunk) => {
    said += chunk;
    const match = said.match(/serving (http:\/\/127\.0\.0\.1:\d+)\//);
    if (match) resolve(match[1]);
  });
  server.on('exit', (code) => reject(new Error('web/serve.py ended (' + code + ')')));
});

function headers(file, acceptEncoding) {
  return new Promise((resolve, reject) => {
    http.get(origin + '/' + file, { headers: acceptEncoding ? { 'Accept-Encoding': acceptEncoding } : {} },
             (response) => { response.resume(); resolve(response.headers); }).on('error', reject);
  });
}

async function checkServing() {
  const cases = [['wordstudy.wasm', 'gzip, deflate, br', 'br'], ['app.js', 'gzip', 'gzip'],
                 ['index.html', '', undefined], ['sw.js', 'br;q=0, gzip', 'gzip'],
                 ['fonts/Andika-Regular.woff2', 'br', undefined]];
  for (const [file, accept, encoding] of cases) {
    const got = await headers(file, accept);
    check(got['content-encoding'] === encoding && got.vary === 'Accept-Encoding' && got['cache-control'] === 'no-cache' &&
          (file !== 'wordstudy.wasm' || got['content-type'] === 'application/wasm'),
          'serving: ' + file + ' for Accept-Encoding "' + accept + '" is sent ' + (got['content-encoding'] || 'as it is') +
          ' (' + got['content-type'] + ')');
  }
}

// ---- Download size, gzipped as a server would send it.

function gzipSize(files) {
  return files.reduce((sum, file) => sum + zlib.gzipSync(fs.readFileSync(file), { level: 9 }).length, 0);
}
function walk(folder, suffix) {
  if (!fs.existsSync(folder)) return [];
  return fs.readdirSync(folder, { withFileTypes: true }).flatMap((entry) => {
    const full = path.join(folder, entry.name);
    if (entry.isDirectory()) return walk(full, suffix);
    // The compressed copies are not files of their own.
    return full.endsWith(suffix) && !/\.(br|gz)$/.test(full) ? [full] : [];
  });
}
const figures = {
  gzipBytes: {
    wasm: gzipSize([path.join(site, 'wordstudy.wasm')]),
    js: gzipSize([path.join(site, 'wordstudy.js'), path.join(site, 'app.js'), path.join(site, 'sw.js')]),
    page: gzipSize(['index.html', 'manifest.webmanifest'].map((f) => path.join(site, f))),
    fonts: gzipSize(walk(path.join(site, 'fonts'), '')),
    art: gzipSize(walk(path.join(site, 'art'), '.svg')),
    clipsOpus: walk(path.join(site, 'speech'), '.opus').reduce((sum, f) => sum + fs.statSync(f).size, 0),
  },
};

// ---- The steps, and what the headless driver traces for them.

const steps = [
  { tap: 'WordBuildingButton' }, { tap: 'LevelButton1' }, { tap: 'HomeButton' },
  { tap: 'SortingButton' }, { tap: 'LevelButton1' }, { drag: ['WordTile1', 'Jar1'] }, { tap: 'HomeButton' },
  { tap: 'SortingButton' }, { tap: 'LevelButton5' }, { drag: ['WordTile1', 'BoardCell1'] }, { tap: 'HomeButton' },
  // Keyboard play: Tab steps the focus in reading order and Enter presses
  // the focused button (the first is home's own button, so home opens again).
  { key: 'Tab' }, { key: 'Enter' }, { key: 'Tab' }, { key: 'Tab' }, { key: 'Tab' }, { key: 'Enter' },
  { tap: 'HomeButton' },
];

function headlessScenes(size, usable) {
  const script = ['wait 1.5'];
  for (const step of usable) {
    script.push(step.tap ? 'tap ' + step.tap : step.key ? 'key ' + step.key : 'drag ' + step.drag.join(' '));
    script.push('wait 1.5');
  }
  const file = path.join(os.tmpdir(), 'ws-browser-steps-' + process.pid + '.txt');
  fs.writeFileSync(file, script.join('\n') + '\n');
  const trace = execFileSync('node', ['--no-experimental-fetch', nodeApp, '--headless', '--script', file,
                                      '--size', size, '--seed', '7'],
                             { env: { ...process.env, WS_ASSET_DIR: assets }, encoding: 'utf8' });
  fs.rmSync(file);
  return trace.split('\n').filter((l) => / scene /.test(l)).map((l) => l.replace(/^\S+ /, ''));
}

// ---- The browser: Debian's chromium from PATH, never a downloaded one.

function findChromium() {
  for (const folder of (process.env.PATH || '').split(':')) {
    for (const name of ['chromium', 'chromium-browser']) {
      const candidate = path.join(folder, name);
      if (fs.existsSync(candidate)) return candidate;
    }
  }
  throw new Error('chromium not found on PATH (Debian package chromium)');
}
const browser = await chromium.launch({
  executablePath: findChromium(),
  headless: true,
  // Chromium's sandbox cannot start as root.
  args: process.getuid && process.getuid() === 0 ? ['--no-sandbox'] : [],
});

// CPU over `milliseconds` in percent of one core: the page's main thread
// (its tasks, through `cdp`), the audio service's process and all of
// Chromium's processes (which include other work of the browser's own).
const browserCdp = await browser.newBrowserCDPSession();
async function idleCpuPercent(cdp, milliseconds) {
  const processes = async () => (await browserCdp.send('SystemInfo.getProcessInfo')).processInfo;
  const taskSeconds = async () => (await cdp.send('Performance.getMetrics')).metrics
    .find((m) => m.name === 'TaskDuration').value;
  const [before, tasksBefore] = [await processes(), await taskSeconds()];
  await new Promise((resolve) => setTimeout(resolve, milliseconds));
  const [after, tasksAfter] = [await processes(), await taskSeconds()];
  const spent = { page: tasksAfter - tasksBefore, audio: 0, all: 0 };
  for (const process of after) {
    const earlier = before.find((p) => p.id === process.id);
    const seconds = process.cpuTime - (earlier ? earlier.cpuTime : 0);
    if (/audio/i.test(process.type)) spent.audio += seconds;
    spent.all += seconds;
  }
  for (const key of Object.keys(spent)) spent[key] = +(100 * spent[key] / (milliseconds / 1000)).toFixed(2);
  return spent;
}

// A clip that failed to download plays once the network is back: the page
// fetches it again at its next play, and warned once, naming it.
async function checkClipRetry() {
  const context = await browser.newContext({ viewport: { width: 1024, height: 768 }, serviceWorkers: 'block' });
  const page = await context.newPage();
  const warnings = [];
  page.on('console', (message) => { if (message.type() === 'warning') warnings.push(message.text()); });
  await page.goto(origin + '/?seed=7');
  await page.waitForFunction(() => window.wordStudy && window.wordStudy.ready, null, { timeout: 60000 });
  const clip = 'speech/Audio/BNF/Week_6/QV_Closed_W6_130_bird.opus';
  let fetches = 0;
  await page.route('**/' + clip, (route) => (++fetches <= 2 ? route.abort('internetdisconnected') : route.continue()));
  const played = () => page.evaluate(() => [window.wordStudy.clipsDecoded, window.wordStudy.clipsFailed]);
  const [decoded] = await played();
  for (let i = 0; i < 3; i++) {
    await page.evaluate((file) => window.Module.wsAudio.play(file, false), clip);
    await page.waitForFunction((n) => window.wordStudy.clipsDecoded + window.wordStudy.clipsFailed >= n,
                               decoded + i + 1, { timeout: 10000 }).catch(() => {});
  }
  const [decodedAfter, failed] = await played();
  const named = warnings.filter((w) => w.includes(clip));
  check(fetches === 3 && failed === 2 && decodedAfter === decoded + 1 && named.length === 1,
        'clips: a clip that failed is fetched again at its next play and plays once the network is back (' +
        fetches + ' fetches, ' + failed + ' failed, ' + named.length + ' warning naming it)');
  await context.close();
}

// axe-core's checks of the page as it stands; the violations' rule ids.
async function axeViolations(page) {
  // axe's own work (loading it, running it) is a long task of the page's:
  // its time is kept (window.testWork) to leave it out of the figures.
  const started = await page.evaluate(() => performance.now());
  if (!(await page.evaluate(() => typeof window.axe !== 'undefined'))) await page.addScriptTag({ content: axe.source });
  const result = await page.evaluate(async (started) => {
    const found = await window.axe.run(document, { resultTypes: ['violations'] });
    (window.testWork = window.testWork || []).push([started, performance.now()]);
    return found;
  }, started);
  return result.violations.map((v) => v.id + ' (' + v.nodes.map((n) => n.target.join(' ')).join(', ') + ')');
}

// Whether the canvas is what drawing the frame whole again gives, and how
// many frames so far were drawn only in part. Reading the canvas is a long
// task of the page's, left out of the figures as axe's work is.
function drawnAsWhole(page) {
  return page.evaluate(() => {
    const started = performance.now();
    const canvas = document.getElementById('screen');
    // Read through a copy: reading the canvas itself again and again
    // is warned against on the console.
    const copy = document.createElement('canvas');
    copy.width = canvas.width;
    copy.height = canvas.height;
    const reader = copy.getContext('2d', { willReadFrequently: true });
    const sum = () => {
      reader.drawImage(canvas, 0, 0);
      const data = reader.getImageData(0, 0, canvas.width, canvas.height).data;
      let total = 0;
      for (let i = 0; i < data.length; i += 7) total = (total * 31 + data[i]) % 1000000007;
      return total;
    };
    const before = sum();
    window.Module._ws_web_canvas_changed();
    window.Module._ws_web_frame(performance.now() / 1000);
    const same = before === sum();
    (window.testWork = window.testWork || []).push([started, performance.now()]);
    return [same, window.wordStudy.regionsDrawn];
  });
}

// Finds an object on the screen (ws_web_locate's selectors) in CSS pixels.
function locator(page) {
  return (selector) => page.evaluate((s) => {
    const at = window.Module.ccall('ws_web_locate', 'string', ['string'], [s]);
    return at ? at.split(' ').map(Number).map((v) => v / 2) : null;
  }, selector);
}

// One finger from one point to another in twenty moves, a frame apart.
async function dragByTouch(page, cdp, from, to) {
  const touch = (type, x, y) => cdp.send('Input.dispatchTouchEvent',
    { type, touchPoints: type === 'touchEnd' ? [] : [{ x, y, id: 1 }] });
  await touch('touchStart', from[0], from[1]);
  for (let i = 1; i <= 20; i++) {
    await touch('touchMove', from[0] + (to[0] - from[0]) * i / 20, from[1] + (to[1] - from[1]) * i / 20);
    await page.waitForTimeout(16);
  }
  await touch('touchEnd');
}

// The main thread's long tasks (over 50 ms) from the start, as [start, duration].
function watchLongTasks(page) {
  return page.addInitScript(() => {
    window.longTasks = [];
    new PerformanceObserver((list) => {
      for (const task of list.getEntries()) window.longTasks.push([task.startTime, task.duration]);
    }).observe({ type: 'longtask', buffered: true });
  });
}

// The longest task after the first screen (but the test's own work) and before it.
function longestTasks(page) {
  return page.evaluate(() => {
    const longest = (tasks) => Math.max(0, ...tasks.map(([, d]) => d));
    const first = window.wordStudy.firstScreenAt;
    return [longest(window.longTasks.filter(([start, duration]) => start > first &&
              !(window.testWork || []).some(([from, to]) => start < to && start + duration > from))),
            longest(window.longTasks.filter(([start]) => start <= first))];
  });
}

// The steps played once more in a fresh page at the size, as runSize plays
// them but without its checks: the longest task after the first screen.
async function longestTaskPlayingAgain(cssWidth, cssHeight, query, usable) {
  const context = await browser.newContext({ viewport: { width: cssWidth, height: cssHeight }, deviceScaleFactor: 2,
                                             hasTouch: true });
  const page = await context.newPage();
  await watchLongTasks(page);
  const cdp = await context.newCDPSession(page);
  await page.goto(origin + '/?seed=7' + query);
  await page.waitForFunction(() => window.wordStudy && window.wordStudy.ready, null, { timeout: 60000 });
  await page.waitForTimeout(4000);
  const locate = locator(page);
  for (const step of usable) {
    if (step.key) {
      await page.keyboard.press(step.key);
      await page.waitForTimeout(step.key === 'Enter' ? 1300 : 500);
    } else if (step.tap) {
      const at = await locate(step.tap);
      if (at) await page.touchscreen.tap(at[0], at[1]);
      await page.waitForTimeout(1300);
    } else {
      const from = await locate(step.drag[0]);
      const to = await locate(step.drag[1]);
      if (!from || !to) continue;
      await dragByTouch(page, cdp, from, to);
      await page.waitForTimeout(1900);
    }
  }
  const [longest] = await longestTasks(page);
  await context.close();
  return longest;
}

async function runSize(label, cssWidth, cssHeight, query) {
  const size = cssWidth * 2 + 'x' + cssHeight * 2;
  const context = await browser.newContext({ viewport: { width: cssWidth, height: cssHeight }, deviceScaleFactor: 2,
                                             hasTouch: true });
  const page = await context.newPage();
  await watchLongTasks(page);
  const quietAtStart = machineQuiet();
  const problems = [];
  page.on('pageerror', (error) => problems.push(String(error)));
  // Ordinary play says nothing on the console above its verbose level.
  page.on('console', (message) => {
    if (message.type() === 'error' || message.type() === 'warning') problems.push(message.type() + ': ' + message.text());
  });
  const cdp = await context.newCDPSession(page);
  await page.goto(origin + '/?seed=7' + query);
  await page.waitForFunction(() => window.wordStudy && (window.wordStudy.ready || window.wordStudy.problem),
                             null, { timeout: 60000 });
  const problem = await page.evaluate(() => window.wordStudy.problem);
  check(!problem, label + ': the app starts' + (problem ? ' (' + problem + ')' : ''));
  if (problem) { await context.close(); return; }
  const firstScreen = await page.evaluate(() => window.wordStudy.firstScreenAt);
  figures[label] = { firstScreenMilliseconds: Math.round(firstScreen) };
  await page.waitForTimeout(500);
  const loadingGone = await page.evaluate(() => {
    const bar = document.getElementById('loading');
    return bar.hidden && getComputedStyle(bar).display === 'none';
  });
  check(loadingGone, label + ': the loading bar leaves the page (and the accessibility tree) once done');
  const canvas = await page.evaluate(() => [document.getElementById('screen').width,
                                            document.getElementById('screen').height]);
  check(canvas[0] === cssWidth * 2 && canvas[1] === cssHeight * 2,
        label + ': the canvas has the device pixels (' + canvas.join('x') + ')');

  const axeChecked = new Set();
  const shoot = async (name) => {
    await page.waitForTimeout(400);
    await page.screenshot({ path: path.join(out, 'web_' + name + '_' + size + '.png') });
    // Every screen once: axe finds nothing.
    const scene = (await page.evaluate(() => window.wordStudy.trace.filter((l) => l.startsWith('scene ')))).pop();
    if (label === 'tablet' && !axeChecked.has(scene)) {
      axeChecked.add(scene);
      const violations = await axeViolations(page);
      check(violations.length === 0, label + ': axe finds nothing on ' + scene + (violations.length ? ': ' +
            violations.join('; ') : ''));
    }
  };
  const locate = locator(page);

  // Idle: a still home screen runs no frames and costs next to nothing.
  await page.waitForTimeout(1000);
  await cdp.send('Performance.enable');
  const metric = async () => Object.fromEntries((await cdp.send('Performance.getMetrics')).metrics
    .map((m) => [m.name, m.value]));
  const before = await metric();
  const framesBefore = await page.evaluate(() => window.wordStudy.framesRun);
  await page.waitForTimeout(3000);
  const after = await metric();
  const framesIdle = (await page.evaluate(() => window.wordStudy.framesRun)) - framesBefore;
  figures[label].idleFrames = framesIdle;
  figures[label].idleCpuPercent = +(100 * (after.TaskDuration - before.TaskDuration) / 3).toFixed(2);
  check(framesIdle === 0, label + ': no frames on a still screen (' + framesIdle + ')');
  await shoot('screen0');

  const usable = [];
  // Only the keys of play are kept from the browser (no scrolling, no
  // focus leaving the canvas); a test listener after the page's sees that.
  await page.evaluate(() => {
    window.keysSeen = [];
    window.addEventListener('keydown', (e) => window.keysSeen.push(e.key + (e.defaultPrevented ? ' kept' : ' passed')));
  });
  for (const [index, step] of steps.entries()) {
    const shotName = (what) => 'step' + String(index + 1).padStart(2, '0') + '_' + what;
    if (step.key) {
      await page.keyboard.press(step.key);
      usable.push(step);
      // Only Enter opens a screen; the focus ring is shown once, on the first key.
      const first = index === steps.findIndex((s) => s.key);
      if (step.key !== 'Enter' && !first) continue;
      await page.waitForTimeout(step.key === 'Enter' ? 900 : 100);
      const trace = await page.evaluate(() => window.wordStudy.trace.filter((l) => l.startsWith('scene ')));
      await shoot(shotName('key' + step.key + '_' + trace[trace.length - 1].replace(' ', '')));
    } else if (step.tap) {
      const at = await locate(step.tap);
      check(at !== null, label + ': ' + step.tap + ' is on the screen');
      if (!at) break;
      await page.touchscreen.tap(at[0], at[1]);
      usable.push(step);
      await page.waitForTimeout(900);
      const trace = await page.evaluate(() => window.wordStudy.trace.filter((l) => l.startsWith('scene ')));
      await shoot(shotName(trace[trace.length - 1].replace(' ', '')));
    } else {
      const from = await locate(step.drag[0]);
      const to = await locate(step.drag[1]);
      if (!from || !to) continue; // The game has not landed yet.
      const plays = await page.evaluate(() => window.wordStudy.trace.filter((l) => l.startsWith('play ')).length);
      const framesFrom = await page.evaluate(() => window.wordStudy.frameMilliseconds.length);
      await dragByTouch(page, cdp, from, to);
      await page.waitForTimeout(1500);
      usable.push(step);
      const frameTimes = await page.evaluate((n) => window.wordStudy.frameMilliseconds.slice(n), framesFrom);
      frameTimes.sort((a, b) => a - b);
      figures[label]['dragFrameMilliseconds_' + shotName(step.drag.join('_to_'))] = {
        median: +frameTimes[Math.floor(frameTimes.length / 2)].toFixed(2),
        max: +frameTimes[frameTimes.length - 1].toFixed(2), frames: frameTimes.length,
      };
      const playsAfter = await page.evaluate(() => window.wordStudy.trace.filter((l) => l.startsWith('play ')).length);
      check(playsAfter > plays, label + ': dragging ' + step.drag[0] + ' onto ' + step.drag[1] + ' plays a clip');
      await shoot(shotName('dragged_' + step.drag.join('_to_')));
      // The frames of the drag drew only the regions they changed: the
      // canvas is what drawing all of it again gives.
      const [same, regions] = await drawnAsWhole(page);
      check(same && regions > 0, label + ': after the drag (' + regions + ' frames drawn in part) the canvas is ' +
            'what drawing it whole gives');
    }
  }

  await page.keyboard.press('a');
  const keysSeen = await page.evaluate(() => window.keysSeen);
  const keysWanted = steps.filter((step) => step.key).map((step) => step.key + ' kept').concat(['a passed']);
  check(JSON.stringify(keysSeen) === JSON.stringify(keysWanted),
        label + ': the keys of play go to the app alone, others to the browser (' + keysSeen.join(', ') + ')');
  const scrolled = await page.evaluate(() => [window.scrollX, window.scrollY, document.activeElement === document.body]);
  check(scrolled[0] === 0 && scrolled[1] === 0 && scrolled[2], label + ': keys neither scroll nor move the focus');

  // No main-thread task over 50 ms after the first screen (0: none). A long
  // task fails only if the steps played again in a fresh page have one too,
  // and only on a quiet machine: on a loaded one a frame drawn whole can pass
  // 50 ms now and then.
  const [longestAfter, longestBefore] = await longestTasks(page);
  figures[label].longestTaskAfterFirstScreenMilliseconds = Math.round(longestAfter);
  figures[label].longestTaskBeforeFirstScreenMilliseconds = Math.round(longestBefore);
  let quiet = quietAtStart && machineQuiet();
  let longestAgain = null;
  if (longestAfter > 50) {
    longestAgain = await longestTaskPlayingAgain(cssWidth, cssHeight, query, usable);
    quiet &&= machineQuiet();
    figures[label].longestTaskAfterFirstScreenPlayedAgainMilliseconds = Math.round(longestAgain);
  }
  timedCheck(longestAfter <= 50 || longestAgain <= 50, quiet, label + ': no main-thread task over 50 ms after the ' +
             'first screen (' + Math.round(longestAfter) + (longestAgain === null ? '' : ', played again ' +
             Math.round(longestAgain)) + ' ms at most)');
  const trace = await page.evaluate(() => window.wordStudy.trace);
  const scenes = trace.filter((l) => l.startsWith('scene '));

  const expected = headlessScenes(size, usable);
  check(JSON.stringify(scenes) === JSON.stringify(expected),
        label + ': the same screens as the headless driver (' + scenes.join(', ') + ' / ' + expected.join(', ') + ')');
  check(trace.some((l) => l.startsWith('play ')), label + ': clips played');
  const clips = await page.evaluate(() => [window.wordStudy.clipFormat, window.wordStudy.clipsDecoded,
                                           window.wordStudy.clipsFailed]);
  check(clips[1] > 0 && clips[2] === 0, label + ': ' + clips[1] + ' ' + clips[0] + ' clips decoded, ' + clips[2] +
        ' failed');
  check(problems.length === 0, label + ': no page errors nor console warnings' +
        (problems.length ? ': ' + problems.join('; ') : ''));

  // Every clip in the browser's format is kept by the service worker in
  // the background once the home screen is drawn.
  const clipSet = await page.waitForFunction(() => {
    const state = window.wordStudy.offlineClips;
    return state && state.total > 0 && state.missing === 0 ? state : null;
  }, null, { timeout: 90000, polling: 250 }).then((handle) => handle.jsonValue()).catch(() => null);
  figures[label].clipSetKeptMillisecondsAfterFirstScreen =
    Math.round(await page.evaluate(() => window.wordStudy.clipSetKeptAt - window.wordStudy.firstScreenAt));
  check(clipSet !== null, label + ': the service worker keeps the whole clip set (' +
        JSON.stringify(await page.evaluate(() => window.wordStudy.offlineClips)) + ')');
  // Silent when idle: the audio context sleeps once the last clip has ended,
  // and the whole browser then costs next to nothing (once the storage has
  // settled after the clip set).
  await page.waitForTimeout(2000);
  await page.waitForFunction(() => window.wordStudy.audioState() === 'suspended', null, { timeout: 8000 })
    .catch(() => {});
  const audioState = await page.evaluate(() => window.wordStudy.audioState());
  check(audioState === 'suspended', label + ': the audio context sleeps after the last clip (' + audioState + ')');
  const framesBeforeIdle = await page.evaluate(() => window.wordStudy.framesRun);
  // The quietest two seconds within ten, so the garbage collection that the
  // steps before leave behind (it runs for some seconds after them) does not
  // count as idle work.
  const windows = [];
  while (windows.length < 5 && !windows.some((w) => w.page + w.audio <= 0.3)) {
    windows.push(await idleCpuPercent(cdp, 2000));
  }
  figures[label].idleAfterTouchWindowsPagePercent = windows.map((w) => w.page);
  figures[label].idleAfterTouchCpuPercent = windows.sort((a, b) => a.page + a.audio - b.page - b.audio)[0];
  figures[label].idleAfterTouchFrames = (await page.evaluate(() => window.wordStudy.framesRun)) - framesBeforeIdle;
  check(figures[label].idleAfterTouchCpuPercent.page + figures[label].idleAfterTouchCpuPercent.audio <= 0.3,
        label + ': idle after a touch, the page and the audio service cost at most 0.3 % of a core (' +
        JSON.stringify(figures[label].idleAfterTouchCpuPercent) + ')');

  if (label === 'tablet') {
    const manifest = await page.evaluate(async () => (await fetch('manifest.webmanifest')).json());
    const icons = manifest.icons.map((icon) => icon.sizes + (icon.purpose ? ' ' + icon.purpose : '')).join(', ');
    check(manifest.description && manifest.screenshots.length === 2 && icons.includes('192x192') &&
          icons.includes('512x512 maskable'), label + ': the manifest has a description, screenshots and PNG and ' +
          'maskable icons (' + icons + ')');
    // Offline after the first visit: the site and the clips come from the
    // service worker's caches.
    await context.setOffline(true);
    await page.reload().catch(() => {});
    const offline = await page.waitForFunction(
      () => window.wordStudy && (window.wordStudy.ready || window.wordStudy.problem), null, { timeout: 30000 })
      .then(() => page.evaluate(() => window.wordStudy.ready)).catch(() => false);
    check(offline === true, label + ': starts offline after the first visit');
    if (offline) {
      // Every clip of the manifest, fetched as a play fetches it, offline.
      const playable = await page.evaluate(async () => {
        const manifest = await (await fetch('speech/manifest.tsv')).text();
        const files = manifest.split('\n').filter((l) => l && !l.startsWith('#')).map((l) => l.split('\t')[1]);
        let ok = 0;
        for (const file of files) {
          const response = await fetch(file).catch(() => null);
          if (response && response.ok && (await response.arrayBuffer()).byteLength > 0) ok++;
        }
        return [ok, files.length, document.getElementById('offline-note').hidden];
      });
      check(playable[0] === playable[1] && playable[2],
            label + ': offline, every clip is there (' + playable[0] + ' of ' + playable[1] +
            ') and the page says nothing of it');
    }
    await context.setOffline(false);
  }
  await context.close();
}

// A slow phone link (400 kbit/s, 400 ms): the home screen comes soon, with
// little on the wire before it, and the loading bar moves all the way.
async function checkSlowLink() {
  const context = await browser.newContext({ viewport: { width: 667, height: 375 }, deviceScaleFactor: 2,
                                             hasTouch: true });
  const page = await context.newPage();
  const cdp = await context.newCDPSession(page);
  await cdp.send('Network.enable');
  await cdp.send('Network.emulateNetworkConditions',
                 { offline: false, latency: 400, downloadThroughput: 400000 / 8, uploadThroughput: 400000 / 8 });
  let bytes = 0;
  let counting = true;
  cdp.on('Network.loadingFinished', (event) => { if (counting) bytes += event.encodedDataLength; });
  await page.goto(origin + '/?seed=7', { waitUntil: 'commit' });
  const samples = [];
  for (let i = 0; i < 120; i++) {
    const [at, value, ready] = await page.evaluate(() => {
      const bar = document.getElementById('loading');
      return [performance.now(), bar ? Number(bar.getAttribute('aria-valuenow')) : 0,
              !!(window.wordStudy && (window.wordStudy.ready || window.wordStudy.problem))];
    }).catch(() => [0, 0, false]);
    if (ready) break;
    if (at > 0) samples.push([Math.round(at), value]);
    await page.waitForTimeout(200);
  }
  counting = false;
  const firstScreen = Math.round(await page.evaluate(() => window.wordStudy.firstScreenAt));
  // The longest stretch the bar stood still once it had started.
  let still = 0;
  let since = null;
  for (let i = 1; i < samples.length; i++) {
    if (samples[i][1] === samples[i - 1][1] && samples[i][1] > 0) {
      since = since === null ? samples[i - 1][0] : since;
      still = Math.max(still, samples[i][0] - since);
    } else {
      since = null;
    }
  }
  const last = samples.length ? samples[samples.length - 1][1] : 0;
  figures.slowLink = { firstScreenMilliseconds: firstScreen, bytesBeforeFirstScreen: bytes,
                       longestStillBarMilliseconds: still, lastBarValue: last };
  check(firstScreen > 0 && firstScreen <= 8000,
        'slow link: the home screen within 8 s at 400 kbit/s and 400 ms (' + firstScreen + ' ms)');
  check(bytes <= 300 * 1024, 'slow link: at most 300 KB on the wire before the home screen (' +
        Math.round(bytes / 1024) + ' KB)');
  check(still <= 1500 && last >= 85, 'slow link: the loading bar moves all the way (still at most ' + still +
        ' ms, ' + last + ' % last seen)');
  await context.close();
}

// A run that survives a reload: the model kept in the tab's sessionStorage
// reopens the level where the child was; a damaged one is ignored with a
// console line and the app starts afresh. Nothing is kept anywhere else.
async function checkKeptRun() {
  const context = await browser.newContext({ viewport: { width: 1024, height: 768 }, serviceWorkers: 'block' });
  const page = await context.newPage();
  const warnings = [];
  page.on('console', (message) => { if (message.type() === 'warning') warnings.push(message.text()); });
  const open = async (reload) => {
    await (reload ? page.reload() : page.goto(origin + '/?seed=7'));
    await page.waitForFunction(() => window.wordStudy && (window.wordStudy.ready || window.wordStudy.problem),
                               null, { timeout: 60000 });
  };
  const at = (selector) => page.evaluate((s) => {
    const found = window.Module.ccall('ws_web_locate', 'string', ['string'], [s]);
    return found ? found.split(' ').map(Number) : null;
  }, selector);
  const scenes = () => page.evaluate(() => window.wordStudy.trace.filter((l) => l.startsWith('scene ')));
  const kept = () => page.evaluate(() => JSON.parse(sessionStorage.getItem('wordstudy-model') || 'null'));
  await open(false);
  for (const button of ['SortingButton', 'LevelButton1']) {
    const [x, y] = await at(button);
    await page.mouse.click(x, y);
    await page.waitForTimeout(900);
  }
  const picked = (model) => (model && model.BNF_CurrentLevel !== null
    ? model.BNF_Levels[model.BNF_CurrentLevel].CS_pickedWords || [] : []);
  // The word goes into its own jar, whichever that is.
  let before = null;
  for (let jar = 1; jar <= 4 && picked(before).length === 0; jar++) {
    const from = await at('WordTile1');
    const to = await at('Jar' + jar);
    if (!from || !to) break;
    await page.mouse.move(from[0], from[1]);
    await page.mouse.down();
    for (let i = 1; i <= 20; i++) {
      await page.mouse.move(from[0] + (to[0] - from[0]) * i / 20, from[1] + (to[1] - from[1]) * i / 20);
      await page.waitForTimeout(16);
    }
    await page.mouse.up();
    await page.waitForTimeout(1500);
    before = await kept();
  }
  await open(true);
  await page.waitForTimeout(600);
  const after = await kept();
  const resumed = await scenes();
  check(before && before.screen === 4 && picked(before).length === 1 && resumed[0] === 'scene 4' &&
        JSON.stringify(picked(after)) === JSON.stringify(picked(before)),
        'kept run: a reload mid-level reopens it with its sorted word (' + resumed.join(', ') + '; ' +
        JSON.stringify(picked(before)) + ' / ' + JSON.stringify(picked(after)) + ')');
  const elsewhere = await page.evaluate(async () => [localStorage.length, document.cookie,
    (await indexedDB.databases()).length]);
  check(JSON.stringify(elsewhere) === '[0,"",0]', 'kept run: nothing in localStorage, cookies or IndexedDB (' +
        JSON.stringify(elsewhere) + ')');
  await page.evaluate(() => sessionStorage.setItem('wordstudy-model', '{"screen":4,"flags":'));
  await open(true);
  const fresh = await scenes();
  const said = warnings.filter((w) => w.includes('the run kept in this tab is not resumed'));
  check(fresh[0] === 'scene 0' && said.length === 1,
        'kept run: a damaged model is ignored with one console line (' + fresh[0] + '; ' + said.join('; ') + ')');
  await context.close();
}

// Installable: in a profile of its own (a browser context of the test is
// incognito, where nothing installs), Chromium finds nothing missing.
async function checkInstallable() {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'ws-browser-profile-'));
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: findChromium(), headless: true, viewport: { width: 1024, height: 768 },
    args: process.getuid && process.getuid() === 0 ? ['--no-sandbox'] : [],
  });
  try {
    const page = context.pages()[0] || await context.newPage();
    await page.goto(origin + '/?seed=7');
    await page.waitForFunction(() => window.wordStudy && window.wordStudy.ready, null, { timeout: 60000 });
    await page.evaluate(() => navigator.serviceWorker.ready);
    const cdp = await context.newCDPSession(page);
    const errors = (await cdp.send('Page.getInstallabilityErrors')).installabilityErrors;
    check(errors.length === 0, 'installable: Chromium finds nothing missing (' + JSON.stringify(errors) + ')');
  } finally {
    await context.close();
    fs.rmSync(profile, { recursive: true, force: true });
  }
}

// Upright on a phone: a week of the closed sort played by touch to its
// end, after a rotation in the middle of the first drag, which sends the
// word home and lays the screen out for landscape without a reload.
async function checkUprightAndRotation() {
  const label = 'upright phone';
  const context = await browser.newContext({ viewport: { width: 375, height: 667 }, deviceScaleFactor: 2,
                                             hasTouch: true, serviceWorkers: 'block' });
  const page = await context.newPage();
  await page.goto(origin + '/?seed=7');
  await page.waitForFunction(() => window.wordStudy && (window.wordStudy.ready || window.wordStudy.problem),
                             null, { timeout: 60000 });
  const cdp = await context.newCDPSession(page);
  const locate = locator(page);
  const touch = (type, x, y) => cdp.send('Input.dispatchTouchEvent',
    { type, touchPoints: type === 'touchEnd' ? [] : [{ x, y, id: 1 }] });
  const tap = async (selector) => {
    const at = await locate(selector);
    check(at !== null, label + ': ' + selector + ' is on the screen');
    if (at) await page.touchscreen.tap(at[0], at[1]);
    await page.waitForTimeout(900);
  };
  const model = () => page.evaluate(() => JSON.parse(sessionStorage.getItem('wordstudy-model') || 'null'));
  const canvasSize = () => page.evaluate(() => [document.getElementById('screen').width,
                                                document.getElementById('screen').height]);
  await tap('SortingButton');
  await tap('LevelButton1');
  const first = await model();
  const level = first && first.BNF_Levels && first.BNF_Levels[0];
  check(level && level.CS_words, label + ': the first sorting week is a closed sort');
  if (!level || !level.CS_words) { await context.close(); return; }
  const words = Object.keys(level.CS_words);
  const jarOf = (word) => 'Jar' + (level.CS_containerLabels.indexOf(level.CS_words[word]) + 1);

  // The first drag: half way to its jar the phone turns sideways.
  const from = await locate('WordsContainer/text:' + words[0]);
  const to = await locate(jarOf(words[0]));
  await touch('touchStart', from[0], from[1]);
  for (let i = 1; i <= 10; ++i)
    await touch('touchMove', from[0] + (to[0] - from[0]) * i / 20, from[1] + (to[1] - from[1]) * i / 20);
  await page.setViewportSize({ width: 667, height: 375 });
  await page.waitForTimeout(500);
  await touch('touchEnd');
  await page.waitForTimeout(500);
  const sideways = await canvasSize();
  check(sideways[0] === 1334 && sideways[1] === 750, label + ': turned, the canvas has the new shape\'s pixels (' +
        sideways.join('x') + ')');
  const afterTurn = await model();
  check(afterTurn.BNF_Levels[0].CS_pickedWords.length === 0 &&
        (await locate('WordsContainer/text:' + words[0])) !== null,
        label + ': the word dragged while the phone turned went home');
  await page.screenshot({ path: path.join(out, 'web_rotated_mid_drag_1334x750.png') });

  // Upright again, every word into its jar.
  await page.setViewportSize({ width: 375, height: 667 });
  await page.waitForTimeout(500);
  for (const word of words) {
    const start = await locate('WordsContainer/text:' + word);
    const end = await locate(jarOf(word));
    if (!start || !end) { check(false, label + ': ' + word + ' and its jar are on the screen'); break; }
    await touch('touchStart', start[0], start[1]);
    for (let i = 1; i <= 8; ++i)
      await touch('touchMove', start[0] + (end[0] - start[0]) * i / 8, start[1] + (end[1] - start[1]) * i / 8);
    await touch('touchEnd');
    await page.waitForTimeout(700);
  }
  await page.waitForTimeout(1500);
  const done = await model();
  check(done.BNF_Levels[0].progress === 2 && (await locate('YayPopover')) !== null,
        label + ': the week is sorted to its end upright (' + done.BNF_Levels[0].CS_pickedWords.length + ' of ' +
        words.length + ' words)');
  await page.screenshot({ path: path.join(out, 'web_upright_week_sorted_750x1334.png') });
  await context.close();
}

// A frame whose pictures are still being made keeps the screen before, for
// a quarter second at most, then is drawn as it is; a resized canvas draws
// at once, a picture on its way from its raster at the old size. The
// browser's bitmaps are held back by the test (createImageBitmap answers
// only when let go). Where the browser has no createImageBitmap, the
// pictures are drawn on the page's thread, to the same pixels.
async function checkHeldFrames() {
  const label = 'held frames';
  const viewport = { width: 1024, height: 768 };
  const open = async (withBitmaps) => {
    const context = await browser.newContext({ viewport, deviceScaleFactor: 2, hasTouch: true,
                                               serviceWorkers: 'block' });
    const page = await context.newPage();
    await page.addInitScript((withBitmaps) => {
      const made = window.createImageBitmap && window.createImageBitmap.bind(window);
      const gate = { held: false, waiting: [] };
      window.rasterGate = gate;
      gate.release = () => {
        gate.held = false;
        for (const go of gate.waiting.splice(0)) go();
      };
      if (!withBitmaps) window.createImageBitmap = undefined;
      else window.createImageBitmap = (...args) => (!gate.held ? made(...args) :
        new Promise((resolve, reject) => gate.waiting.push(() => made(...args).then(resolve, reject))));
    }, withBitmaps);
    await page.goto(origin + '/?seed=7');
    await page.waitForFunction(() => window.wordStudy && (window.wordStudy.ready || window.wordStudy.problem),
                               null, { timeout: 60000 });
    await page.waitForTimeout(600);
    return [context, page];
  };
  // A sum of every 61st byte of the canvas: the same pixels, the same sum.
  const pixels = (page) => page.evaluate(() => {
    const canvas = document.getElementById('screen');
    const data = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
    let sum = 0;
    for (let i = 0; i < data.length; i += 61) sum = (sum * 31 + data[i]) % 1000000007;
    return sum;
  });
  const counts = (page) => page.evaluate(() => {
    const s = window.wordStudy;
    return { drawn: s.framesDrawn, held: s.framesHeld, missing: s.framesDrawnMissing, standIns: s.standInsDrawn,
             at: performance.now() };
  });

  // Every 61st byte of the canvas, for a comparison.
  const samples = (page) => page.evaluate(() => {
    const canvas = document.getElementById('screen');
    const data = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
    return Array.from(data.filter((_, i) => i % 61 === 0));
  });
  const [context, page] = await open(true);
  const home = await pixels(page);
  const homeSamples = await samples(page);
  const [withoutContext, without] = await open(false);
  const withoutSamples = await samples(without);
  const problem = await without.evaluate(() => window.wordStudy.problem);
  // Bands of a picture drawn one by one leave faint seams where a blur
  // crosses from one to the next: a few rows, a few levels.
  const differing = withoutSamples.filter((v, i) => v !== homeSamples[i]);
  const most = withoutSamples.reduce((m, v, i) => Math.max(m, Math.abs(v - homeSamples[i])), 0);
  check(!problem && withoutSamples.length === homeSamples.length && differing.length <= homeSamples.length / 200 &&
        most <= 48, label + ': without createImageBitmap the home screen is drawn on the page\'s thread to the same ' +
        'pixels but for faint seams (' + differing.length + ' of ' + homeSamples.length + ' samples differ, by at ' +
        'most ' + most + ')');
  await withoutContext.close();

  // A new screen while its pictures are held back.
  const at = await page.evaluate(() => window.Module.ccall('ws_web_locate', 'string', ['string'], ['SortingButton']));
  const [x, y] = at.split(' ').map(Number).map((v) => v / 2);
  await page.evaluate(() => { window.rasterGate.held = true; });
  const before = await counts(page);
  await page.touchscreen.tap(x, y);
  let firstHeld = null;
  let drawnAnyway = null;
  let keptBefore = true;
  for (let i = 0; i < 60 && !drawnAnyway; i++) {
    const now = await counts(page);
    if (!firstHeld && now.held > before.held) firstHeld = now;
    if (firstHeld && now.missing > before.missing) drawnAnyway = now;
    else if (firstHeld && now.at - firstHeld.at < 150) keptBefore &&= now.drawn === before.drawn && (await pixels(page)) === home;
    await page.waitForTimeout(20);
  }
  check(firstHeld !== null && keptBefore, label + ': while its pictures are made, the canvas keeps the screen before');
  const heldFor = drawnAnyway && firstHeld ? Math.round(drawnAnyway.at - firstHeld.at) : -1;
  check(firstHeld !== null && drawnAnyway !== null && heldFor >= 150 && heldFor <= 600,
        label + ': a frame waits for its pictures at most a quarter second, then is drawn as it is (held ' +
        heldFor + ' ms)');
  const scenes = await page.evaluate(() => window.wordStudy.trace.filter((l) => l.startsWith('scene ')));
  await page.evaluate(() => window.rasterGate.release());
  await page.waitForTimeout(600);
  const released = await counts(page);
  const releasedWhole = await drawnAsWhole(page);
  check(released.drawn > drawnAnyway.drawn && released.missing === drawnAnyway.missing && releasedWhole[0],
        label + ': once the pictures are made, the screen is drawn whole (' + scenes.join(', ') +
        '), where they were missing (' + releasedWhole[1] + ' frames drawn in part)');

  // A resize while the new size's pictures are held back.
  await page.evaluate(() => { window.rasterGate.held = true; });
  const beforeResize = await counts(page);
  await page.setViewportSize({ width: 900, height: 700 });
  await page.waitForTimeout(200);
  const resized = await counts(page);
  const middle = await page.evaluate(() => {
    const canvas = document.getElementById('screen');
    return Array.from(canvas.getContext('2d').getImageData(canvas.width / 2, canvas.height / 3, 1, 1).data);
  });
  check(resized.drawn > beforeResize.drawn && resized.standIns > beforeResize.standIns &&
        middle.slice(0, 3).some((v) => v > 0),
        label + ': a resized canvas is drawn at once, its pictures from their rasters at the old size (' +
        (resized.standIns - beforeResize.standIns) + ' stand-ins, pixel ' + middle.join(',') + ')');
  await page.evaluate(() => window.rasterGate.release());
  await page.waitForTimeout(600);
  const whole = await counts(page);
  const resizedWhole = await drawnAsWhole(page);
  check(whole.drawn > resized.drawn && whole.standIns === resized.standIns && resizedWhole[0],
        label + ': then drawn at the new size once its rasters are made, where the stand-ins were');
  await context.close();
}

// Lighthouse (from npm) against Debian's chromium, as a phone, three times:
// the median score of each category counts (one run varies with the load of
// the machine): performance at least 95 (on a quiet machine), accessibility
// and best practices 100.
const LighthouseRuns = 3;

function lighthouseRun(run) {
  const report = path.join(out, 'lighthouse-' + run + '.json');
  const cli = path.join(path.dirname(new URL(import.meta.url).pathname), 'node_modules', 'lighthouse', 'cli',
                        'index.js');
  const flags = ['--headless=new'].concat(process.getuid && process.getuid() === 0 ? ['--no-sandbox'] : []);
  execFileSync('node', [cli, origin + '/', '--quiet', '--form-factor=mobile', '--output=json',
                        '--output-path=' + report, '--only-categories=performance,accessibility,best-practices',
                        '--chrome-flags=' + flags.join(' ')],
               { env: { ...process.env, CHROME_PATH: findChromium() }, stdio: ['ignore', 'ignore', 'inherit'] });
  const result = JSON.parse(fs.readFileSync(report, 'utf8'));
  const score = (category) => Math.round(100 * result.categories[category].score);
  const failing = (category) => result.categories[category].auditRefs
    .filter((ref) => ref.weight > 0 && result.audits[ref.id].score !== null && result.audits[ref.id].score < 1)
    .map((ref) => ref.id);
  const metric = (audit) => Math.round(result.audits[audit].numericValue);
  return {
    performance: score('performance'), accessibility: score('accessibility'), bestPractices: score('best-practices'),
    failing: { accessibility: failing('accessibility'), bestPractices: failing('best-practices') },
    largestContentfulPaintMilliseconds: metric('largest-contentful-paint'),
    totalBlockingTimeMilliseconds: metric('total-blocking-time'), interactiveMilliseconds: metric('interactive'),
  };
}

function median(values) {
  const sorted = values.slice().sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
}

function checkLighthouse() {
  const runs = [];
  let quiet = machineQuiet();
  for (let run = 1; run <= LighthouseRuns; run++) {
    runs.push(lighthouseRun(run));
    quiet &&= machineQuiet();
  }
  const of = (key) => runs.map((run) => run[key]);
  figures.lighthouseMobile = {
    performance: median(of('performance')), accessibility: median(of('accessibility')),
    bestPractices: median(of('bestPractices')),
    largestContentfulPaintMilliseconds: median(of('largestContentfulPaintMilliseconds')),
    totalBlockingTimeMilliseconds: median(of('totalBlockingTimeMilliseconds')),
    interactiveMilliseconds: median(of('interactiveMilliseconds')),
    runs: runs.map(({ failing, ...figuresOfRun }) => figuresOfRun),
  };
  for (const [key, name, least] of [['performance', 'performance', 95], ['accessibility', 'accessibility', 100],
                                    ['bestPractices', 'best practices', 100]]) {
    const faults = [...new Set(runs.flatMap((run) => (run.failing[key] || [])))];
    // Accessibility and best practices do not depend on the load.
    timedCheck(median(of(key)) >= least, quiet || key !== 'performance', 'lighthouse: ' + name + ' ' +
               median(of(key)) + ' (median of ' + of(key).join(', ') + '; at least ' + least + ')' +
               (faults.length ? ' (' + faults.join(', ') + ')' : ''));
  }
}

// One-switch play: ?scan=SECONDS moves the focus on by itself; seconds out
// of range leave it off with a console message.
async function checkScanning() {
  const context = await browser.newContext({ viewport: { width: 1024, height: 768 }, deviceScaleFactor: 2,
                                             hasTouch: true });
  const page = await context.newPage();
  const messages = [];
  page.on('console', (message) => messages.push(message.text()));
  const focusedName = () => page.evaluate(() => {
    const shown = JSON.parse(window.Module.ccall('ws_web_dump', 'string', [], []));
    const focused = shown.find((o) => o.focused);
    return focused ? focused.name : '';
  });
  const open = async (query) => {
    await page.goto(origin + '/?seed=7' + query);
    await page.waitForFunction(() => window.wordStudy && (window.wordStudy.ready || window.wordStudy.problem),
                               null, { timeout: 60000 });
  };

  await open('&scan=0.1');
  await page.waitForTimeout(1200);
  check(messages.some((m) => m.includes('?scan= needs seconds from 0.5 to 60, not "0.1"')) &&
        (await focusedName()) === '', 'scan: ?scan=0.1 is refused on the console and nothing scans');

  // The screen's help plays first, then a step each half second.
  await open('&scan=0.5');
  const seen = [];
  for (let i = 0; i < 60 && seen.length < 3; i++) {
    const name = await focusedName();
    if (name && seen[seen.length - 1] !== name) seen.push(name);
    await page.waitForTimeout(200);
  }
  check(seen.length >= 3, 'scan: ?scan=0.5 moves the focus by itself (' + seen.join(', ') + ')');
  // Screen readers hear each step: the live region names the focused object
  // as the app speaks it; a screen change empties it.
  const [spoken, region] = await page.evaluate(() => [window.wordStudy.focusNames,
                                                      document.getElementById('focus-name').textContent]);
  const named = spoken.filter((name) => name !== '');
  check(named.slice(0, 3).join() === 'Home,Help,Lexicrane!' && region === spoken[spoken.length - 1],
        'scan: the live region says each focused object (' + spoken.join(', ') + ')');
  await context.close();
}

// A teacher's week pack in the site (scripts/test-web builds it with the
// example packs): its week stands after the app's own, a page on, and speaks
// its own clips.
async function checkWeekPack() {
  const index = path.join(site, 'weeks', 'index.json');
  const packs = fs.existsSync(index) ? JSON.parse(fs.readFileSync(index, 'utf8')).packs : [];
  check(packs.length > 0, 'week pack: the site holds week packs (weeks/index.json)');
  if (!packs.length) return;
  const context = await browser.newContext({ viewport: { width: 1024, height: 768 }, deviceScaleFactor: 2,
                                             hasTouch: true });
  const page = await context.newPage();
  await page.goto(origin + '/?seed=7');
  await page.waitForFunction(() => window.wordStudy && (window.wordStudy.ready || window.wordStudy.problem),
                             null, { timeout: 60000 });
  const locate = locator(page);
  const tap = async (selector) => {
    const at = await locate(selector);
    check(at !== null, 'week pack: ' + selector + ' is on the screen');
    if (at) await page.touchscreen.tap(at[0], at[1]);
    await page.waitForTimeout(900);
    return at !== null;
  };
  const trace = () => page.evaluate(() => window.wordStudy.trace);
  if (await tap('SortingButton') && await tap('NextPageButton') && await tap('text:Animals')) {
    check((await trace()).includes('scene 5'), 'week pack: its open sort opens');
    await tap('HomeCells/text:owl');
    await page.waitForTimeout(600);
    const played = (await trace()).filter((l) => l.startsWith('play Audio/Weeks/'));
    check(played.some((l) => /QV_Open_170_owl$/.test(l)), 'week pack: a word speaks its own clip (' + played.join(', ') + ')');
    const failedClips = await page.evaluate(() => window.wordStudy.clipsFailed);
    check(failedClips === 0, 'week pack: its clips decode (' + failedClips + ' failed)');
    await page.screenshot({ path: path.join(out, 'web_teacher_week_2048x1536.png') });
  }
  await context.close();
}

try {
  await checkWeekPack();
  await checkServing();
  await checkSlowLink();
  await checkScanning();
  await checkClipRetry();
  await checkKeptRun();
  await checkInstallable();
  await checkUprightAndRotation();
  await checkHeldFrames();
  checkLighthouse();
  await runSize('tablet', 1024, 768, '');
  // The phone takes the AAC copies that browsers without Opus get.
  await runSize('phone', 667, 375, '&clips=aac');
} finally {
  await browser.close();
  server.kill();
}
fs.writeFileSync(path.join(out, 'figures.json'), JSON.stringify(figures, null, 1) + '\n');
console.log(JSON.stringify(figures, null, 1));
if (failures) {
  console.log(failures + ' browser checks failed');
  process.exit(1);
}
console.log('browser test passed');
