// The tool's colours against colorjs.io, an independent colour library from npm pinned by
// tests/web/package-lock.json: CSS's named colours, CSS's colour functions drawn at random in
// the forms the tool takes, and every letter of runs between two stops in every colour space
// and hue mode, over seeded random pairs and letter counts.
import assert from 'node:assert/strict';
import { execFileSync, spawnSync } from 'node:child_process';
import { test } from 'node:test';
import { pathToFileURL } from 'node:url';
import { required } from '../web/environment.mjs';
import { seededRandom } from '../web/random.mjs';

const library = `${required('TINTWRIGHT_NODE_MODULES')}/colorjs.io/src`;
const { default: Color } = await import(pathToFileURL(`${library}/index.js`).href);
const { default: keywords } = await import(pathToFileURL(`${library}/keywords.js`).href);
const toolPath = required('TINTWRIGHT_MARKUP');

// Each letter's [r, g, b] as the tool colours TEXT, every letter of it.
function toolColours(args, text) {
  const out = execFileSync(toolPath, [...args, '--letters', String(text.length), '--format', 'json', '--', text],
    { encoding: 'utf8' });
  return JSON.parse(out).map(({ color }) => [1, 3, 5].map((i) => parseInt(color.slice(i, i + 2), 16)));
}

const hex = (rgb) => `#${rgb.map((c) => c.toString(16).padStart(2, '0')).join('')}`;

test('every named colour is the library\'s', () => {
  const names = Object.keys(keywords);
  // As many letters as stops: each letter is one stop's colour exactly.
  const mixedCase = names.map((name, i) => (i % 2 ? name.toUpperCase() : name));
  const got = toolColours(['--colours', mixedCase.join(',')], 'x'.repeat(names.length));
  const expected = names.map((name) => keywords[name].map((c) => Math.round(c * 255)));
  assert.deepEqual(got.map(hex), expected.map(hex));
});

// A random colour, now and then a grey (whose hue is powerless) or a primary.
function colourFrom(next) {
  const roll = next();
  if (roll < 0.15) {
    const grey = Math.floor(next() * 256);
    return [grey, grey, grey];
  }
  if (roll < 0.25) return [0, 1, 2].map(() => (next() < 0.5 ? 0 : 255));
  return [0, 1, 2].map(() => Math.floor(next() * 256));
}

// Mostly short lines, now and then a long one.
const letterCountFrom = (next) => (next() < 0.9 ? 2 + Math.floor(next() * 60) : 61 + Math.floor(next() * 500));

// The library's colour at each letter's place i / (n - 1), clipped to sRGB and scaled to 0-255.
function referenceColours(from, to, n, space, hue) {
  const range = Color.range(new Color('srgb', from.map((c) => c / 255)), new Color('srgb', to.map((c) => c / 255)),
    { space, hue, outputSpace: 'srgb' });
  return Array.from({ length: n }, (_, i) =>
    range(i / (n - 1)).coords.map((c) => Math.min(1, Math.max(0, c || 0)) * 255));
}

const spaces = ['srgb', 'oklab', 'oklch', 'hsl'];
const hues = ['shorter', 'longer', 'increasing', 'decreasing'];
// Whether space has a hue to turn: the tool refuses --hue in one that has none.
const turnsHue = (space) => spawnSync(toolPath, ['--space', space, '--hue', hues[0], 'x']).status === 0;

test('every letter of a run is within 1 of the library in every space and hue mode', (t) => {
  const worst = Object.fromEntries(spaces.map((space) => [space, { difference: 0 }]));
  for (const space of spaces) {
    const withHue = turnsHue(space);
    for (const hue of withHue ? hues : [hues[0]]) {
      const next = seededRandom(1500 + 10 * spaces.indexOf(space) + hues.indexOf(hue));
      for (let draw = 0; draw < 40; ++draw) {
        const from = colourFrom(next);
        const to = colourFrom(next);
        const n = letterCountFrom(next);
        const got = toolColours(['--colours', `${hex(from)},${hex(to)}`, '--space', space,
          ...(withHue ? ['--hue', hue] : [])], 'x'.repeat(n));
        const expected = referenceColours(from, to, n, space, hue);
        assert.equal(got.length, n);
        got.forEach((rgb, i) => rgb.forEach((channel, c) => {
          const difference = Math.abs(channel - expected[i][c]);
          if (difference > worst[space].difference) {
            worst[space] = { difference, hue, from: hex(from), to: hex(to), n, letter: i, channel: 'rgb'[c] };
          }
          assert.ok(difference <= 1, `${space} ${hue} ${hex(from)} to ${hex(to)} over ${n} letters, letter ${i}: `
            + `${hex(rgb)} against ${expected[i].map((v) => v.toFixed(3)).join(', ')}`);
        }));
      }
    }
  }
  for (const space of spaces) t.diagnostic(`worst channel difference in ${space}: ${JSON.stringify(worst[space])}`);
});

// CSS's colour functions in the forms people write them, drawn at random: a number with up to
// three decimals, now and then out of range.
const pick = (next, list) => list[Math.floor(next() * list.length)];
const numberFrom = (next, low, high) => (low + next() * (high - low)).toFixed(pick(next, [0, 1, 3]));
const cased = (next, name) => pick(next, [name, name.toUpperCase(), name[0].toUpperCase() + name.slice(1)]);

// Each function's draw: its names, its three arguments, and whether CSS has its comma form.
const functions = {
  rgb: (next) => {
    const percent = next() < 0.4;
    const channel = () => (percent ? `${numberFrom(next, -10, 110)}%` : numberFrom(next, -20, 280));
    return { names: ['rgb', 'rgba'], args: [channel(), channel(), channel()], commas: true };
  },
  hsl: (next) => {
    const hue = `${numberFrom(next, -400, 800)}${pick(next, ['', 'deg'])}`;
    // CSS clamps a saturation below 0% and the library does not: none is drawn.
    const commas = next() < 0.4;
    const unit = commas || next() < 0.7 ? '%' : '';
    return { names: ['hsl', 'hsla'], args: [hue, `${numberFrom(next, 0, 120)}${unit}`, `${numberFrom(next, -10, 110)}${unit}`],
      commas };
  },
  // CSS clamps L to 0-1 and C to 0 and up, the library does not: L and C are drawn in range.
  oklab: (next) => {
    const ab = () => (next() < 0.3 ? `${numberFrom(next, -120, 120)}%` : numberFrom(next, -0.45, 0.45));
    return { names: ['oklab'], args: [next() < 0.5 ? `${numberFrom(next, 0, 100)}%` : numberFrom(next, 0, 1), ab(), ab()] };
  },
  oklch: (next) => ({
    names: ['oklch'],
    args: [next() < 0.5 ? `${numberFrom(next, 0, 100)}%` : numberFrom(next, 0, 1),
      next() < 0.3 ? `${numberFrom(next, 0, 120)}%` : numberFrom(next, 0, 0.45),
      `${numberFrom(next, -400, 800)}${pick(next, ['', 'deg'])}`],
  }),
};

function written(next, { names, args, commas }) {
  const name = cased(next, pick(next, names));
  const opaque = next() < 0.2;
  if (commas && next() < 0.5) return `${name}(${args.join(pick(next, [',', ', ', ' , ']))}${opaque ? ', 1' : ''})`;
  return `${name}(${pick(next, ['', ' '])}${args.join(pick(next, [' ', '  ', '\t']))}${opaque ? pick(next, [' / 1', '/100%']) : ''})`;
}

test('rgb(), hsl(), oklab() and oklch() are the library\'s colours, clipped and rounded', (t) => {
  for (const [family, draw] of Object.entries(functions)) {
    // The tool rounds each channel to the nearest, halves up, and so must agree to the byte.
    // Only where the library's channel lies this close to a half may the two fall either side
    // of it: for rgb() and hsl() the last bits of a double, for OKLab the library's matrices,
    // worked out anew from XYZ, against the published ones the tool uses (the two differ by
    // up to 2e-4 of a channel).
    const nearHalf = family.startsWith('ok') ? 1e-3 : 1e-9;
    const next = seededRandom(2500 + Object.keys(functions).indexOf(family));
    const colours = Array.from({ length: 200 }, () => written(next, draw(next)));
    // As many letters as stops: each letter is one stop's colour exactly.
    const got = toolColours(['--colours', colours.join(',')], 'x'.repeat(colours.length));
    let halves = 0;
    let otherSide = 0;
    colours.forEach((colour, i) => {
      const channels = new Color(colour).to('srgb').coords.map((c) => Math.min(1, Math.max(0, c)) * 255);
      channels.forEach((channel, c) => {
        const either = Math.abs(channel - Math.floor(channel) - 0.5) < nearHalf;
        const expected = Math.floor(channel + 0.5);
        if (either) halves += 1;
        if (got[i][c] !== expected) otherSide += 1;
        assert.ok(got[i][c] === expected || (either && Math.abs(got[i][c] - channel) < 0.5 + nearHalf),
          `${colour}: ${hex(got[i])} against ${channels.map((v) => v.toFixed(4)).join(', ')}`);
      });
    });
    t.diagnostic(`${family}: ${colours.length} colours (${colours.slice(0, 2).join('; ')}, ...), `
      + `${halves} channels near a half, ${otherSide} rounded the other way`);
  }
});
