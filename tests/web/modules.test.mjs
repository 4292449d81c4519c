// The page's pieces that run without a browser, in node: the UTF-8 writer against node's own
// encoder, the address's fragment, the joining of the page's modules into one script, the
// script's compaction and the engine's bytes packed as text.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import vm from 'node:vm';

import { bundleModules } from '../../web/bundle.mjs';
import { readFragment, writeFragment } from '../../web/fragment.mjs';
import { packBytes, unpackBytes } from '../../web/packing.mjs';
import { tokensOf } from '../../web/tokens.mjs';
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

test('packed bytes come back whole, in text that HTML\'s parser keeps as it is', () => {
  const random = seededRandom(11);
  const lengths = [0, 1, 5, 6, 7, 12, 13, 600, 6001];
  const runs = [() => Math.floor(random() * 256), () => 0, () => 255];
  for (const length of lengths) {
    for (const next of runs) {
      const bytes = Uint8Array.from({ length }, next);
      const text = packBytes(bytes);
      assert.equal(text.length, Math.ceil(length / 6) * 7);
      assert.ok(!/[^\x01-\x7f]|[\r<]/.test(text), `length ${length}`);
      assert.deepEqual(unpackBytes(text, length), bytes, `length ${length}`);
    }
  }
});

// A script that holds what looks like a comment in each of the places where it is not one.
const tricky = [
  'const a = \'// not a comment\', b = "/* nor this */";',
  'const c = `line one',
  '  // kept in the template ${a + `inner // ${b}`} /* and this */',
  '`;',
  'const d = /\\/\\/[/*]/g.test(a) ? 4 / 2 / 1 : 0;  // a comment',
  '/* a comment',
  '   of two lines */ const e = typeof /x/;',
  'globalThis.result = [a, b, c, d, e];',
].join('\n');

test('a script read as tokens gives its source back, comments found on their lines', () => {
  const tokens = tokensOf(tricky);
  assert.equal(tokens.map(({ text }) => text).join(''), tricky);
  assert.deepEqual(tokens.filter(({ kind }) => kind === 'comment').map(({ line }) => line), [5, 6]);
  assert.deepEqual(tokens.filter(({ kind }) => kind === 'regex').map(({ text }) => text), ['/\\/\\/[/*]/g', '/x/']);
});

// The keys of these tests: the reader knows only those it is given, and keeps the commas of lists.
const keys = { known: new Set(['t', 'c', 'f', 'u']), lists: new Set(['c']) };

test('a fragment is read key by key: unknown and broken keys left out, in the order met', () => {
  const rows = [
    ['', {}, []],
    ['#t=a%20b&f=span', { t: 'a b', f: 'span' }, []],
    ['t=x&zz=1&q', { t: 'x' }, ['zz', 'q']],
    ['#t=%E0%A4&f=json', { f: 'json' }, ['t']],                    // not UTF-8
    ['#t=%zz', {}, ['t']],                                          // not percent-encoding
    ['#t=good&t=%E0', {}, ['t']],                                   // the last one wins
    ['#t=%E0&t=good', { t: 'good' }, []],
    ['#c=ff0000,00ff00%2025%25,0000ff', { c: 'ff0000,00ff00 25%,0000ff' }, []],
    ['#t', {}, ['t']],                                              // a key with no value
    ['#t=&&f=font&', { t: '', f: 'font' }, []],
  ];
  for (const [fragment, values, ignored] of rows) {
    const read = readFragment(fragment, keys);
    assert.deepEqual(Object.fromEntries(read.values), values, fragment);
    assert.deepEqual(read.ignored, ignored, fragment);
  }
});

test('a fragment written is read back as it was, whatever the text holds', () => {
  const random = seededRandom(11);
  const units = [0x26, 0x3d, 0x23, 0x25, 0x2c, 0x20, 0x2b, 0x41, 0xe9, 0x416, 0xd83d, 0xdc4d, 0xfffd];
  for (let i = 0; i < 500; ++i) {
    const text = String.fromCharCode(...Array.from({ length: Math.floor(random() * 12) },
      () => units[Math.floor(random() * units.length)]));
    const entries = [['t', text], ['c', 'FF0000,00FF00 25%,0000FF'], ['f', 'json'], ['u', '{r}&{g}={b}%']];
    const fragment = writeFragment(entries, keys);
    assert.match(fragment, /^#[\w\-.!~*'()%=&,]*$/, 'only what an address carries as it is');
    const read = readFragment(fragment, keys);
    assert.deepEqual([...read.values], entries.map(([key, value]) => [key, key === 't' ? value.toWellFormed() : value]));
  }
});
