// Calls into the engine compiled to WebAssembly. Every letter count, limit, line break and
// colour comes from there; this only moves text in and out. Strings go in and come out as
// UTF-8 in the module's memory, which may grow during a call, so its views are looked up
// afresh each time.
import { writeUtf8, writeUtf16 } from './utf8.mjs';

const decoder = new TextDecoder();
// How many UTF-16 units of a paste go into the module at a time to count its lines.
const LinePiece = 1 << 16;
const LimitNames = [null, 'letters', 'bytes'];

export class Engine {
  constructor(module) {
    this.module = module;
    // What the text box holds: letters as the engine counts them, and bytes of UTF-8.
    this.limits = Object.freeze({ letters: module._tw_max_letters(), bytes: module._tw_max_bytes() });
  }

  // Writes text into the module as UTF-8, calls use with its address and length, frees it.
  withText(text, use) {
    const m = this.module;
    const at = m._malloc(3 * text.length + 1);
    try {
      return use(at, writeUtf8(text, m.HEAPU8, at));
    } finally {
      m._free(at);
    }
  }

  // Whether text keeps within the text box's limits.
  fits(text) {
    return this.withText(text, (at, size) => this.module._tw_fits(at, size) !== 0);
  }

  // The limit text passes first, 'letters' or 'bytes'; null for none.
  limitPassed(text) {
    return LimitNames[this.withText(text, (at, size) => this.module._tw_limit_passed(at, size))];
  }

  // How many UTF-16 units from the start of inserted can go between before and after with
  // the whole within the text box's limits: whole letters only, as many as fit. No more of
  // inserted is handed to the module than can fit, each unit taking a byte at least; two
  // units more show whether the last of them ends its letter.
  fittingLength(before, inserted, after) {
    const m = this.module;
    const most = this.limits.bytes + 2;
    const piece = inserted.length > most ? inserted.slice(0, most) : inserted;
    const at = m._malloc(3 * (before.length + piece.length + after.length) + 1);
    try {
      const beforeSize = writeUtf8(before, m.HEAPU8, at);
      const pieceSize = writeUtf8(piece, m.HEAPU8, at + beforeSize);
      const afterSize = writeUtf8(after, m.HEAPU8, at + beforeSize + pieceSize);
      return m._tw_fitting_prefix(at, beforeSize, pieceSize, afterSize, piece.length === inserted.length);
    } finally {
      m._free(at);
    }
  }

  // The lines of text: how many UTF-16 units its first line takes, and how many lines it has.
  lines(text) {
    const m = this.module;
    const counter = m._tw_line_counter();
    const at = m._malloc(2 * Math.min(text.length, LinePiece) + 2);
    try {
      for (let begin = 0; begin < text.length; begin += LinePiece) {
        const end = Math.min(begin + LinePiece, text.length);
        writeUtf16(text, begin, end, m.HEAPU16, at >>> 1);
        m._tw_count_lines(counter, at, end - begin);
      }
      return { firstLine: m._tw_first_line_length(counter), count: m._tw_lines(counter) };
    } finally {
      m._free(at);
      m._tw_line_counter_release(counter);
    }
  }

  // The formats in the order the tool lists them, each with its name and one-line description.
  formats() {
    const m = this.module;
    return readString(m, m._tw_catalogue()).split('\n').map((line) => line.split('\t'))
      .filter(([kind]) => kind === 'format').map(([, name, description]) => ({ name, description }));
  }

  // The colour text names, "#RRGGBB", "RRGGBB" or "#RGB" as the tool reads it, as a TColor
  // (0x00BBGGRR); null for anything else.
  parseColour(text) {
    const colour = this.withText(text, (at, size) => this.module._tw_parse_colour(at, size)) >>> 0;
    return colour === 0xffffffff ? null : colour;
  }

  // The colour a new stop between the TColors a and b starts with.
  newStopColour(a, b) {
    return this.module._tw_midway_colour(a, b) >>> 0;
  }

  // The markup of text in format, its colours running through stops (TColor values), and
  // each letter with the colour the preview gives it.
  generate(text, stops, format) {
    const m = this.module;
    // One block for where the result lies (five words), the stops, the format's name and
    // the text.
    const stopsAt = 5 * 4;
    const formatAt = stopsAt + 4 * stops.length;
    const textAt = formatAt + 3 * format.length;
    const block = m._malloc(textAt + 3 * text.length + 1);
    try {
      m.HEAPU32.set(stops, (block + stopsAt) >>> 2);
      const formatSize = writeUtf8(format, m.HEAPU8, block + formatAt);
      const size = writeUtf8(text, m.HEAPU8, block + textAt);
      const generated = m._tw_generate(block + textAt, size, block + stopsAt, stops.length, block + formatAt,
        formatSize, block);
      if (generated === 0) throw new Error(`no format named ${JSON.stringify(format)}`);
      const result = readGenerated(m, block, text);
      m._tw_release(generated);
      return result;
    } finally {
      m._free(block);
    }
  }

  versions() {
    const m = this.module;
    return { utf8proc: readString(m, m._tw_utf8proc_version()), unicode: readString(m, m._tw_unicode_version()) };
  }
}

// The NUL-terminated UTF-8 string at pointer.
function readString(m, pointer) {
  return decoder.decode(m.HEAPU8.subarray(pointer, m.HEAPU8.indexOf(0, pointer)));
}

// The markup and letters of one generated result, whose five words lie at view.
function readGenerated(m, view, text) {
  const words = m.HEAPU32;
  const [markupAt, markupSize, count, unitsAt, coloursAt] = words.subarray(view >>> 2, (view >>> 2) + 5);
  const markup = decoder.decode(m.HEAPU8.subarray(markupAt, markupAt + markupSize));
  // Each letter is the next piece of the text, of the length the engine measured.
  const letters = new Array(count);
  for (let i = 0, at = 0; i < count; ++i) {
    const units = words[(unitsAt >>> 2) + i];
    letters[i] = { letter: text.slice(at, at + units), colour: words[(coloursAt >>> 2) + i] };
    at += units;
  }
  return { markup, letters };
}

// A TColor (0x00BBGGRR) as CSS writes it.
export function cssOf(colour) {
  const rgb = ((colour & 0xff) << 16) | (colour & 0xff00) | ((colour >> 16) & 0xff);
  return `#${rgb.toString(16).padStart(6, '0')}`;
}
