// The page's state in the address's fragment, which never reaches a server: short keys, each
// value percent-encoded, "&" between them. What each value means is checked elsewhere; here a
// key is only unknown, broken (its encoding does not decode) or read.

// Each choice's key, in the order they are written.
export const Keys = Object.freeze({
  text: 't', stops: 'c', format: 'f', custom: 'u', decorations: 'd', space: 's', hue: 'h', skipSpaces: 'w',
  background: 'b', dark: 'n',
});
const Known = new Set(Object.values(Keys));
// Keys whose values are lists: their commas stay as they are, each item encoded on its own.
const Lists = new Set([Keys.stops, Keys.decorations]);

// Reads a fragment ("#t=abc&f=span", the "#" optional): { values: Map of key to decoded value,
// ignored: the keys left out, unknown or broken, keys: every key in the order met }. A key met
// twice counts once, the last value winning.
export function readFragment(fragment) {
  const values = new Map();
  const ignored = [];
  const keys = [];
  const body = fragment.startsWith('#') ? fragment.slice(1) : fragment;
  for (const part of body.split('&')) {
    if (part === '') continue;
    const equals = part.indexOf('=');
    const key = equals === -1 ? part : part.slice(0, equals);
    const raw = equals === -1 ? '' : part.slice(equals + 1);
    if (!keys.includes(key)) keys.push(key);
    let value = null;
    if (Known.has(key) && equals !== -1) {
      try {
        value = Lists.has(key) ? raw.split(',').map(decodeURIComponent).join(',') : decodeURIComponent(raw);
      } catch {
        value = null;
      }
    }
    if (value === null) {
      if (!ignored.includes(key)) ignored.push(key);
      values.delete(key);
    } else {
      values.set(key, value);
    }
  }
  return { values, ignored: ignored.filter((key) => !values.has(key)), keys };
}

// Writes entries ([key, value] in order) as a fragment, "#" first. A list's items are encoded
// one by one, so that its commas stay as they are; a lone surrogate in a text is written as
// U+FFFD.
export function writeFragment(entries) {
  const parts = entries.map(([key, value]) => {
    const encoded = Lists.has(key)
      ? value.split(',').map((item) => encodeURIComponent(item)).join(',')
      : encodeURIComponent(value.toWellFormed());
    return `${key}=${encoded}`;
  });
  return `#${parts.join('&')}`;
}
