// Calls into the engine compiled to WebAssembly. Every letter count, limit, line break and
// colour comes from there; this only moves text in and out. Strings go in and come out as
// UTF-8 in the module's memory, which may grow during a call, so its views are looked up
// afresh each time.
import { writeUtf8, writeUtf16 } from './utf8.mjs';

const decoder = new TextDecoder();
// How many UTF-16 units of a paste go into the module at a time to count its lines.
const LinePiece = 1 << 16;
const LimitNames = [null, 'letters', 'letterBytes', 'bytes'];
// The colour word of a letter left without colour, which no TColor is.
const NoColour = 0xffffffff;
// The position word of a stop without a position.
const NoPosition = 0xffffffff;

export class Engine {
  constructor(module) {
    this.module = module;
    // What the text box holds: letters as the engine counts them, and bytes of UTF-8.
    this.limits = Object.freeze(
      { letters: module._tw_max_letters(), bytes: module._tw_max_bytes(), letterBytes: module._tw_max_letter_bytes() });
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

  // The limit text passes first, 'letters', 'letterBytes' or 'bytes'; null for none.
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

  // What the engine offers, in the order the tool lists it: formats (with the decorations each
  // takes), presets, colour spaces, hue modes and decorations; and the stops (as the tool takes
  // them) and preview background (#rrggbb) the page starts with. Each entry is one line of
  // tab-separated fields, the kind first.
  catalogue() {
    const m = this.module;
    const lines = readString(m, m._tw_catalogue()).split('\n').filter((line) => line !== '');
    const entries = (kind) => lines.map((line) => line.split('\t')).filter(([k]) => k === kind).map(([, ...rest]) => rest);
    return {
      formats: entries('format').map(([name, description, decorations]) => (
        { name, description, decorations: decorations ? decorations.split(',') : [] })),
      custom: entries('custom').map(([name, description, decorations]) => (
        { name, description, decorations: decorations ? decorations.split(',') : [] }))[0] ?? null,
      presets: entries('preset').map(([name, stops]) => ({ name, stops })),
      spaces: entries('space').map(([name, description, polar]) => ({ name, description, polar: polar === '1' })),
      hues: entries('hue').map(([name, description]) => ({ name, description })),
      decorations: entries('decoration').map(([name, label]) => ({ name, label })),
      skipSpaces: lines.includes('skip-spaces'),
      stops: entries('stops')[0][0],
      background: entries('background')[0][0].toLowerCase(),
    };
  }

  // A list of colour stops as the tool takes it ("COLOUR[ POSITION],...", each COLOUR hex,
  // #RGB or a CSS name, each POSITION a percentage): { stops: [{ colour (a TColor), position
  // (hundredths of a percent, or null) }] }, or { error } saying why not.
  parseStops(text) {
    const m = this.module;
    return this.withText(text, (at, size) => {
      const result = m._tw_parse_stops(at, size) >>> 2;
      const [count, stopsAt, errorAt] = m.HEAPU32.subarray(result, result + 3);
      const error = readString(m, errorAt);
      return error !== '' ? { error } : { stops: readStops(m, stopsAt, count) };
    });
  }

  // Stops ([{ colour, position }]) written as the tool takes them: "#RRGGBB[ POSITION],...".
  stopsText(stops) {
    return this.withStops(stops, (at) => readString(this.module, this.module._tw_stops_text(at, stops.length)));
  }

  // The stops in the opposite order, each where its mirror image on the line stands.
  reverseStops(stops) {
    return this.withStops(stops, (at) => {
      this.module._tw_reverse_stops(at, stops.length);
      return readStops(this.module, at, stops.length);
    });
  }

  // Writes stops into the module as pairs of words, calls use with their address, frees them.
  withStops(stops, use) {
    const m = this.module;
    const at = m._malloc(8 * stops.length + 8);
    try {
      stops.forEach(({ colour, position }, i) => m.HEAPU32.set([colour, position ?? NoPosition], (at >>> 2) + 2 * i));
      return use(at);
    } finally {
      m._free(at);
    }
  }

  // The colour a new stop between the TColors a and b starts with: a colour plainly unlike
  // both.
  newStopColour(a, b) {
    return this.module._tw_new_stop_colour(a, b) >>> 0;
  }

  // The markup of request.text as the tool writes it with request's choices (all strings:
  // stops as --colours takes them, format, custom, decorations separated by commas, space, hue,
  // skipSpaces '1' or ''), and each letter with the colour the preview gives it (null for none).
  // { markup, letters } or { error } saying in one line what the engine refused.
  generate(request) {
    const m = this.module;
    const fields = RequestFields.map((name) => String(request[name] ?? ''));
    // One block: the result's seven words, a start and a size for each field, then the fields.
    const tableAt = 7 * 4;
    let size = tableAt + 8 * fields.length;
    for (const field of fields) size += 3 * field.length;
    const block = m._malloc(size + 1);
    try {
      let at = block + tableAt + 8 * fields.length;
      fields.forEach((field, i) => {
        const written = writeUtf8(field, m.HEAPU8, at);
        m.HEAPU32.set([at, written], ((block + tableAt) >>> 2) + 2 * i);
        at += written;
      });
      const generated = m._tw_generate(block + tableAt, fields.length, block);
      const result = readGenerated(m, block, fields[0]);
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

// The fields of a request to generate, in the order the engine reads them.
const RequestFields = ['text', 'stops', 'format', 'custom', 'decorations', 'space', 'hue', 'skipSpaces'];

// The NUL-terminated UTF-8 string at pointer.
function readString(m, pointer) {
  return decoder.decode(m.HEAPU8.subarray(pointer, m.HEAPU8.indexOf(0, pointer)));
}

// The count stops at at, as pairs of words.
function readStops(m, at, count) {
  const words = m.HEAPU32.subarray(at >>> 2, (at >>> 2) + 2 * count);
  return Array.from({ length: count }, (_, i) => (
    { colour: words[2 * i], position: words[2 * i + 1] === NoPosition ? null : words[2 * i + 1] }));
}

// The result whose seven words lie at view: the markup and letters, or the error.
function readGenerated(m, view, text) {
  const words = m.HEAPU32;
  const [markupAt, markupSize, count, unitsAt, coloursAt, errorAt, errorSize] =
    words.subarray(view >>> 2, (view >>> 2) + 7);
  if (errorSize !== 0) return { error: decoder.decode(m.HEAPU8.subarray(errorAt, errorAt + errorSize)) };
  const markup = decoder.decode(m.HEAPU8.subarray(markupAt, markupAt + markupSize));
  // Each letter is the next piece of the text, of the length the engine measured.
  const letters = new Array(count);
  for (let i = 0, at = 0; i < count; ++i) {
    const units = words[(unitsAt >>> 2) + i];
    const colour = words[(coloursAt >>> 2) + i];
    letters[i] = { letter: text.slice(at, at + units), colour: colour === NoColour ? null : colour };
    at += units;
  }
  return { markup, letters };
}

// A TColor (0x00BBGGRR) as CSS writes it.
export function cssOf(colour) {
  const rgb = ((colour & 0xff) << 16) | (colour & 0xff00) | ((colour >> 16) & 0xff);
  return `#${rgb.toString(16).padStart(6, '0')}`;
}
