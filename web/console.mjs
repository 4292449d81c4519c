// The engine for the browser's console and the benchmark, as the page calls it:
// tintwright.generate('text', ['#ff0000', '#00ff00 25%', 'blue'], 'span') gives the markup and
// each letter with its colour as the preview shows it ('#rrggbb', null for none); after the format
// any other settings by the tool's names for them, { bold: true, 'skip-spaces': true } (or
// skipSpaces), or, with the format 'custom', { custom: '[c/{rrggbb}:{letter}]' }; a list of
// names, such as the decorations, also as an array: { decorations: ['bold'] }.
// tintwright.run(['--format', 'span', 'abc']) runs the tool's own command line, as if with an
// empty standard input: { status, stdout, stderr }.
// tintwright.timeMarkup('text', 10000) times the engine alone: microseconds per markup of the
// text in the window's two colours, measured inside the engine.
// Every value is taken as the tool takes it, and checked by the engine; the colours default
// to the page's first ones, the format to the tool's.

import { cssOf, letterList } from './engine.mjs';

const describe = (value) => (typeof value === 'string' ? JSON.stringify(value) : String(value));
// skipSpaces as the tool writes it: skip-spaces.
const kebab = (name) => name.replace(/[A-Z]/g, (letter) => `-${letter.toLowerCase()}`);

// The value of a setting as its control would hold it: a flag '1' or '0', a list joined by commas.
function valueOf(setting, value) {
  if (setting.kind === 'flag') {
    if (typeof value !== 'boolean') throw new TypeError(`${setting.name} takes true or false, not ${describe(value)}`);
    return value ? '1' : '0';
  }
  return Array.isArray(value) ? value.join(',') : String(value);
}

// The settings of options ({ name: value }) by their names in the catalogue; a name of a
// list's choice (bold) adds it to the list.
function settingsOf(catalogue, options) {
  if (options === null || typeof options !== 'object') {
    throw new TypeError(`the settings must be an object, such as { bold: true }, not ${describe(options)}`);
  }
  const values = new Map();
  const offered = catalogue.settings.filter((s) => !s.operand);
  for (const [given, value] of Object.entries(options)) {
    const name = kebab(given);
    const setting = offered.find((s) => s.name === name);
    const list = offered.find((s) => s.kind === 'names' && s.choices.some((c) => c.name === name));
    if (setting) {
      values.set(setting.name, valueOf(setting, value));
    } else if (list) {
      if (valueOf({ kind: 'flag', name }, value) === '1') values.set(list.name, [values.get(list.name), name].filter(Boolean).join(','));
    } else {
      throw new TypeError(`${describe(given)} is no setting; the settings are ${offered.map((s) => s.name).join(', ')}`);
    }
  }
  return values;
}

export function consoleApi(engine) {
  const catalogue = engine.catalogue();
  const byKind = (kind) => catalogue.settings.find((s) => s.kind === kind);
  const stops = byKind('stops');
  // The format is the menu whose choices say what more they show (their decorations).
  const format = catalogue.settings.find((s) => s.kind === 'name' && s.key !== '' && s.choices.some((c) => c.more !== ''));
  const generate = (text, colours = stops.fallback.split(','), formatName = format.fallback, options = {}) => {
    if (typeof text !== 'string') throw new TypeError(`the text must be a string, not ${describe(text)}`);
    if (!Array.isArray(colours)) throw new TypeError("a list of two or more colours is needed, such as ['#ff0000', '#0000ff']");
    for (const colour of colours) {
      const { stops: one, error } = typeof colour === 'string' ? engine.parseStops(colour) : {};
      if (error) throw new TypeError(error);
      if (one?.length !== 1) throw new TypeError(`${describe(colour)} is not one colour stop`);
    }
    const values = new Map([[engine.operand(), text], [stops.name, colours.join(',')], [format.name, String(formatName)]]);
    for (const [name, value] of settingsOf(catalogue, options)) values.set(name, value);
    const result = engine.generate(values, { strictly: true });
    const error = result.notes.find(({ kind }) => kind === 'error');
    if (error) throw new TypeError(error.text);
    // The letters are made when asked for: a script that wants only the markup does not wait.
    let letters = null;
    return {
      markup: result.markup,
      get letters() {
        letters ??= letterList(result.letters).map(({ letter, colour }) => ({ letter, colour: colour === null ? null : cssOf(colour) }));
        return letters;
      },
    };
  };
  const run = (args) => {
    if (!Array.isArray(args) || !args.every((arg) => typeof arg === 'string')) {
      throw new TypeError("the arguments must be a list of strings, such as ['--format', 'span', 'abc']");
    }
    return engine.run(args);
  };
  const timeMarkup = (text, rounds = 10000) => engine.timeMarkup(String(text), Math.max(1, Math.trunc(Number(rounds)) || 1));
  return Object.freeze({ generate, run, timeMarkup });
}
