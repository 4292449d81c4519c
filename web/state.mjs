// The page's state and the address's fragment, both ways: which choices a fragment holds,
// checked by the engine, and the fragment of the choices shown. Defaults are left out of the
// fragment but for the text, the stops and the format.
import { Keys, readFragment, writeFragment } from './fragment.mjs';

// The most characters the text may take in the address once encoded: a longer address costs
// the browser much more than the page's update to write, and may be refused.
export const MostAddressText = 16384;

// The fragment for state: { text, stops ([{ colour, position }]), choices (as the choices
// panel reads them), background (CSS hex), dark }, leaving out what equals its default:
// defaults' space and hue, defaultBackground, darkByDefault (the scheme's).
export function fragmentOf(state, engine, { defaults, defaultBackground, darkByDefault }) {
  const { text, stops, choices, background, dark } = state;
  const encodedText = encodeURIComponent(text.toWellFormed());
  const entries = [
    ...(encodedText.length <= MostAddressText ? [[Keys.text, text]] : []),
    // Each stop as RRGGBB, then its position if it has one.
    [Keys.stops, stops.map((stop) => engine.stopsText([stop]).replace(/^#/, '')).join(',')],
    [Keys.format, choices.format],
  ];
  const optional = [
    [Keys.custom, choices.custom, ''],
    [Keys.decorations, choices.decorations, ''],
    [Keys.space, choices.space, defaults.space],
    [Keys.hue, choices.hue, defaults.hue],
    [Keys.skipSpaces, choices.skipSpaces, ''],
    [Keys.background, background.replace(/^#/, ''), defaultBackground.replace(/^#/, '')],
    [Keys.dark, dark ? '1' : '0', darkByDefault ? '1' : '0'],
  ];
  for (const [key, value, fallback] of optional) {
    if (value !== fallback && value !== '') entries.push([key, value]);
  }
  return writeFragment(entries);
}

// What fragment asks for, each value checked: { text, stops, choices, background, dark }, each
// present only when given and sound; ignored: the keys left out; keys: all, in their order.
export function stateFrom(fragment, engine) {
  const { values, ignored, keys } = readFragment(fragment);
  const state = { choices: {} };
  const take = (key, read) => {
    if (!values.has(key)) return;
    const value = read(values.get(key));
    if (value === undefined) ignored.push(key);
  };
  take(Keys.text, (text) => {
    if (engine.lines(text).count > 1 || !engine.fits(text)) return undefined;
    return (state.text = text);
  });
  take(Keys.stops, (text) => {
    const { stops } = engine.parseStops(text);
    return stops && stops.length >= 2 ? (state.stops = stops) : undefined;
  });
  take(Keys.background, (text) => {
    const { stops } = engine.parseStops(text);
    if (!stops || stops.length !== 1 || stops[0].position !== null) return undefined;
    return (state.background = engine.stopsText(stops).toLowerCase());
  });
  take(Keys.dark, (flag) => (flag === '1' || flag === '0' ? (state.dark = flag === '1') : undefined));
  take(Keys.skipSpaces, (flag) => (flag === '1' || flag === '0' ? (state.choices.skipSpaces = flag === '1' ? '1' : '') : undefined));
  for (const [name, key] of [['format', Keys.format], ['custom', Keys.custom], ['decorations', Keys.decorations],
    ['space', Keys.space], ['hue', Keys.hue]]) {
    take(key, (value) => (state.choices[name] = value));
  }
  return { state, ignored, keys };
}

// Which key of the fragment holds each of the choices.
export const ChoiceKeys = Object.freeze({
  format: Keys.format, custom: Keys.custom, decorations: Keys.decorations, space: Keys.space, hue: Keys.hue,
});
