// The tokens of the page's JavaScript and of Engine.cpp, for the check of the length of
// functions. It reads
// the forms this code uses: strings, template literals with ${} inside them, regular
// expressions, comments, C++'s raw strings and digit separators. Each token is
// { kind, text, line }, kind one of blank (white space), comment, string, template, regex,
// name, punct; the texts of all of them, in order, give the source back.

const NameChar = /[\w$#@]/;
const Punctuators = ['>>>=', '...', '===', '!==', '**=', '<<=', '>>=', '>>>', '&&=', '||=', '??=',
  '=>', '==', '!=', '<=', '>=', '&&', '||', '??', '?.', '++', '--', '+=', '-=', '*=', '/=', '%=',
  '&=', '|=', '^=', '**', '<<', '>>', '::', '->'];
// After these words a slash begins a regular expression rather than a division.
const BeforeExpression = new Set(['return', 'typeof', 'instanceof', 'in', 'of', 'new', 'delete', 'void',
  'throw', 'case', 'do', 'else', 'yield', 'await']);

// The end of the quoted text that starts at start, its quote source[start].
function quotedEnd(source, start) {
  const quote = source[start];
  let at = start + 1;
  while (at < source.length && source[at] !== quote) at += source[at] === '\\' ? 2 : 1;
  return at + 1;
}

// The end of a template literal's text from start, at its closing backquote (ending the
// literal) or at a ${ (opening an expression).
function templateEnd(source, start) {
  let at = start;
  while (at < source.length && source[at] !== '`' && !(source[at] === '$' && source[at + 1] === '{')) {
    at += source[at] === '\\' ? 2 : 1;
  }
  return { end: at + (source[at] === '`' ? 1 : 2), closed: source[at] === '`' };
}

// The end of the regular expression that starts at start, its flags included.
function regexEnd(source, start) {
  let at = start + 1;
  let inClass = false;
  while (at < source.length && (inClass || source[at] !== '/') && source[at] !== '\n') {
    if (source[at] === '\\') ++at;
    else if (source[at] === '[') inClass = true;
    else if (source[at] === ']') inClass = false;
    ++at;
  }
  ++at;
  while (at < source.length && /\w/.test(source[at])) ++at;
  return at;
}

// The end of C++'s raw string R"delimiter( ... )delimiter" that starts at start, at its quote.
function rawStringEnd(source, start) {
  const open = source.indexOf('(', start);
  const close = `)${source.slice(start + 1, open)}"`;
  return source.indexOf(close, open) + close.length;
}

// The end of the name or number that starts at start; in C++ a quote between digits is a
// digit separator.
function nameEnd(source, start, cpp) {
  let at = start;
  while (at < source.length && (NameChar.test(source[at])
    || (cpp && source[at] === "'" && /\d/.test(source[at - 1]) && /\w/.test(source[at + 1] ?? '')))) ++at;
  return at;
}

// Whether a slash after the token previous (the last one that is neither blank nor comment)
// begins a regular expression.
function slashStartsRegex(previous) {
  if (!previous) return true;
  if (previous.kind === 'name') return BeforeExpression.has(previous.text);
  if (previous.kind === 'punct') return ![')', ']', '}'].includes(previous.text);
  return false;
}

// The kind and end of the token that starts at start, one that is none of the template's.
function plainToken(source, start, previous, cpp) {
  const c = source[start];
  const next = source[start + 1];
  if (/\s/.test(c)) return { kind: 'blank', end: start + source.slice(start).search(/\S|$/) };
  if (c === '/' && next === '/') return { kind: 'comment', end: (source.indexOf('\n', start) + 1 || source.length + 1) - 1 };
  if (c === '/' && next === '*') return { kind: 'comment', end: source.indexOf('*/', start + 2) + 2 };
  if (cpp && c === 'R' && next === '"') return { kind: 'string', end: rawStringEnd(source, start + 1) };
  if (c === '"' || c === "'") return { kind: 'string', end: quotedEnd(source, start) };
  if (NameChar.test(c)) return { kind: 'name', end: nameEnd(source, start, cpp) };
  if (!cpp && c === '/' && slashStartsRegex(previous)) return { kind: 'regex', end: regexEnd(source, start) };
  const long = Punctuators.find((punctuator) => source.startsWith(punctuator, start));
  return { kind: 'punct', end: start + (long ?? c).length };
}

// source's tokens; cpp: read it as C++ rather than JavaScript.
export function tokensOf(source, { cpp = false } = {}) {
  const tokens = [];
  const braces = [];  // for each open brace, whether it opened a template's ${
  let previous = null;
  let line = 1;
  let at = 0;
  const push = (kind, end) => {
    const token = { kind, text: source.slice(at, end), line };
    tokens.push(token);
    if (kind !== 'blank' && kind !== 'comment') previous = token;
    line += token.text.split('\n').length - 1;
    at = end;
  };
  const template = (from) => {
    const { end, closed } = templateEnd(source, from);
    if (!closed) braces.push(true);
    push('template', end);
  };
  while (at < source.length) {
    if (!cpp && source[at] === '`') template(at + 1);
    else if (!cpp && source[at] === '}' && braces.at(-1) === true) template((braces.pop(), at + 1));
    else {
      const { kind, end } = plainToken(source, at, previous, cpp);
      if (kind === 'punct' && source[at] === '{') braces.push(false);
      if (kind === 'punct' && source[at] === '}') braces.pop();
      push(kind, end);
    }
  }
  return tokens;
}
