// What the page's tests and benchmark share: Debian's Chromium driven by playwright-core,
// the page opened from disk, and the command-line tool as the reference.
import { execFileSync, spawnSync } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import { createRequire } from 'node:module';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { pathToFileURL } from 'node:url';

const required = (name) => {
  const value = process.env[name];
  if (!value) throw new Error(`${name} is not set: run the page's tests through make test`);
  return value;
};

const { chromium } = createRequire(`${required('TINTWRIGHT_NODE_MODULES')}/`)('playwright-core');
export const pageUrl = pathToFileURL(required('TINTWRIGHT_PAGE')).href;
const toolPath = required('TINTWRIGHT_MARKUP');

// The machine has no network but the package mirrors: Chromium's own background traffic is
// switched off so that the only requests left are the page's.
const chromiumFlags = ['--headless', '--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
  '--disable-background-networking', '--disable-component-update', '--disable-sync'];

// A browser with a profile of its own, empty at start and removed at close.
export async function launchBrowser() {
  const profile = mkdtempSync(join(tmpdir(), 'tintwright-chromium-'));
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: '/usr/bin/chromium',
    headless: true,
    args: chromiumFlags,
    permissions: ['clipboard-read', 'clipboard-write'],
    viewport: { width: 640, height: 600 },
  });
  return {
    context,
    async close() {
      await context.close();
      rmSync(profile, { recursive: true, force: true });
    },
  };
}

// Opens the page in a new tab and waits until its engine is ready. Every request the page
// makes (and every one that failed), and every error it reports, are collected from before it
// loads.
export async function openPage(browser) {
  const page = await browser.context.newPage();
  const requests = [];
  const problems = [];
  const refusals = [];
  page.on('request', (request) => requests.push(request.url()));
  page.on('requestfailed', (request) => refusals.push(`${request.url()} ${request.failure().errorText}`));
  page.on('pageerror', (error) => problems.push(`page error: ${error.message}`));
  page.on('console', (message) => {
    if (message.type() === 'error' || message.type() === 'warning') problems.push(`console: ${message.text()}`);
  });
  await page.goto(pageUrl);
  await page.waitForSelector('html[data-ready]');
  return { page, requests, problems, refusals };
}

// The tool's markup for text, as bytes, without the line's newline.
export function toolMarkup(text, { stops = ['FF0000', '0000FF'], format = 'font' } = {}) {
  const out = execFileSync(toolPath, ['--colours', stops.join(','), '--format', format, '--', text]);
  if (out.at(-1) !== 0x0a) throw new Error(`the tool's line for ${JSON.stringify(text)} has no newline`);
  return out.subarray(0, -1);
}

// The tool's markup for each of texts, given as lines of its standard input, as bytes.
export function toolLines(texts, { stops = ['FF0000', '0000FF'], format = 'font' } = {}) {
  const out = execFileSync(toolPath, ['--colours', stops.join(','), '--format', format],
    { input: texts.map((text) => `${text}\n`).join('') });
  const lines = [];
  for (let begin = 0, end; (end = out.indexOf(0x0a, begin)) !== -1; begin = end + 1) lines.push(out.subarray(begin, end));
  if (lines.length !== texts.length) throw new Error(`the tool wrote ${lines.length} lines for ${texts.length}`);
  return lines;
}

// The tool's formats, in the order its error message for an unknown one lists them.
export function toolFormats() {
  const refused = spawnSync(toolPath, ['--format', '?', 'x'], { encoding: 'utf8' });
  return refused.stderr.match(/valid formats are (.*)$/m)[1].split(', ');
}

// The version the tool gives, as "Tintwright 3.97.0.0".
export function toolVersion() {
  return execFileSync(toolPath, ['--version'], { encoding: 'utf8' }).split('\n')[0];
}

// The letters and colours of font markup: [{letter, colour: 'rgb(r, g, b)'}].
export function fontLetters(markup) {
  const letters = [];
  const fragment = /<font color=([0-9A-F]{2})([0-9A-F]{2})([0-9A-F]{2})>(.*?)<\/font>/gsy;
  let match;
  let read = 0;
  while ((match = fragment.exec(markup)) !== null) {
    const [r, g, b] = match.slice(1, 4).map((hex) => parseInt(hex, 16));
    letters.push({ letter: match[4], colour: `rgb(${r}, ${g}, ${b})` });
    read += match[0].length;
  }
  if (read !== markup.length) throw new Error(`not font markup throughout: ${markup}`);
  return letters;
}

// What the page shows: the markup box, the clipboard, the preview's letters with their
// computed colours, the buttons' states and the status line.
export function readPage(page) {
  return page.evaluate(async () => {
    const byId = (id) => document.getElementById(id);
    const preview = byId('preview');
    return {
      markup: byId('markup').value,
      clipboard: await navigator.clipboard.readText(),
      preview: [...preview.children].map((span) => ({
        tag: span.tagName,
        elements: span.children.length,
        letter: span.textContent,
        colour: getComputedStyle(span).color,
      })),
      previewBackground: getComputedStyle(preview).backgroundColor,
      text: byId('text').value,
      okDisabled: byId('ok').disabled,
      clearDisabled: byId('clear').disabled,
      status: byId('status').textContent,
    };
  });
}

// Waits until the copy started by OK has finished, one way or the other.
export async function waitForCopy(page) {
  await page.waitForFunction(() => document.getElementById('status').textContent !== '');
}

export { seededRandom } from './random.mjs';
