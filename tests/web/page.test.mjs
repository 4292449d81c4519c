// The page in Debian's Chromium, opened from disk, against the command-line tool built from
// the same engine: the markup must agree byte for byte, as the page shows it after every
// change.
import assert from 'node:assert/strict';
import { execFileSync, spawnSync } from 'node:child_process';
import { statSync } from 'node:fs';
import { dirname } from 'node:path';
import { pathToFileURL } from 'node:url';
import { afterEach, beforeEach, test } from 'node:test';

import {
  copyWith, fontLetters, launchBrowser, openPage, pageUrl, readPage, seededRandom, toolFormats, toolLines, toolMarkup,
  toolMostLetters, toolNames, toolPresets, toolRefusal, toolTakes, toolVersion,
} from './support.mjs';
import { readFragment, writeFragment } from '../../web/fragment.mjs';
import { npm } from './environment.mjs';

const fc = npm('fast-check');

// The address's keys, as links to the page hold them, and those of lists.
const Keys = Object.freeze({
  text: 't', stops: 'c', format: 'f', custom: 'u', decorations: 'd', space: 's', hue: 'h', skipSpaces: 'w',
  background: 'b', dark: 'n', repeat: 'r', shift: 'k', group: 'g', highlight: 'i', recolour: 'o', lines: 'l',
  animate: 'a', delay: 'm', yaml: 'y', placeholders: 'e', motd: 'v',
});
const addressKeys = { known: new Set(Object.values(Keys)), lists: new Set([Keys.stops, Keys.decorations]) };
// The controls' labels by their keys in the address, as the page names the keys it leaves out.
const KeyLabels = Object.freeze({
  t: 'Text', c: 'Colours', f: 'Format', u: 'Custom format', d: 'Decorations', s: 'Colour space', h: 'Hue',
  w: 'Leave spaces uncoloured', b: 'Preview background', n: 'Dark background', r: 'Repeat every', k: 'Shift each line by',
  g: 'Letters per colour', i: 'Highlight', o: 'Recolour coloured text', l: 'Several lines', a: 'Motion', m: 'Delay (ms)',
  y: 'TAB animation name', e: 'Keep placeholders (%player%)', v: 'Server MOTD (two lines)',
});
const keyNamed = (key) => (KeyLabels[key] ? `\u201c${KeyLabels[key]}\u201d` : `'${key}'`);
// What the status line says of the keys an address leaves out (in order, each once), and why
// of each.
const ignoredSaid = (keys, reasons) => (keys.length === 0 ? ''
  : `Ignored in the address: ${keys.map(keyNamed).join(', ')}${reasons.map((reason) => `. ${reason}`).join('')}`);
const unknownKey = (key) => `The page has no setting '${key}'`;
const unreadKey = (key) => `${keyNamed(key)} has no value in the address that reads as percent-encoded UTF-8`;

const family = '\u{1F468}\u200D\u{1F469}\u200D\u{1F467}\u200D\u{1F466}';
const alphabet = 'abcdefghijklmnopqrstuvwxyz';
const sixty = alphabet + alphabet + alphabet.slice(0, 8);
const formats = toolFormats();
const spaces = toolNames('--space', 'spaces');
const hues = toolNames('--hue', 'modes');
const mostLetters = toolMostLetters();
// The page's bounds in bytes beside the tool's letters: the whole text's, and each letter's.
const mostBytes = 1048576;
const mostLetterBytes = 256;

// A fresh browser with an empty profile for every test; each test must leave the page without
// errors and without a single request after the page itself.
let browser;
let session;
beforeEach(async () => {
  browser = await launchBrowser();
  session = await openPage(browser);
});
afterEach(async () => {
  try {
    assert.deepEqual(session.problems, []);
    assert.deepEqual(session.requests.filter((url) => !url.startsWith(pageUrl)), []);
  } finally {
    await browser.close();
  }
});

const bytes = (text) => Buffer.from(text, 'utf8');

// The colours a reader is shown in formats that have fewer: Discord's nearest of its eight,
// the nearest of the 256-colour palette (its 6x6x6 cube from 0, 95, 135, 175, 215, 255 and its
// greys 8, 18, ... 238), of the 16 standard colours at xterm's defaults, or of Minecraft's 16
// chat colours (and Bedrock's own after them), by the sum of squared channel differences, the
// first on a tie. plain shows no colour at all. Other formats show the colours themselves; a
// letter without colour keeps none.
const discordPalette = ['4F545C', 'DC322F', '859900', 'B58900', '268BD2', 'D33682', '2AA198', 'FFFFFF']
  .map((hex) => [0, 2, 4].map((at) => parseInt(hex.slice(at, at + 2), 16)));
const levels = [0, 95, 135, 175, 215, 255];
const palette256 = [...levels.flatMap((r) => levels.flatMap((g) => levels.map((b) => [r, g, b]))),
  ...Array.from({ length: 24 }, (_, i) => [8 + 10 * i, 8 + 10 * i, 8 + 10 * i])];
const palette16 = ['000000', 'CD0000', '00CD00', 'CDCD00', '0000EE', 'CD00CD', '00CDCD', 'E5E5E5', '7F7F7F', 'FF0000',
  '00FF00', 'FFFF00', '5C5CFF', 'FF00FF', '00FFFF', 'FFFFFF'].map((hex) => [0, 2, 4].map((at) => parseInt(hex.slice(at, at + 2), 16)));
const javaPalette = ['000000', '0000AA', '00AA00', '00AAAA', 'AA0000', 'AA00AA', 'FFAA00', 'AAAAAA', '555555', '5555FF',
  '55FF55', '55FFFF', 'FF5555', 'FF55FF', 'FFFF55', 'FFFFFF'];
const bedrockPalette = [...javaPalette, 'DDD605', 'E3D4D1', 'CECACA', '443A3B', '971607', 'B4684D', 'DEB12D', '47A036',
  '2CBAA8', '21497B', '9A5CC6'];
const rgbOf = (hex) => [0, 2, 4].map((at) => parseInt(hex.slice(at, at + 2), 16));
const palettes = {
  discord: discordPalette, ansi256: palette256, ansi16: palette16, 'mc-legacy': javaPalette.map(rgbOf),
  'mc-legacy-section': javaPalette.map(rgbOf), 'mc-bedrock': bedrockPalette.map(rgbOf),
};

// The colours MiniMessage's gradient tag gives the code points of a line of n of them, through
// stops (RRGGBB each), as the server mixes them: code point i at x = i (N - 1) / (n - 1) in
// double precision, between stops floor(x) and ceil(x) (mod N), at t = float(x) - floor(x) in
// single precision, each channel a + t (b - a) in single precision, rounded half up.
function gradientTagColours(n, stops) {
  const channels = stops.map((hex) => [0, 2, 4].map((at) => parseInt(hex.slice(at, at + 2), 16)));
  const N = channels.length;
  const m = n === 1 ? 0 : (N - 1) / (n - 1);
  return Array.from({ length: n }, (_, i) => {
    const x = i * m;
    const [a, b] = [channels[Math.floor(x) % N], channels[Math.ceil(x) % N]];
    const t = Math.fround(Math.fround(x) - Math.floor(x));
    return a.map((from, c) => Math.floor(Math.fround(from + Math.fround(t * (b[c] - from))) + 0.5));
  });
}

// What a reader is shown of the letters of font markup in format (stops: the line's, for a
// format whose reader mixes the colours; own: the colour a letter without one shows in).
function shownLetters(fontMarkup, format, stops = [], own = null) {
  const letters = fontLetters(fontMarkup);
  if (format === 'minimessage-gradient') {
    const colours = gradientTagColours(letters.reduce((n, { letter }) => n + [...letter].length, 0), stops);
    let at = 0;
    return letters.map(({ letter }) => {
      const colour = colours[at];
      at += [...letter].length;
      return { letter, colour: `rgb(${colour.join(', ')})` };
    });
  }
  if (format === 'plain') return letters.map(({ letter }) => ({ letter, colour: own }));
  const palette = palettes[format];
  if (!palette) return letters;
  return letters.map(({ letter, colour }) => {
    if (colour === null) return { letter, colour };
    const [r, g, b] = colour.match(/\d+/g).map(Number);
    const distance = (c) => (c[0] - r) ** 2 + (c[1] - g) ** 2 + (c[2] - b) ** 2;
    const nearest = palette.reduce((best, c) => (distance(c) < distance(best) ? c : best));
    return { letter, colour: `rgb(${nearest.join(', ')})` };
  });
}

// A format whose reader mixes the colours takes no shape of the page's: the page leaves them
// idle, the tool refuses them.
const mixedByReader = (format) => format === 'minimessage-gradient';

// The colours of stops as the tool reads them, RRGGBB each: a line of as many letters as stops
// has each stop on its own letter.
function stopColours(stops) {
  const json = execFileSync(process.env.TINTWRIGHT_MARKUP, ['--format', 'json', '--colours', stops.join(','), '--',
    'x'.repeat(stops.length)], { encoding: 'utf8' });
  return JSON.parse(json).map(({ color }) => color.slice(1));
}

const textBox = (page) => page.getByRole('textbox', { name: 'Text' });
// A sentence of the tool's as the page says it: each option, quoted or not, named by its
// control's label in quotation marks (a decoration by its checkbox's), the phrases of options
// given as those of controls set, and a capital letter first.
const PageLabels = {
  colours: 'Colours', format: 'Format', space: 'Colour space', hue: 'Hue', custom: 'Custom format', delay: 'Delay (ms)',
  yaml: 'TAB animation name', repeat: 'Repeat every', shift: 'Shift each line by', group: 'Letters per colour',
  animate: 'Motion', 'skip-spaces': 'Leave spaces uncoloured', background: 'Preview background',
};
const capitalised = (text) => (text === '' ? '' : text[0].toUpperCase() + text.slice(1));
const inPageWords = (said) => capitalised(said
  .replace(/'?--([a-z-]+)'?/g, (_, name) => `\u201c${PageLabels[name] ?? capitalised(name)}\u201d`)
  .replaceAll('give it with ', 'it needs ').replaceAll('give it no ', 'it takes no '));
const named = (page, name) => page.getByLabel(name, { exact: true });
const menu = (page, name) => page.getByRole('combobox', { name, exact: true });

// The Markup box holds the markup whole, or where it is long, its start; Copy copies it whole.
function expectMarkupHeld(held, tool, what) {
  if (tool.length <= 100000) assert.deepEqual(bytes(held), tool, what);
  else assert.ok(held.length >= 10000 && tool.subarray(0, bytes(held).length).equals(bytes(held)), what);
}

// Checks what the page shows against the tool's markup for text with choices.
async function expectToolMarkup(page, text, choices = {}) {
  const shown = await readPage(page);
  const what = `${JSON.stringify(text)} with ${JSON.stringify(choices)}`;
  assert.equal(shown.text, text);
  // A format whose reader mixes the colours takes the stops' colours alone, without positions.
  const { space, hue, format, skipSpaces } = choices;
  const stops = mixedByReader(format) ? choices.stops.map((stop) => stop.trim().replace(/\s+[\d.]+%$/, '')) : choices.stops;
  assert.deepEqual(bytes(shown.markup), toolMarkup(text, { ...choices, stops }), `markup of ${what}`);
  // The preview's letters and colours are the window's markup's, as the format shows them; a
  // letter left plain is in the preview's own colour.
  const letters = shownLetters(toolMarkup(text, mixedByReader(format) ? { stops } : { stops, space, hue, skipSpaces })
    .toString('utf8'), format, mixedByReader(format) ? stopColours(stops) : [])
    .map(({ letter, colour }) => ({ letter, colour: colour ?? shown.previewColour }));
  assert.deepEqual(shown.preview.map(({ letter, colour }) => ({ letter, colour })), letters, `preview of ${what}`);
  assert.ok(shown.preview.every(({ tag, elements }) => tag === 'SPAN' && elements === 0), 'letters are plain text');
  return shown;
}

// Sets the stops through their text fields: as many rows as stops, each value typed in.
async function setStops(page, stops) {
  await page.evaluate((wanted) => {
    const rows = () => [...document.querySelectorAll('#stops > li')];
    while (rows().length < wanted.length) rows()[0].querySelector('button[aria-label^="Add"]').click();
    while (rows().length > wanted.length) rows()[1].querySelector('button[aria-label^="Remove"]').click();
    rows().forEach((row, i) => {
      const field = row.querySelector('input[type="text"]');
      field.value = wanted[i];
      field.dispatchEvent(new InputEvent('input', { bubbles: true }));
    });
  }, stops);
}

test('markup, clipboard and preview equal the tool\'s as a text is typed or pasted', async () => {
  const { page } = session;
  // The page starts with the tool's own colours, on a mid grey every preset's colours show on.
  await textBox(page).fill('Tintwright');
  const start = await expectToolMarkup(page, 'Tintwright', { stops: null });
  assert.equal(start.previewBackground, 'rgb(128, 128, 128)');
  assert.equal(start.status, '');

  const rows = [
    { text: 'ab', input: 'type', expected: '<font color=FF0000>a</font><font color=0000FF>b</font>' },
    { text: 'x', input: 'type', stops: ['123456', 'ABCDEF'] },
    { text: 'abc', input: 'type', stops: ['000000', '010101'] },        // ties go to even: 0 0 1
    { text: 'abcdefg', input: 'fill', stops: ['000000', '0D0D0D'] },    // 7, not 6, on the 4th
    { text: 'abcdefg', input: 'type', stops: ['0D0D0D', '000000'] },    // ends just below zero
    { text: sixty, input: 'fill', stops: ['FFFFFF', '000000'] },        // the whole line, not 50
    { text: 'a b <&> "q" \'s\'', input: 'type' },
    { text: '<b>x</b><img src=x onerror=alert(1)>&amp;', input: 'fill' },
    { text: 'Съешь же ещё этих мягких французских булок', input: 'type', stops: ['00FF00', 'FF00FF'] },
    { text: '\u{1F44D}\u{1F3FD}\u{1F44B}\u{1F3FF}\u{1F91D}\u{1F3FB} ok', input: 'type' },
    { text: `${family} \u{1F469}\u200D\u2764\uFE0F\u200D\u{1F48B}\u200D\u{1F468} \u{1F3F3}\uFE0F\u200D\u{1F308}`, input: 'fill' },
    { text: '\u{1F1FA}\u{1F1E6}\u{1F1EF}\u{1F1F5}\u{1F1E7}\u{1F1F7}', input: 'type' },
    { text: 'e\u0301a\u0308\u0323 Z\u0324\u0342o\u0338 \u1100\u1161\u11A8', input: 'type' },
    { text: family.repeat(55) + alphabet.repeat(40), input: 'fill', stops: ['FFFF00', '00FFFF'] },
  ];
  for (const [index, { text, input, stops = ['FF0000', '0000FF'], expected }] of rows.entries()) {
    await named(page, 'Start colour').fill(`#${stops[0].toLowerCase()}`);
    await named(page, 'End colour').fill(`#${stops[1].toLowerCase()}`);
    await textBox(page).fill('');
    if (input === 'type') await textBox(page).pressSequentially(text);
    else await textBox(page).fill(text);
    const shown = await expectToolMarkup(page, text, { stops });
    if (expected) assert.equal(shown.markup, expected);
    // Enter and Copy copy it.
    const copied = await copyWith(page, index % 2 === 0 ? 'Enter' : 'Copy');
    assert.deepEqual(copied, { clipboard: shown.markup, status: 'Copied' });
  }

  // The page names its version and the letters' Unicode version, as the tool and the utf8proc
  // it loads give them (the library's pkg-config file gives its ABI version, not this).
  const library = execFileSync('ldd', [process.env.TINTWRIGHT_MARKUP], { encoding: 'utf8' }).match(/=> (\S*libutf8proc\S*)/)[1];
  const linked = execFileSync('python3', ['-c', 'import ctypes, sys; lib = ctypes.CDLL(sys.argv[1]); '
    + 'lib.utf8proc_version.restype = ctypes.c_char_p; print(lib.utf8proc_version().decode())', library],
  { encoding: 'utf8' }).trim();
  const about = await page.locator('#about').textContent();
  assert.match(about, new RegExp(`\\(utf8proc ${linked.replace(/\./g, '\\.')}\\)`));
  assert.ok(about.startsWith(`${toolVersion()}. `), about);
  // Its title is the window's caption, the minor version in three digits: 3.97 as 3.097.
  const [, major, minor] = toolVersion().match(/^Tintwright (\d+)\.(\d+)\./);
  assert.equal(await page.title(), `Tintwright ${major}.${minor.padStart(3, '0')}`);
  // One file, small enough to send anywhere: the engine, with the tool's own command line, its
  // Unicode tables and every format and shape, is most of it.
  assert.ok(statSync(new URL(pageUrl)).size <= 300 * 1024, `${statSync(new URL(pageUrl)).size} bytes`);
});

test('seeded random texts, stops, spaces and formats equal the tool\'s', async () => {
  const random = seededRandom(20261215);
  const pick = (list) => list[Math.floor(random() * list.length)];
  const pieces = [
    ...'abcXYZ019 .,!?<>&"\'', 'Ж', 'щ', 'Ё', '\u0301', '\u0308', '\u0323', '\u200D', '\uFE0F',
    '\u{1F44D}', '\u{1F3FB}', '\u{1F3FF}', '\u{1F468}', '\u{1F469}', '\u{1F467}', '\u2764',
    '\u{1F1FA}', '\u{1F1E6}', '\u{1F1EF}', '\u1100', '\u1161', '\u11A8', '\uAC00', '漢', '字',
    '\u0915', '\u094D', '\u0937', '\u0600', '\t', family,
  ];
  const colour = () => Math.floor(random() * 0x1000000).toString(16).padStart(6, '0').toUpperCase();
  // 50 sets of stops, space, hue and format, each used for 6 texts: 300 texts in all.
  const groups = Array.from({ length: 50 }, () => ({
    stops: Array.from({ length: 2 + Math.floor(random() * 3) }, colour),
    format: pick(formats),
    space: pick(spaces),
    hue: pick(hues),
    texts: Array.from({ length: 6 }, () => Array.from({ length: 1 + Math.floor(random() * 90) }, () => pick(pieces)).join('')),
  }));

  // Driven from inside the page, through its own controls, to keep three hundred texts quick.
  const { page } = session;
  const results = [];
  for (const { stops, format, space, hue, texts } of groups) {
    await setStops(page, stops);
    results.push(...await page.evaluate(([choices, all]) => {
      const byId = (id) => document.getElementById(id);
      for (const [name, value] of Object.entries(choices)) {
        const select = document.querySelector(`[data-setting="${name}"] select`);
        select.value = value;
        select.dispatchEvent(new Event('change', { bubbles: true }));
      }
      return all.map((text) => {
        const box = byId('text');
        box.value = text;
        box.dispatchEvent(new InputEvent('input', { inputType: 'insertFromPaste', bubbles: true }));
        return {
          markup: byId('markup').value,
          preview: [...document.querySelectorAll('#preview .preview-row span')]
            .map((span) => ({ letter: span.textContent, colour: getComputedStyle(span).color })),
          own: getComputedStyle(byId('preview')).color,
        };
      });
    }, [{ format, space, hue }, texts]));
  }

  let i = 0;
  for (const { stops, format, space, hue, texts } of groups) {
    const mix = mixedByReader(format) ? {} : { space, hue };
    const expected = toolLines(texts, { stops, format, ...mix });
    const font = toolLines(texts, { stops, ...mix });
    texts.forEach((text, k) => {
      const what = `text ${i}: ${JSON.stringify({ text, stops, format, space, hue })}`;
      assert.deepEqual(bytes(results[i].markup), expected[k], what);
      assert.deepEqual(results[i].preview, shownLetters(font[k].toString('utf8'), format, stops, results[i].own), what);
      ++i;
    });
  }
});

test('every format, preset, colour space and hue mode is the tool\'s, in its order', async () => {
  const { page } = session;
  const options = (label) => menu(page, label).evaluate((select) => [...select.options].map((option) => option.value));
  // The custom format comes last, after the tool's formats.
  assert.deepEqual(await options('Format'), [...formats, 'custom']);
  assert.deepEqual(await options('Colour space'), spaces);
  assert.deepEqual(await options('Hue'), hues);
  const presets = toolPresets();
  assert.deepEqual((await options('Preset')).filter((name) => name !== ''), presets.map(({ name }) => name));

  const text = '<a&b> "Ж" \u{1F44D}\u{1F3FD}\u{1F1EF}\u{1F1F5}e\u0301 end of the line';
  await textBox(page).fill(text);
  // Stops as the tool takes them: hex, #RGB, names and positions.
  for (const stops of [['FF0000', '0000FF'], ['red', 'lime 25%', '#00f'], ['#102030', 'F0E0D0 70%', 'RebeccaPurple 70%', '0A0B0C']]) {
    await setStops(page, stops);
    for (const format of formats) {
      await menu(page, 'Format').selectOption(format);
      await expectToolMarkup(page, text, { stops, format });
    }
  }
  // A preset sets its stops, and the menu shows it until the stops change.
  for (const { name, stops } of presets) {
    await menu(page, 'Preset').selectOption(name);
    await expectToolMarkup(page, text, { stops: [stops], format: formats.at(-1) });
  }
  await named(page, 'End colour').fill('#123456');
  assert.equal(await menu(page, 'Preset').inputValue(), '');
  // Each space, and each hue mode where the space has a hue.
  await menu(page, 'Format').selectOption('font');
  await setStops(page, ['#ff0000', '#00ff00 30%', '#0000ff']);
  for (const space of spaces) {
    await menu(page, 'Colour space').selectOption(space);
    const hueDisabled = await menu(page, 'Hue').isDisabled();
    assert.equal(hueDisabled, ['srgb', 'oklab'].includes(space), space);
    for (const hue of hueDisabled ? [undefined] : hues) {
      if (hue) await menu(page, 'Hue').selectOption(hue);
      await expectToolMarkup(page, text, { stops: ['#ff0000', '#00ff00 30%', '#0000ff'], space, hue });
    }
  }
});

test('every change updates the markup and the preview by the next frame', async () => {
  const { page } = session;
  const box = textBox(page);
  const choices = { stops: ['FF0000', '0000FF'], format: 'font' };
  // Each action, and the choices it leaves for the tool; readPage reads the next frame.
  const actions = [
    ['a keystroke', () => box.press('x'), {}],
    ['another', () => box.press('y'), {}],
    ['a paste', async () => {
      await page.evaluate(() => navigator.clipboard.writeText('Tintwright'));
      await box.press('Control+V');
    }, {}],
    ['a colour picked', () => named(page, 'Start colour').fill('#00ff00'), { stops: ['00FF00', '0000FF'] }],
    ['a colour typed', () => named(page, 'End colour value').fill('hotpink'), { stops: ['00FF00', 'hotpink'] }],
    ['a stop added', () => page.getByRole('button', { name: 'Add colour after start colour' }).click(),
      async () => ({ stops: ['00FF00', await named(page, 'Colour 2 value').inputValue(), 'hotpink'] })],
    ['a position', () => named(page, 'Colour 2 value').fill('#ff0080 20%'), { stops: ['00FF00', 'FF0080 20%', 'hotpink'] }],
    ['reversed', () => page.getByRole('button', { name: 'Reverse colours' }).click(),
      { stops: ['hotpink', 'FF0080 80%', '00FF00'] }],
    ['ends swapped', () => page.getByRole('button', { name: 'Swap start and end' }).click(),
      { stops: ['00FF00', 'FF0080 80%', 'hotpink'] }],
    ['a stop removed', () => page.getByRole('button', { name: 'Remove colour 2' }).click(), { stops: ['00FF00', 'hotpink'] }],
    ['a format', () => menu(page, 'Format').selectOption('json'), { format: 'json' }],
    ['a preset', () => menu(page, 'Preset').selectOption('fire'), { stops: [toolPresets().find(({ name }) => name === 'fire').stops] }],
    ['a space', () => menu(page, 'Colour space').selectOption('oklch'), { space: 'oklch' }],
    ['a hue mode', () => menu(page, 'Hue').selectOption('longer'), { hue: 'longer' }],
    ['Clear', () => page.getByRole('button', { name: 'Clear' }).click(), {}],
  ];
  let text = '';
  for (const [name, act, changes] of actions) {
    await act();
    Object.assign(choices, typeof changes === 'function' ? await changes() : changes);
    text = name === 'Clear' ? '' : await box.inputValue();
    const shown = await readPage(page);
    assert.deepEqual(bytes(shown.markup), toolMarkup(text, choices), name);
    assert.equal(shown.preview.length, name === 'Clear' ? 0 : [...new Intl.Segmenter().segment(text)].length, name);
  }
  // Clear empties the text and leaves the focus in it; Ctrl+Z brings the text back.
  assert.equal(await box.evaluate((el) => el === document.activeElement), true);
  await box.press('Control+Z');
  assert.equal(await box.inputValue(), 'xyTintwright');
  // The preview's background shows at once, and the dark one of chats and terminals.
  await named(page, 'Preview background').fill('#203040');
  assert.equal((await readPage(page)).previewBackground, 'rgb(32, 48, 64)');
  await named(page, 'Dark background').check();
  assert.notEqual((await readPage(page)).previewBackground, 'rgb(32, 48, 64)');
});

test('the text box holds one line of the tool\'s letters, typed, pasted or dropped', async () => {
  const { page } = session;
  const box = textBox(page);
  const paste = async (text) => {
    await page.evaluate((t) => navigator.clipboard.writeText(t), text);
    await box.press('Control+V');
  };
  const full = 'x'.repeat(mostLetters);
  const heavy = `e${'\u0301'.repeat(Math.floor((mostLetterBytes - 1) / 2))}`;  // the heaviest letter taken
  const heavyFit = Math.floor(mostBytes / bytes(heavy).length);
  const rows = [
    { name: 'a letter typed into a full box', start: full, caret: 10, type: 'Q', expected: full, caretAfter: 10 },
    { name: 'a mark joins the last letter', start: full, type: '\u0301', expected: `${full}\u0301` },
    { name: 'a flag completed at the last letter', start: full.slice(1), type: '\u{1F1FA}\u{1F1E6}z',
      expected: `${full.slice(1)}\u{1F1FA}\u{1F1E6}` },
    { name: 'a paste cut to fit', start: '', paste: `${full}yz`, expected: full, caretAfter: mostLetters },
    { name: 'a paste in the middle', start: full.slice(5), caret: 20, paste: 'ABCDEFGHIJ',
      expected: `${full.slice(0, 20)}ABCDE${full.slice(25)}`, caretAfter: 25 },
    { name: 'a paste over a selection', start: full, select: [10, 15], paste: '12345678',
      expected: `${full.slice(0, 10)}12345${full.slice(15)}`, caretAfter: 15 },
    { name: 'a paste of families cut between letters', start: full.slice(2), paste: family.repeat(3),
      expected: full.slice(2) + family.repeat(2) },
    // A paste keeps what comes before its first line break, as the window does.
    ...['\r\n', '\n', '\r', '\v', '\f', '\u0085', '\u2028', '\u2029'].map((lineBreak) => (
      { name: `a paste cut at ${JSON.stringify(lineBreak)}`, start: 'ab', caret: 1, paste: `line1${lineBreak}line2`,
        expected: 'aline1b', caretAfter: 6 })),
    { name: 'a paste that starts with a line break', start: 'ab', paste: '\nabc', expected: 'ab', caretAfter: 2 },
    { name: 'a first line over a selection', start: 'abcdefghij', select: [2, 5], paste: 'xyz\n',
      expected: 'abxyzfghij', caretAfter: 5 },
    // Beside its letters the box holds a bound in bytes, and no letter heavier than its own.
    { name: 'a letter of the most bytes', start: 'ab', paste: `${heavy}c`, expected: `ab${heavy}c` },
    { name: 'a letter heavier than that', start: 'ab', paste: `c${heavy}\u0301d`, expected: 'abc' },
    { name: 'a paste cut at the bound in bytes', start: '', paste: heavy.repeat(heavyFit + 1), expected: heavy.repeat(heavyFit) },
  ];
  for (const row of rows) {
    await box.fill(row.start);
    const [from, to] = row.select ?? [row.caret ?? row.start.length, row.caret ?? row.start.length];
    await box.evaluate((el, [a, b]) => el.setSelectionRange(a, b), [from, to]);
    if (row.type) await box.pressSequentially(row.type);
    if (row.paste) await paste(row.paste);
    assert.equal(await box.inputValue(), row.expected, row.name);
    if (row.caretAfter !== undefined) {
      assert.equal(await box.evaluate((el) => el.selectionStart), row.caretAfter, row.name);
    }
    // However it was cut, a paste is one step of the undo history.
    if (row.paste && row.expected !== row.start) {
      await box.press('Control+Z');
      assert.equal(await box.inputValue(), row.start, `${row.name}, undone`);
    }
  }
});

test('a paste or drop cut or refused at the text box\'s bounds is announced until the next change, and undone in one step',
  async () => {
  const { page } = session;
  const box = textBox(page);
  const markup = named(page, 'Markup');
  const status = page.locator('#status');
  const expectBox = async (value, notice) => {
    assert.equal(await box.inputValue(), value);
    assert.equal(await status.textContent(), notice);
    assert.equal(await box.evaluate((el) => el === document.activeElement), true, 'the text box keeps the focus');
  };
  const paste = async (text) => {
    await page.evaluate((t) => navigator.clipboard.writeText(t), text);
    await box.press('Control+V');
  };
  const full = 'x'.repeat(mostLetters);
  const families = Math.floor((mostBytes - 2) / bytes(family).length);  // as many as fit after two letters
  // The page's clock stands still but where the test moves it on, however long the work takes.
  await page.clock.install();
  await page.clock.pauseAt(Date.now() + 1000);

  // Ctrl+Z takes back a cut paste, and its notice with it, then what was there before it.
  await box.fill('Dear friends, ');
  await paste(full);
  await expectBox(`Dear friends, ${full.slice(14)}`, `Cut to ${mostLetters.toLocaleString('en')} letters`);
  await box.press('Control+Z');
  await expectBox('Dear friends, ', '');
  await box.press('Control+Z');
  await expectBox('', '');

  const rows = [
    ['a letter typed into a full box', full, 'Q', full, `The text box holds ${mostLetters.toLocaleString('en')} letters`],
    ['a paste of three lines', 'ab', 'cd\r\nef\ngh', 'abcd', 'Kept the first line of 3'],
    ['a paste whose first line is cut', full.slice(2), 'abcd\nef', `${full.slice(2)}ab`,
      `Kept the first line of 2, cut to ${mostLetters.toLocaleString('en')} letters`],
    ['a paste past the bound in bytes', 'ab', family.repeat(families + 1), `ab${family.repeat(families)}`,
      `Cut to ${mostBytes.toLocaleString('en')} bytes`],
    ['a letter too heavy', 'ab', `e${'\u0301'.repeat(mostLetterBytes)}`, 'ab',
      `The text box takes no letter of more than ${mostLetterBytes} bytes`],
    ['a paste cut before a letter too heavy', 'ab', `cd${'\u0301'.repeat(mostLetterBytes)}`, 'abc',
      `Cut before a letter of more than ${mostLetterBytes} bytes`],
  ];
  for (const [name, start, inserted, expected, notice] of rows) {
    await box.fill(start);
    if (inserted === 'Q') await box.press('Q');
    else await paste(inserted);
    await expectBox(expected, notice);
    expectMarkupHeld((await readPage(page, { nextFrame: false })).markup, toolMarkup(expected), name);
  }

  // The notice gives way after a few seconds to what the status line said before it.
  await page.clock.runFor(5000);
  assert.equal(await status.textContent(), '');

  // A drop (here from the Markup box) keeps its first line, as one undo step.
  await box.fill('abc');
  await markup.evaluate((el) => {
    el.value = 'drop1\ndrop2';
    el.select();
  });
  await markup.dragTo(box, { sourcePosition: { x: 20, y: 8 }, targetPosition: { x: 2, y: 10 } });
  await expectBox('drop1abc', 'Kept the first line of 2');
  await box.press('Control+Z');
  await expectBox('abc', '');
});

test('the stops: names, new stops anywhere in the ramp\'s colour, typed values, reverse and swap', async () => {
  const { page } = session;
  const values = () => page.locator('#stops input[type="text"]').evaluateAll((fields) => fields.map((field) => field.value));
  const focused = (name) => named(page, name).evaluate((el) => el === document.activeElement);
  await textBox(page).fill('Tintwright');

  // A new stop takes the ramp's colour halfway to the next, with the focus.
  await page.getByRole('button', { name: 'Add colour after start colour' }).click();
  assert.deepEqual(await values(), ['#FF0000', '#800080', '#0000FF']);
  assert.equal(await focused('Colour 2'), true);
  await page.getByRole('button', { name: 'Add colour after colour 2' }).click();
  assert.deepEqual(await values(), ['#FF0000', '#800080', '#4000C0', '#0000FF']);
  await page.getByRole('button', { name: 'Add colour after start colour' }).click();
  assert.deepEqual(await values(), ['#FF0000', '#C00040', '#800080', '#4000C0', '#0000FF']);
  for (const [i, name] of ['Start colour', 'Colour 2', 'Colour 3', 'Colour 4', 'End colour'].entries()) {
    assert.equal(await named(page, name).inputValue(), (await values())[i].toLowerCase(), name);
    assert.equal(await named(page, `${name} value`).count(), 1, name);
  }
  // Removing one hands the focus to the next.
  await page.getByRole('button', { name: 'Remove colour 3' }).click();
  assert.deepEqual(await values(), ['#FF0000', '#C00040', '#4000C0', '#0000FF']);
  assert.equal(await focused('Colour 3'), true);

  // A value the engine refuses is marked and named on the status line; the markup keeps the
  // stop's last colour until the value is put right.
  const stops = ['FF0000', '0080FF 25%', '4000C0', '0000FF'];
  await named(page, 'Colour 2 value').fill('#0080ff 25%');
  await expectToolMarkup(page, 'Tintwright', { stops });
  for (const [typed, problem] of [['#0080f', "'#0080f'"], ['blau', "'blau'"], ['red 120%', '120%'],
    ['red, blue', 'one colour here']]) {
    await named(page, 'Colour 2 value').fill(typed);
    assert.equal(await named(page, 'Colour 2 value').getAttribute('aria-invalid'), 'true', typed);
    const status = await page.locator('#status').textContent();
    assert.ok(status.startsWith('Colour 2 value: ') && status.includes(problem), `${typed}: ${status}`);
    await expectToolMarkup(page, 'Tintwright', { stops });
  }
  await named(page, 'Colour 2 value').fill('DarkOrange 40%');
  assert.equal(await named(page, 'Colour 2 value').getAttribute('aria-invalid'), 'false');
  assert.equal(await page.locator('#status').textContent(), '');
  assert.equal(await named(page, 'Colour 2').inputValue(), '#ff8c00');
  // Stops whose positions go back are refused as the tool refuses them, naming the position;
  // the markup stays the last the page could take.
  const taken = (await readPage(page)).markup;
  await named(page, 'Colour 3 value').fill('#ff00ff 30%');
  assert.match(await page.locator('#status').textContent(), /30%/);
  assert.equal((await readPage(page)).markup, taken);
  await named(page, 'Colour 3 value').fill('#ff00ff');

  // Reverse turns the stops round, each to its mirror place; Swap exchanges the ends' colours.
  await page.getByRole('button', { name: 'Reverse colours' }).click();
  assert.deepEqual(await values(), ['#0000FF', '#FF00FF', '#FF8C00 60%', '#FF0000']);
  await expectToolMarkup(page, 'Tintwright', { stops: ['0000FF', 'FF00FF', 'FF8C00 60%', 'FF0000'] });
  await page.getByRole('button', { name: 'Swap start and end' }).click();
  assert.deepEqual(await values(), ['#FF0000', '#FF00FF', '#FF8C00 60%', '#0000FF']);
  await expectToolMarkup(page, 'Tintwright', { stops: ['FF0000', 'FF00FF', 'FF8C00 60%', '0000FF'] });

  // After the end colour, a new end colour, the old one's, which may then go.
  await page.getByRole('button', { name: 'Add colour after end colour' }).click();
  assert.deepEqual(await values(), ['#FF0000', '#FF00FF', '#FF8C00 60%', '#0000FF', '#0000FF']);
  assert.equal(await focused('End colour'), true);
  await expectToolMarkup(page, 'Tintwright', { stops: ['FF0000', 'FF00FF', 'FF8C00 60%', '0000FF', '0000FF'] });
  await named(page, 'End colour value').fill('yellow');
  await page.getByRole('button', { name: 'Remove colour 4' }).click();
  assert.deepEqual(await values(), ['#FF0000', '#FF00FF', '#FF8C00 60%', 'yellow']);
});

test('a stop moves earlier or later by its buttons and by Alt+Up and Alt+Down, as typed, the focus with it', async () => {
  const { page } = session;
  const values = () => page.locator('#stops input[type="text"]').evaluateAll((fields) => fields.map((field) => field.value));
  const focused = () => page.evaluate(() => document.activeElement.getAttribute('aria-label'));
  await textBox(page).fill('Tintwright');
  await setStops(page, ['red', 'lime 30%', '#0000ff']);
  // The ends have no button that would take them past the end.
  for (const [name, count] of [['Move start colour earlier', 0], ['Move start colour later', 1],
    ['Move end colour earlier', 1], ['Move end colour later', 0]]) {
    assert.equal(await page.getByRole('button', { name, exact: true }).count(), count, name);
  }
  // Each move: how, the values after it, and where the focus is then.
  const moves = [
    [() => page.getByRole('button', { name: 'Move colour 2 later' }).click(), ['red', '#0000ff', 'lime 30%'], 'End colour value'],
    [() => named(page, 'End colour value').press('Alt+ArrowUp'), ['red', 'lime 30%', '#0000ff'], 'Colour 2 value'],
    [() => named(page, 'Colour 2 value').press('Alt+ArrowUp'), ['lime 30%', 'red', '#0000ff'], 'Start colour value'],
    [() => named(page, 'Start colour value').press('Alt+ArrowUp'), ['lime 30%', 'red', '#0000ff'], 'Start colour value'],
    [() => page.getByRole('button', { name: 'Move colour 2 earlier' }).click(), ['red', 'lime 30%', '#0000ff'], 'Start colour value'],
    [() => named(page, 'Start colour value').press('Alt+ArrowDown'), ['lime 30%', 'red', '#0000ff'], 'Colour 2 value'],
  ];
  for (const [move, expected, focus] of moves) {
    await move();
    assert.deepEqual(await values(), expected, String(move));
    assert.equal(await focused(), focus, String(move));
    await expectToolMarkup(page, 'Tintwright', { stops: expected });
  }
  // A field being typed moves as it stands, and keeps its message.
  await named(page, 'Colour 2 value').fill('#12345');
  await named(page, 'Colour 2 value').press('Alt+ArrowDown');
  assert.deepEqual(await values(), ['lime 30%', '#0000ff', '#12345']);
  assert.match(await page.locator('#status').textContent(), /^End colour value: '#12345'/);
  // In a polar space, the new stop is the ramp's own there: the middle letter of three.
  await setStops(page, ['hotpink', 'teal']);
  await menu(page, 'Colour space').selectOption('oklch');
  await textBox(page).fill('abc');
  const [, middle] = (await readPage(page)).markup.match(/^<font color=\w{6}>a<\/font><font color=(\w{6})>/);
  await page.getByRole('button', { name: 'Add colour after start colour' }).click();
  assert.equal((await values())[1], `#${middle}`);
});

test('a number or a colour typed key by key: what cannot be taken yet leaves the last good state, dimmed, saying why', async () => {
  const { page } = session;
  await textBox(page).fill('Tintwright');
  const shown = () => page.evaluate(() => ({
    markup: document.getElementById('markup').value,
    command: document.getElementById('command').textContent,
    meter: document.getElementById('meter').textContent,
    dimmed: document.getElementById('preview').classList.contains('stale'),
    why: document.getElementById('stale').hidden ? '' : document.getElementById('stale').textContent,
  }));
  // Each field, and what each key leaves: null where it is taken, else a part of the message.
  const typings = [
    ['Repeat every', [['1', 'Repeat every'], ['15', null], ['150', null]], (typed) => `--repeat ${typed}`],
    ['End colour value', [['#', "'#'"], ['#1', "'#1'"], ['#12', "'#12'"], ['#123', null], ['#1234', 'opaque'],
      ['#12345', "'#12345'"], ['#123456', null], ['#123456f', "'#123456f'"], ['#123456ff', null]],
    (typed) => `,#${typed.length === 4 ? '112233' : '123456'}'`],
  ];
  for (const [name, steps, inCommand] of typings) {
    let good = await shown();
    await named(page, name).fill('');
    if (!(await shown()).dimmed) good = await shown();
    for (const [typed, problem] of steps) {
      await named(page, name).press(typed.at(-1));
      const now = await shown();
      if (problem === null) {
        assert.equal(now.dimmed, false, typed);
        assert.equal(now.why, '', typed);
        assert.ok(now.command.includes(inCommand(typed)), `${typed}: ${now.command}`);
        good = now;
        continue;
      }
      assert.equal(now.dimmed, true, typed);
      assert.ok(now.why.includes(problem), `${typed}: ${now.why}`);
      assert.deepEqual({ ...now, dimmed: false, why: '' }, good, typed);
      await page.getByRole('button', { name: 'Copy', exact: true }).click();
      assert.match(await page.locator('#status').textContent(), /^Not copied: /, typed);
      await named(page, name).press('End');
    }
  }
});

test('Undo and Redo, Ctrl+Z and Ctrl+Shift+Z or Ctrl+Y outside the text box, take back a setting\'s change', async () => {
  const { page } = session;
  const box = textBox(page);
  await box.fill('Tintwright');
  // Copy link writes the address at once.
  const state = async () => (await page.getByRole('button', { name: 'Copy link' }).click()) ?? page.evaluate(() => ({
    stops: [...document.querySelectorAll('#stops input[type="text"]')].map((field) => field.value),
    hash: window.location.hash,
    markup: document.getElementById('markup').value,
  }));
  const length = await page.evaluate(() => window.history.length);
  const states = [await state()];
  await menu(page, 'Preset').selectOption('fire');
  states.push(await state());
  await page.getByRole('button', { name: 'Random colours' }).click();
  states.push(await state());
  await named(page, 'Repeat every').fill('12');
  states.push(await state());
  assert.equal(new Set(states.map(({ stops, markup }) => `${stops}${markup}`)).size, 4);
  // Each way to undo or redo, and the state it leaves; the address follows, in place.
  const undo = [() => page.getByRole('button', { name: 'Undo' }).click(), () => named(page, 'Repeat every').press('Control+Z'),
    () => page.keyboard.press('Control+Z')];
  const redo = [() => page.getByRole('button', { name: 'Redo' }).click(), () => page.keyboard.press('Control+Shift+Z'),
    () => page.keyboard.press('Control+Y')];
  for (const [i, step] of undo.entries()) {
    await step();
    assert.deepEqual(await state(), states[2 - i], `undone ${i + 1}`);
  }
  assert.equal(await menu(page, 'Preset').inputValue(), '');
  await page.getByRole('button', { name: 'Undo' }).click();
  assert.equal(await page.locator('#status').textContent(), 'Nothing to undo');
  for (const [i, step] of redo.entries()) {
    await step();
    assert.deepEqual(await state(), states[i + 1], `redone ${i + 1}`);
  }
  assert.equal(await page.evaluate(() => window.history.length), length);
  // In the text box, Ctrl+Z is the text's own, and the settings stay.
  await box.press('Home');
  await page.keyboard.type('s', { delay: 10 });
  await box.press('Control+Z');
  assert.equal(await box.inputValue(), 'Tintwright');
  assert.deepEqual((await state()).stops, states[3].stops);
  // A new change leaves nothing to redo.
  await page.getByRole('button', { name: 'Undo' }).click();
  await page.getByRole('button', { name: 'Reverse colours' }).click();
  await page.getByRole('button', { name: 'Redo' }).click();
  assert.equal(await page.locator('#status').textContent(), 'Nothing to redo');
});

// A state the page can be in, drawn by fast-check: a text without line breaks, two to five
// stops with positions that never go back, a format (or a custom one) with any decorations,
// which the page must refuse as the tool does where the format cannot show them, spaces left
// plain or not, a space, a hue mode, a background and the dark choice.
const decorationNames = ['bold', 'italic', 'underline', 'strikethrough', 'obfuscated'];
const pageState = fc.record({
  text: fc.string({ unit: fc.constantFrom('a', 'Z', ' ', '&', '=', '%', '#', '+', ',', '<', '"', '\t', 'é', 'e\u0301',
    '\u{1F44D}\u{1F3FD}', '\u{1F1EB}\u{1F1F7}', 'Ж', '`'), maxLength: 30 }),
  stops: fc.array(fc.tuple(fc.stringMatching(/^[0-9A-F]{6}$/), fc.option(fc.integer({ min: 0, max: 10000 }))),
    { minLength: 2, maxLength: 5 }),
  format: fc.constantFrom(...formats.filter((format) => !mixedByReader(format)), 'custom'),
  custom: fc.constantFrom('{letter}', '<{RRGGBB}>{letter}', '{r},{g},{b}:{letter}{{}}', '*'),
  decorations: fc.subarray(decorationNames),
  skipSpaces: fc.boolean(),
  space: fc.constantFrom(...spaces),
  hue: fc.constantFrom(...hues),
  background: fc.stringMatching(/^[0-9a-f]{6}$/),
  dark: fc.boolean(),
}).map((state) => {
  // Positions given in order, as the tool takes them.
  let last = 0;
  const stops = state.stops.map(([colour, position]) => {
    if (position === null) return colour;
    last = Math.max(last, position);
    return `${colour} ${(last / 100).toFixed(2)}%`;
  });
  return { ...state, stops };
});

// The tool's markup for a state, the keys of the settings it refuses beside the others (a hue
// in a space without one, decorations the format cannot show), and what it says of the first.
function toolMarkupOf(state) {
  const format = state.format === 'custom' ? ['--custom', state.custom] : ['--format', state.format];
  const decorations = state.decorations.map((name) => `--${name}`);
  const hueRefused = !toolTakes(['--space', state.space, '--hue', state.hue]);
  const decorationsRefused = decorations.length > 0 && !toolTakes([...format, ...decorations]);
  const choices = { stops: state.stops, space: state.space, hue: state.hue, skipSpaces: state.skipSpaces };
  if (state.format === 'custom') choices.custom = state.custom;
  else choices.format = state.format;
  return {
    markup: toolMarkup(state.text, { ...choices, decorations: decorationsRefused ? [] : state.decorations }),
    refused: [...(hueRefused ? [Keys.hue] : []), ...(decorationsRefused ? [Keys.decorations] : [])],
    said: {
      [Keys.hue]: inPageWords(toolRefusal(['--space', state.space, '--hue', state.hue])),
      [Keys.decorations]: inPageWords(toolRefusal([...format, ...decorations])),
    },
  };
}

test('random states in the address: each gives the tool\'s markup, unknown keys named and left out', async () => {
  const keysUnknown = fc.array(fc.tuple(fc.stringMatching(/^[a-z]{1,2}$/).filter((k) => !Object.values(Keys).includes(k)),
    fc.string({ maxLength: 4 }), fc.nat()), { maxLength: 2 });
  await fc.assert(fc.asyncProperty(pageState, keysUnknown, async (state, strangers) => {
    const parts = writeFragment([[Keys.text, state.text], [Keys.stops, state.stops.join(',')], [Keys.format, state.format],
      [Keys.custom, state.custom], [Keys.decorations, state.decorations.join(',')],
      [Keys.skipSpaces, state.skipSpaces ? '1' : '0'], [Keys.space, state.space],
      [Keys.hue, state.hue], [Keys.background, state.background], [Keys.dark, state.dark ? '1' : '0']], addressKeys)
      .slice(1).split('&');
    for (const [key, value, at] of strangers) parts.splice(at % (parts.length + 1), 0, `${key}=${encodeURIComponent(value.toWellFormed())}`);
    const opened = await openPage(browser, `#${parts.join('&')}`);
    try {
      const shown = await readPage(opened.page);
      const expected = toolMarkupOf(state);
      assert.deepEqual(bytes(shown.markup), expected.markup);
      const ignored = [...new Set(parts.map((part) => part.split('=')[0])
        .filter((key) => !Object.values(Keys).includes(key) || expected.refused.includes(key)))];
      assert.equal(shown.status, ignoredSaid(ignored, ignored.map((key) => expected.said[key] ?? unknownKey(key))));

      // The address the page writes for itself opens the same page.
      const link = await copyWith(opened.page, 'Copy link');
      const again = await openPage(browser, new URL(link.clipboard).hash);
      const { status, ...restored } = await readPage(again.page);
      const { status: firstStatus, ...first } = shown;
      assert.deepEqual(restored, first);
      assert.equal(status, '');
      session.problems.push(...again.problems);
      await again.page.close();
    } finally {
      session.problems.push(...opened.problems);
      session.requests.push(...opened.requests);
      await opened.page.close();
    }
  }), { seed: 18, numRuns: 20 });
});

test('random addresses never break the page: every key it leaves out is named, in the address\'s order', async () => {
  const part = fc.oneof(fc.tuple(fc.constantFrom(...Object.values(Keys), 'zz', '%E0', ''),
    fc.string({ unit: fc.constantFrom('%', '2', 'E', '0', 'A', ',', 'f', 'r', 'e', 'd', ' ', '1', '\u{1F44D}'), maxLength: 8 }))
    .map(([key, value]) => `${key}=${value}`), fc.string({ maxLength: 4 }));
  await fc.assert(fc.asyncProperty(fc.array(part, { maxLength: 6 }), async (parts) => {
    const address = `#${parts.join('&')}`;
    const opened = await openPage(browser, address);
    try {
      const { status } = await readPage(opened.page);
      // The keys as the browser hands them to the page: percent-encoded where an address must be.
      const { keys } = readFragment(new URL(pageUrl + address).hash, addressKeys);
      if (status.startsWith('Ignored in the address: ')) {
        // The keys by their controls, then after a full stop why of each, each a sentence.
        const [list, ...reasons] = status.slice('Ignored in the address: '.length).split('. ');
        const named = list.split(', ');
        const keysNamed = keys.map(keyNamed);
        assert.deepEqual(named, keysNamed.filter((key) => named.includes(key)), 'keys named that the address lacks, or out of order');
        for (const key of keys) if (!Object.values(Keys).includes(key)) assert.ok(named.includes(keyNamed(key)), `unknown key ${key} not named`);
        assert.ok(reasons.length >= named.length, `a reason for each of ${status}`);
        for (const reason of reasons) assert.match(reason, /^[A-Z\u201c']/, status);
      } else {
        assert.ok(keys.every((key) => Object.values(Keys).includes(key)), `unknown keys not named: ${status}`);
      }
      assert.deepEqual(opened.problems, []);
    } finally {
      session.requests.push(...opened.requests);
      await opened.page.close();
    }
  }), { seed: 18, numRuns: 12 });
});

test('the address holds the state: restored on opening, copied by Copy link, bad keys named', async () => {
  const { page } = session;
  const visited = await page.evaluate(() => window.history.length);
  const text = 'Grüße & <Tintwright> 100%';
  await textBox(page).fill(text);
  await setStops(page, ['#102030', 'gold 40%', '#0a0b0c']);
  await menu(page, 'Format').selectOption('span');
  await menu(page, 'Colour space').selectOption('hsl');
  await menu(page, 'Hue').selectOption('decreasing');
  await named(page, 'Preview background').fill('#203040');
  const shown = await readPage(page);
  const link = await copyWith(page, 'Copy link');
  assert.equal(link.status, 'Link copied');
  assert.equal(link.clipboard, await page.evaluate(() => window.location.href));
  const fragment = new URL(link.clipboard).hash;
  assert.equal(fragment, `#t=${encodeURIComponent(text)}&c=102030,FFD700%2040%25,0A0B0C&f=span&s=hsl&h=decreasing&b=203040`);
  // Nothing was put in the browser's history.
  assert.equal(await page.evaluate(() => window.history.length), visited);

  // The same address opened anew shows the same page.
  const again = await openPage(browser, fragment);
  const restored = await readPage(again.page);
  assert.deepEqual(restored, shown);
  for (const [name, value] of [['Format', 'span'], ['Colour space', 'hsl'], ['Hue', 'decreasing']]) {
    assert.equal(await menu(again.page, name).inputValue(), value, name);
  }
  assert.equal(await named(again.page, 'Colour 2 value').inputValue(), '#FFD700 40%');

  // A fragment edited in an open tab gives the page a new tab opens on it: what it no longer
  // holds goes back to its default.
  const settled = async (opened) => {
    await opened.waitForFunction(() => window.location.hash.includes('&c='));
    return { shown: await readPage(opened), hash: await opened.evaluate(() => window.location.hash) };
  };
  for (const [from, to] of [[`${fragment}&d=bold&w=1&n=1`, '#t=abc&f=span'], ['#t=abc&f=custom&u=%7Bletter%7D', '#t=abc&f=custom']]) {
    const edited = await openPage(browser, from);
    await edited.page.evaluate((hash) => { window.location.hash = hash; }, to);
    const fresh = await openPage(browser, to);
    assert.deepEqual(await settled(edited.page), await settled(fresh.page), `${from} edited to ${to}`);
    for (const opened of [edited, fresh]) {
      session.problems.push(...opened.problems);
      session.requests.push(...opened.requests);
    }
  }

  // Keys unknown, broken, refused or at fault in a rule the tool keeps are left out and named
  // by their controls, each with why, in the page's words; the others are taken.
  const hueOf = (space) => inPageWords(toolRefusal(['--space', space, '--hue', 'longer']));
  const rows = [
    ['#t=ab&zz=1&f=nope', ['zz', 'f'], { text: 'ab' },
      [unknownKey('zz'), `\u201cFormat\u201d has no 'nope'; its formats are ${formats.join(', ')}`]],
    ['#t=%E0%A4&c=red,blue', ['t'], { text: '', stops: ['red', 'blue'] }, [unreadKey('t')]],
    ['#t=ab&k', ['k'], { text: 'ab' }, [unreadKey('k')]],
    ['#c=red&s=cmyk&h=longer&f=json', ['c', 's', 'h'], { text: '', format: 'json' },
      [inPageWords(toolRefusal(['--colours', 'red'])), `\u201cColour space\u201d has no 'cmyk'; its spaces are ${spaces.join(', ')}`,
        hueOf('srgb')]],
    ['#t=a%0Ab&w=2&b=nope&n=1', ['t', 'w', 'b'], { text: '' }, ['The text box holds one line, and this text holds a line break',
      "\u201cLeave spaces uncoloured\u201d takes 1 for on or 0 for off, not '2'",
      inPageWords(`--background: ${toolRefusal(['--colours', 'nope,red'])}`)]],
    ['#t=ab&s=oklab&h=shorter', ['h'], { text: 'ab', space: 'oklab' }, [inPageWords(toolRefusal(['--space', 'oklab', '--hue', 'shorter']))]],
    ['#h=longer&t=ab&s=oklch', [], { text: 'ab', space: 'oklch', hue: 'longer' }, []],
    ['#t=ab&d=bold&f=custom&u=%7Bletter%7D', ['d'], { text: 'ab', custom: '{letter}' },
      [inPageWords(toolRefusal(['--custom', '{letter}', '--bold']))]],
    ['#t=ab&f=custom&u=%7Bx%7D', ['u'], { text: 'ab', custom: '' }, [inPageWords(toolRefusal(['--custom', '{x}']))]],
    ['#t=ab&r=1&h=longer&f=minimessage-gradient&i=1', ['r', 'h', 'i'], { text: 'ab', format: 'minimessage-gradient' },
      ["\u201cRepeat every\u201d takes a whole number from 2 to 100000, not '1'", hueOf('srgb'),
        inPageWords(toolRefusal(['--format', 'minimessage-gradient', '--highlight']))]],
  ];
  for (const [address, ignored, expected, said] of rows) {
    const opened = await openPage(browser, address);
    const result = await readPage(opened.page);
    assert.equal(result.status, ignoredSaid(ignored, said), address);
    assert.deepEqual(bytes(result.markup), toolMarkup(expected.text, expected), address);
    session.problems.push(...opened.problems);
    session.requests.push(...opened.requests);
  }

  // A text too long for an address leaves the link without it, and the page says so.
  await textBox(page).fill('long '.repeat(5000));
  assert.equal((await copyWith(page, 'Copy link')).status, 'Link copied without the text, too long for an address');
  assert.ok(!(await page.evaluate(() => window.location.hash)).includes('t='));
  session.problems.push(...again.problems);
  session.requests.push(...again.requests);
});

test('a fragment put in the address while a change waits to be written is the one shown', async () => {
  // The browser's hashchange is held back until after the page's pending write, as it may be
  // when the browser is busy; the event then reaches the page as it would have.
  await browser.context.addInitScript(() => window.addEventListener('hashchange', (event) => {
    if (!event.isTrusted) return;
    event.stopImmediatePropagation();
    setTimeout(() => window.dispatchEvent(new HashChangeEvent('hashchange')), 300);
  }));
  const { page, problems, requests } = await openPage(browser, '#t=opened');
  session.problems.push(...problems);
  session.requests.push(...requests);
  await page.evaluate(() => {
    const text = document.getElementById('text');
    text.value = 'typed';
    text.dispatchEvent(new InputEvent('input', { bubbles: true }));
    window.location.hash = '#t=linked&c=00FF00,FF00FF';
  });
  await page.waitForFunction(() => window.location.hash === '#t=linked&c=00FF00,FF00FF&f=font', null, { timeout: 5000 });
  await expectToolMarkup(page, 'linked', { stops: ['00FF00', 'FF00FF'] });

  // Changes are written again afterwards.
  await textBox(page).fill('again');
  await page.waitForFunction(() => window.location.hash.startsWith('#t=again&'));
});

test('a refused copy says so; Copy said again is heard again, until the next change; nothing to copy is said', async () => {
  const { page } = session;
  await page.evaluate(() => {
    navigator.clipboard.writeText = () => Promise.reject(new DOMException('Refused', 'NotAllowedError'));
    document.execCommand = () => false;
  });
  await textBox(page).fill('ab');
  await page.getByRole('button', { name: 'Copy', exact: true }).click();
  await page.waitForFunction(() => document.getElementById('status').textContent !== '');
  assert.equal(await page.locator('#status').textContent(), 'Not copied: select the markup and copy it');

  await page.evaluate(() => {
    delete navigator.clipboard.writeText;
    delete document.execCommand;
  });
  assert.deepEqual(await copyWith(page, 'Copy'), { clipboard: '<font color=FF0000>a</font><font color=0000FF>b</font>', status: 'Copied' });
  // The line is emptied for a frame first, so that the message is seen and read out again.
  await page.evaluate(() => {
    const status = document.getElementById('status');
    window.said = [];
    new MutationObserver(() => window.said.push(status.textContent)).observe(status, { childList: true });
  });
  await page.getByRole('button', { name: 'Copy', exact: true }).click();
  await page.waitForFunction(() => window.said.at(-1) === 'Copied');
  assert.deepEqual(await page.evaluate(() => window.said), ['', 'Copied']);
  await menu(page, 'Format').selectOption('span');
  assert.equal((await readPage(page)).status, '');

  // Empty markup, or a control holding what the page cannot take (the markup then still being
  // the last it could make), leaves the clipboard as it was, and the status line says why.
  const cases = [['Copy', 'font', '', ''], ['Enter', 'custom', '{nope}', ''], ['Copy', 'font', '', '#12345']];
  for (const [how, format, custom, start] of cases) {
    await menu(page, 'Format').selectOption(format);
    if (custom !== '') await named(page, 'Custom format').fill(custom);
    if (start === '') await page.getByRole('button', { name: 'Clear', exact: true }).click();
    else await named(page, 'Start colour value').fill(start);
    const { status } = await readPage(page);
    assert.equal(status !== '', custom !== '' || start !== '', `the problem is named: ${status}`);
    await page.evaluate(() => navigator.clipboard.writeText('before'));
    if (how === 'Enter') await textBox(page).press('Enter');
    else await page.getByRole('button', { name: 'Copy', exact: true }).click();
    const answer = status === '' ? 'Nothing to copy' : `Not copied: ${status}`;
    await page.waitForFunction((said) => document.getElementById('status').textContent === said, answer);
    assert.equal(await page.evaluate(() => navigator.clipboard.readText()), 'before', how);
    await textBox(page).fill('x');
    assert.equal((await readPage(page)).status, status, how);
  }
});

test('the console takes stops and formats as the tool does', async () => {
  const { page } = session;
  const text = 'Tintwright <&>';
  const rows = [
    { colours: undefined, stops: null },
    { colours: ['#f00', '#00f'], stops: ['FF0000', '0000FF'] },
    { colours: ['red', 'lime 30%', 'blue'], format: 'span', stops: ['FF0000', '00FF00 30%', '0000FF'] },
    { colours: ['#AbC', '#123456', 'fedcba'], format: 'json', stops: ['AABBCC', '123456', 'FEDCBA'] },
    { colours: ['reddish', 'blue'], error: "unknown colour name 'reddish'" },
    { colours: ['#ff0000', 255], error: 'a colour is a string or { colour, position } with position from 0 to 1, not 255' },
    { colours: ['#ff0000'], error: 'two or more colours' },
    { colours: '#ff0000,#0000ff', error: 'two or more colours' },
    // Options are named as a program names them, never as the tool's.
    { colours: ['#ff0000', '#0000ff'], format: 'html', error: "invalid argument 'html' for 'format'; valid formats are" },
  ];
  for (const { colours, format = 'font', stops, error } of rows) {
    const result = await page.evaluate(([t, c, f]) => {
      try {
        return { markup: window.tintwright.generate(t, c, f).markup };
      } catch (thrown) {
        return { error: thrown.message };
      }
    }, [text, colours, format]);
    const what = JSON.stringify({ colours, format });
    if (error) assert.ok(result.error?.includes(error), `${what}: ${JSON.stringify(result)}`);
    else assert.deepEqual(bytes(result.markup ?? ''), toolMarkup(text, { stops, format }), what);
  }
});

test('the engine writes every format, decorated, custom or with spaces plain, as the tool does, and says what it cannot',
  async () => {
  const { page } = session;
  const text = 'Tint ``` <&>\\\u00a7 \u00e9\x1b';
  const stops = ['FF0000', '00FF00', '0000FF'];
  // Bedrock's m and n are colours: it shows no underline.
  const decorations = (format) => ['bold', format === 'mc-bedrock' ? 'obfuscated' : 'underline'];
  const decorated = (format) => toolTakes(['--format', format, ...decorations(format).map((name) => `--${name}`)]);
  const rows = formats.flatMap((format) => [{ format },
    ...(decorated(format) ? [{ format, decorations: decorations(format) }] : []),
    ...(mixedByReader(format) ? [] : [{ format, skipSpaces: true }])]);
  rows.push({ format: 'custom', custom: '[c/{rrggbb}:{letter}]{r}' },
    { format: 'mc-bedrock', decorations: ['strikethrough'], error: 'the mc-bedrock format cannot show strikethrough' },
    { format: 'mc-json', decorations: ['obfuscated', 'italic'] },
    { format: 'discord', decorations: ['italic'], error: 'the discord format cannot show italic' },
    { format: 'plain', decorations: ['bold'], error: 'the plain format cannot show bold; it shows none' },
    { decorations: ['blink'], error: "unknown decoration 'blink'; the decorations are bold, italic" },
    { format: 'custom', custom: '{x}', error: "unknown placeholder '{x}' in the custom format" },
    { format: 'custom', custom: 'a', decorations: ['bold'], error: 'custom shows no decorations: leave out bold' },
    { format: 'custom', custom: '<{letter}>', skipSpaces: true });
  for (const { format = 'font', decorations = [], custom, skipSpaces = false, error } of rows) {
    const result = await page.evaluate(([t, f, options]) => {
      try {
        return { markup: window.tintwright.generate(t, ['#f00', '#0f0', '#00f'], f, options).markup };
      } catch (thrown) {
        return { error: thrown.message };
      }
    }, [text, format, { decorations, custom, skipSpaces }]);
    const what = JSON.stringify({ format, decorations, custom, skipSpaces });
    if (error) assert.ok(result.error?.includes(error), `${what}: ${JSON.stringify(result)}`);
    else assert.deepEqual(bytes(result.markup ?? ''), toolMarkup(text, { stops, format, decorations, custom, skipSpaces }), what);
  }
});

test('decorations, the custom format and Discord\'s colours through the page\'s controls', async () => {
  const { page } = session;
  const text = 'Tint <&> \u00e9 end';
  await textBox(page).fill(text);
  await setStops(page, ['#ff0000', '#00ff00', '#0000ff']);
  const stops = ['FF0000', '00FF00', '0000FF'];
  const decorations = ['bold', 'italic', 'underline', 'strikethrough', 'obfuscated'];
  const shownBoxes = () => page.locator('#decorations input:visible').evaluateAll((boxes) => boxes.map((box) => box.value));
  // Each format offers a checkbox for each decoration the tool takes with it, and no other; the
  // preview shows them, and Discord's eight colours as a reader will see them.
  for (const format of formats) {
    await menu(page, 'Format').selectOption(format);
    const taken = decorations.filter((name) => toolTakes(['--format', format, `--${name}`]));
    assert.deepEqual(await shownBoxes(), taken, format);
    for (const name of taken) await named(page, name[0].toUpperCase() + name.slice(1)).check();
    await expectToolMarkup(page, text, { stops, format, decorations: taken });
    const looks = await page.locator('#preview').evaluate((el) => [...el.classList].filter((c) => c !== 'preview'));
    assert.deepEqual(looks, taken, `${format}: the preview shows its decorations`);
    for (const name of taken) await named(page, name[0].toUpperCase() + name.slice(1)).uncheck();
  }

  // The custom format: last in the menu, with its own field; a placeholder the engine does not
  // know is named, and the markup stays the last one taken, its preview dimmed.
  await menu(page, 'Format').selectOption('custom');
  assert.deepEqual(await shownBoxes(), []);
  await named(page, 'Custom format').fill('[c/{rrggbb}:{letter}]');
  const taken = await expectToolMarkup(page, text, { stops, custom: '[c/{rrggbb}:{letter}]' });
  await named(page, 'Custom format').fill('{letter}{x}');
  assert.match(await page.locator('#status').textContent(), /\{x\}/);
  assert.equal((await readPage(page)).markup, taken.markup);
  assert.match(await page.locator('#preview.stale + #stale').textContent(), /\{x\}/);

  // The address keeps both, and leaves out decorations a format cannot show.
  for (const [address, expected, ignored] of [
    ['#t=ab&f=custom&u=%3C{RRGGBB}%3E{letter}', { text: 'ab', custom: '<{RRGGBB}>{letter}' }, ''],
    ['#t=ab&f=span&d=bold,strikethrough', { text: 'ab', format: 'span', decorations: ['bold', 'strikethrough'] }, ''],
    ['#t=ab&f=discord&d=italic', { text: 'ab', format: 'discord' },
      ignoredSaid(['d'], [inPageWords(toolRefusal(['--format', 'discord', '--italic']))])],
  ]) {
    const opened = await openPage(browser, address);
    const shown = await readPage(opened.page);
    assert.deepEqual(bytes(shown.markup), toolMarkup(expected.text, expected), address);
    assert.equal(shown.status, ignored, address);
    session.problems.push(...opened.problems);
  }
});

test('Leave spaces uncoloured: the markup, the preview and the address leave white space as the tool does',
  async () => {
  const { page } = session;
  const text = 'Tint <&>  \u00e9\tend\u00a0!';
  await textBox(page).fill(text);
  const plain = named(page, 'Leave spaces uncoloured');
  for (const format of ['font', 'span', 'mc-hex', 'discord']) {
    await menu(page, 'Format').selectOption(format);
    await plain.check();
    await expectToolMarkup(page, text, { format, skipSpaces: true });
    await plain.uncheck();
    await expectToolMarkup(page, text, { format });
  }

  // The address keeps it.
  await plain.check();
  const { hash } = new URL((await copyWith(page, 'Copy link')).clipboard);
  assert.match(hash, /&w=1(&|$)/);
  const again = await openPage(browser, hash);
  session.problems.push(...again.problems);
  session.requests.push(...again.requests);
  assert.equal(await named(again.page, 'Leave spaces uncoloured').isChecked(), true);
  await expectToolMarkup(again.page, text, { format: 'discord', skipSpaces: true });
});

test('every control has one name of its own, is reached by Tab in order and shows its focus', async () => {
  const { page } = session;
  const controls = [
    ['textbox', 'Text'], ['button', 'Clear'], ['textbox', 'Markup'], ['button', 'Copy'], ['button', 'Copy link'],
    ['button', 'Copy command'], ['button', 'Undo'], ['button', 'Redo'], ['combobox', 'Preset'],
    ['button', 'Move start colour later'], ['button', 'Move end colour earlier'], ['button', 'Add colour after start colour'], ['textbox', 'Start colour value'],
    ['textbox', 'End colour value'], ['button', 'Add colour after end colour'], ['button', 'Reverse colours'],
    ['button', 'Swap start and end'], ['combobox', 'Colour space'], ['combobox', 'Hue'],
    ['checkbox', 'Leave spaces uncoloured'], ['combobox', 'Format'],
    ['checkbox', 'Bold'], ['checkbox', 'Italic'], ['checkbox', 'Underline'], ['checkbox', 'Strikethrough'],
    ['group', 'Preview, each line on one row: the arrow keys scroll it'], ['combobox', 'Where it goes'],
    ['checkbox', 'Several lines'], ['checkbox', 'Recolour coloured text'], ['button', 'Random colours'],
    ['spinbutton', 'Repeat every'], ['spinbutton', 'Shift each line by'], ['spinbutton', 'Letters per colour'],
    ['checkbox', 'Highlight'], ['combobox', 'Motion'], ['spinbutton', 'Delay (ms)'],
  ];
  for (const [role, name] of controls) assert.equal(await page.getByRole(role, { name, exact: true }).count(), 1, name);
  for (const name of ['Start colour', 'End colour', 'Preview background', 'Dark background']) {
    assert.equal(await named(page, name).count(), 1, name);
  }

  // Tab goes through them in reading order, each showing where the focus is. Controls that
  // do nothing now (the hue of srgb, the shift without a repeat, the highlight of a format
  // without one, the delay of a still line) are reached too, for the reason they are greyed.
  const order = ['Text', 'Clear', 'Several lines', 'Recolour coloured text', 'Where it goes', 'Preview', 'Preview background',
    "The window's light yellow", 'Dark background', 'Markup', 'Copy', 'Copy link', 'Copy command', 'Undo', 'Redo',
    'Preset', 'Start colour', 'Start colour value', 'Move start colour later', 'Add colour after start colour', 'End colour',
    'End colour value', 'Move end colour earlier', 'Add colour after end colour', 'Random colours', 'Reverse colours', 'Swap start and end', 'Colour space', 'Hue',
    'Leave spaces uncoloured', 'Repeat every', 'Shift each line by', 'Letters per colour', 'Highlight', 'Motion',
    'Delay (ms)', 'Format', 'Bold', 'Italic', 'Underline', 'Strikethrough'];
  for (const name of order) {
    const shown = await page.evaluate(() => {
      const el = document.activeElement;
      const style = getComputedStyle(el);
      return { name: el.labels?.[0]?.textContent.trim() || el.getAttribute('aria-label') || el.textContent.trim(),
        outline: style.outlineStyle !== 'none' && parseFloat(style.outlineWidth) >= 2 };
    });
    assert.ok(shown.name.startsWith(name), `${name}: ${shown.name}`);
    assert.equal(shown.outline, true, `${name} shows its focus`);
    await page.keyboard.press('Tab');
  }
});

// The text of the elements a control's aria-describedby names, one after another.
const descriptionOf = (locator) => locator.evaluate((element) => (element.getAttribute('aria-describedby') ?? '')
  .split(' ').filter((id) => id !== '').map((id) => document.getElementById(id)?.textContent ?? '').join(' '));

// A greyed control is reached by Tab, and its reason then shows without covering it; by
// keyboard, pointer or paste, it keeps the value it holds.
async function expectReachedAndKept(page, control, why, what) {
  const focused = () => control.evaluate((element) => element === document.activeElement);
  for (let presses = 0; presses < 80 && !(await focused()); presses++) await page.keyboard.press('Tab');
  assert.equal(await focused(), true, `${what}: reached by Tab`);
  assert.equal(await why.isVisible(), true, `${what}: its reason shows on focus`);
  const [said, box] = [await why.boundingBox(), await control.boundingBox()];
  const apart = said.y >= box.y + box.height || said.y + said.height <= box.y || said.x >= box.x + box.width
    || said.x + said.width <= box.x;
  assert.ok(apart, `${what}: its reason ${JSON.stringify(said)} covers it ${JSON.stringify(box)}`);
  const value = () => control.evaluate((element) => (element.type === 'checkbox' ? String(element.checked) : element.value));
  const held = await value();
  for (const key of ['ArrowDown', 'ArrowUp', 'Space', 'End', '7', 'Backspace']) await page.keyboard.press(key);
  await page.keyboard.insertText('5');
  await control.click({ force: true });
  await page.keyboard.press('Escape');
  assert.equal(await value(), held, `${what}: keeps its value`);
}

test('a greyed control is described by why it does nothing, in the page\'s words, shown on hover and focus', async () => {
  const rows = [
    ['#t=Tint&s=srgb', 'combobox', 'Hue', 'hue', ['Colour space', 'srgb']],
    ['#t=Tint&s=oklab', 'combobox', 'Hue', 'hue', ['Colour space', 'oklab']],
    ['#t=Tint', 'spinbutton', 'Shift each line by', 'shift', ['Repeat every']],
    ['#t=Tint', 'spinbutton', 'Delay (ms)', 'delay', ['Motion', 'TAB animation name']],
    ['#t=Tint&f=mc-hex', 'checkbox', 'Highlight', 'highlight', ['mc-hex']],
    ['#t=Tint&f=custom&u=%7Bletter%7D', 'checkbox', 'Recolour coloured text', 'recolour', ['custom']],
    ['#t=Tint&f=minimessage-gradient&s=oklch', 'combobox', 'Colour space', 'space', ['minimessage-gradient', 'server']],
    ['#t=Tint&f=minimessage-gradient', 'combobox', 'Motion', 'animate', ['minimessage-gradient', 'Motion']],
    ['#t=Tint&f=minimessage-gradient&r=4', 'spinbutton', 'Repeat every', 'repeat', ['minimessage-gradient']],
  ];
  for (const [address, role, name, setting, says] of rows) {
    const opened = await openPage(browser, address);
    const control = opened.page.getByRole(role, { name, exact: true });
    assert.equal(await control.isDisabled(), true, `${address}: ${name}`);
    const description = await descriptionOf(control);
    for (const words of says) assert.ok(description.includes(words), `${address}: ${name} is described by ${description}`);
    assert.ok(!description.includes('--'), `${address}: ${description}`);
    // The sentence shows by the control while the pointer is on it.
    const why = opened.page.locator(`[data-setting="${setting}"] + .why`);
    assert.equal(await why.isVisible(), false, address);
    await opened.page.locator(`[data-setting="${setting}"]`).hover();
    assert.equal(await why.isVisible(), true, address);
    assert.ok(description.includes(await why.textContent()), address);
    await opened.page.mouse.move(0, 0);
    await expectReachedAndKept(opened.page, control, why, `${address}: ${name}`);
    session.problems.push(...opened.problems);
    await opened.page.close();
  }

  // A control that does something has no such description; the menus keep their own.
  const opened = await openPage(browser, '#t=Tint&s=oklch&r=4&a=left&f=span');
  for (const [role, name] of [['combobox', 'Hue'], ['spinbutton', 'Shift each line by'], ['spinbutton', 'Delay (ms)'],
    ['checkbox', 'Highlight']]) {
    const control = opened.page.getByRole(role, { name, exact: true });
    assert.equal(await control.isDisabled(), false, name);
    assert.equal(await descriptionOf(control), '', name);
  }
  assert.notEqual(await descriptionOf(menu(opened.page, 'Colour space')), '');
  // Greyed again by a change, it is described again; and let go, no longer.
  await menu(opened.page, 'Colour space').selectOption('srgb');
  assert.match(await descriptionOf(menu(opened.page, 'Hue')), /Colour space/);
  await menu(opened.page, 'Colour space').selectOption('hsl');
  assert.equal(await descriptionOf(menu(opened.page, 'Hue')), '');
  session.problems.push(...opened.problems);
  await opened.page.close();
});

test('a decoration or a stop\'s position the format cannot show is kept, greyed, said why, and back with one that can',
  async () => {
  const { page } = session;
  const text = 'Tint';
  await textBox(page).fill(text);
  await setStops(page, ['#00ff00', '#ffff00 80%']);
  const stops = ['00FF00', 'FFFF00 80%'];
  const looks = () => page.locator('#preview').evaluate((el) => [...el.classList].filter((c) => c !== 'preview'));
  for (const [format, name, custom] of [['custom', 'Bold', '[{letter}]'], ['discord', 'Italic']]) {
    await menu(page, 'Format').selectOption('span');
    const box = named(page, name);
    await box.check();
    await menu(page, 'Format').selectOption(format);
    if (custom) await named(page, 'Custom format').fill(custom);
    assert.equal(await box.isChecked(), true, format);
    assert.equal(await box.isDisabled(), true, format);
    assert.match(await descriptionOf(box), new RegExp(format === 'custom' ? 'Custom format' : format), format);
    await expectToolMarkup(page, text, format === 'custom' ? { stops, custom } : { stops, format });
    assert.deepEqual(await looks(), [], format);
    await menu(page, 'Format').selectOption('span');
    assert.equal(await box.isDisabled(), false, format);
    await expectToolMarkup(page, text, { stops, format: 'span', decorations: [name.toLowerCase()] });
    assert.deepEqual(await looks(), [name.toLowerCase()], format);
    await box.uncheck();
  }
  // The server's mix takes the stops' colours alone: the positions stay, and the stops say why.
  await menu(page, 'Format').selectOption('minimessage-gradient');
  await expectToolMarkup(page, text, { stops, format: 'minimessage-gradient' });
  assert.match(await page.locator('[data-setting="colours"] + .why').textContent(), /positions/);
  assert.match(await page.locator('#stops input[type="text"]').nth(1).inputValue(), /80%/);
});

test('no message, status, refusal of an address or description on the page names an option', async () => {
  // Every text a reader sees or hears: what the page shows (but the tool's command line, which
  // is the tool's), the names and descriptions of its elements, and the sentences greyed
  // controls are described by.
  const optionsNamed = (page) => page.evaluate(() => {
    const texts = [document.body.innerText];
    for (const element of document.querySelectorAll('*')) {
      for (const attribute of ['aria-label', 'aria-description', 'title', 'placeholder', 'alt']) {
        texts.push(element.getAttribute(attribute) ?? '');
      }
      for (const id of (element.getAttribute('aria-describedby') ?? '').split(' ').filter((each) => each !== '')) {
        texts.push(document.getElementById(id)?.textContent ?? '');
      }
    }
    for (const why of document.querySelectorAll('.why')) texts.push(why.textContent);
    const command = document.getElementById('command').textContent;
    return texts.map((text) => (command === '' ? text : text.replaceAll(command, ''))).filter((text) => /--[a-z]/.test(text));
  });
  const addresses = [
    '#t=Tint&s=srgb&h=longer', '#t=Tint&f=minimessage-gradient&s=oklch&c=red%2030%25,blue&r=4&k=2&i=1&a=left&g=2&w=1',
    '#t=ab&f=nope', '#t=ab&c=red', '#t=ab&s=cmyk', '#t=ab&d=bold&f=custom&u=%7Bletter%7D', '#t=ab&f=custom&u=%7Bx%7D',
    '#t=ab&f=mc-hex&y=wave&m=120', '#t=ab&m=300', '#t=ab&f=discord&d=italic', '#t=ab&i=2', '#t=ab&r=1', '#t=ab&b=nope',
    '#t=ab&f=span&y=wave', '#t=ab&f=custom&u=x&y=wave', '#t=ab&k=3', '#t=ab&f=mc-hex&o=1&i=1&n=1', '#t=ab&a=sideways',
    '#t=ab&y=no%20name&f=mc-x', '#t=%E0%A4', '#t=ab&zz=1&r=1&h=longer&k', '#t=ab&f=minimessage-gradient&i=1&w=1&m=5',
  ];
  for (const address of addresses) {
    const opened = await openPage(browser, address);
    await readPage(opened.page);
    assert.deepEqual(await optionsNamed(opened.page), [], address);
    session.problems.push(...opened.problems);
    await opened.page.close();
  }
  // The tool's operand, TEXT, is the page's “Text”: a line whose frames would be too long.
  const long = 'a'.repeat(3200);
  const moving = await openPage(browser, `#t=${long}&a=left`);
  const { status } = await readPage(moving.page);
  assert.match(status, /^“Text”: its frames would hold more than/);
  const tool = spawnSync(process.env.TINTWRIGHT_MARKUP, ['--animate', 'left', '--', long], { encoding: 'utf8' });
  assert.equal(status, tool.stderr.split('\n')[0].replace(/^tintwright-markup: TEXT/, '“Text”'));
  session.problems.push(...moving.problems);
  await moving.page.close();
  // Through the controls: a delay TAB cannot take, a custom format the engine cannot read, a
  // format that cannot highlight.
  const opened = await openPage(browser, '#t=Tint&a=left');
  const { page } = opened;
  await menu(page, 'Format').selectOption('mc-hex');
  await named(page, 'TAB animation name').fill('wave');
  await named(page, 'Delay (ms)').fill('120');
  assert.match((await readPage(page)).status, /Delay \(ms\)/);
  assert.deepEqual(await optionsNamed(page), [], 'a delay TAB cannot take');
  await named(page, 'Delay (ms)').fill('100000');
  assert.notEqual((await readPage(page)).status, '');
  assert.deepEqual(await optionsNamed(page), [], 'a delay out of bounds');
  await menu(page, 'Format').selectOption('custom');
  await named(page, 'Custom format').fill('{letter}{x}');
  assert.notEqual((await readPage(page)).status, '');
  assert.deepEqual(await optionsNamed(page), [], 'a custom format with a placeholder unknown');
  await menu(page, 'Format').selectOption('span');
  await named(page, 'Repeat every').fill('1');
  assert.notEqual((await readPage(page)).status, '');
  assert.deepEqual(await optionsNamed(page), [], 'a repeat out of bounds');
  session.problems.push(...opened.problems);
  await opened.page.close();
});

test('axe finds nothing in light or dark, and the page reads at 375 and 1,280 pixels', async () => {
  const axe = (await import('node:fs')).readFileSync(`${process.env.TINTWRIGHT_NODE_MODULES}/axe-core/axe.min.js`, 'utf8');
  for (const colorScheme of ['light', 'dark']) {
    for (const width of [375, 1280]) {
      // axe is the test's own script: only this browser is told to let it past the policy.
      const audited = await launchBrowser({ colorScheme, viewport: { width, height: 800 }, bypassCSP: true });
      try {
        const { page, problems } = await openPage(audited, `#t=${encodeURIComponent(`Tintwright ${'long'.repeat(300)}`)}&c=ff0000,00ff00,0000ff`);
        await page.addScriptTag({ content: axe });
        // In every look of the preview: a page's, a game chat's, a code block's, a terminal's.
        for (const format of ['font', 'mc-hex', 'discord', 'ansi']) {
          await menu(page, 'Format').selectOption(format);
          const violations = await page.evaluate(async () => (await window.axe.run(document, { exclude: [['#preview .preview-row span']] }))
            .violations.map(({ id, nodes }) => `${id}: ${nodes.map((node) => node.target.join(' ')).join(', ')}`));
          assert.deepEqual(violations, [], `${colorScheme} at ${width} in ${format}`);
        }
        await menu(page, 'Format').selectOption('font');
        const layout = await page.evaluate(() => {
          const box = (id) => document.getElementById(id).getBoundingClientRect();
          return { sideways: document.documentElement.scrollWidth > window.innerWidth, work: box('text'), settings: box('output'),
            preview: box('preview'), copy: box('copy'), dark: getComputedStyle(document.documentElement).backgroundColor };
        });
        assert.equal(layout.sideways, false, `no sideways scroll at ${width}`);
        // A long text stays one row, which scrolls sideways rather than push Copy out of sight.
        assert.ok(layout.preview.height <= 100, `preview ${layout.preview.height} px`);
        assert.ok(layout.copy.bottom <= 800, `Copy at ${layout.copy.bottom} px`);
        // Wide, the choices stand beside the text; narrow, below it.
        assert.equal(layout.settings.left > layout.work.right, width === 1280, `${width}: ${JSON.stringify(layout)}`);
        assert.equal(layout.dark !== 'rgb(232, 232, 228)', colorScheme === 'dark');
        assert.deepEqual(problems, []);
      } finally {
        await audited.close();
      }
    }
  }
});

test('"Where it goes" sets the format and what the place needs, each said what it is for; others show as Other (FORMAT)',
  async () => {
    const { page } = session;
    await textBox(page).fill('Hi there');
    const where = menu(page, 'Where it goes');
    const rows = [
      ['Minecraft server list (MOTD)', 'mc-section', 'tintwright-markup --format mc-section --motd -- \'Hi there\''],
      ['TAB animation', 'mc-hex', 'tintwright-markup --format mc-hex --placeholders --animate left --yaml gradient -- \'Hi there\''],
      ['Minecraft chat (EssentialsX, CMI, plugins with &#)', 'mc-hex', 'tintwright-markup --format mc-hex -- \'Hi there\''],
      ['Your own format', 'custom', 'tintwright-markup --custom \'\' -- \'Hi there\''],
      ['Discord message', 'discord', 'tintwright-markup --format discord -- \'Hi there\''],
      ['Web page (font tags)', 'font', 'tintwright-markup -- \'Hi there\''],
    ];
    const helps = new Set();
    for (const [destination, format, command] of rows) {
      await where.selectOption(destination);
      assert.equal(await menu(page, 'Format').inputValue(), format, destination);
      assert.equal(await page.locator('#command').textContent(), command, destination);
      helps.add(await descriptionOf(where));
    }
    assert.ok(![...helps].includes('') && helps.size === rows.length, [...helps].join(' | '));
    await menu(page, 'Format').selectOption('mc-x');
    assert.equal(await where.evaluate((select) => select.selectedOptions[0].text), 'Other (mc-x)');
    // An address keeps the format it gave, and shows the place it writes for.
    const opened = await openPage(browser, '#t=ab&c=ff0000,0000ff&f=mc-section&v=1');
    assert.equal(await menu(opened.page, 'Where it goes').inputValue(), 'Minecraft server list (MOTD)');
    assert.equal(await menu(opened.page, 'Format').inputValue(), 'mc-section');
    session.problems.push(...opened.problems);
    await opened.page.close();
  });

test('the text box, "Where it goes", the preview and Copy are in the first screen at 375 by 700 and 1,280 by 800', async () => {
  for (const [width, height] of [[375, 700], [1280, 800]]) {
    const sized = await launchBrowser({ viewport: { width, height } });
    try {
      const { page, problems } = await openPage(sized, `#t=${encodeURIComponent('Hello, a line of some forty letters or so')}`);
      const boxes = await page.evaluate(() => ['#text', '#destination select', '#preview', '#copy']
        .map((selector) => document.querySelector(selector).getBoundingClientRect()).map(({ top, bottom }) => ({ top, bottom })));
      boxes.forEach(({ top, bottom }, i) => assert.ok(top >= 0 && bottom <= height, `${width}: ${i} at ${top}..${bottom}`));
      // In reading order: the place chosen before the preview it shows.
      for (let i = 1; i < boxes.length; ++i) assert.ok(boxes[i - 1].bottom <= boxes[i].top, `${width}: ${JSON.stringify(boxes)}`);
      assert.deepEqual(problems, []);
    } finally {
      await sized.close();
    }
  }
});

test('the preview never wraps: text art keeps its columns at 1,280 and 375 pixels, a wide row scrolls by keyboard', async () => {
  const art = [' _____ _       _                  _       _     _   ', '|_   _(_)_ __ | |___      ___ __ (_) __ _| |__ | |_ ',
    "  | | | | '_ \\| __\\ \\ /\\ / / '__|| |/ _` | '_ \\| __|", '  | | | | | | | |_ \\ V  V /| |   | | (_| | | | | |_ ',
    '  |_| |_|_| |_|\\__| \\_/\\_/ |_|   |_|\\__, |_| |_|\\__|', '                                     |___/          '];
  for (const width of [1280, 375]) {
    const sized = await launchBrowser({ viewport: { width, height: 800 } });
    try {
      const { page, problems } = await openPage(sized, `#t=${encodeURIComponent(art.join('\n'))}&l=1`);
      const rows = await page.evaluate(() => [...document.querySelectorAll('#preview .preview-row')].map((row) => {
        const spans = [...row.querySelectorAll('span')].map((span) => span.getBoundingClientRect());
        return { text: row.textContent, tops: new Set(spans.map(({ top }) => Math.round(top))).size, lefts: spans.map(({ left }) => left) };
      }));
      assert.deepEqual(rows.map(({ text }) => text), art, `${width}: one row a line`);
      assert.ok(rows.every(({ tops }) => tops === 1), `${width}: no row wraps`);
      // Every row's letters stand in the same columns.
      for (const column of [1, 25, 51]) {
        const lefts = rows.map(({ lefts }) => lefts[column]);
        assert.ok(Math.max(...lefts) - Math.min(...lefts) < 1, `${width}: column ${column} at ${lefts}`);
      }
      const preview = page.getByRole('group', { name: 'Preview, each line on one row: the arrow keys scroll it' });
      const fit = await preview.evaluate((element) => ({ wide: element.scrollWidth > element.clientWidth, shown: element.clientWidth }));
      // Wide, the art takes the page's whole width; narrow, it scrolls sideways, by keyboard too.
      assert.equal(fit.wide, width === 375, `${width}: ${JSON.stringify(fit)}`);
      if (width === 1280) assert.ok(fit.shown > 1240 - 40, `${width}: ${fit.shown} px`);
      else {
        await preview.focus();
        await page.keyboard.press('ArrowRight');
        await preview.evaluate((element) => new Promise((resolve) => {
          const check = () => (element.scrollLeft > 0 ? resolve() : requestAnimationFrame(check));
          check();
        }));
      }
      assert.deepEqual(problems, []);
    } finally {
      await sized.close();
    }
  }
});

test('nothing is requested or stored, and the policy refuses requests and foreign scripts', async () => {
  const { page, problems, requests, refusals } = session;
  await textBox(page).fill('Tintwright');
  await copyWith(page, 'Copy');
  await copyWith(page, 'Copy link');
  await page.getByRole('button', { name: 'Add colour after start colour' }).click();
  await named(page, 'Preview background').fill('#ffffff');
  await page.getByRole('button', { name: 'Clear' }).click();

  const stored = await page.evaluate(async () => ({
    local: localStorage.length,
    session: sessionStorage.length,
    cookie: document.cookie,
    databases: (await indexedDB.databases()).length,
  }));
  assert.deepEqual(stored, { local: 0, session: 0, cookie: '', databases: 0 });
  assert.deepEqual(await browser.context.cookies(), []);
  assert.deepEqual(requests, [pageUrl]);

  // Whatever found its way into the page could neither reach out nor run script.
  const refused = await page.evaluate(async () => {
    const violations = [];
    document.addEventListener('securitypolicyviolation', (event) => violations.push(event.effectiveDirective));
    const fetched = await fetch('http://127.0.0.1:9/').then(() => 'fetched', () => 'refused');
    const image = new Image();
    image.src = 'http://127.0.0.1:9/image.png';
    const script = document.createElement('script');
    script.textContent = 'window.injected = true;';
    document.body.append(script);
    await new Promise((resolve) => setTimeout(resolve, 100));
    return { fetched, injected: window.injected === true, violations: violations.sort() };
  });
  assert.deepEqual(refused, { fetched: 'refused', injected: false, violations: ['connect-src', 'img-src', 'script-src-elem'] });
  // The browser reports each refusal; nothing else may have gone wrong, and the image was
  // stopped inside the browser.
  assert.deepEqual(problems.filter((problem) => !/Content Security Policy/.test(problem)), []);
  assert.deepEqual(refusals, ['http://127.0.0.1:9/image.png csp']);
  problems.length = 0;
  requests.splice(requests.indexOf('http://127.0.0.1:9/image.png'), 1);
});

test('the console runs the tool\'s own command line: the same status, output and messages, byte for byte', async () => {
  const { page } = session;
  const rows = [
    // Settings the tool refuses, each in its own words.
    ['--colours', 'red', 'x'], ['--format', 'html', 'x'], ['--space', 'lab', 'x'], ['--hue', 'sideways', 'x'],
    ['--hue', 'longer', 'x'], ['--custom', '{letter}', '--bold', 'x'], ['--format', 'discord', '--italic', 'x'],
    ['--width', '0', 'x'], ['--letters', '100001', 'x'], ['--custom', '{x}', 'x'], ['--from', 'reddish', 'x'],
    ['--list-presets', '--format', 'span'], ['--list-presets', 'x'], ['a', 'b'], ['a\nb'],
    // The scanner's words, and what it takes: abbreviations, a spelling counted once, -- and -.
    ['--f', 'x'], ['--frm'], ['-x'], ['--bold=1', 'x'], ['--to'], ['--col', 'red,blue', 'ab'], ['--fr', '#0f0', '--t=00ff00', 'x'],
    ['--', '-a'], ['-'], [], ['--\u001b]0;x\u0007'], ['-h', '--letters=0'],
    // What it writes.
    ['--help'], ['--version'], ['--list-presets'], ['--list-presets', '--format', 'JSON'], ['--format', 'span', 'Tint <&>'],
    ['--format=discord', '--bold', 'ab'], ['--space', 'OKLCH', '--hue=Longer', 'abc'], ['--preset', 'rainbow', '\u00e9\u{1F44D}\u{1F3FD}'],
    ['--custom', '[c/{rrggbb}:{letter}]', '--skip-spaces', 'a b'], ['--format', 'ansi', '\u001b[31m'], ['--letters', '3', 'abcdef'],
  ];
  for (const args of rows) {
    const shown = await page.evaluate((a) => window.tintwright.run(a), args);
    const tool = spawnSync(process.env.TINTWRIGHT_MARKUP, args, { input: '', encoding: 'utf8' });
    assert.deepEqual(shown, { status: tool.status, stdout: tool.stdout, stderr: tool.stderr }, JSON.stringify(args));
  }
  const refused = await page.evaluate(() => {
    try {
      return window.tintwright.run('--help');
    } catch (thrown) {
      return thrown.message;
    }
  });
  assert.match(refused, /a list of strings/);
});

test('Copy command gives the tool\'s command line, which writes the page\'s markup in a shell', async () => {
  const { page } = session;
  await textBox(page).fill("It's  --   $HOME `x` \\n %s");
  await menu(page, 'Format').selectOption('mc-hex');
  await named(page, 'Bold').check();
  const copied = await copyWith(page, 'Copy command');
  assert.equal(copied.status, 'Copied');
  // As shown, runs of spaces and all: the text as rendered, not only as held.
  assert.equal(copied.clipboard, await page.locator('#command').innerText());
  assert.equal(copied.clipboard, "tintwright-markup --format mc-hex --bold -- 'It'\\''s  --   $HOME `x` \\n %s'");

  // Seeded random states, each opened from an address: the command, run by a POSIX shell, writes
  // the markup the page shows and a line feed. A text the tool cannot take as an operand goes in
  // on standard input.
  const shell = (command) => spawnSync('/bin/sh', ['-c', command], {
    env: { PATH: `${dirname(process.env.TINTWRIGHT_MARKUP)}:/usr/bin:/bin` }, input: '' }).stdout;
  const texts = fc.oneof(fc.constant('-'), fc.constant(''), fc.string({ unit: fc.constantFrom('a', ' ', "'", '"', '\\', '%', '$', '`',
    '-', '\0', '\t', '!', '*', '\u00e9', '\u{1F44D}', 'e\u0301'), maxLength: 12 }));
  await fc.assert(fc.asyncProperty(pageState, texts, async (state, text) => {
    const fragment = writeFragment([[Keys.text, text], [Keys.stops, state.stops.join(',')], [Keys.format, state.format],
      [Keys.custom, state.custom], [Keys.decorations, state.decorations.join(',')], [Keys.skipSpaces, state.skipSpaces ? '1' : '0'],
      [Keys.space, state.space], [Keys.hue, state.hue]], addressKeys);
    const opened = await openPage(browser, fragment);
    try {
      const { markup } = await readPage(opened.page);
      const command = await opened.page.locator('#command').textContent();
      assert.deepEqual(shell(command), Buffer.concat([bytes(markup), bytes('\n')]), `${fragment}: ${command}`);
    } finally {
      session.problems.push(...opened.problems);
      await opened.page.close();
    }
  }), { seed: 22, numRuns: 40 });
});

test('the preview looks like each format\'s destination, and the meter counts the markup as the destination does', async () => {
  const { page } = session;
  const looks = { 'mc-hex': 'chat', 'mc-x': 'chat', 'mc-section': 'chat', minimessage: 'chat', 'minimessage-gradient': 'chat',
    'mc-json': 'chat', 'mc-legacy': 'chat', 'mc-legacy-section': 'chat', 'mc-bedrock': 'chat', discord: 'code',
    ansi: 'terminal', ansi256: 'terminal', ansi16: 'terminal', plain: 'terminal' };
  const text = 'Tintwright <&> \u00e9 \u{1F44D}\u{1F3FD} end';
  await textBox(page).fill(text);
  for (const format of [...formats, 'custom']) {
    await menu(page, 'Format').selectOption(format);
    const shown = await page.locator('#preview').evaluate((el) => (
      { look: el.dataset.look, size: parseFloat(getComputedStyle(el).fontSize) }));
    assert.equal(shown.look, looks[format] ?? 'paper', format);
    assert.ok(shown.size >= 24, `${format}: letters of ${shown.size} px`);
    // The page's background is for the formats of pages; the others have their destination's.
    assert.equal(await named(page, 'Preview background').isVisible(), shown.look === 'paper', format);
    if (format === 'custom') continue;
    const tool = toolMarkup(text, { format, stops: ['FF0000', '0000FF'] }).toString('utf8');
    const meter = await page.locator('#meter span').allTextContents();
    assert.equal(meter[0], `${[...tool].length} characters, ${bytes(tool).length} bytes of UTF-8`, format);
    if (shown.look === 'chat') {
      assert.match(meter[1], new RegExp(`^In chat: ${tool.length} of 256 UTF-16 units in a line(, too many)?;`), format);
    }
    if (format === 'discord') assert.equal(meter[1], `One discord message: ${[...tool].length} of 2,000 characters`);
  }
  // A MOTD shows as a server list shows it, on its own dark.
  await named(page, 'Server MOTD (two lines)').check();
  assert.equal(await page.locator('#preview').evaluate((el) => el.dataset.look), 'motd');
  assert.equal(await named(page, 'Preview background').isVisible(), false);
  await named(page, 'Server MOTD (two lines)').uncheck();

  // Past its limit, each says so; Discord's in the tool's words.
  await menu(page, 'Format').selectOption('discord');
  const long = 'ab'.repeat(1000);
  await textBox(page).fill(long);
  const said = spawnSync(process.env.TINTWRIGHT_MARKUP, ['--format', 'discord', long], { encoding: 'utf8' }).stderr.trim();
  const passed = await page.locator('#meter .passed').allTextContents();
  assert.deepEqual(passed.at(-1), said.replace(/^tintwright-markup: /, ''));
  await menu(page, 'Format').selectOption('mc-hex');
  assert.match((await page.locator('#meter .passed').allTextContents())[0], /^In chat: [\d,]+ of 256 UTF-16 units in a line, too many/);
  // A TAB animation's frames go into a file, not into chat.
  await textBox(page).fill('ab'.repeat(20));
  await named(page, 'TAB animation name').fill('wave');
  assert.deepEqual((await page.locator('#meter span').allTextContents()).map((line) => line.split(' ')[1]), ['characters,']);
  await named(page, 'TAB animation name').fill('');
  // A screen reader hears it politely, and not on every keystroke.
  assert.equal(await page.locator('#meter-said').getAttribute('aria-live'), 'polite');
});

// The fixes are the engine's: the group --fit finds, as a search over --group finds it, then
// the format that leaves the colours to the server; each is put in place by one click, and the
// markup is then the tool's for it.
test('past its limit the meter offers the fixes that fit, each put in place by one click', async () => {
  const { page } = session;
  const run = (args) => spawnSync(process.env.TINTWRIGHT_MARKUP, args, { encoding: 'utf8' }).stdout.replace(/\n$/, '');
  const fixes = () => page.locator('#meter button').allTextContents();
  const welcome = 'Welcome to the server, have fun!!';
  await textBox(page).fill(welcome);
  await menu(page, 'Format').selectOption('mc-hex');
  let found = null;
  for (let g = 1; g <= welcome.length && !found; ++g) {
    const line = run(['--format', 'mc-hex', '--group', String(g), welcome]);
    if (line.length <= 256) found = { g, line };
  }
  const mixed = run(['--format', 'minimessage-gradient', welcome]);
  const grouped = found && found.g > 1 ? [`${found.g} letters per colour (${found.line.length})`] : [];
  assert.deepEqual(await fixes(), [...grouped, `minimessage-gradient (${mixed.length})`]);
  if (found && found.g > 1) assert.equal(run(['--format', 'mc-hex', '--fit', '256', welcome]), found.line);
  await page.locator('#meter button').last().click();
  assert.equal(await menu(page, 'Format').inputValue(), 'minimessage-gradient');
  assert.equal(await page.locator('#markup').inputValue(), mixed);
  assert.deepEqual(await fixes(), []);

  // Discord counts the message, its frame too; its codes go only where its colour changes.
  const stripes = ['FF0000', '00FF00', '0000FF', 'FFFFFF', 'FF0000', '00FF00', '0000FF', 'FFFFFF'];
  await setStops(page, stripes);
  await menu(page, 'Format').selectOption('discord');
  const long = 'ab'.repeat(950);
  await textBox(page).fill(long);
  const colours = stripes.map((c) => `#${c}`).join(',');
  const fitted = run(['--format', 'discord', '--colours', colours, '--fit', '1988', long]);
  const [label] = await fixes();
  const group = label.match(/^(\d+) letters per colour \((\d+)\)$/);
  assert.ok(group && Number(group[1]) > 1, label);
  assert.equal(Number(group[2]), [...fitted].length);
  await page.locator('#meter button').first().click();
  assert.equal(await named(page, 'Letters per colour').inputValue(), group[1]);
  assert.equal(await page.locator('#markup').inputValue(), fitted);
  assert.deepEqual(await fixes(), []);
  // Nothing fits a line whose letters alone pass the limit.
  await named(page, 'Letters per colour').fill('');
  await textBox(page).fill('ab'.repeat(1000));
  assert.deepEqual(await fixes(), []);
});

// The guide is the manual page's, each setting named by its control's label, as every page
// message names them.
test('the format help says which format goes where, naming settings by their labels', async () => {
  const { page } = session;
  const guide = await page.locator('#guide tr').evaluateAll((rows) => rows.map((row) => [...row.cells].map((cell) => cell.textContent)));
  const manual = execFileSync('man', ['-l', `${dirname(process.env.TINTWRIGHT_MARKUP)}/packaging/tintwright-markup.1`],
    { encoding: 'utf8', env: { ...process.env, MANWIDTH: '400', MAN_KEEP_FORMATTING: '' } });
  assert.equal(guide.length, 8);
  for (const [where, use] of guide) {
    assert.ok(manual.includes(where), where);
    assert.doesNotMatch(use, /--/, where);
    // The tool's words for the same, with the labels as its options.
    const inTool = use.replace('\u201cFormat\u201d', '--format').replace('\u201cTAB animation name\u201d', '--yaml NAME');
    assert.ok(manual.includes(inTool) || /\u201c/.test(inTool), `${where}: ${inTool}`);
  }
  assert.deepEqual(guide[0], ['Paper or Velocity chat and configs (MiniMessage)',
    '\u201cFormat\u201d minimessage, or minimessage-gradient when the line is long']);
  assert.ok(guide.some(([, use]) => use === '\u201cTAB animation name\u201d'));
});

test('Ctrl+Z undoes typing in the browser\'s usual steps though the page changes as it goes; Ctrl+Shift+Z redoes', async () => {
  const { page } = session;
  const box = textBox(page);
  await box.click();
  await page.keyboard.type('hello world', { delay: 10 });
  assert.equal((await readPage(page)).markup.length > 0, true);
  await box.press('Control+Z');
  assert.equal(await box.inputValue(), '');
  await box.press('Control+Shift+Z');
  assert.equal(await box.inputValue(), 'hello world');
  // Moving the caret ends a step; deleting in a row is one step; a paste is one of its own.
  await box.press('Home');
  await page.keyboard.type('Oh, ', { delay: 10 });
  await box.press('End');
  for (let i = 0; i < 5; ++i) await box.press('Backspace');
  await page.evaluate(() => navigator.clipboard.writeText(' there'));
  await box.press('Control+V');
  const steps = [];
  for (let i = 0; i < 4; ++i) {
    steps.push(await box.inputValue());
    await box.press('Control+Z');
  }
  assert.deepEqual(steps, ['Oh, hello  there', 'Oh, hello ', 'Oh, hello world', 'hello world']);
  assert.equal(await box.inputValue(), '');
  await box.press('Control+Y');
  await box.press('Control+Y');
  assert.equal(await box.inputValue(), 'Oh, hello world');
  await expectToolMarkup(page, 'Oh, hello world');
});

test('at 100,000 letters the box holds the start of the markup, and Copy copies the tool\'s whole', async () => {
  const { page } = session;
  const random = seededRandom(25);
  const pieces = ['a', 'B', ' ', '\u00e9', '\u0416', '\u{1F44D}\u{1F3FD}', '\u6f22', '<', '&'];
  const text = Array.from({ length: mostLetters }, () => pieces[Math.floor(random() * pieces.length)]).join('');
  await page.evaluate((t) => navigator.clipboard.writeText(t), text);
  await textBox(page).press('Control+V');
  const copied = await copyWith(page, 'Copy');
  assert.deepEqual(bytes(copied.clipboard), toolMarkup(text));
  const held = await named(page, 'Markup').inputValue();
  assert.ok(held.length < copied.clipboard.length && copied.clipboard.startsWith(held));
  assert.match((await page.locator('#meter').textContent()), /The box holds the start of the markup; Copy copies it whole/);
});

test('the preview\'s background starts as one every preset\'s colours show on; the window\'s yellow is a click away', async () => {
  const { page } = session;
  const { default: Color } = await import(pathToFileURL(`${process.env.TINTWRIGHT_NODE_MODULES}/colorjs.io/src/index.js`).href);
  const background = new Color(await named(page, 'Preview background').inputValue());
  const presets = JSON.parse(execFileSync(process.env.TINTWRIGHT_MARKUP, ['--list-presets', '--format', 'json'], { encoding: 'utf8' }));
  for (const [name, stops] of Object.entries(presets)) {
    for (const stop of stops) {
      const distance = background.deltaE(new Color(stop), '2000');
      assert.ok(distance >= 15, `${name}: ${stop} is ${distance.toFixed(1)} from the background`);
    }
  }
  // The window's yellow hides the rainbow's yellow.
  assert.ok(new Color('#ffff80').deltaE(new Color('#ffff00'), '2000') < 15);
  await page.getByRole('button', { name: "The window's light yellow" }).click();
  assert.equal((await readPage(page)).previewBackground, 'rgb(255, 255, 128)');
});

// The tool's frames for text (one line) with its options, one line of font markup each.
function toolFrames(text, options) {
  return execFileSync(process.env.TINTWRIGHT_MARKUP, [...options, '--', text], { encoding: 'utf8' }).split('\n').slice(0, -1);
}

// The colours the preview shows now, letter by letter, without waiting for a frame.
const previewColours = async (page) => (await readPage(page, { nextFrame: false })).preview.map(({ colour }) => colour);
const frameColours = (frame) => fontLetters(frame).map(({ colour }) => colour);

test('the preview plays the tool\'s frames at the delay, Pause holds one, and the box holds the frames or the TAB animation',
  async () => {
    const { page } = session;
    // The page's clock moves only as the test moves it: one frame each delay.
    await page.clock.install();
    await page.clock.pauseAt(Date.now() + 1000);
    await textBox(page).fill('Hello');
    await setStops(page, ['FF0000', '00FF00', '0000FF']);
    const play = page.locator('#play');
    assert.equal(await play.isVisible(), false, 'a still line has nothing to play');
    await menu(page, 'Motion').selectOption('left');
    const stops = ['--colours', 'FF0000,00FF00,0000FF'];
    let frames = toolFrames('Hello', [...stops, '--animate', 'left']);
    assert.equal(frames.length, 8);
    assert.equal((await readPage(page, { nextFrame: false })).markup, frames.join('\n'));
    // Round the loop and on into the next round.
    for (let f = 0; f <= frames.length + 1; ++f) {
      assert.deepEqual(await previewColours(page), frameColours(frames[f % frames.length]), `frame ${f}`);
      await page.clock.runFor(100);
    }
    // Typing goes on from the frame shown: frame 10 is the new line's frame 2.
    await textBox(page).press('End');
    await textBox(page).press('!');
    frames = toolFrames('Hello!', [...stops, '--animate', 'left']);
    assert.deepEqual(await previewColours(page), frameColours(frames[10 % frames.length]));

    // Pause holds the frame shown, Play goes on from it.
    await play.click();
    assert.equal(await play.textContent(), 'Play');
    const held = await previewColours(page);
    await page.clock.runFor(1000);
    assert.deepEqual(await previewColours(page), held);
    await play.click();
    assert.equal(await play.textContent(), 'Pause');
    await page.clock.runFor(100);
    assert.deepEqual(await previewColours(page), frameColours(frames[11 % frames.length]));

    // Another delay, another pace.
    await named(page, 'Delay (ms)').fill('250');
    await page.clock.runFor(249);
    assert.deepEqual(await previewColours(page), frameColours(frames[11 % frames.length]));
    await page.clock.runFor(1);
    assert.deepEqual(await previewColours(page), frameColours(frames[12 % frames.length]));

    // In a format TAB reads, a name makes the frames a TAB animation, copied whole.
    await page.clock.resume();
    assert.equal(await named(page, 'TAB animation name').isVisible(), false);
    await menu(page, 'Format').selectOption('mc-hex');
    await named(page, 'TAB animation name').fill('wave');
    const yaml = toolFrames('Hello!', [...stops, '--format', 'mc-hex', '--animate', 'left', '--delay', '250', '--yaml', 'wave']);
    assert.equal((await readPage(page)).markup, yaml.join('\n'));
    assert.match(yaml.join('\n'), /^"wave":\n {2}change-interval: 250\n {2}texts:\n/);
    assert.equal((await copyWith(page, 'Copy')).clipboard, yaml.join('\n'));
    // A delay TAB cannot take is the tool's error, in the page's words.
    await named(page, 'Delay (ms)').fill('120');
    const refused = toolRefusal([...stops, '--format', 'mc-hex', '--delay', '120', '--yaml', 'wave']);
    assert.equal((await readPage(page)).status, inPageWords(refused));
    assert.match((await readPage(page)).status, /^\u201cDelay \(ms\)\u201d with \u201cTAB animation name\u201d is TAB's change-interval/);
    await menu(page, 'Motion').selectOption('none');
    assert.equal(await play.isVisible(), false);
  });

test('asked for less motion, the preview stands on frame 0 until Play', async () => {
  const reduced = await launchBrowser({ reducedMotion: 'reduce' });
  try {
    const { page, problems } = await openPage(reduced, '#t=Tintwright&a=right', (opened) => opened.clock.install());
    await page.clock.pauseAt(Date.now() + 1000);
    const frames = toolFrames('Tintwright', ['--animate', 'right']);
    await page.clock.runFor(1000);
    assert.deepEqual(await previewColours(page), frameColours(frames[0]));
    await page.getByRole('button', { name: 'Play' }).click();
    await page.clock.runFor(300);
    assert.deepEqual(await previewColours(page), frameColours(frames[3]));
    assert.deepEqual(problems, []);
  } finally {
    await reduced.close();
  }
});

// The rows the preview shows, each as its letters' text.
const previewRows = (page) => page.evaluate(() => [...document.querySelectorAll('#preview .preview-row')]
  .sort((a, b) => parseFloat(a.style.top) - parseFloat(b.style.top)).map((row) => row.textContent));

test('Several lines: each line coloured as the tool colours its input, shown on rows of their own; one line again keeps the first',
  async () => {
    const { page } = session;
    const box = textBox(page);
    // One line: Shift+Enter makes no line.
    await box.fill('ab');
    await box.press('Shift+Enter');
    assert.equal(await box.inputValue(), 'ab');
    await named(page, 'Several lines').check();
    await box.press('End');
    await box.press('Enter');
    await page.keyboard.type('cd');
    await box.press('Enter');
    await box.press('Enter');
    await page.keyboard.type('efg');
    assert.equal(await box.inputValue(), 'ab\ncd\n\nefg');
    assert.equal((await readPage(page)).status, '', 'Enter copied in several lines');
    const lines = toolLines(['ab', 'cd', '', 'efg']);
    assert.equal((await readPage(page)).markup, lines.join('\n'));
    assert.deepEqual(await previewRows(page), ['ab', 'cd', '', 'efg']);
    // A paste keeps its lines.
    await page.evaluate(() => navigator.clipboard.writeText('x\ny'));
    await box.press('Control+V');
    assert.equal(await box.inputValue(), 'ab\ncd\n\nefgx\ny');
    // Back to one line: the first is kept, and said so.
    await named(page, 'Several lines').uncheck();
    assert.equal(await box.inputValue(), 'ab');
    assert.equal((await readPage(page)).status, 'Kept the first line of 5');
    await expectToolMarkup(page, 'ab');
  });

// The value of every control the page builds, in the page's order.
const controlValues = (page) => page.evaluate(() => [...document.querySelectorAll('[data-setting]')].flatMap((place) => (
  place.matches('input, textarea') ? [place] : [...place.querySelectorAll('input, select, textarea')]))
  .map((control) => (control.type === 'checkbox' ? control.checked : control.value)));

test('every setting the page offers goes through the address and Copy command: the same page, the tool\'s bytes', async () => {
  const shell = (command) => spawnSync('/bin/sh', ['-c', command],
    { env: { PATH: `${dirname(process.env.TINTWRIGHT_MARKUP)}:/usr/bin:/bin` }, input: '' }).stdout;
  const art = ' /\\_/\\\n( o.o )\n > ^ <';
  const rows = [
    { text: art, several: true, preset: 'rainbow', format: 'span', counts: { 'Repeat every': '8', 'Shift each line by': '1' },
      checks: ['Highlight'], keys: [Keys.lines, Keys.repeat, Keys.shift, Keys.highlight] },
    { text: 'group me, please', format: 'mc-hex', counts: { 'Letters per colour': '3', 'Delay (ms)': '200' },
      checks: ['Leave spaces uncoloured'], motion: 'right', keys: [Keys.group, Keys.skipSpaces, Keys.animate, Keys.delay] },
    { text: 'Wave', format: 'mc-x', motion: 'whole', counts: { 'Delay (ms)': '150' }, yaml: 'wave-1',
      keys: [Keys.animate, Keys.delay, Keys.yaml] },
    { text: '\u001b[31mred\u001b[0m it\'s\n\u001b[1;38;5;82mgreen "$HOME"\u001b[0m\\n', several: true, format: 'ansi',
      checks: ['Recolour coloured text'], keys: [Keys.recolour] },
    { text: '\n\n-last %s', several: true, format: 'bbcode', counts: { 'Repeat every': '3', 'Shift each line by': '-2' },
      keys: [Keys.repeat, Keys.shift] },
    { text: '', several: true, format: 'font', keys: [Keys.lines] },
    { text: 'Hi %player%!\n {server}: =#', several: true, format: 'mc-section',
      checks: ['Keep placeholders (%player%)', 'Server MOTD (two lines)'], keys: [Keys.placeholders, Keys.motd] },
  ];
  for (const row of rows) {
    const opened = await openPage(browser);
    const { page } = opened;
    try {
      if (row.several) await named(page, 'Several lines').check();
      await textBox(page).fill(row.text);
      if (row.preset) await menu(page, 'Preset').selectOption(row.preset);
      await menu(page, 'Format').selectOption(row.format);
      if (row.motion) await menu(page, 'Motion').selectOption(row.motion);
      for (const [name, value] of Object.entries(row.counts ?? {})) await named(page, name).fill(value);
      for (const name of row.checks ?? []) await named(page, name).check();
      if (row.yaml) await named(page, 'TAB animation name').fill(row.yaml);
      const shown = await readPage(page);
      assert.equal(shown.status, '', row.text);
      const command = await page.locator('#command').textContent();
      const written = shell(command);
      assert.deepEqual(written, shown.markup === '' ? Buffer.alloc(0) : bytes(`${shown.markup}\n`), command);

      const link = new URL((await copyWith(page, 'Copy link')).clipboard);
      const keys = readFragment(link.hash, addressKeys).keys;
      for (const key of row.keys) assert.ok(keys.includes(key), `${key} in ${link.hash}`);
      const again = await openPage(browser, link.hash);
      try {
        // Motion goes on in each at its own pace: its letters are compared, not their colours.
        const still = ({ status, preview, ...rest }) => (
          { ...rest, preview: row.motion ? preview.map(({ letter }) => letter) : preview });
        assert.deepEqual(still(await readPage(again.page)), still(await readPage(page)), link.hash);
        assert.deepEqual(await controlValues(again.page), await controlValues(page), link.hash);
        session.problems.push(...again.problems);
      } finally {
        await again.page.close();
      }
    } finally {
      session.problems.push(...opened.problems);
      await page.close();
    }
  }
});

test('highlighted letters show on their colour in the text\'s black or white; Random colours are new stops the address keeps',
  async () => {
    const { page } = session;
    await textBox(page).fill('Hi there');
    await menu(page, 'Format').selectOption('span');
    await named(page, 'Highlight').check();
    const { markup, preview } = await readPage(page);
    const rgb = (hex) => `rgb(${[0, 2, 4].map((at) => parseInt(hex.slice(at, at + 2), 16)).join(', ')})`;
    const painted = [...markup.matchAll(/<span style="background-color:#(\w{6});color:#(\w{6})">(.*?)<\/span>/g)]
      .map(([, background, colour, letter]) => ({ letter, colour: rgb(colour), background: rgb(background) }));
    assert.deepEqual(preview.map(({ letter, colour, background }) => ({ letter, colour, background })), painted);
    assert.equal(painted.length, 8);

    const stopsShown = () => page.locator('#stops input[type="text"]').evaluateAll((fields) => fields.map((f) => f.value));
    await named(page, 'End colour').fill('#00ff00');
    await page.locator('#stops > li').first().locator('button[aria-label^="Add"]').click();
    const before = await stopsShown();
    await page.getByRole('button', { name: 'Random colours' }).click();
    const drawn = await stopsShown();
    assert.equal(drawn.length, before.length);
    assert.notDeepEqual(drawn, before);
    const link = new URL((await copyWith(page, 'Copy link')).clipboard);
    const { values } = readFragment(link.hash, addressKeys);
    assert.equal(values.get(Keys.stops), drawn.map((stop) => stop.replace('#', '')).join(','));
  });
