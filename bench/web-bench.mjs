// The page in Debian's Chromium against the engine built natively, in one run, each figure
// printed beside its target:
// - from opening the file to the page ready (its engine compiled and the first markup shown),
//   against a bare page made of the same HTML and style without the script, opened the same
//   way, to its first contentful paint. Target: at most 2 times the bare page;
// - the engine compiled for the page, timed inside it, against the same GenerateMarkup natively
//   on the same 50 letters (markup_bench). Target: at most 2 times native. Beside it, a whole
//   update as the console asks for it (settings read and checked, notes, letters out), for
//   reference;
// - from a keystroke in the text box to the markup box current and the preview updated and laid
//   out, at 50, 1,000, 10,000 and 100,000 letters. Targets: 16, 16, 50 and 250 ms;
// - the same at 50 letters in motion (98 frames, the Markup box holding them all), with the
//   preview playing. Target: 16 ms.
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
const keystrokeTargets = { 50: 16, 1000: 16, 10000: 50, 100000: 250 };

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
      document.getElementById('markup').getBoundingClientRect();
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
// The page's own HTML and style, without its script and the engine's data.
const bare = join(folder, 'bare.html');
writeFileSync(bare, readFileSync(process.env.TINTWRIGHT_PAGE, 'utf8').replace(/<script\b[\s\S]*<\/script>/, ''));
const browser = await launchBrowser();
const rounds = { ready: [], bare: [], engine: [], update: [], native: [], moving: [], ...Object.fromEntries(Object.keys(keystrokeTargets).map((n) => [`keystroke${n}`, []])) };
try {
  // Opening the file, beside the bare page opened the same way.
  for (let i = 0; i < 11; ++i) {
    const { page } = await openPage(browser);
    rounds.ready.push(await page.evaluate(() => performance.getEntriesByName('tintwright-ready')[0].startTime));
    await page.close();
    const barePage = await browser.context.newPage();
    await barePage.goto(pathToFileURL(bare).href);
    await barePage.waitForFunction(() => performance.getEntriesByName('first-contentful-paint').length > 0);
    rounds.bare.push(await barePage.evaluate(() => performance.getEntriesByName('first-contentful-paint')[0].startTime));
    await barePage.close();
  }

  // The engine in the page and natively, round by round, so that both see the same machine.
  const { page } = await openPage(browser);
  // The whole of one update as the console asks for it, and the engine alone, timed inside it.
  const inPage = (repeat) => page.evaluate(([line, count]) => {
    for (let i = 0; i < count / 10; ++i) tintwright.generate(line);  // warm up
    const began = performance.now();
    for (let i = 0; i < count; ++i) tintwright.generate(line);
    return ((performance.now() - began) / count) * 1000;
  }, [text, repeat]);
  const engineAlone = (repeat) => page.evaluate(([line, count]) => {
    tintwright.timeMarkup(line, count / 10);  // warm up
    return tintwright.timeMarkup(line, count);
  }, [text, repeat]);
  const { page: moving } = await openPage(browser, '#a=left');
  for (let i = 0; i < 7; ++i) {
    rounds.native.push(nativeRound(folder));
    rounds.moving.push(await keystrokes(moving, 50, 9));
    rounds.engine.push(await engineAlone(20000));
    rounds.update.push(await inPage(20000));
    for (const letters of Object.keys(keystrokeTargets)) rounds[`keystroke${letters}`].push(await keystrokes(page, Number(letters), 9));
  }
} finally {
  await browser.close();
  rmSync(folder, { recursive: true, force: true });
}

const m = Object.fromEntries(Object.entries(rounds).map(([name, values]) => [name, median(values)]));
const fixed = (value, digits = 1) => value.toFixed(digits);
console.log(`page ready (engine compiled, first markup shown): ${fixed(m.ready)} ms; the bare page's first paint: `
  + `${fixed(m.bare)} ms; ratio ${fixed(m.ready / m.bare, 2)} (target: at most 2); medians of ${rounds.ready.length} loads`);
console.log(`engine, markup of 50 letters: page ${fixed(m.engine, 2)} µs, native ${fixed(m.native, 2)} µs; `
  + `ratio ${fixed(m.engine / m.native, 2)} (target: at most 2); medians of ${rounds.engine.length} rounds`);
console.log(`a whole update through the console (settings read and checked, notes, meter, letters out): `
  + `${fixed(m.update, 2)} µs, ${fixed(m.update / m.native, 2)} times the native markup; medians of ${rounds.update.length} rounds`);
console.log(`keystroke to updated preview and markup, 50 letters in motion (98 frames): ${fixed(m.moving, 2)} ms `
  + `(target: at most 16 ms); medians of ${rounds.moving.length} rounds of 9`);
for (const [letters, target] of Object.entries(keystrokeTargets)) {
  console.log(`keystroke to updated preview and markup, ${Number(letters).toLocaleString('en')} letters: `
    + `${fixed(m[`keystroke${letters}`], 2)} ms (target: at most ${target} ms); medians of ${rounds[`keystroke${letters}`].length} rounds of 9`);
}
