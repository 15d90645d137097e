// SPDX-License-Identifier: MIT
// The page as a reader meets it: keys that are the magazine's and not the browser's, the end
// and "read again", damaged data, and a window of any shape.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { launch, openSite, stillMoment, headlessShots, canvasMatches, watchIntroSlides, SITE, DATA } from './harness.mjs';

let browser;
before(async () => { browser = await launch(); });
after(async () => { await browser.close(); });

test('the browser\'s own actions on the magazine\'s keys are prevented, its own keys are not', async () => {
  const { page, server } = await openSite(browser);
  // Registered after the page's handler, so it sees what that handler decided.
  await page.evaluate(() => {
    window.seen = [];
    window.addEventListener('keydown', (e) => window.seen.push([e.code, e.defaultPrevented]));
  });
  const magazine = ['F1', 'Escape', 'ArrowDown', 'ArrowUp', 'PageDown', 'Space', 'Backspace', 'Tab',
    'Enter', 'KeyQ', 'Alt'];
  for (const key of magazine) await page.keyboard.press(key);
  await page.keyboard.down('Alt');
  await page.keyboard.press('KeyF');
  await page.keyboard.up('Alt');
  await page.keyboard.press('F12');
  const seen = await page.evaluate(() => window.seen);
  const prevented = Object.fromEntries(seen);
  for (const code of ['F1', 'Escape', 'ArrowDown', 'ArrowUp', 'PageDown', 'Space', 'Backspace', 'Tab',
    'Enter', 'KeyQ', 'AltLeft', 'KeyF'])
    assert.equal(prevented[code], true, `${code} reaches the browser`);
  assert.equal(prevented.F12, false, 'F12 belongs to the browser');
  await page.close();
  await server.close();
});

test('frames reach the canvas as they come: every step of the intro slides, in order, a frame each', async () => {
  const { page, server } = await openSite(browser);
  const slides = await watchIntroSlides(page);
  const all = Array.from({ length: 80 }, (_, i) => i + 1);
  for (const [name, steps] of [['sliding in', slides.in], ['sliding out', slides.out]]) {
    assert.deepEqual(steps.map((s) => s.step), all, name);
    // One emulated frame (14.3 ms) each, but for the key's own picture, which comes at once,
    // and the one after it, at the program's own time; a late timer may bring one a little
    // sooner after the one before.
    const gaps = steps.slice(3).map((s, i) => s.at - steps[i + 2].at);
    assert.ok(Math.min(...gaps) >= 7, `${name}: two steps ${Math.min(...gaps).toFixed(2)} ms apart`);
  }
  await page.close();
  await server.close();
});

test('a hidden page is handed no frames, and shows the picture of the moment when it is shown again', async () => {
  const { page, server } = await openSite(browser);
  for (const key of ['Enter', 'Space', 'Space']) {
    await page.keyboard.press(key);
    await new Promise((r) => setTimeout(r, 300));
  }
  const toMenu = 'key Enter\nidle\nkey Space\nidle\nkey Space\nidle\n';
  assert.equal((await canvasMatches(page, stillMoment(toMenu))).differing, 0, 'the main menu');
  // Another tab in front: the main menu's pulse goes on, but nothing is drawn.
  const other = await browser.newPage();
  await other.bringToFront();
  await page.waitForFunction(() => document.hidden);
  const drawn = await page.evaluate(() => Module.korvanPage.framesDrawn);
  await new Promise((r) => setTimeout(r, 1000));
  assert.equal(await page.evaluate(() => Module.korvanPage.framesDrawn), drawn, 'frames drawn while hidden');
  await page.bringToFront();
  await page.waitForFunction((n) => Module.korvanPage.framesDrawn > n, {}, drawn);
  assert.equal((await canvasMatches(page, stillMoment(toMenu))).differing, 0, 'the main menu again');
  await other.close();
  await page.close();
  await server.close();
});

test('the closing screen stays, and "read again" starts the magazine afresh', async () => {
  const { page, server } = await openSite(browser);
  const selector = stillMoment('idle');
  for (const key of ['Enter', 'Space', 'Space']) {
    await page.keyboard.press(key);
    await new Promise((r) => setTimeout(r, 300));
  }
  const toMenu = 'key Enter\nidle\nkey Space\nidle\nkey Space\nidle\n';
  assert.equal((await canvasMatches(page, stillMoment(toMenu))).differing, 0, 'the main menu');
  assert.equal(await page.$eval('#again', (b) => b.hidden), true);
  await page.keyboard.press('Escape');
  assert.equal((await canvasMatches(page, stillMoment(toMenu + 'key Esc\nidle\n'))).differing, 0,
    'the exit screen');
  await page.keyboard.press('Space');
  await page.waitForSelector('#again', { visible: true, timeout: 10000 });
  const closing = stillMoment(toMenu + 'key Esc\nidle\nkey Space\nidle\n');
  assert.equal((await canvasMatches(page, closing)).differing, 0, 'the closing screen');
  await page.click('#again');
  assert.equal((await canvasMatches(page, selector)).differing, 0, 'the font selector again');
  assert.equal(await page.$eval('#again', (b) => b.hidden), true);
  await page.close();
  await server.close();
});

test('damaged or missing data files give the same message as natively', async () => {
  for (const damage of ['altered', 'missing']) {
    const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'korvan-web-site-'));
    for (const name of fs.readdirSync(SITE)) fs.copyFileSync(path.join(SITE, name), path.join(folder, name));
    if (damage === 'altered') {
      const file = path.join(folder, 'KOR_REVI.PAK');
      const bytes = fs.readFileSync(file);
      bytes[100] ^= 0x20;
      fs.writeFileSync(file, bytes);
    } else {
      fs.rmSync(path.join(folder, 'KOR_ANSI.DAT'));
    }
    const expected = headlessShots('screenshot s.png\n', ['s.png'], folder);
    const { page, server } = await openSite(browser, { folder });
    assert.equal((await canvasMatches(page, expected)).differing, 0, `${damage} data`);
    await page.close();
    await server.close();
    fs.rmSync(folder, { recursive: true, force: true });
  }
});

test('any window shape shows the picture at 4:3, as large as fits, sharply', async () => {
  const { page, server } = await openSite(browser);
  for (const [width, height] of [[1280, 960], [1000, 500], [640, 1000], [1920, 1080], [800, 600]]) {
    await page.setViewport({ width, height });
    await new Promise((r) => setTimeout(r, 200));
    const shown = await page.evaluate(() => {
      const view = document.getElementById('view');
      const box = view.getBoundingClientRect();
      const copy = document.createElement('canvas');
      copy.width = view.width;
      copy.height = view.height;
      const ctx = copy.getContext('2d');
      ctx.drawImage(view, 0, 0);
      const pixels = ctx.getImageData(0, 0, view.width, view.height).data;
      // Each view pixel shows the picture pixel it lies in; one that straddles the edge of two
      // (or four) shows a mix of them, so an edge blends at most one view pixel.
      const W = 720, H = 400;
      const picture = document.getElementById('screen').getContext('2d').getImageData(0, 0, W, H).data;
      // The picture pixels a view pixel covers (more than two where the view is smaller).
      const cover = (p, viewLength, length) => {
        const first = Math.floor((p * length) / viewLength);
        const last = Math.min(length - 1, Math.ceil(((p + 1) * length) / viewLength) - 1);
        const covered = [];
        for (let q = first; q <= last; ++q) covered.push(q);
        return covered;
      };
      let wrong = 0;
      for (let y = 0; y < view.height; y += 3) {
        const rows = cover(y, view.height, H);
        for (let x = 0; x < view.width; x += 2) {
          const columns = cover(x, view.width, W);
          const shown = 4 * (y * view.width + x);
          for (let c = 0; c < 3; ++c) {
            let low = 255, high = 0;
            for (const r of rows) for (const q of columns) {
              const v = picture[4 * (r * W + q) + c];
              low = Math.min(low, v);
              high = Math.max(high, v);
            }
            if (pixels[shown + c] < low - 1 || pixels[shown + c] > high + 1) { ++wrong; break; }
          }
        }
      }
      return { width: box.width, height: box.height, wrong };
    });
    assert.ok(Math.abs(shown.width * 3 - shown.height * 4) <= 4, `${width}x${height}: ${shown.width}x${shown.height} is not 4:3`);
    assert.ok(Math.abs(Math.min(width, height * 4 / 3) - shown.width) <= 1, `${width}x${height}: not as large as fits`);
    assert.equal(shown.wrong, 0, `${width}x${height}: ${shown.wrong} pixels are not the picture's, nor a mix at an edge`);
  }
  await page.close();
  await server.close();
});

test('files given to the page open in the viewer, as --view shows them', async () => {
  const piece = path.resolve(DATA, '..', 'assets', 'art', 'low_tide.kvs');
  const expected = headlessShots('idle\nkey PgDn\nidle\nscreenshot s.png\n', ['s.png'], DATA, ['--view', piece]);
  const { page, server } = await openSite(browser);
  const bytes = fs.readFileSync(piece).toString('base64');
  await page.evaluate((bytes) => {
    const raw = Uint8Array.from(atob(bytes), (c) => c.charCodeAt(0));
    Module.korvanPage.viewFiles([new File([raw], 'low_tide.kvs')]);
  }, bytes);
  await new Promise((r) => setTimeout(r, 500));
  await page.keyboard.press('PageDown');
  assert.equal((await canvasMatches(page, expected)).differing, 0, 'the piece a page down');
  await page.close();
  await server.close();
});

test('a file that asks for 8-pixel letters makes a 640x400 picture, as the headless host does', async () => {
  // Text in every colour, and a SAUCE record: character data, ANSi, 80 columns, 8-pixel letters.
  let text = '';
  for (let i = 0; i < 600; ++i) text += `\x1b[${30 + i % 8};${40 + (i >> 3) % 8}m${String.fromCharCode(0xb0 + i % 4)}`;
  const data = Buffer.from(text, 'latin1');
  const sauce = Buffer.alloc(128, 0x20);
  sauce.write('SAUCE00', 0, 'latin1');
  sauce.writeUInt32LE(data.length, 90);
  sauce[94] = 1;
  sauce[95] = 1;
  sauce.writeUInt16LE(80, 96);
  sauce.writeUInt16LE(0, 98);
  sauce.fill(0, 100, 105);
  sauce[105] = 0x02;
  sauce.fill(0, 106, 128);
  const file = path.join(fs.mkdtempSync(path.join(os.tmpdir(), 'korvan-web-eight-')), 'eight.ans');
  fs.writeFileSync(file, Buffer.concat([data, Buffer.from([26]), sauce]));
  const [expected] = headlessShots('idle\nscreenshot s.png\n', ['s.png'], DATA, ['--view', file]);
  const { page, server } = await openSite(browser);
  const bytes = fs.readFileSync(file).toString('base64');
  await page.evaluate((bytes) => {
    const raw = Uint8Array.from(atob(bytes), (c) => c.charCodeAt(0));
    Module.korvanPage.viewFiles([new File([raw], 'eight.ans')]);
  }, bytes);
  const result = await page.evaluate(async (url) => {
    const img = new Image();
    await new Promise((resolve, reject) => { img.onload = resolve; img.onerror = reject; img.src = url; });
    const screen = document.getElementById('screen');
    const deadline = performance.now() + 15000;
    let differing = -1;
    while (performance.now() < deadline) {
      await new Promise((r) => setTimeout(r, 100));
      if (screen.width !== img.width) continue;
      const c = document.createElement('canvas');
      c.width = img.width;
      c.height = img.height;
      c.getContext('2d').drawImage(img, 0, 0);
      const want = c.getContext('2d').getImageData(0, 0, img.width, img.height).data;
      const got = screen.getContext('2d').getImageData(0, 0, img.width, img.height).data;
      differing = 0;
      for (let i = 0; i < want.length; i += 4)
        if (want[i] !== got[i] || want[i + 1] !== got[i + 1] || want[i + 2] !== got[i + 2]) ++differing;
      if (differing === 0) break;
    }
    return { width: img.width, canvas: screen.width, differing };
  }, expected);
  assert.equal(result.width, 640, 'the headless screenshot');
  assert.equal(result.canvas, 640, 'the page\'s picture');
  assert.equal(result.differing, 0);
  fs.rmSync(path.dirname(file), { recursive: true, force: true });
  await page.close();
  await server.close();
});

test('on a touch screen a tap is Enter, a swipe scrolls like Up and Down, the bar gives keys', async () => {
  const { page, server } = await openSite(browser);
  await page.emulate({ viewport: { width: 800, height: 600, hasTouch: true, isMobile: true },
    userAgent: await browser.userAgent() });
  assert.equal((await canvasMatches(page, stillMoment('idle'))).differing, 0);
  const box = await page.$eval('#view', (v) => { const r = v.getBoundingClientRect(); return [r.x, r.y, r.width, r.height]; });
  const row = box[3] / 25;
  const x = box[0] + box[2] / 2, y = box[1] + box[3] / 2;
  // A finger moving up by a little over two rows: two Downs.
  const cdp = await page.target().createCDPSession();
  const touch = (type, points) => cdp.send('Input.dispatchTouchEvent', { type, touchPoints: points });
  await touch('touchStart', [{ x, y }]);
  for (let step = 1; step <= 10; ++step) await touch('touchMove', [{ x, y: y - (step * 2.2 * row) / 10 }]);
  await touch('touchEnd', []);
  assert.equal((await canvasMatches(page, stillMoment('key Down Down\nidle'))).differing, 0, 'the swipe');
  assert.equal(await page.$eval('#touchbar', (b) => b.hidden), false);
  await page.tap('#touchbar button[data-code="F1"]');
  assert.equal((await canvasMatches(page, stillMoment('key Down Down\nidle\nkey F1\nidle'))).differing, 0,
    'F1 from the bar');
  await page.tap('#touchbar button[data-code="Escape"]');
  await touch('touchStart', [{ x, y }]);
  await touch('touchEnd', []);
  assert.equal((await canvasMatches(page, stillMoment('key Down Down\nidle\nkey F1\nidle\nkey Esc\nidle\nkey Enter\nidle')))
    .differing, 0, 'the tap');
  await page.close();
  await server.close();
});
