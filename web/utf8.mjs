// Text into the engine's memory. Written here rather than by TextEncoder, whose call costs
// more than a short text's bytes.

// Writes text as UTF-8 into heap from at, a lone surrogate as U+FFFD, as TextEncoder would.
// Returns the bytes written; heap needs room for 3 bytes per UTF-16 unit.
export function writeUtf8(text, heap, at) {
  const begin = at;
  for (let i = 0; i < text.length; ++i) {
    let c = text.charCodeAt(i);
    if (c < 0x80) {
      heap[at++] = c;
    } else if (c < 0x800) {
      heap[at++] = 0xc0 | (c >> 6);
      heap[at++] = 0x80 | (c & 0x3f);
    } else if ((c & 0xfc00) === 0xd800 && (text.charCodeAt(i + 1) & 0xfc00) === 0xdc00) {
      c = 0x10000 + ((c & 0x3ff) << 10) + (text.charCodeAt(++i) & 0x3ff);
      heap[at++] = 0xf0 | (c >> 18);
      heap[at++] = 0x80 | ((c >> 12) & 0x3f);
      heap[at++] = 0x80 | ((c >> 6) & 0x3f);
      heap[at++] = 0x80 | (c & 0x3f);
    } else {
      if ((c & 0xf800) === 0xd800) c = 0xfffd;
      heap[at++] = 0xe0 | (c >> 12);
      heap[at++] = 0x80 | ((c >> 6) & 0x3f);
      heap[at++] = 0x80 | (c & 0x3f);
    }
  }
  return at - begin;
}

// Writes text[begin, end) as UTF-16 units into heap16 from index at.
export function writeUtf16(text, begin, end, heap16, at) {
  for (let i = begin; i < end; ++i) heap16[at++] = text.charCodeAt(i);
}
