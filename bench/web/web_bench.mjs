// SPDX-License-Identifier: MIT
// Figures of the web edition in headless Chromium: the site's size, the first picture after
// the page's load event, the page's CPU while the magazine waits (main menu, help page), and
// the time from a key to the changed picture on the canvas; and, as the floor under the main
// menu's figure, the browser's own cost of a bare canvas that changes as often.
//
//   node bench/web/web_bench.mjs [SITE]     (SITE: build-web/site; run scripts/web.sh first)
//
// With KORVAN_NATIVE (a native korvan) and KORVAN_DATA set it also times an effect in the page
// against its program time in the headless host.
//
// Uses the browser tests' harness (tests/web: npm install there first).
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';
import { execFileSync } from 'node:child_process';
import os from 'node:os';
import { DATA, KORVAN, launch, openSite, headlessShots, watchIntroSlides } from '../../tests/web/harness.mjs';

const site = path.resolve(process.argv[2] || 'build-web/site');
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const pause = (ms) => new Promise((r) => setTimeout(r, ms));

// --- Sizes ---
let total = 0, totalGzip = 0;
console.log('file                       bytes    gzip -9');
for (const name of fs.readdirSync(site).sort()) {
  const bytes = fs.readFileSync(path.join(site, name));
  const gzip = zlib.gzipSync(bytes, { level: 9 }).length;
  total += bytes.length;
  totalGzip += gzip;
  console.log(`${name.padEnd(22)} ${String(bytes.length).padStart(9)} ${String(gzip).padStart(10)}`);
}
console.log(`${'all'.padEnd(22)} ${String(total).padStart(9)} ${String(totalGzip).padStart(10)}`
  + `   (budget 1000000 / 400000)`);

const browser = await launch();

// CPU seconds of the browser and all its processes (renderer, GPU), from /proc.
function browserCpuSeconds() {
  const root = browser.process().pid;
  const children = new Map();
  const ticks = new Map();
  for (const entry of fs.readdirSync('/proc')) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      const stat = fs.readFileSync(`/proc/${entry}/stat`, 'utf8');
      const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
      const pid = Number(entry), ppid = Number(fields[1]);
      ticks.set(pid, Number(fields[11]) + Number(fields[12]));
      if (!children.has(ppid)) children.set(ppid, []);
      children.get(ppid).push(pid);
    } catch { /* the process ended */ }
  }
  let sum = 0;
  const visit = (pid) => { sum += ticks.get(pid) || 0; for (const c of children.get(pid) || []) visit(c); };
  visit(root);
  return sum / 100;  // USER_HZ
}

// The page's main-thread busy time (CDP) and all processes' CPU over `seconds`, as % of a core.
async function cpuWhile(page, seconds) {
  const cdp = await page.target().createCDPSession();
  await cdp.send('Performance.enable');
  const metrics = async () => Object.fromEntries((await cdp.send('Performance.getMetrics')).metrics
    .map((m) => [m.name, m.value]));
  const counts = () => page.evaluate(() => [Module.korvanPage.framesDrawn, Module.korvanPage.waits]);
  const m0 = await metrics(), c0 = browserCpuSeconds(), t0 = performance.now();
  const [f0, w0] = await counts();
  await pause(seconds * 1000);
  const m1 = await metrics(), c1 = browserCpuSeconds(), t1 = performance.now();
  const [f1, w1] = await counts();
  const wall = (t1 - t0) / 1000;
  return { page: (100 * (m1.TaskDuration - m0.TaskDuration)) / wall,
    script: (100 * (m1.ScriptDuration - m0.ScriptDuration)) / wall,
    processes: (100 * (c1 - c0)) / wall, frames: (f1 - f0) / wall, waits: (w1 - w0) / wall };
}

// What the browser itself spends on a canvas that changes `fps` times a second: a bare page
// that puts a 200x40 rectangle on a canvas of the view's size from a timer, as the magazine's
// page draws from the program's own turns, with no program behind it.
async function bareCanvasCost(fps, seconds) {
  const page = await browser.newPage();
  await page.setViewport({ width: 1280, height: 960 });
  await page.setContent(`<body style="margin:0;background:#000"><canvas id="c" width="1280"
    height="960"></canvas><script>
    const c = document.getElementById('c').getContext('2d', { alpha: false, desynchronized: true });
    const image = c.createImageData(200, 40);
    window.Module = { korvanPage: { framesDrawn: 0, waits: 0 } };
    let due = performance.now(), n = 0;
    const frame = () => {
      image.data.fill(++n & 255);
      c.putImageData(image, 100, 100);
      ++Module.korvanPage.framesDrawn;
      due += 1000 / ${fps};
      setTimeout(frame, Math.max(0, due - performance.now()));
    };
    frame();
    </script></body>`);
  await pause(1000);
  const cost = await cpuWhile(page, seconds);
  await page.close();
  return cost;
}

// --- First picture ---
const firsts = [];
for (let run = 0; run < 9; ++run) {
  const { page, server } = await openSite(browser, { folder: site });
  firsts.push(await page.evaluate(() =>
    Module.korvanPage.firstPictureAt - performance.getEntriesByType('navigation')[0].loadEventEnd));
  await page.close();
  await server.close();
}
console.log(`first picture after the load event: median ${median(firsts).toFixed(1)} ms, `
  + `worst ${Math.max(...firsts).toFixed(1)} ms (budget 300 ms)`);

// --- An effect's real duration: the font selector rolling up and the first intro wiping in,
// from Enter to the complete picture, against the program time the headless host gives it ---
if (KORVAN && DATA) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'korvan-bench-'));
  fs.writeFileSync(path.join(dir, 's.txt'), 'idle\ndump a.json\nkey Enter\nidle\ndump b.json\n');
  try {
    execFileSync(KORVAN, ['--headless', '--script', 's.txt', '--data', DATA],
      { cwd: dir, stdio: 'ignore' });
  } catch { /* the script ends while the magazine runs */ }
  const ms = (name) => JSON.parse(fs.readFileSync(path.join(dir, name), 'utf8')).time_ms;
  const nominal = ms('b.json') - ms('a.json');
  const [intro] = headlessShots('key Enter\nidle\nscreenshot s.png\n', ['s.png']);
  const durations = [];
  for (let run = 0; run < 3; ++run) {
    const { page: p, server: s } = await openSite(browser, { folder: site });
    await pause(500);
    await p.keyboard.press('Enter');
    durations.push(await p.evaluate(async (url) => {
      const img = new Image();
      img.src = url;
      await img.decode();
      const c = document.createElement('canvas');
      c.width = 720;
      c.height = 400;
      const ctx = c.getContext('2d');
      ctx.drawImage(img, 0, 0);
      const want = ctx.getImageData(0, 0, 720, 400).data;
      const screen = document.getElementById('screen').getContext('2d');
      for (;;) {
        await new Promise((r) => requestAnimationFrame(r));
        const shown = screen.getImageData(0, 0, 720, 400).data;
        let same = true;
        for (let i = 0; i < want.length && same; i += 4)
          same = shown[i] === want[i] && shown[i + 1] === want[i + 1] && shown[i + 2] === want[i + 2];
        if (same) return Module.korvanPage.drawnAt - Module.korvanPage.lastKeyAt;
      }
    }, intro));
    await p.close();
    await s.close();
  }
  const real = median(durations);
  console.log(`selector roll-up and intro wipe: ${real.toFixed(0)} ms in the page, ${nominal.toFixed(0)} ms `
    + `of program time (${((100 * (real - nominal)) / nominal).toFixed(1)} %; one animation frame is 16.7 ms)`);
  fs.rmSync(dir, { recursive: true, force: true });
}

// --- The first intro's slide steps on the canvas, counted from the page's own draws ---
for (let run = 0; run < 3; ++run) {
  const { page: p, server: s } = await openSite(browser, { folder: site });
  const slides = await watchIntroSlides(p);
  const report = (steps) => {
    const gaps = steps.slice(1).map((t, i) => t.at - steps[i].at);
    const ordered = steps.every((t, i) => i === 0 || t.step > steps[i - 1].step);
    return `${steps.length} of 80 steps${ordered ? ' in order' : ' OUT OF ORDER'}, `
      + `${median(gaps).toFixed(1)} ms apart (median), ${Math.max(...gaps).toFixed(1)} ms the longest`;
  };
  console.log(`first intro, run ${run + 1}: slide in ${report(slides.in)}; slide out ${report(slides.out)}`);
  await p.close();
  await s.close();
}

// --- Waiting: main menu, help page ---
const { page, server } = await openSite(browser, { folder: site });
for (const key of ['Enter', 'Space', 'Space']) {
  await page.keyboard.press(key);
  await pause(2500);
}
const waiting = (where, cost, budget) => console.log(`${where}: page ${cost.page.toFixed(2)} % `
  + `of a core (its script ${cost.script.toFixed(2)} %), all browser processes `
  + `${cost.processes.toFixed(2)} %, ${cost.frames.toFixed(0)} frames/s, ${cost.waits.toFixed(0)} `
  + `program wake-ups/s (budget ${budget})`);
const menu = await cpuWhile(page, 10);
waiting('main menu, waiting', menu, '5 %');
// Hidden behind another tab: no frames; the program wakes only to keep its time.
const other = await browser.newPage();
await other.bringToFront();
const hidden = await cpuWhile(page, 10);
waiting('main menu, hidden behind another tab', hidden, 'no frames');
await page.bringToFront();
await pause(500);  // (the other tab stays until the end: a renderer that goes away would
// take its CPU time out of the later sums)
await page.keyboard.press('F1');
await pause(2000);
const help = await cpuWhile(page, 10);
waiting('help page, waiting', help, 'about 0');
await page.keyboard.press('Space');
await pause(1000);

// --- Key to picture: the highlight moving in the main menu, and scrolling in the reader ---
// The keys alternate, so that each one changes the picture (a key that changes nothing would
// be timed to the next frame of the animation).
async function keyToPicture(keys, count) {
  const program = [], page2 = [];
  for (let i = 0; i < count; ++i) {
    await page.keyboard.press(keys[i % keys.length]);
    const t = await page.waitForFunction(() => {
      const p = Module.korvanPage;
      return p.keyFrameDrawnAt !== null
        ? [p.keyFrameAt - p.lastKeyAt, p.keyFrameDrawnAt - p.keyFrameAt] : null;
    }, { polling: 'raf', timeout: 5000 }).then((h) => h.jsonValue());
    program.push(t[0]);
    page2.push(t[1]);
    await pause(120 + (i % 5) * 37);
  }
  return { program, page: page2 };
}
for (const [where, keys] of [['main menu', ['ArrowDown', 'ArrowUp']], ['reader', ['PageDown', 'PageUp']]]) {
  if (where === 'reader') {
    await page.keyboard.press('Enter');
    await pause(2000);
    await page.keyboard.press('Enter');
    await pause(2500);
  }
  const { program, page: drawn } = await keyToPicture(keys, 20);
  console.log(`${where}: key to frame handed over ${median(program).toFixed(1)} ms median, `
    + `${Math.max(...program).toFixed(1)} worst; frame to canvas ${median(drawn).toFixed(1)} ms median, `
    + `${Math.max(...drawn).toFixed(1)} worst (one animation frame: 16.7 ms)`);
}
await page.close();
await server.close();

// The floor under the main menu's figure: the browser's own cost of as many frames a second.
const bare = await bareCanvasCost(Math.max(1, Math.round(menu.frames)), 10);
console.log(`a bare canvas page changing ${bare.frames.toFixed(0)} times a second: page `
  + `${bare.page.toFixed(2)} % of a core, all browser processes ${bare.processes.toFixed(2)} %`);
await browser.close();
