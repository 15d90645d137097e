// Figures of the web edition in headless Chromium: the site's size, the first picture after
// the page's load event, the page's CPU while the magazine waits (main menu, help page), and
// the time from a key to the changed picture on the canvas.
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
import { launch, openSite, headlessShots } from '../../tests/web/harness.mjs';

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
  const m0 = await metrics(), c0 = browserCpuSeconds(), t0 = performance.now();
  const f0 = await page.evaluate(() => Module.korvanPage.framesDrawn);
  await pause(seconds * 1000);
  const m1 = await metrics(), c1 = browserCpuSeconds(), t1 = performance.now();
  const f1 = await page.evaluate(() => Module.korvanPage.framesDrawn);
  const wall = (t1 - t0) / 1000;
  return { page: (100 * (m1.TaskDuration - m0.TaskDuration)) / wall,
    script: (100 * (m1.ScriptDuration - m0.ScriptDuration)) / wall,
    processes: (100 * (c1 - c0)) / wall, frames: (f1 - f0) / wall };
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
if (process.env.KORVAN_NATIVE && process.env.KORVAN_DATA) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'korvan-bench-'));
  fs.writeFileSync(path.join(dir, 's.txt'), 'idle\ndump a.json\nkey Enter\nidle\ndump b.json\n');
  try {
    execFileSync(process.env.KORVAN_NATIVE, ['--headless', '--script', 's.txt', '--data', process.env.KORVAN_DATA],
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

// --- Waiting: main menu, help page ---
const { page, server } = await openSite(browser, { folder: site });
for (const key of ['Enter', 'Space', 'Space']) {
  await page.keyboard.press(key);
  await pause(2500);
}
const menu = await cpuWhile(page, 10);
console.log(`main menu, waiting: page ${menu.page.toFixed(2)} % of a core (its script `
  + `${menu.script.toFixed(2)} %), all browser processes ${menu.processes.toFixed(2)} %, `
  + `${menu.frames.toFixed(0)} frames/s (budget 5 %)`);
await page.keyboard.press('F1');
await pause(2000);
const help = await cpuWhile(page, 10);
console.log(`help page, waiting: page ${help.page.toFixed(2)} % of a core (its script `
  + `${help.script.toFixed(2)} %), all browser processes ${help.processes.toFixed(2)} %, `
  + `${help.frames.toFixed(0)} frames/s (budget about 0)`);
await page.keyboard.press('Space');
await pause(1000);

// --- Key to picture: the highlight moving in the main menu, and scrolling in the reader ---
async function keyToPicture(key, count) {
  const program = [], page2 = [];
  for (let i = 0; i < count; ++i) {
    await page.keyboard.press(key);
    const t = await page.waitForFunction(() => {
      const p = Module.korvanPage;
      return p.drawnAt > p.lastKeyAt && p.frameReadyAt > p.lastKeyAt
        ? [p.frameReadyAt - p.lastKeyAt, p.drawnAt - p.frameReadyAt] : null;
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
  const a = await keyToPicture(keys[0], 10), b = await keyToPicture(keys[1], 10);
  const program = [...a.program, ...b.program], drawn = [...a.page, ...b.page];
  console.log(`${where}: key to frame handed over ${median(program).toFixed(1)} ms median, `
    + `${Math.max(...program).toFixed(1)} worst; frame to canvas ${median(drawn).toFixed(1)} ms median, `
    + `${Math.max(...drawn).toFixed(1)} worst (one animation frame: 16.7 ms)`);
}
await page.close();
await server.close();
await browser.close();
