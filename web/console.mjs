// The engine for the browser's console and the benchmark, as the page calls it:
// tintwright.generate('text', ['#ff0000', '#00ff00 25%', 'blue'], 'span'), and after the format
// { decorations: ['bold'], skipSpaces: true } or, with the format 'custom',
// { custom: '[c/{rrggbb}:{letter}]' }.
// Stops, format, decorations and custom format are taken as the tool takes them, each checked
// by the engine; the colours default to the page's first ones, defaultColours.

const describe = (value) => (typeof value === 'string' ? JSON.stringify(value) : String(value));

export function consoleApi(engine, defaultColours) {
  const generate = (text, colours = defaultColours, format = 'font',
    { decorations = [], custom = '', skipSpaces = false } = {}) => {
    if (typeof text !== 'string') throw new TypeError(`the text must be a string, not ${describe(text)}`);
    if (!Array.isArray(colours) || colours.length < 2) {
      throw new TypeError("a list of two or more colours is needed, such as ['#ff0000', '#0000ff']");
    }
    for (const colour of colours) {
      const { stops, error } = typeof colour === 'string' ? engine.parseStops(colour) : {};
      if (error) throw new TypeError(error);
      if (stops?.length !== 1) throw new TypeError(`${describe(colour)} is not one colour stop`);
    }
    if (!Array.isArray(decorations)) throw new TypeError("decorations must be a list of names, such as ['bold']");
    const result = engine.generate({
      text, stops: colours.join(','), format: String(format), decorations: decorations.join(','), custom: String(custom),
      skipSpaces: skipSpaces ? '1' : '',
    });
    if (result.error) throw new TypeError(result.error);
    return result;
  };
  return Object.freeze({ generate });
}
