// Bytes as text for the page's data block, denser than base64: every 6 bytes are 7 digits in
// base 125, one ASCII character each, so that a digit is one byte of the page. The digits are
// every ASCII character but NUL and CR, which HTML's parser replaces, and <, which could end
// the block. The assembly packs the engine with it, the page unpacks it.

const Digits = Array.from({ length: 128 }, (_, code) => String.fromCharCode(code))
  .filter((digit) => digit !== '\0' && digit !== '\r' && digit !== '<').join('');
const Base = Digits.length;

// bytes (a Uint8Array) as text, the last group filled out with zeros.
export function packBytes(bytes) {
  const groups = [];
  for (let at = 0; at < bytes.length; at += 6) {
    let value = 0;
    for (let i = 5; i >= 0; --i) value = value * 256 + (bytes[at + i] ?? 0);
    let group = '';
    for (let i = 0; i < 7; ++i, value = Math.floor(value / Base)) group += Digits[value % Base];
    groups.push(group);
  }
  return groups.join('');
}

// The first length bytes that text, written by packBytes, holds.
export function unpackBytes(text, length) {
  const valueOf = new Uint8Array(128);
  for (let i = 0; i < Base; ++i) valueOf[Digits.charCodeAt(i)] = i;
  const bytes = new Uint8Array(Math.ceil(length / 6) * 6);
  for (let group = 0; group < bytes.length / 6; ++group) {
    let value = 0;
    for (let i = 6; i >= 0; --i) value = value * Base + valueOf[text.charCodeAt(group * 7 + i)];
    for (let i = 0; i < 6; ++i, value = Math.floor(value / 256)) bytes[group * 6 + i] = value % 256;
  }
  return bytes.subarray(0, length);
}
