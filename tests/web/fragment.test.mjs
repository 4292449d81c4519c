// The address's fragment as the page reads and writes it, with random fragments and states
// drawn by fast-check (npm, pinned by the lock file), in node: the reader never throws and
// never takes a key it does not know, and what the writer writes reads back as it was.
import assert from 'node:assert/strict';
import { test } from 'node:test';

import { readFragment, writeFragment } from '../../web/fragment.mjs';
import { npm } from './environment.mjs';

const fc = npm('fast-check');

// The keys the reader is told of: any set serves, since what they mean is the engine's. The
// first two stand for the page's text and its colour stops, whose commas stay as they are.
const Keys = Object.freeze({ text: 't', stops: 'c', format: 'f', custom: 'u', list: 'd', flag: 'w' });
const known = Object.values(Keys);
const keys = { known: new Set(known), lists: new Set([Keys.stops, Keys.list]) };
// Runs are drawn from a fixed seed, so that a failure comes back on every run; fast-check
// names the fragment it shrank the failure to.
const runs = { seed: 18, numRuns: 2000 };

// What an address's fragment may hold: the characters that mean something to the reader, a
// percent sign with and without hex digits after it, and text of every kind.
const awkward = fc.constantFrom('&', '=', '%', '#', ',', '+', ' ', '%2', '%25', '%E0%A4', '%zz', '%F0%9F%91%8D', 'é',
  '\u{1F44D}', '\uD800', 'a', 'Z', '0', 'f');
const piece = fc.oneof(fc.string({ maxLength: 6 }), fc.string({ unit: awkward, maxLength: 6 }));
const key = fc.oneof(fc.constantFrom(...known), fc.string({ unit: awkward, maxLength: 3 }));
const part = fc.oneof(fc.tuple(key, piece).map(([k, value]) => `${k}=${value}`), key, piece);
const fragment = fc.tuple(fc.boolean(), fc.array(part, { maxLength: 8 }))
  .map(([hash, parts]) => `${hash ? '#' : ''}${parts.join('&')}`);

test('any fragment is read without throwing; each key is taken or ignored, unknown ones ignored', () => {
  fc.assert(fc.property(fragment, (address) => {
    const { values, ignored, keys: met } = readFragment(address, keys);
    for (const k of met) assert.ok(values.has(k) !== ignored.includes(k), `key ${k} both taken and ignored, or neither`);
    for (const k of values.keys()) assert.ok(known.includes(k), `unknown key ${k} taken`);
    assert.equal(new Set(ignored).size, ignored.length, 'a key ignored twice');
  }), runs);
});

// The page's choices as entries of the fragment, each key once, with values of every kind: the
// stops' list is the engine's ASCII, the text may hold lone surrogates.
const text = fc.oneof(fc.string({ unit: 'grapheme', maxLength: 12 }), fc.string({ unit: awkward, maxLength: 12 }),
  fc.string({ unit: fc.integer({ min: 0xd7f0, max: 0xe010 }).map((u) => String.fromCharCode(u)), maxLength: 4 }));
const entries = fc.tuple(
  fc.subarray(known.filter((k) => k !== Keys.text && k !== Keys.stops)),
  fc.dictionary(fc.constantFrom(...known), fc.string({ unit: 'grapheme', maxLength: 10 })),
  text,
  fc.array(fc.stringMatching(/^[0-9A-F]{6}( (100|[1-9]?[0-9])(\.[0-9]{1,2})?%)?$/), { minLength: 2, maxLength: 5 }),
).map(([others, values, t, stops]) => [
  [Keys.text, t], [Keys.stops, stops.join(',')], ...others.map((k) => [k, values[k] ?? ''])]);
// Keys the page does not know, put anywhere among the others.
const unknown = fc.array(fc.tuple(fc.stringMatching(/^[a-z]{1,3}$/).filter((k) => !known.includes(k)),
  fc.string({ maxLength: 5 }), fc.nat()), { maxLength: 3 });

test('a fragment written reads back as it was, whatever keys the page does not know stand among its own', () => {
  fc.assert(fc.property(entries, unknown, (written, strangers) => {
    const address = writeFragment(written, keys);
    assert.match(address, /^#[\w\-.!~*'()%=&,]*$/, 'only what an address carries as it is');
    const parts = address.slice(1).split('&');
    for (const [k, value, at] of strangers) parts.splice(at % (parts.length + 1), 0, `${k}=${encodeURIComponent(value.toWellFormed())}`);
    const read = readFragment(`#${parts.join('&')}`, keys);
    assert.deepEqual([...read.values], written.map(([k, value]) => [k, k === Keys.text ? value.toWellFormed() : value]));
    assert.deepEqual(read.ignored, [...new Set(parts.map((p) => p.split('=')[0]).filter((k) => !known.includes(k)))]);
  }), runs);
});
