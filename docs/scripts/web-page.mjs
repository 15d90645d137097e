// SPDX-License-Identifier: MIT
// The README's picture of the web edition: the page at 1280x800 in headless Chromium, on the
// main menu. Run by scripts/screenshots.sh after scripts/web.sh (and npm install in tests/web).
import { launch, openSite } from '../../tests/web/harness.mjs';

const [site, out] = process.argv.slice(2);
const browser = await launch();
const { page, server } = await openSite(browser, { folder: site, width: 1280, height: 800 });
for (const key of ['Enter', 'Space', 'Space']) {
  await page.keyboard.press(key);
  await new Promise((r) => setTimeout(r, 2500));
}
// The list fades in after the banner; then the highlight pulses.
await new Promise((r) => setTimeout(r, 2000));
await page.screenshot({ path: out });
await page.close();
await server.close();
await browser.close();
