// The tool's TAB animations and quoted lines read back by a YAML 1.2 reader that knows nothing
// of it: yaml from npm, pinned by the lock file. A file of animations must load into exactly
// one key for each line of input, its name, and under it the change-interval and the frames
// that --animate writes for the same line, as strings; each line --quote yaml or json writes
// must read back to the line the tool writes without it.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import test from 'node:test';

import { npm, required } from '../web/environment.mjs';
import { seededRandom } from '../web/random.mjs';

const toolPath = required('TINTWRIGHT_MARKUP');
const YAML = npm('yaml');

// Letters that mean something to YAML or JSON, letters YAML cannot hold raw or that an older
// reader takes for a line break or a byte-order mark, and letters of several code points.
const alphabet = ['a', 'Z', '0', ' ', ':', '#', '&', '*', '!', '|', '>', "'", '"', '\\', '{', '}', '[', ']', ',', '%',
  '@', '`', '-', '?', '\t', '\r', '\x00', '\x07', '\x1b', '\x7f', '\u0085', '\u009b', '\u00a0', '\u2028', '\u2029',
  '\ufeff', '\u00e9', 'e\u0301', '\u4e2d', '\u{1F44D}\u{1F3FD}', '\u{1F1EB}\u{1F1F7}'];

const random = seededRandom(23);
const pick = (items) => items[Math.floor(random() * items.length)];
const hex = () => Math.floor(random() * 0x1000000).toString(16).padStart(6, '0');
const randomLine = (length) => Array.from({ length }, () => pick(alphabet)).join('');
const lines = (count) => Array.from({ length: count }, () => randomLine(Math.floor(random() * 13)));

function run(args, input) {
  return execFileSync(toolPath, args, { input, encoding: 'utf8', stdio: ['pipe', 'pipe', 'pipe'] });
}
// The tool's output lines, split only at line feeds: a letter may be a CR, U+0085 or U+2028.
const outputLines = (out) => out.split('\n').slice(0, -1);

// YAML 1.2, every error and warning counted, a key given twice an error.
function readYaml(text) {
  const document = YAML.parseDocument(text, { uniqueKeys: true, version: '1.2' });
  assert.deepEqual(document.errors, [], text);
  assert.deepEqual(document.warnings, [], text);
  return document.toJS();
}

test('TAB animations read back as their names, intervals and frames', () => {
  // Names a YAML reader might take for something else than a string.
  const names = ['on', 'off', 'yes', 'No', 'true', 'null', '123', '0x1F', '1e3', '-', '_', 'rainbow-name_2'];
  for (let round = 0; round < 24; round += 1) {
    const name = names[round % names.length];
    const given = lines(1 + (round % 4));
    const delay = 50 * (1 + Math.floor(random() * 40));
    const style = [
      `--colours=${Array.from({ length: 2 + (round % 3) }, () => `#${hex()}`).join(',')}`,
      `--format=${round % 2 === 0 ? 'mc-hex' : 'mc-x'}`,
      ...(round % 3 === 0 ? ['--bold', '--obfuscated'] : []),
      ...(round % 5 === 0 ? ['--skip-spaces'] : []),
      ...(round % 7 === 0 ? ['--width=5'] : []),
    ];
    const motion = ['left', 'right', 'whole', 'none'][round % 4];
    const moving = round % 8 === 3 ? [] : [`--animate=${motion}`];  // --yaml alone moves left
    const input = `${given.join('\n')}\n`;
    const read = readYaml(run(['--yaml', name, `--delay=${delay}`, ...style, ...moving], input));
    const expected = {};
    given.forEach((line, i) => {
      const frames = outputLines(run([...style, ...(moving.length ? moving : ['--animate=left'])], `${line}\n`));
      expected[i === 0 ? name : `${name}-${i + 1}`] = { 'change-interval': delay, texts: frames };
    });
    assert.deepEqual(read, expected, `${name} ${style.join(' ')} ${moving.join(' ')}`);
    assert.deepEqual(Object.keys(read), Object.keys(expected));
  }
});

test('a line not valid UTF-8 moves with U+FFFD in its place; a refused line is left out, the next keeping its number', () => {
  let read;
  try {
    run(['--yaml=x'], Buffer.concat([Buffer.from('ab\n\xff\n', 'latin1'), Buffer.from(`${'y'.repeat(100001)}\nc\n`)]));
  } catch (error) {
    assert.equal(error.status, 1);
    read = readYaml(error.stdout);
  }
  assert.deepEqual(Object.keys(read), ['x', 'x-2', 'x-4']);
  assert.deepEqual(read['x-2'].texts, ['&#ff0000\ufffd']);
});

// Every format whose lines are not documents of their own, and a custom format.
const quotable = [['--format=font'], ['--format=span'], ['--format=bbcode'], ['--format=ansi'], ['--format=ansi256'],
  ['--format=mc-hex'], ['--format=mc-x'], ['--format=mc-section'], ['--format=minimessage'],
  ['--custom=[c/{rrggbb}:{letter}] "{r}"\\']];

for (const [quote, read] of [['yaml', (line) => readYaml(line)], ['json', (line) => JSON.parse(line)]]) {
  test(`--quote ${quote}: each line reads back to the line unquoted`, () => {
    for (const format of quotable) {
      for (const extra of [[], ['--skip-spaces'], ['--animate=right']]) {
        const given = lines(8);
        const input = `${given.join('\n')}\n`;
        const args = [`--colours=#${hex()},#${hex()}`, ...format, ...extra];
        const plain = outputLines(run(args, input));
        const quoted = outputLines(run([...args, `--quote=${quote}`], input));
        assert.equal(quoted.length, plain.length);
        quoted.forEach((line, i) => assert.equal(read(line), plain[i], `${args.join(' ')}: ${line}`));
      }
    }
  });
}
