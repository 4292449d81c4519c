// The page's settings and the address's fragment, both ways, as the engine reads and writes
// them: which settings a fragment holds, each checked by the engine's rules, and the fragment
// of the settings shown, defaults left out.
import { readFragment, writeFragment } from './fragment.mjs';

// The most characters the text may take in the address once encoded: a longer address costs
// the browser much more than the page's update to write, and may be refused.
export const MostAddressText = 16384;

// The address's keys, from the engine's catalogue: every one, and those whose values are lists.
function addressKeys(engine) {
  const keyed = engine.catalogue().settings.filter(({ key }) => key !== '');
  return {
    known: new Set(keyed.map(({ key }) => key)),
    lists: new Set(keyed.filter(({ kind }) => kind === 'stops' || kind === 'names').map(({ key }) => key)),
  };
}

// What fragment asks for: { values: a Map of each setting's name to its value (the text only
// where given), ignored: the keys left out, in the address's order, said: which those are and
// why, or '' }. The engine is handed every key, those the fragment could not read among them,
// so that it names them all in order.
export function readAddress(fragment, engine) {
  const { values, ignored, keys } = readFragment(fragment, addressKeys(engine));
  const read = engine.readAddress(keys.map((key) => [key, values.get(key) ?? '']), ignored);
  return { values: read.values, ignored: read.ignored, said: read.said };
}

// The fragment for the settings shown (a Map of name to value), and whether it holds the text
// whole: a text too long for an address is left out of it.
export function addressOf(values, engine) {
  const keys = addressKeys(engine);
  const { key: textKey } = engine.catalogue().settings.find(({ operand }) => operand);
  const entries = engine.address(values);
  const text = entries.find(([key]) => key === textKey);
  const whole = text === undefined || encodeURIComponent(text[1].toWellFormed()).length <= MostAddressText;
  return { fragment: writeFragment(whole ? entries : entries.filter(([key]) => key !== textKey), keys), whole };
}
