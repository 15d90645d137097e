// SPDX-License-Identifier: MIT
// The page shows, pixel for pixel, what the native headless host shows at the same point of
// the same keys, on every kind of screen.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { launch, openSite, stillMoment, canvasMatches } from './harness.mjs';

let browser;
before(async () => { browser = await launch(); });
after(async () => { await browser.close(); });

// Each step: the keys pressed in the browser, the same in the headless script, and the screen
// the magazine then waits on.
const STEPS = [
  { keys: [], script: 'idle', screen: 'the font selector' },
  { keys: ['Enter'], script: 'key Enter\nidle', screen: 'the first intro screen' },
  { keys: ['Space'], script: 'key Space\nidle', screen: 'the second intro screen' },
  { keys: ['Space'], script: 'key Space\nidle', screen: 'the main menu' },
  { keys: ['Enter'], script: 'key Enter\nidle', screen: 'the Editorials menu' },
  { keys: ['Enter'], script: 'key Enter\nidle', screen: 'the reader' },
  { keys: ['PageDown'], script: 'key PgDn\nidle', screen: 'the reader a page on' },
  { keys: ['F1'], script: 'key F1\nidle', screen: 'the help page' },
  { keys: ['Space', 'Escape', 'Escape'], script: 'key Space Esc Esc\nidle', screen: 'the main menu again' },
  { keys: ['ArrowDown', 'ArrowDown', 'ArrowDown', 'Enter'], script: 'key Down Down Down Enter\nidle',
    screen: 'the Artwork menu' },
  { keys: ['Enter'], script: 'key Enter\nidle', screen: 'the first art piece' },
  { keys: ['PageDown', 'PageDown'], script: 'key PgDn PgDn\nidle', screen: 'the art piece further down' },
  { keys: ['Escape', 'Escape', 'Escape'], script: 'key Esc Esc Esc\nidle', screen: 'the exit screen' },
];

test('every screen on the canvas equals the headless screenshot', async () => {
  const { page, server, errors } = await openSite(browser);
  let script = '';
  for (const step of STEPS) {
    script += step.script + '\n';
    const samples = stillMoment(script);
    for (const key of step.keys) await page.keyboard.press(key);
    const { differing, left } = await canvasMatches(page, samples);
    assert.equal(differing, 0, `${step.screen}: ${differing} pixels differ`);
    // Only what animates by itself (a pulse, the logo) may be left out of the comparison.
    assert.ok(left < 720 * 400 / 4, `${step.screen}: ${left} pixels move by themselves`);
  }
  assert.deepEqual(errors, []);
  await page.close();
  await server.close();
});
