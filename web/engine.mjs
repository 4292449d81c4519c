// Calls into the engine compiled to WebAssembly. Every letter count, limit, line break,
// colour, setting and rule comes from there; this only moves text in and out. Strings go in
// and come out as UTF-8 in the module's memory, which may grow during a call, so its views
// are looked up afresh each time.
import { writeUtf8, writeUtf16 } from './utf8.mjs';

const decoder = new TextDecoder();
// How many UTF-16 units of a paste go into the module at a time to count its lines.
const LinePiece = 1 << 16;
const LimitNames = [null, 'letters', 'letterBytes', 'bytes'];
// The texts the catalogue gives for each setting, before its choices.
const SettingFields = ['name', 'key', 'kind', 'label', 'least', 'most', 'fallback', 'operand', 'help'];

export class Engine {
  constructor(module) {
    this.module = module;
    // What the text box holds: letters as the engine counts them, and bytes of UTF-8.
    this.limits = Object.freeze(
      { letters: module._tw_max_letters(), bytes: module._tw_max_bytes(), letterBytes: module._tw_max_letter_bytes() });
    // The words that stand for no colour (of a letter left plain) and no position (of a stop).
    this.none = Object.freeze({ colour: module._tw_no_colour() >>> 0, position: module._tw_no_position() >>> 0 });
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

  // Writes texts into the module as one block: a start and a size for each, then their bytes.
  // Calls use with the address of the starts and sizes and with how many texts there are.
  withTexts(texts, use) {
    const m = this.module;
    let size = 8 * texts.length;
    for (const text of texts) size += 3 * text.length;
    const block = m._malloc(size + 1);
    try {
      let at = block + 8 * texts.length;
      texts.forEach((text, i) => {
        const written = writeUtf8(text, m.HEAPU8, at);
        m.HEAPU32.set([at, written], (block >>> 2) + 2 * i);
        at += written;
      });
      return use(block, texts.length);
    } finally {
      m._free(block);
    }
  }

  // The texts a call that returns them gave (the handle it returned), which are then freed.
  takeTexts(handle) {
    const m = this.module;
    try {
      return readTexts(m, m._tw_strings_table(handle));
    } finally {
      m._tw_strings_release(handle);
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

  // What the engine offers, in the tool's order: { settings: [{ name, key (in the address, or
  // ''), kind, label (the control's, or ''), least, most, fallback (the value it starts with),
  // operand (the text, the tool's operand), help, choices: [{ name, description, more }] }] }.
  catalogue() {
    this.read ??= this.readCatalogue();
    return this.read;
  }

  readCatalogue() {
    const texts = this.takeTexts(this.module._tw_catalogue());
    const settings = [];
    for (let at = 0; at < texts.length;) {
      const setting = Object.fromEntries(SettingFields.map((field, i) => [field, texts[at + i]]));
      at += SettingFields.length;
      Object.assign(setting, { least: Number(setting.least), most: Number(setting.most), operand: setting.operand === '1' });
      const count = Number(texts[at++]);
      setting.choices = Array.from({ length: count }, (_, i) => (
        { name: texts[at + 3 * i], description: texts[at + 3 * i + 1], more: texts[at + 3 * i + 2] }));
      at += 3 * count;
      settings.push(Object.freeze(setting));
    }
    return Object.freeze({ settings });
  }

  // Which format goes where, in the page's words: [{ where, use }].
  guide() {
    const texts = this.takeTexts(this.module._tw_guide());
    return Array.from({ length: texts.length / 2 }, (_, i) => ({ where: texts[2 * i], use: texts[2 * i + 1] }));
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
      return error !== '' ? { error } : { stops: readStops(m, stopsAt, count, this.none) };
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
      return readStops(this.module, at, stops.length, this.none);
    });
  }

  // Writes stops into the module as pairs of words, calls use with their address, frees them.
  withStops(stops, use) {
    const m = this.module;
    const at = m._malloc(8 * stops.length + 8);
    try {
      stops.forEach(({ colour, position }, i) => m.HEAPU32.set([colour, position ?? this.none.position], (at >>> 2) + 2 * i));
      return use(at);
    } finally {
      m._free(at);
    }
  }

  // The TColor of a stop put after stop index of the stops of settings (a Map of each setting's
  // name to its value, as the controls hold them): the ramp's own there.
  newStopColour(settings, index) {
    return this.withTexts([...settings].flat(), (pairs, count) => this.module._tw_new_stop_colour(pairs, count / 2, index) >>> 0);
  }

  // count random colour stops drawn from seed (a 32-bit number), as the tool's --random --seed
  // draws them, written as the tool takes them.
  randomStops(count, seed) {
    return readString(this.module, this.module._tw_random_stops(count, seed));
  }

  // The markup of settings (a Map of each setting's name to its value, as its control holds
  // it) as the tool writes it, and the letters of the text with the colours the preview gives
  // them (readGenerated): { markup, letters, frames, notes: [{ kind, setting, text }] }. A note
  // says what the engine refused ('error', with its sentence), a setting that does nothing now
  // ('idle'), the names a setting's control offers now ('offered', separated by commas), or a
  // value a control shows ('value'). Without markup, markup is null. Strictly, a setting that
  // can do nothing beside the others (a hue in a space without one) is refused, as the tool
  // refuses it. With motion, frames is the most frames of any line; asked for frames, the
  // engine keeps them, and frameColours gives any frame's colours until the next such call.
  generate(settings, { strictly = false, frames = false } = {}) {
    const m = this.module;
    const texts = [...settings].flat();
    if (frames) this.releaseFrames();
    return this.withTexts(texts, (pairs, count) => {
      const view = m._malloc(ViewWords * 4);
      try {
        const generated = m._tw_generate(pairs, count / 2, strictly, view);
        const result = readGenerated(m, view, this.none);
        if (frames && result.frames > 1) this.moving = { handle: generated, view: readView(m, view) };
        else m._tw_release(generated);
        return result;
      } finally {
        m._free(view);
      }
    });
  }

  // The colours of the letters of the last result with motion in frame (0 and up, each line
  // going round its own loop): { colours, textColours }, TColors as in its letters.
  frameColours(frame) {
    const m = this.module;
    const { handle, view } = this.moving;
    m._tw_frame_colours(handle, frame);
    return { colours: m.HEAPU32.slice(view.letterColours, view.letterColours + view.count),
      textColours: m.HEAPU32.slice(view.letterTextColours, view.letterTextColours + view.count) };
  }

  releaseFrames() {
    if (this.moving) this.module._tw_release(this.moving.handle);
    this.moving = null;
  }

  // The name of the setting that is the text.
  operand() {
    return this.catalogue().settings.find(({ operand }) => operand).name;
  }

  // What an address's pairs ([key, value], decoded) give, unread naming the keys whose values
  // could not be decoded: { values (a Map of each setting taken to its value), ignored (the
  // keys left out), said (which those are and why, or '') }.
  readAddress(pairs, unread = []) {
    const texts = this.withTexts([...pairs.flat(), ...unread],
      (at) => this.takeTexts(this.module._tw_read_address(at, pairs.length, unread.length)));
    const ignoredCount = Number(texts[1]);
    const values = new Map();
    for (let at = 2 + ignoredCount; at < texts.length; at += 2) values.set(texts[at], texts[at + 1]);
    return { said: texts[0], ignored: texts.slice(2, 2 + ignoredCount), values };
  }

  // The address's [key, value] pairs for settings (a Map of name to value).
  address(settings) {
    const texts = this.withTexts([...settings].flat(),
      (at, count) => this.takeTexts(this.module._tw_address(at, count / 2)));
    return Array.from({ length: texts.length / 2 }, (_, i) => [texts[2 * i], texts[2 * i + 1]]);
  }

  // The command line that writes the markup of settings with the tool, for a POSIX shell;
  // '' where they have no markup.
  command(settings) {
    return this.withTexts([...settings].flat(), (at, count) => this.takeTexts(this.module._tw_command(at, count / 2)))[0];
  }

  // The tool run on args (strings) with input as its standard input: { status, stdout, stderr }.
  run(args, input = '') {
    const [status, stdout, stderr] = this.withTexts([...args, input], (at, count) => this.takeTexts(this.module._tw_run(at, count)));
    return { status: Number(status), stdout, stderr };
  }

  // The options a program gives, in the tool's order: [{ code (the option's name in a program),
  // name (in the catalogue), kind, least, most, choices: [names] }].
  programOptions() {
    const texts = this.takeTexts(this.module._tw_program_options());
    const options = [];
    for (let at = 0; at < texts.length;) {
      const [code, name, kind, least, most, count] = texts.slice(at, at + 6);
      options.push(Object.freeze({ code, name, kind, least: Number(least), most: Number(most),
        choices: Object.freeze(texts.slice(at + 6, at + 6 + Number(count))) }));
      at += 6 + Number(count);
    }
    return options;
  }

  // Settings (a Map of each setting's name in the catalogue to its value), colours (a list of
  // stops as the tool takes it, or a preset's name) and the format written unless the settings
  // name one, read and checked once for a program: a handle for programOutput and
  // programLetters, released with programRelease.
  // environment: what --format auto reads (environmentOf).
  programSettings(settings, { stops, preset }, format, environment = {}) {
    const { values, set, terminal } = environmentOf(this.programNames().variables, environment);
    const texts = [...[...settings].flat(), stops ?? preset, format, ...values];
    return this.withTexts(texts, (at, count) => this.module._tw_program_settings(at, (count - 6) / 2, stops === undefined, set, terminal));
  }

  // The names a program chooses from beside its options: { presets, formats }, and the
  // variables --format auto reads.
  programNames() {
    this.names ??= this.readProgramNames();
    return this.names;
  }

  readProgramNames() {
    const texts = this.takeTexts(this.module._tw_program_names());
    const variables = texts.slice(0, 4);
    const presets = texts.slice(5, 5 + Number(texts[4]));
    return { variables, presets, formats: texts.slice(6 + presets.length) };
  }

  programRelease(handle) {
    this.module._tw_program_release(handle);
  }

  // What the tool writes for text with the settings of handle, as its operand or, with lines, as
  // its standard input, without the last line feed: { output, setting, error }, the last two
  // naming the option at fault and why, or ''.
  programOutput(handle, text, lines) {
    const m = this.module;
    return this.withText(text, (at, size) => {
      const view = m._tw_program_output(handle, at, size, lines) >>> 2;
      const words = m.HEAPU32;
      const read = (i) => (words[view + 2 * i + 1] === 0 ? ''
        : decoder.decode(m.HEAPU8.subarray(words[view + 2 * i], words[view + 2 * i] + words[view + 2 * i + 1])));
      return { output: read(0), setting: read(1), error: read(2) };
    });
  }

  // The letters of text with the colours their readers see: { letters: [{ letter, colour
  // ('#rrggbb', or null for none) }], setting, error }.
  programLetters(handle, text, lines) {
    const [setting, error, ...pairs] = this.withText(text,
      (at, size) => this.takeTexts(this.module._tw_program_letters(handle, at, size, lines)));
    const letters = Array.from({ length: pairs.length / 2 }, (_, i) => (
      { letter: pairs[2 * i], colour: pairs[2 * i + 1] || null }));
    return { letters, setting, error };
  }

  // The tool run on args with its standard input handed on in pieces as it comes, in an
  // environment (environmentOf): { reading (whether it takes input; if not, it has run), feed(bytes),
  // take() (what it wrote since, { stdout, stderr } as bytes), end() (its exit status, once the
  // input has ended; what it wrote last is then to be taken) }.
  session(args, environment) {
    const m = this.module;
    const { values, set, terminal } = environmentOf(this.programNames().variables, environment);
    const handle = this.withTexts([...args, ...values], (at, count) => m._tw_session_start(at, count - 4, set, terminal));
    const take = () => {
      const table = m._tw_session_take(handle);
      try {
        const [stdout, stderr] = readTexts(m, m._tw_strings_table(table), (bytes) => bytes.slice());
        return { stdout, stderr };
      } finally {
        m._tw_strings_release(table);
      }
    };
    const feed = (bytes) => {
      const at = m._malloc(bytes.length + 1);
      try {
        m.HEAPU8.set(bytes, at);
        m._tw_session_feed(handle, at, bytes.length);
      } finally {
        m._free(at);
      }
      return take();
    };
    const end = () => m._tw_session_end(handle);
    return { reading: m._tw_session_reading(handle) !== 0, feed, take, end, release: () => m._tw_session_release(handle) };
  }

  // Microseconds per markup of text in the window's two colours, over rounds, timed inside the
  // module: the engine's own pace, as the native benchmark measures it.
  timeMarkup(text, rounds) {
    return this.withText(text, (at, size) => this.module._tw_time_generate_markup(at, size, rounds));
  }

  versions() {
    const m = this.module;
    return { utf8proc: readString(m, m._tw_utf8proc_version()), unicode: readString(m, m._tw_unicode_version()) };
  }
}

// What --format auto reads, { variables (an object of environment variables), terminal
// (whether standard output is one) }, as the engine takes it: the values of the names it reads,
// a bit for each that is set, and the terminal.
function environmentOf(names, { variables = {}, terminal = false }) {
  const values = names.map((name) => (typeof variables[name] === 'string' ? variables[name] : ''));
  const set = names.reduce((bits, name, i) => (typeof variables[name] === 'string' ? bits | (1 << i) : bits), 0);
  return { values, set, terminal };
}

// The NUL-terminated UTF-8 string at pointer.
function readString(m, pointer) {
  return decoder.decode(m.HEAPU8.subarray(pointer, m.HEAPU8.indexOf(0, pointer)));
}

// The texts of a table at pointer: their count, then a start and a size for each; each read
// from its bytes, decoded from UTF-8 unless told otherwise.
function readTexts(m, pointer, read = (bytes) => decoder.decode(bytes)) {
  const words = m.HEAPU32;
  const at = pointer >>> 2;
  return Array.from({ length: words[at] }, (_, i) => {
    const start = words[at + 1 + 2 * i];
    return read(m.HEAPU8.subarray(start, start + words[at + 2 + 2 * i]));
  });
}

// The count stops at at, as pairs of words.
function readStops(m, at, count, none) {
  const words = m.HEAPU32.subarray(at >>> 2, (at >>> 2) + 2 * count);
  return Array.from({ length: count }, (_, i) => (
    { colour: words[2 * i], position: words[2 * i + 1] === none.position ? null : words[2 * i + 1] }));
}

// The 32-bit words of a result's view (PageView): where its parts lie in the module's memory.
const ViewWords = 13;
const ViewFields = ['markup', 'markupSize', 'count', 'units', 'letterColours', 'notes', 'notesSize', 'letterTextColours',
  'lineCount', 'lineStarts', 'letterText', 'letterTextSize', 'frames'];

// The view's words by name; the places of arrays of words as indices of HEAPU32.
function readView(m, view) {
  const words = m.HEAPU32.subarray(view >>> 2, (view >>> 2) + ViewWords);
  const read = Object.fromEntries(ViewFields.map((field, i) => [field, words[i]]));
  for (const field of ['units', 'letterColours', 'letterTextColours', 'lineStarts']) read[field] >>>= 2;
  return read;
}

// The result whose view lies at view: the markup, the letters, the notes and the frames. The
// letters are { text (the letters one after another), count, starts (where each letter starts
// in text, then where the last ends), colours (TColors), textColours (highlighted: the text's
// colour on each; else none), none (the colour word of a letter without one), lineStarts (the
// first letter of each line) }.
function readGenerated(m, view, none) {
  const read = readView(m, view);
  const bytes = m.HEAPU8;
  // The notes' texts, each ended by a unit separator.
  const texts = decoder.decode(bytes.subarray(read.notes, read.notes + read.notesSize)).split('\x1f').slice(0, -1);
  const notes = Array.from({ length: texts.length / 3 }, (_, i) => (
    { kind: texts[3 * i], setting: texts[3 * i + 1], text: texts[3 * i + 2] }));
  if (notes.some(({ kind }) => kind === 'error')) {
    const letters = { text: '', count: 0, starts: new Uint32Array(1), colours: new Uint32Array(0),
      textColours: new Uint32Array(0), lineStarts: new Uint32Array(0), none: none.colour };
    return { markup: null, letters, frames: 1, notes };
  }
  const words = m.HEAPU32;
  const markup = decoder.decode(bytes.subarray(read.markup, read.markup + read.markupSize));
  const text = decoder.decode(bytes.subarray(read.letterText, read.letterText + read.letterTextSize));
  // Each letter is the next piece of the text, of the length the engine measured.
  const { count } = read;
  const units = words.subarray(read.units, read.units + count);
  const starts = new Uint32Array(count + 1);
  for (let i = 0; i < count; ++i) starts[i + 1] = starts[i] + units[i];
  const letters = { text, count, starts, colours: words.slice(read.letterColours, read.letterColours + count),
    textColours: words.slice(read.letterTextColours, read.letterTextColours + count),
    lineStarts: words.slice(read.lineStarts, read.lineStarts + read.lineCount), none: none.colour };
  return { markup, letters, frames: read.frames, notes };
}

// The letters of a result as a list: [{ letter, colour (a TColor, or null for none) }].
export function letterList({ text, count, starts, colours, none }) {
  return Array.from({ length: count }, (_, i) => (
    { letter: text.slice(starts[i], starts[i + 1]), colour: colours[i] === none ? null : colours[i] }));
}

// A TColor (0x00BBGGRR) as CSS writes it.
export function cssOf(colour) {
  const rgb = ((colour & 0xff) << 16) | (colour & 0xff00) | ((colour >> 16) & 0xff);
  return `#${rgb.toString(16).padStart(6, '0')}`;
}
