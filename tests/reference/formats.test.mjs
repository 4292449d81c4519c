// The tool's formats read back by readers that know nothing of it: prismarine-chat for
// mc-json, @bbob/parser for bbcode and anser for ansi and ansi256 (all from npm, pinned by the
// lock file), small readers written here from the formats' tables for the & and § formats, and
// models written here for minimessage and discord. Each must give back the letters, colours and
// decorations that the tool's json format gives for the same lines. The Minecraft formats write
// a code only where the colour changes: they are read with groups of letters of one colour, and
// each run they give back is split into its letters.
import assert from 'node:assert/strict';
import { execFileSync, spawnSync } from 'node:child_process';
import test from 'node:test';

import { npm, required } from '../web/environment.mjs';
import { seededRandom } from '../web/random.mjs';

const toolPath = required('TINTWRIGHT_MARKUP');
const ChatMessage = npm('prismarine-chat')('1.20.4');
const { parse: parseBBCode } = npm('@bbob/parser');
const Anser = npm('anser');

// Which decorations each format shows, as the formats' tables have them.
const web = ['bold', 'italic', 'underline', 'strikethrough'];
const minecraft = [...web, 'obfuscated'];
const shown = {
  bbcode: web, ansi: web, ansi256: web, 'mc-json': minecraft, 'mc-hex': minecraft, 'mc-x': minecraft,
  'mc-section': minecraft, minimessage: minecraft, discord: ['bold', 'underline'], 'mc-legacy': minecraft,
  'mc-legacy-section': minecraft, 'mc-bedrock': ['bold', 'italic', 'obfuscated'],
};
// The formats whose codes stand only where the colour changes, read with groups of letters.
const runs = ['mc-json', 'mc-hex', 'mc-x', 'mc-section', 'minimessage', 'mc-legacy', 'mc-legacy-section', 'mc-bedrock'];

// Letters that mean something to one format or another, letters of several code points, and
// the control characters a terminal acts on.
const alphabet = ['a', 'Z', '0', ' ', '<', '>', '&', '"', "'", '\\', '[', ']', '/', '=', '{', '}', '`', '#', '\u00a7',
  '\u00e9', 'e\u0301', '\u0436', '\u4e2d', '\u{1F44D}\u{1F3FD}', '\u{1F1EB}\u{1F1F7}', '\t', '\x1b', '\x07', '\x7f',
  '\u009b', '\u00a0'];

const random = seededRandom(14);
const pick = (items) => items[Math.floor(random() * items.length)];
const hex = () => Math.floor(random() * 0x1000000).toString(16).padStart(6, '0').toUpperCase();
const randomLine = (length) => Array.from({ length }, () => pick(alphabet)).join('');

// Groups of lines under one set of stops: lengths 0 to 60, and three backticks in a row now and then.
const groups = Array.from({ length: 24 }, (_, g) => ({
  stops: Array.from({ length: 2 + (g % 3) }, hex),
  lines: Array.from({ length: 8 }, (_, i) => (i === 0 && g % 4 === 0 ? 'a```b' : randomLine(Math.floor(random() * 61)))),
}));

function run(args, input) {
  return execFileSync(toolPath, ['--letters=100', ...args], { input, encoding: 'utf8' });
}
function runLines(args, lines) {
  const out = run(args, lines.map((line) => `${line}\n`).join(''));
  return out.split('\n').slice(0, -1);
}

// What the json format says of each line: its letters and their colours (#RRGGBB).
function truth({ stops, lines }, extra = []) {
  return runLines(['--colours', stops.join(','), '--format=json', ...extra], lines).map((line) => JSON.parse(line));
}

function someOf(items) {
  return items.filter(() => random() < 0.5);
}

// What a terminal shows for a letter's control characters, as the terminal formats draw them.
function drawn(letter) {
  return [...letter].map((ch) => {
    const code = ch.codePointAt(0);
    if ((code < 0x20 && code !== 9) || code === 0x7f) return String.fromCodePoint(code === 0x7f ? 0x2421 : 0x2400 + code);
    return code >= 0x80 && code <= 0x9f ? '\ufffd' : ch;
  }).join('');
}

// Runs format over every group with some decorations it shows; calls check(line, expected,
// decorations) for each line, expected being the json format's letters for it.
function eachLine(format, check) {
  for (const group of groups) {
    const decorations = someOf(shown[format]);
    const extra = runs.includes(format) ? [`--group=${1 + Math.floor(random() * 4)}`] : [];
    const expected = truth(group, extra);
    const args = ['--colours', group.stops.join(','), `--format=${format}`, ...decorations.map((d) => `--${d}`),
      ...extra];
    runLines(args, group.lines).forEach((line, i) => check(line, expected[i], decorations, group.lines[i]));
  }
}

// The letters of runs ({ text, ...rest }), each with its run's rest: every run's text must be
// whole letters of the line, and no run may follow one of the same rest.
function splitRuns(readRuns, letters, line) {
  const split = [];
  let at = 0;
  readRuns.forEach(({ text, ...rest }, r) => {
    if (r > 0) assert.notDeepEqual(rest, (({ text: _, ...before }) => before)(readRuns[r - 1]), `a code that changes nothing: ${line}`);
    for (let done = ''; done.length < text.length; at += 1) {
      assert.ok(at < letters.length && text.startsWith(done + letters[at].letter, 0), `a run of part of a letter: ${line}`);
      done += letters[at].letter;
      split.push({ letter: letters[at].letter, ...rest });
    }
  });
  assert.equal(at, letters.length, line);
  return split;
}

test('mc-json read by prismarine-chat', () => {
  eachLine('mc-json', (line, letters, decorations) => {
    const parsed = JSON.parse(line);
    assert.equal(parsed[0], '');
    const message = new ChatMessage(parsed);
    const parts = message.extra.slice(1).map((part) => ({
      text: part.text, color: part.color,
      ...Object.fromEntries(minecraft.map((d) => [d, part[d === 'underline' ? 'underlined' : d]])),
    }));
    const decorated = Object.fromEntries(minecraft.map((d) => [d, decorations.includes(d) || undefined]));
    assert.deepEqual(splitRuns(parts, letters, line),
      letters.map(({ letter, color }) => ({ letter, color: color.toLowerCase(), ...decorated })), line);
  });
});

test('bbcode read by @bbob/parser', () => {
  const tags = { bold: 'b', italic: 'i', underline: 'u', strikethrough: 's' };
  eachLine('bbcode', (line, letters, decorations) => {
    let nodes = parseBBCode(line);
    if (letters.length === 0) return assert.equal(line, '');
    // The decorations' tags around the line, in their order, then one colour tag per letter.
    for (const d of decorations) {
      assert.equal(nodes.length, 1, line);
      assert.equal(nodes[0].tag, tags[d], line);
      nodes = nodes[0].content;
    }
    assert.deepEqual(nodes.map((node) => [node.tag, Object.keys(node.attrs)[0], node.content.join('')]),
      letters.map(({ letter, color }) => ['color', color, letter]), line);
  });
});

// 256-colour index n as anser paints it, "r, g, b".
function ansi256Colour(index) {
  return Anser.ansiToJson(`\x1b[38;5;${index}mx`, { json: true, remove_empty: true })[0].fg;
}
// The nearest of indices 16 to 255 in anser's own palette, the lower index on a tie.
const palette = Array.from({ length: 240 }, (_, i) => ansi256Colour(16 + i).split(', ').map(Number));
function nearestInPalette(color) {
  const rgb = [1, 3, 5].map((at) => parseInt(color.slice(at, at + 2), 16));
  let best = 0;
  const distance = (entry) => entry.reduce((sum, c, k) => sum + (c - rgb[k]) ** 2, 0);
  palette.forEach((entry, i) => {
    if (distance(entry) < distance(palette[best])) best = i;
  });
  return palette[best].join(', ');
}

for (const [format, colourOf] of [
  ['ansi', (color) => [1, 3, 5].map((at) => parseInt(color.slice(at, at + 2), 16)).join(', ')],
  ['ansi256', nearestInPalette],
]) {
  test(`${format} read by anser`, () => {
    eachLine(format, (line, letters, decorations) => {
      if (letters.length === 0) return assert.equal(line, '');
      assert.ok(line.endsWith('\x1b[0m'), line);
      // Nothing of the letters reaches the terminal as a control character.
      assert.doesNotMatch(line.replace(/\x1b\[[0-9;]*m/g, ''), /[\x00-\x08\x0a-\x1f\x7f-\x9f]/u);
      const chunks = Anser.ansiToJson(line, { json: true, remove_empty: true });
      assert.deepEqual(chunks.map((c) => [c.content, c.fg, c.decorations.join(' ')]),
        letters.map(({ letter, color }) => [drawn(letter), colourOf(color), decorations.join(' ')]), line);
    });
  });
}

// A reader for the & and § formats, written from their table: a colour code (&#rrggbb, or &x or
// §x followed by six digits each behind its own & or §) starts a letter and clears the
// decorations; a decoration's code right after it adds one; anything else is the letter's text.
// Runs of letters: a colour code stands only where the colour changes, or after a letter that
// ends with & or §, which would otherwise read as a code with the letter after it.
function readLegacy(line) {
  const codes = { l: 'bold', o: 'italic', n: 'underline', m: 'strikethrough', k: 'obfuscated' };
  const colour = /^(?:&#([0-9a-f]{6})|([&\u00a7])x((?:\2[0-9a-f]){6}))/u;
  const letters = [];
  let inCodes = false;
  for (let rest = line; rest.length > 0;) {
    const match = colour.exec(rest);
    if (match) {
      const digits = match[1] ?? match[3].replace(/[&\u00a7]/gu, '');
      letters.push({ color: `#${digits}`, decorations: [], text: '' });
      inCodes = true;
      rest = rest.slice(match[0].length);
    } else if (inCodes && /^[&\u00a7][lonmk]/u.test(rest)) {
      letters.at(-1).decorations.push(codes[rest[1]]);
      rest = rest.slice(2);
    } else {
      assert.ok(letters.length > 0, `text before any colour: ${line}`);
      const [ch] = rest;  // one code point
      letters.at(-1).text += ch;
      inCodes = false;
      rest = rest.slice(ch.length);
    }
  }
  return letters;
}

// The letter before a code that changes nothing ends with a code's sign.
function splitCodes(readRuns, letters, line) {
  const split = [];
  let at = 0;
  for (const { text, ...rest } of readRuns) {
    if (split.length > 0 && JSON.stringify(rest) === JSON.stringify(split.at(-1).rest)) {
      assert.match(split.at(-1).letter, /[&\u00a7]$/u, `a code that changes nothing: ${line}`);
    }
    for (let done = ''; done.length < text.length; at += 1) {
      assert.ok(at < letters.length && text.startsWith(done + letters[at].letter), `a run of part of a letter: ${line}`);
      done += letters[at].letter;
      split.push({ letter: letters[at].letter, rest });
    }
  }
  assert.equal(at, letters.length, line);
  return split.map(({ letter, rest }) => ({ ...rest, text: letter }));
}

for (const format of ['mc-hex', 'mc-x', 'mc-section']) {
  test(`${format} read by a reader of its table`, () => {
    eachLine(format, (line, letters, decorations) => {
      assert.deepEqual(splitCodes(readLegacy(line), letters, line), letters.map(({ letter, color }) => ({
        color: color.toLowerCase(), decorations, text: letter,
      })), line);
    });
  });
}

// Java Edition's 16 chat colours and Bedrock's own after them, by code, as the game shows them.
const javaPalette = {
  0: '000000', 1: '0000AA', 2: '00AA00', 3: '00AAAA', 4: 'AA0000', 5: 'AA00AA', 6: 'FFAA00', 7: 'AAAAAA',
  8: '555555', 9: '5555FF', a: '55FF55', b: '55FFFF', c: 'FF5555', d: 'FF55FF', e: 'FFFF55', f: 'FFFFFF',
};
const bedrockPalette = {
  ...javaPalette, g: 'DDD605', h: 'E3D4D1', i: 'CECACA', j: '443A3B', m: '971607', n: 'B4684D', p: 'DEB12D',
  q: '47A036', s: '2CBAA8', t: '21497B', u: '9A5CC6',
};
// The code of the palette's nearest colour, by the sum of squared differences, the first on a tie.
function nearestCode(palette, color) {
  const rgb = (hexDigits) => [0, 2, 4].map((at) => parseInt(hexDigits.slice(at, at + 2), 16));
  const wanted = rgb(color.slice(1));
  const distance = (code) => rgb(palette[code]).reduce((sum, c, k) => sum + (c - wanted[k]) ** 2, 0);
  return Object.keys(palette).reduce((best, code) => (distance(code) < distance(best) ? code : best));
}
// A reader of the palettes' codes: sign and a code character start a run; Java's decorations
// follow each colour code (a colour code clears them), Bedrock's stand once at the line's start.
function readPalette(line, sign, palette, once) {
  const codes = { l: 'bold', o: 'italic', n: 'underline', m: 'strikethrough', k: 'obfuscated' };
  const found = [];
  let lineDecorations = [];
  let rest = line;
  for (; once && rest.startsWith(sign) && 'lok'.includes(rest[1]); rest = rest.slice(2)) lineDecorations.push(codes[rest[1]]);
  let inCodes = false;
  while (rest.length > 0) {
    if (rest.startsWith(sign) && rest[1] in palette) {
      found.push({ code: rest[1], decorations: once ? lineDecorations : [], text: '' });
      inCodes = !once;
      rest = rest.slice(2);
    } else if (inCodes && rest.startsWith(sign) && rest[1] in codes) {
      found.at(-1).decorations.push(codes[rest[1]]);
      rest = rest.slice(2);
    } else {
      assert.ok(found.length > 0, `text before any colour: ${line}`);
      const [ch] = rest;
      found.at(-1).text += ch;
      inCodes = false;
      rest = rest.slice(ch.length);
    }
  }
  return found;
}

for (const [format, sign, palette] of [['mc-legacy', '&', javaPalette], ['mc-legacy-section', '\u00a7', javaPalette],
  ['mc-bedrock', '\u00a7', bedrockPalette]]) {
  test(`${format} read by a reader of its palette`, () => {
    eachLine(format, (line, letters, decorations) => {
      const read = readPalette(line, sign, palette, format === 'mc-bedrock');
      assert.deepEqual(splitCodes(read, letters, line), letters.map(({ letter, color }) => ({
        code: nearestCode(palette, color), decorations: shown[format].filter((d) => decorations.includes(d)), text: letter,
      })), line);
    });
  });
}

test('minimessage equals a model of its table', () => {
  const tags = { bold: 'bold', italic: 'italic', underline: 'underlined', strikethrough: 'strikethrough',
    obfuscated: 'obfuscated' };
  eachLine('minimessage', (line, letters, decorations) => {
    const model = letters.length === 0 ? '' : decorations.map((d) => `<${tags[d]}>`).join('') +
      letters.map(({ letter, color }, i) => (i > 0 && letters[i - 1].color === color ? '' : `<${color.toLowerCase()}>`) +
        letter.replace(/[\\<]/g, '\\$&')).join('');
    assert.equal(line, model);
  });
});

// Discord: the message as a model of its table writes it, from the json format's letters.
const discordPalette = ['4F545C', 'DC322F', '859900', 'B58900', '268BD2', 'D33682', '2AA198', 'FFFFFF']
  .map((colour) => [0, 2, 4].map((at) => parseInt(colour.slice(at, at + 2), 16)));
function discordCode(color) {
  const rgb = [1, 3, 5].map((at) => parseInt(color.slice(at, at + 2), 16));
  const distances = discordPalette.map((entry) => entry.reduce((sum, c, k) => sum + (c - rgb[k]) ** 2, 0));
  return 30 + distances.indexOf(Math.min(...distances));
}
function discordLine(letters, decorations) {
  if (letters.length === 0) return '';
  let line = '';
  let previous = null;
  for (const { letter, color } of letters) {
    const code = discordCode(color);
    if (code !== previous) {
      line += `\x1b[0;${decorations.includes('bold') ? '1;' : ''}${decorations.includes('underline') ? '4;' : ''}${code}m`;
    }
    previous = code;
    line += drawn(letter);
  }
  // No three backticks in a row: a zero-width space before each third.
  let run = 0;
  line = [...line].map((ch) => {
    run = ch === '`' ? run + 1 : 0;
    if (run < 3) return ch;
    run = 1;
    return `\u200b${ch}`;
  }).join('');
  return `${line}\x1b[0m`;
}

test('discord equals a model of its table', () => {
  for (const group of groups) {
    const decorations = someOf(shown.discord);
    const expected = truth(group);
    const args = ['--colours', group.stops.join(','), '--format=discord', ...decorations.map((d) => `--${d}`)];
    const result = spawnSync(toolPath, ['--letters=100', ...args],
      { input: group.lines.map((line) => `${line}\n`).join(''), encoding: 'utf8' });
    const message = ['```ansi', ...expected.map((letters) => discordLine(letters, decorations)), '```'].join('\n');
    assert.equal(result.stdout, `${message}\n`);
    assert.equal(result.status, 0);
    const passes = [...message].length > 2000;
    assert.equal(result.stderr, passes ? 'tintwright-markup: the discord message passes 2000 characters, the most one message takes\n' : '');
  }
});
