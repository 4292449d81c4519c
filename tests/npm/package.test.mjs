// The npm package as a user meets it: the packed tarball installed offline into an empty
// folder, then its gradient(), run() and command line each against the native tool's bytes on
// seeded random texts and settings, its errors, and its import in Node's own time.
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { after, before, test } from 'node:test';

import { seededRandom } from '../web/random.mjs';
import { installPackage, runCommand, tool } from './support.mjs';

let installed;
let tintwright;
before(async () => {
  installed = installPackage();
  tintwright = await import(installed.entry);
});
after(() => installed.remove());

const utf8 = (text) => Buffer.from(text, 'utf8');
const kebab = (name) => name.replace(/[A-Z]/g, (letter) => `-${letter.toLowerCase()}`);
const pick = (random, items) => items[Math.floor(random() * items.length)];

// The tool's options for a program's options.
function argsOf(options) {
  return Object.entries(options).flatMap(([name, value]) => (value === true ? [`--${kebab(name)}`] : [`--${kebab(name)}`, String(value)]));
}

const pieces = ['a', 'B', ' ', 'é', 'e\u0301', '日本', '👍', '🇫🇷', '<', '&', '"', '\\', '§', '`', '\t', 'Tintwright', '%p%'];
function randomText(random, lines = 1) {
  return Array.from({ length: lines }, () => Array.from({ length: 1 + Math.floor(random() * 12) }, () => pick(random, pieces)).join('')).join('\n');
}

// Random options over every format and motion, any of which the engine may refuse together.
function randomOptions(random, formats) {
  const options = { format: pick(random, formats) };
  const maybe = (chance, name, value) => {
    if (random() < chance) options[name] = value();
  };
  for (const name of ['bold', 'italic', 'underline', 'strikethrough', 'obfuscated']) maybe(0.15, name, () => true);
  maybe(0.2, 'space', () => pick(random, ['srgb', 'oklab', 'oklch', 'hsl']));
  maybe(0.2, 'repeat', () => 2 + Math.floor(random() * 8));
  maybe(0.15, 'shift', () => Math.floor(random() * 5) - 2);
  maybe(0.2, 'group', () => 1 + Math.floor(random() * 3));
  maybe(0.1, 'highlight', () => true);
  maybe(0.2, 'skipSpaces', () => true);
  maybe(0.1, 'recolour', () => true);
  maybe(0.2, 'animate', () => pick(random, ['none', 'left', 'right', 'whole']));
  maybe(0.1, 'quote', () => pick(random, ['yaml', 'json']));
  maybe(0.1, 'letters', () => 1 + Math.floor(random() * 6));
  return options;
}

const colourChoices = [['#f00', '#00f'], ['red', 'lime 25%', 'blue'], ['hotpink', 'oklch(70% 0.2 30)', '#123'], ['gold', 'teal']];

test('gradient(), multiline(), run() and the command line write the native tool\'s bytes', () => {
  const random = seededRandom(20270105);
  let coloured = 0;
  for (let round = 0; round < 120; ++round) {
    const options = randomOptions(random, tintwright.formats);
    const colours = pick(random, colourChoices);
    const args = ['--colours', colours.join(','), ...argsOf(options)];
    const text = randomText(random);
    const what = JSON.stringify({ colours, options, text });
    const native = tool([...args, '--', text]);
    assert.deepEqual(tintwright.run([...args, '--', text]), {
      status: native.status, stdout: native.stdout.toString(), stderr: native.stderr.toString() }, what);
    if (native.status !== 0) {
      assert.throws(() => gradient(colours, options)(text), tintwright.TintwrightError, what);
      continue;
    }
    const colour = tintwright.gradient(colours, options);
    assert.deepEqual(utf8(colour(text)), native.stdout.subarray(0, -1), what);
    const lines = randomText(random, 3);
    const fromInput = tool(args, `${lines}\n`);
    assert.deepEqual(utf8(colour.multiline(lines)), fromInput.stdout.subarray(0, -1), `${what} ${lines}`);
    assert.deepEqual(runCommand(installed.bin, args, `${lines}\n`), fromInput, `${what}: the command line`);
    coloured += 1;
  }
  assert.ok(coloured > 40, `${coloured} of the random settings coloured`);
});

const gradient = (...args) => tintwright.gradient(...args);

test('a refusal names the option as the caller spelled it; a wrong type is a TypeError', () => {
  const rows = [
    [['red', 'blue'], { format: 'font', obfuscated: true }, 'obfuscated', /font format cannot show obfuscated/],
    [['red', 'blue'], { shift: 2 }, 'shift', /repeat/],
    [['red', 'blue'], { repeat: 1 }, 'repeat', /repeat/],
    [['red', 'blue'], { format: 'html' }, 'format', /'html'/],
    [['red', 'reddish'], {}, 'colours', /reddish/],
    ['sparkle', {}, 'colours', /sparkle/],
    [['red', 'blue'], { skipSpaces: true, format: 'minimessage-gradient' }, 'skipSpaces', /skipSpaces/],
    // A position out of range is the engine's to refuse.
    [['red', { colour: 'lime', position: 1.5 }, 'blue'], {}, 'colours', /150/],
  ];
  for (const [colours, options, setting, message] of rows) {
    const what = JSON.stringify({ colours, options });
    assert.throws(() => gradient(colours, options)('x'), (error) => {
      assert.ok(error instanceof tintwright.TintwrightError && error instanceof Error, what);
      assert.equal(error.setting, setting, what);
      assert.match(error.message, message, what);
      assert.doesNotMatch(error.message, /--/, what);
      return true;
    });
  }
  for (const [colours, options] of [[5, {}], [['red', 'blue'], { repeat: 'x' }], [['red', 'blue'], { bold: 1 }],
    [['red', { colour: 'blue', position: '50%' }], {}], [['red', 'blue'], { sparkle: true }]]) {
    assert.throws(() => gradient(colours, options), TypeError, JSON.stringify({ colours, options }));
  }
  assert.throws(() => gradient(['red', 'blue'])(5), TypeError);
  // One line, as the tool's operand is: several are multiline's.
  for (const call of [(colour) => colour('a\nb'), (colour) => colour.letters('a\rb')]) {
    assert.throws(() => call(gradient(['red', 'blue'])), (error) => error.setting === 'text' && /multiline/.test(error.message));
  }
});

test('the colours may be left to random, and a TAB animation writes the tool\'s own format', () => {
  const same = (colours, options, args, text = 'abc') => assert.deepEqual(utf8(gradient(colours, options)(text)),
    tool([...args, '--', text]).stdout.subarray(0, -1), JSON.stringify(options));
  same(null, { random: 3, seed: 1, format: 'mc-hex' }, ['--random', '3', '--seed', '1', '--format', 'mc-hex']);
  same(undefined, { random: 2, seed: 9 }, ['--random', '2', '--seed', '9', '--format', 'ansi']);
  same(['red', 'blue'], { yaml: 'wave' }, ['--colours', 'red,blue', '--yaml', 'wave']);
  // plain writes no colour, so no letter has one.
  assert.deepEqual(gradient(['red', 'blue'], { format: 'plain' }).letters('ab').map(({ colour }) => colour), [null, null]);
});

test('letters, frames, stops at positions and presets', () => {
  assert.deepEqual(gradient(['#ff0000', '#0000ff'], { skipSpaces: true }).letters('a b'), [
    { letter: 'a', colour: '#ff0000' }, { letter: ' ', colour: null }, { letter: 'b', colour: '#0000ff' }]);
  // ansi256's letters as the terminal shows them, its palette's colours.
  assert.deepEqual(gradient(['#ff0000', '#0000ff'], { format: 'ansi256' }).letters('ab').map(({ colour }) => colour), ['#ff0000', '#0000ff']);
  const frames = gradient(['red', 'blue'], { animate: 'left', format: 'mc-hex' }).frames('abc');
  assert.deepEqual(frames.map(utf8), tool(['--colours', 'red,blue', '--animate', 'left', '--format', 'mc-hex', 'abc'])
    .stdout.toString().split('\n').slice(0, -1).map(utf8));
  assert.equal(gradient([{ colour: 'red', position: 0 }, { colour: 'lime', position: 0.25 }, 'blue'], { format: 'span' })('abcde'),
    tool(['--colours', 'red 0%,lime 25%,blue', '--format', 'span', 'abcde']).stdout.toString().slice(0, -1));
  assert.equal(tintwright.greyScale('ab'), tool(['--preset', 'grey-scale', '--format', 'ansi', 'ab']).stdout.toString().slice(0, -1));
  assert.equal(tintwright.default, tintwright.gradient);
  assert.ok(tintwright.presets.includes('rainbow') && tintwright.formats.includes('mc-json'));
});

test('format auto decides from the environment and the terminal as the tool does, in run() too', () => {
  const script = `import { gradient, run } from ${JSON.stringify(installed.entry)};
process.stdout.write(gradient(['red', 'blue'], { format: 'auto', bold: true })('ab') + '\\n');
process.stdout.write(run(['-c', 'red,blue', '-f', 'auto', '-b', 'ab']).stdout);`;
  for (const env of [{}, { FORCE_COLOR: '1' }, { FORCE_COLOR: '2' }, { FORCE_COLOR: '3' }, { NO_COLOR: '1', FORCE_COLOR: '3' }]) {
    const fromPackage = runCommand(process.execPath, ['--input-type=module', '-e', script], '', env);
    const native = tool(['--colours', 'red,blue', '--format', 'auto', '--bold', 'ab'], '', env);
    assert.deepEqual(fromPackage.stdout, Buffer.concat([native.stdout, native.stdout]), JSON.stringify(env));
  }
});

test('the command line writes each line as soon as it is read, and says what Node cannot do', async () => {
  const { spawn } = await import('node:child_process');
  const child = spawn(installed.bin, ['--format', 'mc-hex'], { stdio: ['pipe', 'pipe', 'pipe'] });
  const firstLine = new Promise((resolve) => child.stdout.once('data', (bytes) => resolve(bytes.toString())));
  child.stdin.write('first\n');
  assert.equal(await firstLine, tool(['--format', 'mc-hex', 'first']).stdout.toString());
  child.stdin.end('second\n');
  assert.equal(await new Promise((resolve) => child.on('close', resolve)), 0);
  const played = runCommand(installed.bin, ['--play'], 'x\n');
  assert.equal(played.status, 2);
  assert.match(played.stderr.toString(), /^tintwright-markup: --play .*--animate/);
  // A full disk is said as the tool says it; a reader gone ends it quietly, as its signal does.
  const full = spawnSync('sh', ['-c', `'${installed.bin}' hi > /dev/full`], { encoding: 'utf8' });
  assert.deepEqual([full.status, full.stderr], [1, 'tintwright-markup: cannot write standard output: No space left on device\n']);
  const gone = spawnSync('sh', ['-c', `seq 1 200000 | '${installed.bin}' -f ansi | head -1 > /dev/null`], { encoding: 'utf8' });
  assert.equal(gone.stderr, '');
});
