// The page in Debian's Chromium against the engine built natively, in one run:
// - from opening the file to the page ready (its engine compiled and its controls enabled);
// - the engine's work for one update on 50 letters, as the page calls it (text in, markup and
//   letters out), against GenerateMarkup natively on the same text (markup_bench).
//   Target: at most 3 times native;
// - from a keystroke in the text box to the markup and the preview updated and laid out, at 50
//   and at 1,000 letters. Target: at most 16 ms at 50 letters, one frame.
// Medians of repeated rounds; native and page rounds take turns.
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { pathToFileURL } from 'node:url';

import { launchBrowser, openPage } from '../tests/web/support.mjs';

const markupBench = process.argv[2] ?? 'build/bench/markup_bench';
// The native benchmark's text.
const text = 'Tintwright colours every letter of this line, 50!!';
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

// Microseconds per GenerateMarkup call, one short round of the native benchmark.
function nativeRound(folder) {
  const out = join(folder, 'native.json');
  execFileSync(markupBench, ['--benchmark_filter=^BM_GenerateMarkup$', '--benchmark_min_time=0.2',
    `--benchmark_out=${out}`, '--benchmark_out_format=json'], { stdio: 'ignore' });
  return JSON.parse(readFileSync(out, 'utf8')).benchmarks[0].real_time / 1000;
}

// Milliseconds from a key pressed in a text of letters letters to the page's update laid out,
// the median of count presses: a letter typed, then taken away again.
async function keystrokes(page, letters, count) {
  const box = page.getByRole('textbox', { name: 'Text' });
  await box.fill(text.repeat(Math.ceil(letters / text.length)).slice(0, letters - 1));
  await page.evaluate(() => {
    window.keystrokes = [];
    let pressed = 0;
    const box = document.getElementById('text');
    document.addEventListener('keydown', (event) => { pressed = event.timeStamp; }, true);
    // Listened to after the page's own handler, which updates the markup and the preview.
    box.addEventListener('input', () => {
      document.getElementById('preview').getBoundingClientRect();
      window.keystrokes.push(performance.now() - pressed);
    });
  });
  for (let i = 0; i < count; ++i) await box.press(i % 2 === 0 ? 'x' : 'Backspace');
  const times = await page.evaluate(() => window.keystrokes);
  await page.reload();
  await page.waitForSelector('html[data-ready]');
  return median(times);
}

const folder = mkdtempSync(join(tmpdir(), 'tintwright-bench-'));
const bare = join(folder, 'bare.html');
writeFileSync(bare, '<!DOCTYPE html><meta charset="utf-8"><title>Bare</title><p>A bare page.</p>');
const browser = await launchBrowser();
const rounds = { ready: [], parsed: [], bare: [], engine: [], native: [], keystroke50: [], keystroke1000: [] };
try {
  // Opening the file, beside a bare page opened the same way.
  for (let i = 0; i < 10; ++i) {
    const { page } = await openPage(browser);
    const times = await page.evaluate(() => ({
      ready: performance.getEntriesByName('tintwright-ready')[0].startTime,
      parsed: performance.getEntriesByType('navigation')[0].domContentLoadedEventEnd,
    }));
    rounds.ready.push(times.ready);
    rounds.parsed.push(times.parsed);
    await page.close();
    const barePage = await browser.context.newPage();
    await barePage.goto(pathToFileURL(bare).href);
    rounds.bare.push(await barePage.evaluate(() => performance.getEntriesByType('navigation')[0].domContentLoadedEventEnd));
    await barePage.close();
  }

  // The engine in the page and natively, round by round, so that both see the same machine.
  const { page } = await openPage(browser);
  const inPage = (repeat) => page.evaluate(([line, count]) => {
    for (let i = 0; i < count / 10; ++i) tintwright.generate(line);  // warm up
    const began = performance.now();
    for (let i = 0; i < count; ++i) tintwright.generate(line);
    return ((performance.now() - began) / count) * 1000;
  }, [text, repeat]);
  for (let i = 0; i < 7; ++i) {
    rounds.native.push(nativeRound(folder));
    rounds.engine.push(await inPage(20000));
    for (const letters of [50, 1000]) rounds[`keystroke${letters}`].push(await keystrokes(page, letters, 20));
  }
} finally {
  await browser.close();
  rmSync(folder, { recursive: true, force: true });
}

const m = Object.fromEntries(Object.entries(rounds).map(([name, values]) => [name, median(values)]));
const fixed = (value, digits = 1) => value.toFixed(digits);
console.log(`page ready after opening the file: ${fixed(m.ready)} ms (parsed at ${fixed(m.parsed)} ms); `
  + `a bare page parsed at ${fixed(m.bare)} ms; ratio ${fixed(m.ready / m.bare, 2)}; medians of ${rounds.ready.length} loads`);
console.log(`engine for one update, 50 letters: page ${fixed(m.engine, 2)} µs, native ${fixed(m.native, 2)} µs; `
  + `ratio ${fixed(m.engine / m.native, 2)} (target: at most 3); medians of ${rounds.engine.length} rounds`);
for (const letters of [50, 1000]) {
  console.log(`keystroke to updated preview, ${letters} letters: ${fixed(m[`keystroke${letters}`], 2)} ms`
    + `${letters === 50 ? ' (target: at most 16 ms, one frame)' : ''}; medians of ${rounds[`keystroke${letters}`].length} rounds`);
}
