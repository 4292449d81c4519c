// The engine for the browser's console and the benchmark, as OK calls it:
// tintwright.generate('text', ['#ff0000', '#00ff00', '#0000ff'], 'span'). Colours and format
// are taken as the tool takes them, each checked.

const describe = (value) => (typeof value === 'string' ? JSON.stringify(value) : String(value));

export function consoleApi(engine) {
  const generate = (text, colours = ['#ff0000', '#0000ff'], format = 'font') => {
    if (typeof text !== 'string') throw new TypeError(`the text must be a string, not ${describe(text)}`);
    if (!Array.isArray(colours) || colours.length < 2) {
      throw new TypeError("a list of two or more colours is needed, such as ['#ff0000', '#0000ff']");
    }
    const stops = colours.map((colour) => {
      const parsed = typeof colour === 'string' ? engine.parseColour(colour) : null;
      if (parsed === null) throw new TypeError(`${describe(colour)} is not a colour: give #RRGGBB, RRGGBB or #RGB`);
      return parsed;
    });
    return engine.generate(text, stops, String(format));
  };
  return Object.freeze({ generate });
}
