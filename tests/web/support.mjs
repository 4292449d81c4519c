// What the page's tests and benchmark share: Debian's Chromium driven by playwright-core,
// the page opened from disk, and the command-line tool as the reference.
import { execFileSync, spawnSync } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { pathToFileURL } from 'node:url';

import { npm, required } from './environment.mjs';

const { chromium } = npm('playwright-core');
export const pageUrl = pathToFileURL(required('TINTWRIGHT_PAGE')).href;
const toolPath = required('TINTWRIGHT_MARKUP');

// The machine has no network but the package mirrors: Chromium's own background traffic is
// switched off so that the only requests left are the page's.
const chromiumFlags = ['--headless', '--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
  '--disable-background-networking', '--disable-component-update', '--disable-sync'];

// A browser with a profile of its own, empty at start and removed at close. options go to
// the browser's context: a colour scheme, a viewport, bypassCSP for a test's own script.
export async function launchBrowser(options = {}) {
  const profile = mkdtempSync(join(tmpdir(), 'tintwright-chromium-'));
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: '/usr/bin/chromium',
    headless: true,
    args: chromiumFlags,
    permissions: ['clipboard-read', 'clipboard-write'],
    viewport: { width: 640, height: 600 },
    colorScheme: 'light',
    ...options,
  });
  return {
    context,
    async close() {
      await context.close();
      rmSync(profile, { recursive: true, force: true });
    },
  };
}

// Opens the page (with fragment, if given) in a new tab and waits until its engine is ready.
// Every request the page makes (and every one that failed), and every error it reports, are
// collected from before it loads.
// setUp(page), if given, runs before the page loads (to hold its clock, say).
export async function openPage(browser, fragment = '', setUp = null) {
  const page = await browser.context.newPage();
  await setUp?.(page);
  const requests = [];
  const problems = [];
  const refusals = [];
  page.on('request', (request) => requests.push(request.url()));
  page.on('requestfailed', (request) => refusals.push(`${request.url()} ${request.failure().errorText}`));
  page.on('pageerror', (error) => problems.push(`page error: ${error.message}`));
  page.on('console', (message) => {
    if (message.type() === 'error' || message.type() === 'warning') problems.push(`console: ${message.text()}`);
  });
  await page.goto(pageUrl + fragment);
  await page.waitForSelector('html[data-ready]');
  return { page, requests, problems, refusals };
}

// The tool's arguments for choices: stops (as --colours takes them; null for the tool's own),
// format (or the custom format's text), decorations, spaces left plain, space, hue.
function toolArguments({
  stops = ['FF0000', '0000FF'], format = 'font', custom, decorations = [], skipSpaces, space, hue,
} = {}) {
  return ['--letters', String(toolMostLetters()), ...(stops === null ? [] : ['--colours', stops.join(',')]),
    ...(custom === undefined ? ['--format', format] : ['--custom', custom]), ...decorations.map((name) => `--${name}`),
    ...(skipSpaces ? ['--skip-spaces'] : []), ...(space ? ['--space', space] : []),
    ...(hue && turnsHue(space) ? ['--hue', hue] : [])];
}

// Whether a space has a hue to turn: the tool refuses --hue in one that has none, where it
// would change nothing. Asked once a space.
const spacesWithHue = new Map();
function turnsHue(space) {
  const key = space ?? '';
  if (!spacesWithHue.has(key)) spacesWithHue.set(key, toolTakes([...(space ? ['--space', space] : []), '--hue', 'shorter']));
  return spacesWithHue.get(key);
}

// The tool's markup for text (one line) with choices, as bytes, without the line's newline.
export function toolMarkup(text, choices = {}) {
  return toolLines([text], choices)[0];
}

// The tool's markup for each of texts, given as lines of its standard input, as bytes. A format
// that frames all its lines as one message has each line framed alone, as the page frames it.
export function toolLines(texts, choices = {}) {
  // What it says of lines past chat's limit is not the markup's.
  const out = execFileSync(toolPath, toolArguments(choices),
    { input: texts.map((text) => `${text}\n`).join(''), maxBuffer: 1 << 30, stdio: 'pipe' });
  const lines = [];
  for (let begin = 0, end; (end = out.indexOf(0x0a, begin)) !== -1; begin = end + 1) lines.push(out.subarray(begin, end));
  if (lines.length === texts.length + 2) {
    const [open, close] = [lines.shift(), lines.pop()];
    return lines.map((line) => Buffer.concat([open, Buffer.from('\n'), line, Buffer.from('\n'), close]));
  }
  if (lines.length !== texts.length) throw new Error(`the tool wrote ${lines.length} lines for ${texts.length}`);
  return lines;
}

// The names the tool lists after "valid NAMEs are" when one is refused ('formats', 'spaces', ...).
export function toolNames(option, names) {
  const refused = spawnSync(toolPath, [option, '?', 'x'], { encoding: 'utf8' });
  return refused.stderr.match(new RegExp(`valid ${names} are (.*)$`, 'm'))[1].split(', ');
}

// Whether the tool takes options (on a short line) without a usage error.
export function toolTakes(options) {
  return spawnSync(toolPath, [...options, 'x']).status === 0;
}

// What the tool says is wrong with options (on a short line, or text), without its name and
// the way to help; '' where it takes them.
export function toolRefusal(options, text = 'x') {
  const { status, stderr } = spawnSync(toolPath, [...options, '--', text], { encoding: 'utf8' });
  return status === 2 ? stderr.split('\n')[0].replace(/^tintwright-markup: /, '') : '';
}

// The tool's formats the page offers, in its order: all but auto, which reads a terminal's
// environment, and a page has none.
export const toolFormats = () => toolNames('--format', 'formats').filter((name) => name !== 'auto');

// The tool's presets: [{ name, stops }], in its order.
export function toolPresets() {
  return execFileSync(toolPath, ['--list-presets'], { encoding: 'utf8' }).trim().split('\n')
    .map((line) => line.split(/ +/)).map(([name, stops]) => ({ name, stops }));
}

// The most letters the tool colours on a line, from its help.
export function toolMostLetters() {
  return Number(execFileSync(toolPath, ['--help'], { encoding: 'utf8' }).match(/--letters N[\s\S]*?1 to\s+(\d+)/)[1]);
}

// The version the tool gives, as "Tintwright 3.97.0.0".
export function toolVersion() {
  return execFileSync(toolPath, ['--version'], { encoding: 'utf8' }).split('\n')[0];
}

// The letters and colours of font markup: [{letter, colour: 'rgb(r, g, b)'}], a white space
// written bare (as spaces left plain are) with colour null.
export function fontLetters(markup) {
  const letters = [];
  const fragment = /<font color=([0-9A-F]{2})([0-9A-F]{2})([0-9A-F]{2})>(.*?)<\/font>|(\s)/gsuy;
  let match;
  let read = 0;
  while ((match = fragment.exec(markup)) !== null) {
    if (match[5] !== undefined) {
      letters.push({ letter: match[5], colour: null });
    } else {
      const [r, g, b] = match.slice(1, 4).map((hex) => parseInt(hex, 16));
      letters.push({ letter: match[4], colour: `rgb(${r}, ${g}, ${b})` });
    }
    read += match[0].length;
  }
  if (read !== markup.length) throw new Error(`not font markup throughout: ${markup}`);
  return letters;
}

// What the page shows as of its next frame (or at once, where a test holds the page's clock):
// the text box, the markup box, the preview's letters with their computed colours, its
// background and the status line. The preview makes only the rows and letters in view: it is
// scrolled through, frame by frame, and put back, to read every row (at once, only those made).
export function readPage(page, { nextFrame = true } = {}) {
  return page.evaluate(async (waitForFrame) => {
    const byId = (id) => document.getElementById(id);
    const frame = () => new Promise((resolve) => requestAnimationFrame(() => resolve()));
    const preview = byId('preview');
    // Each row's letters by their place in the text: a row makes only the letters in view.
    const letters = new Map();
    const collect = () => {
      for (const row of preview.querySelectorAll('.preview-row')) {
        [...row.querySelectorAll('span')].forEach((span, k) => letters.set(Number(row.dataset.first) + k, {
          tag: span.tagName,
          elements: span.children.length,
          letter: span.textContent,
          colour: getComputedStyle(span).color,
          background: getComputedStyle(span).backgroundColor,
        }));
      }
    };
    if (waitForFrame) {
      await frame();
      const [startTop, startLeft] = [preview.scrollTop, preview.scrollLeft];
      for (let top = 0; top === 0 || top < preview.scrollHeight; top += preview.clientHeight) {
        // A row makes at least a view's width before the view and two after it.
        for (let left = 0; left === 0 || left < preview.scrollWidth; left += 3 * preview.clientWidth) {
          preview.scrollTo(left, top);
          await frame();
          await frame();
          collect();
        }
      }
      preview.scrollTo(startLeft, startTop);
      await frame();
    } else {
      collect();
    }
    return {
      text: byId('text').value,
      markup: byId('markup').value,
      preview: [...letters.entries()].sort(([a], [b]) => a - b).map(([, letter]) => letter),
      previewBackground: getComputedStyle(preview).backgroundColor,
      previewColour: getComputedStyle(preview).color,
      status: byId('status').textContent,
    };
  }, nextFrame);
}

// Copies with how ('Enter' in the text box, or 'Copy' and 'Copy link' as buttons) and returns
// what reached the clipboard and the status line's message.
export async function copyWith(page, how) {
  await page.evaluate(() => navigator.clipboard.writeText('\u0000before'));
  if (how === 'Enter') await page.getByRole('textbox', { name: 'Text' }).press('Enter');
  else await page.getByRole('button', { name: how, exact: true }).click();
  await page.waitForFunction(async () => (await navigator.clipboard.readText()) !== '\u0000before');
  await page.waitForFunction(() => document.getElementById('status').textContent !== '');
  return { clipboard: await page.evaluate(() => navigator.clipboard.readText()), status: await page.locator('#status').textContent() };
}

export { seededRandom } from './random.mjs';
