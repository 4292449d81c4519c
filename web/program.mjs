// Colouring for programs, the package's and the page's console alike: gradient(colours,
// options) gives a function of a text. The engine reads and checks the colours, every option
// and every rule once, when the function is made; each call after that hands a text over and
// takes the tool's output back. Options go by the names programs give them (skipSpaces), or the
// catalogue's (skip-spaces); each decoration is an option of its own (bold: true).

// What the engine refuses: setting names the option at fault, as the caller spelled it.
export class TintwrightError extends Error {
  constructor(message, setting) {
    super(message);
    this.name = 'TintwrightError';
    this.setting = setting;
  }
}

const describe = (value) => (typeof value === 'string' || (typeof value === 'object' && value !== null) ? JSON.stringify(value) : String(value));
const expected = { flag: 'true or false', names: 'true or false', count: 'a number' };
const typeOf = { flag: 'boolean', names: 'boolean', count: 'number' };

// An option's value as the tool's option takes it; a value of the wrong type is a TypeError.
function valueOf(option, name, value) {
  const type = typeOf[option.kind] ?? 'string';
  if (typeof value !== type) throw new TypeError(`${name} takes ${expected[option.kind] ?? 'a string'}, not ${describe(value)}`);
  if (type === 'boolean') return value ? '1' : '0';
  return String(value);
}

// A colour stop as the tool takes it: a string, or { colour, position } with position from 0 to 1,
// which the engine checks as the tool's percentage.
function stopOf(stop) {
  if (typeof stop === 'string') return stop;
  const { colour, position } = stop ?? {};
  if (typeof colour !== 'string' || !(position === undefined || Number.isFinite(position))) {
    throw new TypeError(`a colour is a string or { colour, position } with position from 0 to 1, not ${describe(stop)}`);
  }
  return position === undefined ? colour : `${colour} ${(position * 100).toFixed(2)}%`;
}

// The colours as the engine takes them: a list of stops, or a preset's name; none where random
// colours stand in their place.
function coloursOf(colours) {
  if (colours === null || colours === undefined) return { stops: '' };
  if (typeof colours === 'string') return { preset: colours };
  if (Array.isArray(colours)) return { stops: colours.map(stopOf).join(',') };
  throw new TypeError(`the colours are a list, such as ['cyan', 'pink'], or a preset's name, not ${describe(colours)}`);
}

// The settings of options, by the catalogue's names; the decorations gathered in one list.
function settingsOf(known, options) {
  if (options === null || typeof options !== 'object') throw new TypeError(`the options are an object, such as { bold: true }, not ${describe(options)}`);
  const settings = new Map();
  const decorations = [];
  let listName = null;
  for (const [name, value] of Object.entries(options)) {
    if (value === undefined) continue;
    const option = known.get(name);
    if (!option) throw new TypeError(`${describe(name)} is no option; the options are ${[...new Set([...known.values()].map(({ code }) => code))].join(', ')}`);
    if (option.kind !== 'names') settings.set(option.name, valueOf(option, name, value));
    else if (Array.isArray(value)) decorations.push(...value);
    else if (valueOf(option, name, value) === '1') decorations.push(option.decoration ?? name);
    if (option.kind === 'names') listName = option.name;
  }
  if (decorations.length > 0) settings.set(listName, decorations.join(','));
  return settings;
}

// The options programs give, each by its program's name and by its name in the catalogue; each
// decoration by its own name.
function knownOptions(engine) {
  const known = new Map();
  for (const option of engine.programOptions()) {
    known.set(option.code, option).set(option.name, option);
    if (option.kind === 'names') for (const choice of option.choices) known.set(choice, { ...option, code: choice, decoration: choice });
  }
  return known;
}

const refuse = ({ setting, error }) => {
  if (error) throw new TintwrightError(error, setting);
};

// gradient and what comes with it, over an engine; defaults.format is the format a function
// writes when its options name none, defaults.environment what --format auto reads
// ({ variables, terminal }: none, in a browser).
export function programApi(engine, defaults) {
  const known = knownOptions(engine);
  const released = new FinalizationRegistry((handle) => engine.programRelease(handle));
  const textOf = (text) => {
    if (typeof text !== 'string') throw new TypeError(`the text is a string, not ${describe(text)}`);
    return text;
  };
  const gradient = (colours, options = {}) => {
    const handle = engine.programSettings(settingsOf(known, options), coloursOf(colours), defaults.format, defaults.environment?.());
    const output = (text, lines) => {
      const written = engine.programOutput(handle, textOf(text), lines);
      refuse(written);
      return written.output;
    };
    const colour = (text) => output(text, false);
    colour.multiline = (text) => output(text, true);
    colour.letters = (text) => {
      const read = engine.programLetters(handle, textOf(text), false);
      refuse(read);
      return read.letters;
    };
    // Each line of output: with a motion, each frame.
    colour.frames = (text) => output(text, false).split('\n');
    released.register(colour, handle);
    // A function whose settings are refused is never handed out.
    refuse(engine.programOutput(handle, '', false));
    return colour;
  };
  return { gradient };
}
