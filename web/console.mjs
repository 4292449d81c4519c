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
// Every value is taken as the tool takes it, and checked by the engine, which names options as
// a program does (skipSpaces); the colours default to the page's first ones, the format to the
// tool's.

import { programApi } from './program.mjs';

export function consoleApi(engine) {
  const catalogue = engine.catalogue();
  const stops = catalogue.settings.find((s) => s.kind === 'stops');
  // The format is the menu whose choices say what more they show (their decorations).
  const format = catalogue.settings.find((s) => s.kind === 'name' && s.key !== '' && s.choices.some((c) => c.more !== ''));
  const { gradient } = programApi(engine, { format: format.fallback });
  // The package's gradient, with the page's first colours and the tool's format unless told.
  const generate = (text, colours = stops.fallback.split(','), formatName = format.fallback, options = {}) => {
    if (!Array.isArray(colours)) throw new TypeError("a list of two or more colours is needed, such as ['#ff0000', '#0000ff']");
    const colour = gradient(colours, { ...options, [format.name]: String(formatName) });
    const markup = colour(text);
    // The letters are made when asked for: a script that wants only the markup does not wait.
    let letters = null;
    return {
      markup,
      get letters() {
        letters ??= colour.letters(text);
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
