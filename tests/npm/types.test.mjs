// The package's declarations as TypeScript reads them: an example that uses the whole interface
// passes tsc --strict, and each misuse fails on the line that makes it.
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { after, before, test } from 'node:test';

import { required } from '../web/environment.mjs';
import { installPackage } from './support.mjs';

let installed;
before(() => {
  installed = installPackage();
  writeFileSync(join(installed.folder, 'package.json'), '{ "name": "tintwright-user", "private": true, "type": "module" }\n');
});
after(() => installed.remove());

const tsc = join(required('TINTWRIGHT_NODE_MODULES'), 'typescript', 'bin', 'tsc');

// tsc's verdict on source as a module of the user's folder: its status and what it said.
function check(name, source) {
  const file = join(installed.folder, `${name}.ts`);
  writeFileSync(file, source);
  const result = spawnSync(process.execPath, [tsc, '--strict', '--noEmit', '--target', 'es2022', '--module', 'nodenext',
    '--moduleResolution', 'nodenext', '--skipLibCheck', 'false', file], { cwd: installed.folder, encoding: 'utf8' });
  return { status: result.status, said: result.stdout + result.stderr };
}

const wholeApi = `import gradient, { gradient as named, rainbow, greyScale, run, session, presets, formats, TintwrightError,
  type Options, type Format, type Letter } from 'tintwright';
const options: Options = { format: 'mc-hex', bold: true, decorations: ['italic'], space: 'oklch', hue: 'longer', repeat: 4,
  shift: 1, group: 2, skipSpaces: true, animate: 'left', delay: 100, quote: 'yaml', letters: 10, width: 20, random: 3, seed: 7,
  highlight: false, recolour: false, custom: '{letter}', yaml: 'hi' };
const colour = gradient(['#f00', { colour: 'lime', position: 0.25 }, 'blue'], options);
const line: string = colour('text') + colour.multiline('a\\nb') + named('rainbow')('x') + rainbow('x') + greyScale.multiline('y');
const letters: Letter[] = colour.letters('ab');
const frames: string[] = colour.frames('ab');
const format: Format = formats[0];
const names: readonly string[] = presets;
const { status, stdout, stderr } = run(['--format', 'span', 'abc'], '');
const streamed = session(['--format', 'ansi'], { terminal: false });
const written: Uint8Array = streamed.feed(new Uint8Array([104, 10])).stdout;
try { gradient(['red', 'blue'], { shift: 2 }); } catch (error) { if (error instanceof TintwrightError) console.log(error.setting); }
console.log(line, letters[0]?.colour, frames, format, names, status + stdout + stderr, written, streamed.end());
`;

test('an example that uses the whole interface passes tsc --strict', () => {
  const { status, said } = check('whole', wholeApi);
  assert.equal(status, 0, said);
});

test('each misuse fails to type-check', () => {
  const misuses = [
    ['number-colours', "import { gradient } from 'tintwright';\ngradient(5);\n"],
    ['unknown-format', "import { gradient } from 'tintwright';\ngradient(['red', 'blue'], { format: 'html' });\n"],
    ['repeat-text', "import { gradient } from 'tintwright';\ngradient(['red', 'blue'], { repeat: 'x' });\n"],
    ['unknown-preset', "import { gradient } from 'tintwright';\ngradient('sparkle');\n"],
    ['unknown-option', "import { gradient } from 'tintwright';\ngradient(['red'], { sparkle: true });\n"],
  ];
  for (const [name, source] of misuses) {
    const { status, said } = check(name, source);
    assert.notEqual(status, 0, name);
    assert.match(said, new RegExp(`${name}\\.ts\\(2,`), `${name}: ${said}`);
  }
});
