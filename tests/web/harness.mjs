// SPDX-License-Identifier: MIT
// What the browser tests share: the site served from localhost, Debian's Chromium driven by
// puppeteer-core, and the native headless host's screenshots of the same moments.
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import puppeteer from 'puppeteer-core';
import { serve } from './serve.mjs';

// Set by scripts/test.sh (or by hand): the built site, the native korvan and its data.
const absolute = (name) => (process.env[name] ? path.resolve(process.env[name]) : undefined);
export const SITE = absolute('KORVAN_SITE');
export const KORVAN = absolute('KORVAN_NATIVE');
export const DATA = absolute('KORVAN_DATA');
export const NODE_BUILD = absolute('KORVAN_NODE');

function chromiumPath() {
  if (process.env.KORVAN_CHROMIUM) return process.env.KORVAN_CHROMIUM;
  for (const dir of (process.env.PATH || '').split(':')) {
    for (const name of ['chromium', 'chromium-browser', 'google-chrome']) {
      const candidate = path.join(dir, name);
      if (fs.existsSync(candidate)) return candidate;
    }
  }
  throw new Error('no Chromium found on PATH (set KORVAN_CHROMIUM)');
}

export async function launch() {
  // Software WebGL, as on a machine without a GPU.
  const args = ['--no-first-run', '--disable-background-networking', '--disable-component-update',
    '--disable-sync', '--disable-gpu', '--disable-quic', '--disable-extensions',
    '--enable-unsafe-swiftshader', '--use-angle=swiftshader'];
  // Chromium refuses to start as root without this; users' browsers keep their sandbox.
  if (process.getuid?.() === 0) args.push('--no-sandbox');
  return puppeteer.launch({
    executablePath: chromiumPath(), headless: true, args,
    userDataDir: fs.mkdtempSync(path.join(os.tmpdir(), 'korvan-chromium-')),
  });
}

// Serves `folder` (the site by default) and opens it in a new page of `browser`.
export async function openSite(browser, { folder = SITE, width = 1280, height = 960 } = {}) {
  const server = await serve(folder);
  const page = await browser.newPage();
  await page.setViewport({ width, height });
  const errors = [];
  page.on('pageerror', (error) => errors.push(String(error)));
  await page.goto(server.url + (process.env.PAGE_QUERY || ''), { waitUntil: 'load' });
  await page.waitForFunction(() => Module.korvanPage && Module.korvanPage.firstPictureAt !== null,
    { timeout: 10000 });
  return { page, server, errors };
}

// Runs the native headless host over `script` and returns the screenshots it names, as data
// URLs, in order. `shots` are the file names the script's screenshot commands use.
export function headlessShots(script, shots, data = DATA, extra = []) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'korvan-web-expect-'));
  fs.writeFileSync(path.join(dir, 'script.txt'), script);
  try {
    execFileSync(KORVAN, ['--headless', '--script', 'script.txt', '--data', data, ...extra],
      { cwd: dir, stdio: 'ignore' });
  } catch (error) {
    // A script that leaves the magazine running ends with 125, damaged data with 1: the shots
    // are there either way.
    if (error.status !== 125 && error.status !== 1) throw error;
  }
  const urls = shots.map((name) =>
    'data:image/png;base64,' + fs.readFileSync(path.join(dir, name)).toString('base64'));
  fs.rmSync(dir, { recursive: true, force: true });
  return urls;
}

// The headless pictures of one still moment of a screen: `keys` (script lines) bring the
// magazine there, then eight screenshots over 2.5 s of its own animation (a pulse, the logo)
// show which pixels move by themselves.
export function stillMoment(keys) {
  const shots = [];
  let script = keys + '\nwait 2000\n';
  for (const step of [0, 137, 211, 293, 347, 419, 503, 587]) {
    script += `wait ${step}\nscreenshot s${shots.length}.png\n`;
    shots.push(`s${shots.length}.png`);
  }
  return headlessShots(script, shots);
}

// Waits until the page's 720x400 canvas equals the first picture of `samples` at every pixel
// that is the same in all of them (the ones that animate by themselves are left out).
// Resolves to the number of pixels that still differ (0 when it matched) and how many were
// left out.
export function canvasMatches(page, samples, timeout = 15000) {
  return page.evaluate(async (samples, timeout) => {
    const W = 720, H = 400;
    const decode = (url) => new Promise((resolve, reject) => {
      const img = new Image();
      img.onload = () => {
        const c = document.createElement('canvas');
        c.width = W;
        c.height = H;
        const ctx = c.getContext('2d');
        ctx.drawImage(img, 0, 0);
        resolve(ctx.getImageData(0, 0, W, H).data);
      };
      img.onerror = reject;
      img.src = url;
    });
    const pictures = await Promise.all(samples.map(decode));
    const expected = pictures[0];
    const moving = new Uint8Array(W * H);
    let left = 0;
    for (let i = 0; i < W * H; ++i) {
      for (const p of pictures) {
        if (p[4 * i] !== expected[4 * i] || p[4 * i + 1] !== expected[4 * i + 1] ||
            p[4 * i + 2] !== expected[4 * i + 2]) {
          moving[i] = 1;
          ++left;
          break;
        }
      }
    }
    const screen = document.getElementById('screen').getContext('2d');
    const until = performance.now() + timeout;
    let differing = -1;
    for (;;) {
      const shown = screen.getImageData(0, 0, W, H).data;
      differing = 0;
      for (let i = 0; i < W * H; ++i) {
        if (moving[i]) continue;
        if (shown[4 * i] !== expected[4 * i] || shown[4 * i + 1] !== expected[4 * i + 1] ||
            shown[4 * i + 2] !== expected[4 * i + 2]) ++differing;
      }
      if (differing === 0 || performance.now() > until) return { differing, left };
      await new Promise((r) => setTimeout(r, 50));
    }
  }, samples, timeout);
}

// The first intro's slides as the page's 720x400 canvas shows them: from the font selector,
// Enter and then Space; after every draw on the canvas its picture is read back, and each
// one that differs from the one before is matched against the slide's steps, computed from
// the screen before the slide and the intro's image as the canvas showed them (the last
// pictures before each slide's wait). Resolves to the steps seen, in order, and when
// (performance.now()), for the slide in and the slide out.
export async function watchIntroSlides(page) {
  await page.evaluate(() => {
    const W = 720, H = 400;
    const canvas = document.getElementById('screen');
    const ctx = canvas.getContext('2d');
    const put = ctx.putImageData.bind(ctx);
    window.introPictures = [];
    let last = '';
    // Each 9x16 cell as a number.
    ctx.putImageData = (...args) => {
      put(...args);
      const data = ctx.getImageData(0, 0, W, H).data;
      const cells = new Array(2000).fill(2166136261);
      for (let y = 0; y < H; ++y) {
        const row = ((y / 16) | 0) * 80;
        for (let x = 0; x < W; ++x) {
          const i = 4 * (y * W + x), cell = row + ((x / 9) | 0);
          cells[cell] = Math.imul(cells[cell] ^ (data[i] | data[i + 1] << 8 | data[i + 2] << 16), 16777619);
        }
      }
      const key = cells.join(',');
      if (key === last) return;
      last = key;
      window.introPictures.push({ cells, at: performance.now() });
    };
  });
  // Takes the pictures that come until none has for 400 ms: the slide has ended in a wait
  // (for a key after the slide in, the 780 ms pause before the second intro after the slide
  // out).
  const settle = () => page.evaluate(async () => {
    const start = performance.now();
    for (;;) {
      await new Promise((r) => setTimeout(r, 20));
      const pictures = window.introPictures;
      const last = pictures.length > 0 ? pictures[pictures.length - 1].at : start;
      if (performance.now() - last >= 400) return pictures.splice(0);
    }
  });
  await settle();
  await page.keyboard.press('Enter');
  const slideIn = await settle();
  await page.keyboard.press('Space');
  const slideOut = await settle();
  const image = slideIn[slideIn.length - 1].cells, before = slideOut[slideOut.length - 1].cells;
  const stepOf = (cells, inward) => {
    for (let s = 1; s <= 80; ++s) {
      let match = true;
      for (let row = 1; row <= 25 && match; ++row) {
        for (let column = 1; column <= 80 && match; ++column) {
          const odd = row % 2 === 1;
          let from = before, at = column;
          if (inward && odd && column >= 81 - s) { from = image; at = column - (80 - s); }
          if (inward && !odd && column <= s) { from = image; at = column + 80 - s; }
          if (!inward && odd && column + s <= 80) { from = image; at = column + s; }
          if (!inward && !odd && column > s) { from = image; at = column - s; }
          match = cells[(row - 1) * 80 + column - 1] === from[(row - 1) * 80 + at - 1];
        }
      }
      if (match) return s;
    }
    return 0;
  };
  const steps = (pictures, inward) => pictures.map((p) => ({ step: stepOf(p.cells, inward), at: p.at }))
    .filter((p) => p.step !== 0);
  return { in: steps(slideIn, true), out: steps(slideOut, false) };
}
