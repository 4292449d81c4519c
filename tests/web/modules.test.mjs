// The page's pieces that run without a browser, in node: the UTF-8 writer against node's own
// encoder, and the joining of the page's modules into one script.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import vm from 'node:vm';

import { bundleModules } from '../../web/bundle.mjs';
import { writeUtf8 } from '../../web/utf8.mjs';
import { seededRandom } from './random.mjs';

test('writeUtf8 writes what TextEncoder writes, lone surrogates as U+FFFD', () => {
  const random = seededRandom(7);
  const units = [0, 0x41, 0x7f, 0x80, 0x7ff, 0x800, 0xd7ff, 0xd800, 0xdbff, 0xdc00, 0xdfff, 0xe000, 0xfffd, 0xffff];
  const texts = ['', 'abc', 'Ж', '\u{1F44D}\u{1F3FD}', '\u{10FFFF}', '\uD800', 'a\uDC00b', '\uDBFF\uDBFF\uDFFF', '\uD83D'];
  for (let i = 0; i < 2000; ++i) {
    texts.push(String.fromCharCode(...Array.from({ length: 1 + Math.floor(random() * 8) },
      () => (random() < 0.5 ? units[Math.floor(random() * units.length)] : Math.floor(random() * 0x10000)))));
  }
  for (const text of texts) {
    const heap = new Uint8Array(3 * text.length + 4);
    const size = writeUtf8(text, heap, 2);
    assert.deepEqual(heap.subarray(2, 2 + size), new TextEncoder().encode(text), JSON.stringify(text));
  }
});

test('bundleModules runs each module once, after what it imports, with its exports only', () => {
  const sources = {
    'main.mjs': "import { twice as double } from './b.mjs';\nimport { base, log } from './a.mjs';\n"
      + 'log.push(`main ${double(base)}`);\nglobalThis.result = log;\n',
    'b.mjs': "import { base, log } from './a.mjs';\nconst hidden = 2;\nexport function twice(x) {\n  return hidden * x + base - base;\n}\nlog.push('b');\n",
    'a.mjs': "export const base = 21;\nexport const log = ['a'];\nexport class Unused {}\nconst hidden = 'a';\n",
  };
  const script = bundleModules('main.mjs', (name) => sources[name]);
  const context = vm.createContext({});
  vm.runInContext(script, context);
  assert.deepEqual([...context.result], ['a', 'b', 'main 42']);

  const refused = [
    [{ 'main.mjs': 'export default 1;\n' }, /main\.mjs:1: an export of a form not taken/],
    [{ 'main.mjs': "import x from './a.mjs';\n" }, /main\.mjs:1: an import of a form not taken/],
    [{ 'main.mjs': "import { a } from 'https://example.org/a.mjs';\n" }, /an import of a form not taken/],
    [{ 'main.mjs': "import { a } from './a.mjs';\n", 'a.mjs': "import { b } from './main.mjs';\nexport const a = 1;\n" },
      /modules import each other: main\.mjs -> a\.mjs -> main\.mjs/],
    [{ 'main.mjs': 'const $pageModules = 1;\n' }, /uses the name \$pageModules/],
  ];
  for (const [modules, error] of refused) assert.throws(() => bundleModules('main.mjs', (name) => modules[name]), error);
});
