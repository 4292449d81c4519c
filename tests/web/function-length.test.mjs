// No function of the page's, in its modules or in the engine's entry points, runs past 60
// lines: function declarations, methods, arrow functions with bodies and C++ function bodies,
// each measured from the line its name (or its parameters) stands on to its closing brace.
import assert from 'node:assert/strict';
import { readdirSync, readFileSync } from 'node:fs';
import { test } from 'node:test';

import { tokensOf } from '../../web/tokens.mjs';

const MostLines = 60;
const web = new URL('../../web/', import.meta.url);

// Words that take parentheses and a block without being a function.
const Statements = new Set(['if', 'for', 'while', 'switch', 'catch', 'with', 'await', 'return', 'sizeof', 'decltype']);
// What may stand between a C++ function's parameters and its body.
const Qualifiers = new Set(['const', 'noexcept', 'override', 'final', 'mutable']);
const TypeTokens = new Set(['::', '<', '>', ',', '*', '&']);

// For each bracket's index in tokens, the index of the one it pairs with.
function pairs(tokens) {
  const partner = new Map();
  const open = [];
  tokens.forEach(({ text }, index) => {
    if (text === '(' || text === '{' || text === '[') open.push(index);
    else if (text === ')' || text === '}' || text === ']') {
      const opening = open.pop();
      partner.set(index, opening).set(opening, index);
    }
  });
  return partner;
}

// The index of the ) that ends a C++ function's parameters before the body at brace, past
// qualifiers and a trailing return type, or -1.
function cppParameterEnd(tokens, brace) {
  let at = brace - 1;
  let returnType = false;
  let others = false;
  for (; at >= 0 && tokens[at].text !== ')'; --at) {
    const { kind, text } = tokens[at];
    if (text === '->') returnType = true;
    else if (kind === 'name') others ||= !Qualifiers.has(text);
    else if (!TypeTokens.has(text)) return -1;
  }
  return at >= 0 && (returnType || !others) ? at : -1;
}

// Where the function whose body opens at brace begins (the index of its first token), or -1
// when the brace opens something else.
function functionStart(tokens, partner, brace, cpp) {
  const before = tokens[brace - 1];
  if (!cpp && before?.text === '=>') {
    const parameters = tokens[brace - 2];
    return parameters.text === ')' ? partner.get(brace - 2) : brace - 2;
  }
  const close = cpp ? cppParameterEnd(tokens, brace) : before?.text === ')' ? brace - 1 : -1;
  if (close < 0) return -1;
  const name = tokens[partner.get(close) - 1];
  if (name?.text === ']') return partner.get(partner.get(close) - 1);  // a C++ lambda
  if (name?.kind !== 'name' || Statements.has(name.text)) return -1;
  return partner.get(close) - 1;
}

// Each function of source longer than most lines, as "line: N lines".
export function longFunctions(source, { cpp = false, most = MostLines } = {}) {
  const tokens = tokensOf(source, { cpp }).filter(({ kind }) => kind !== 'blank' && kind !== 'comment');
  const partner = pairs(tokens);
  const long = [];
  tokens.forEach(({ text }, index) => {
    if (text !== '{') return;
    const start = functionStart(tokens, partner, index, cpp);
    if (start < 0) return;
    const lines = tokens[partner.get(index)].line - tokens[start].line + 1;
    if (lines > most) long.push(`${tokens[start].line}: ${lines} lines`);
  });
  return long;
}

// A function of the given form whose body holds filler lines, and a line count it takes.
const body = (count) => Array.from({ length: count }, (_, i) => `  total += ${i};`).join('\n');
const forms = [
  ['a function declaration', (n) => `export function f(a,\n    b) {\n${body(n - 3)}\n}\n`, false],
  ['a method', (n) => `class A {\n  get value() {\n${body(n - 2)}\n  }\n}\n`, false],
  ['an arrow function', (n) => `const f = (a) => {\n${body(n - 2)}\n};\n`, false],
  ['an arrow function of one parameter in a call', (n) => `list.map(item => {\n${body(n - 2)}\n});\n`, false],
  ['a C++ function', (n) => `std::string Name(int a) const {\n${body(n - 2)}\n}\n`, true],
  ['a C++ function with a return type after it', (n) => `auto Name(int a) -> std::vector<int> {\n${body(n - 2)}\n}\n`, true],
  ['a C++ lambda', (n) => `void F() {\n  auto g = [&](int a) {\n${body(n - 4)}\n  };\n}\n`, true],
];

test('the scan finds a function one line too long in every form, and none at the bound', () => {
  for (const [name, form, cpp] of forms) {
    assert.deepEqual(longFunctions(form(MostLines), { cpp }), [], name);
    assert.equal(longFunctions(form(MostLines + 1), { cpp }).length, 1, name);
  }
});

test('braces in strings, templates, regular expressions and comments are not a function\'s', () => {
  const quoted = [
    'const s = \'function f() {\';  // x() {',
    'const t = `${(() => 1)()} g() { ${\'}\'}`;',
    'const r = /h\\(\\) \\{/;',
    '/* k() { */',
    `const f = () => {\n${body(MostLines - 2)}\n};`,
    'if (s) {\n}',
  ].join('\n');
  assert.deepEqual(longFunctions(quoted), [], 'at the bound');
  assert.deepEqual(longFunctions(quoted.replace('total += 0;', 'total += 0;\n')), ['5: 61 lines']);
  const cpp = `const char* s = R"(f() {)";\nint n = 1'000;\nchar c = '{';\n${forms[4][1](MostLines + 1)}`;
  assert.deepEqual(longFunctions(cpp, { cpp: true }), ['4: 61 lines']);
  const statements = `void F() {\n  if (a) {\n${body(MostLines)}\n  }\n}\n`;
  assert.deepEqual(longFunctions(statements, { cpp: true }), ['1: 64 lines'], 'the function, not its if');
});

test(`no function under web/ is longer than ${MostLines} lines`, () => {
  const files = readdirSync(web).filter((name) => name.endsWith('.mjs') || name.endsWith('.cpp'));
  assert.ok(files.includes('history.mjs') && files.includes('Engine.cpp'), files.join(' '));
  const long = files.flatMap((name) => longFunctions(readFileSync(new URL(name, web), 'utf8'), { cpp: name.endsWith('.cpp') })
    .map((where) => `web/${name}:${where}`));
  assert.deepEqual(long, []);
});
