// SPDX-License-Identifier: MIT
// A headless script that visits every screen of the magazine, dumping the state after every
// step and at odd moments inside the animations.
export function walkthrough() {
  const lines = [];
  let dumps = 0;
  const dump = () => lines.push(`dump d${String(++dumps).padStart(4, '0')}.json`);
  const step = (keys, waits = [13, 140]) => {
    lines.push('key ' + keys);
    for (const ms of waits) {
      lines.push(`wait ${ms}`);
      dump();
    }
    lines.push('idle');
    dump();
  };
  dump();
  lines.push('idle');
  dump();
  for (const key of ['Down', 'Down', 'Up', 'F1', 'Space']) step(key);
  step('Enter', [3, 400, 1200]);
  step('Space', [50, 700, 2000]);
  step('Space', [50, 700, 2000]);
  for (const key of ['Down', 'Down', 'Down', 'Down', 'Up', 'Up', 'Up', 'Up', 'F1', 'x', 'Alt+F', 'Down',
    'Down', 'Esc'])
    step(key);
  const reader = ['Down', 'Down', 'Down', ...Array(14).fill('PgDn'), 'Up', 'PgUp', 'F1', 'z', 'Alt+F', 'Up',
    'Enter', 'Ctrl+Break', 'Esc'];
  const viewer = ['Down', 'Down', ...Array(7).fill('PgDn'), 'Up', 'PgUp', 'F1', 'a', 'Esc'];
  for (let section = 0; section < 5; ++section) {
    for (let i = 0; i < section; ++i) step('Down');
    step('Enter', [20, 90, 400]);
    const artwork = section === 3;  // the fourth menu position
    for (let entry = 0; entry < (artwork ? 4 : 2); ++entry) {
      for (let i = 0; i < entry; ++i) step('Down');
      step('Enter', artwork ? [30, 300] : [30, 300, 900]);
      for (const key of artwork ? viewer : reader) step(key, artwork ? [13, 140] : [16, 90]);
      if (artwork) for (let i = 0; i < entry; ++i) step('Up');
    }
    if (!artwork) for (const key of ['F1', 'q', 'Alt+F', 'Down', 'Enter']) step(key);
    step('Esc', [20, 90, 400]);
    for (let i = 0; i < section; ++i) step('Up');
  }
  step('Esc', [50, 300, 900, 1500]);
  lines.push('wait 3000');
  dump();
  step('Down', [5, 100, 900]);
  lines.push('wait 2000');
  dump();
  return { script: lines.join('\n') + '\n', dumps };
}
