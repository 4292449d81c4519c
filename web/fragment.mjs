// The page's state in the address's fragment, which never reaches a server: short keys, each
// value percent-encoded, "&" between them. What each key and value means is the engine's to
// say; here a key is only unknown, broken (its encoding does not decode) or read. The keys
// come from the engine's catalogue: those known, and those whose values are lists, whose
// commas stay as they are, each item encoded on its own.

// Reads a fragment ("#t=abc&f=span", the "#" optional) with the keys known (a Set) and those
// of lists (a Set): { values: Map of key to decoded value, ignored: the keys left out, unknown
// or broken, keys: every key in the order met }. A key met twice counts once, the last value
// winning.
export function readFragment(fragment, { known, lists }) {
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
    if (known.has(key) && equals !== -1) {
      try {
        value = lists.has(key) ? raw.split(',').map(decodeURIComponent).join(',') : decodeURIComponent(raw);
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

// Writes entries ([key, value] in order) as a fragment, "#" first, the values of lists (a Set
// of keys) item by item, so that their commas stay as they are; a lone surrogate in a text is
// written as U+FFFD.
export function writeFragment(entries, { lists }) {
  const parts = entries.map(([key, value]) => {
    const encoded = lists.has(key)
      ? value.split(',').map((item) => encodeURIComponent(item)).join(',')
      : encodeURIComponent(value.toWellFormed());
    return `${key}=${encoded}`;
  });
  return `#${parts.join('&')}`;
}
