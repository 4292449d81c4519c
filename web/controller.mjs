// Runs the page: every change updates the markup, the preview and the address at once; Enter
// and Copy copy the markup, Copy link the address, Clear empties the text. Each handler ends
// by updating the view once.
import { copyText } from './clipboard.mjs';
import { ChoiceKeys, DefaultBackground, MostAddressText, fragmentOf, stateFrom } from './state.mjs';

// The address is rewritten a little after each change, with the latest fragment, and at most
// this often: browsers stop pages that rewrite it faster.
const AddressMilliseconds = 100;

// Rewrites the address's fragment with history.replaceState, off the path of the change that
// asked for it; flush() writes it at once.
function addressWriter(fragmentNow) {
  let timer = 0;
  const write = () => {
    clearTimeout(timer);
    timer = 0;
    const fragment = fragmentNow();
    if (fragment !== window.location.hash) window.history.replaceState(null, '', fragment);
  };
  return {
    schedule() {
      if (timer === 0) timer = setTimeout(write, AddressMilliseconds);
    },
    flush: write,
  };
}

// parts: { elements, engine, status, stops, choices, preview, catalogue }.
export function controller(parts) {
  const { elements, engine, status, stops, choices, preview, catalogue } = parts;
  const { text, markup, background, dark } = elements;
  const darkByDefault = window.matchMedia('(prefers-color-scheme: dark)').matches;
  const defaults = { space: catalogue.spaces[0]?.name ?? '', hue: catalogue.hues[0]?.name ?? '' };
  // Each preset's stops as the engine writes them, to show which preset the stops are.
  const presets = catalogue.presets.map(({ name, stops: list }) => ({ name, text: engine.stopsText(engine.parseStops(list).stops) }));
  let problem = null;  // what the status line says is wrong, until it is put right

  const state = () => ({
    text: text.value, stops: stops.stops(), choices: choices.read(), background: background.value, dark: dark.checked,
  });
  const address = addressWriter(() => fragmentOf(state(), engine, { defaults, darkByDefault }));

  const update = () => {
    const read = stops.read();
    const chosen = choices.read();
    const result = engine.generate({ text: text.value, stops: read.stops, ...chosen });
    markup.value = result.markup ?? '';
    preview.show(result.letters ?? [], chosen.decorations.split(','));
    preview.setBackground(background.value, dark.checked);
    background.disabled = dark.checked;
    choices.showPreset(presets.find((preset) => preset.text === read.stops)?.name);
    const now = read.problem ?? result.error ?? null;
    if (now !== problem) status.show(now ?? '', now !== null);
    problem = now;
    address.schedule();
  };

  // Puts what the address holds in place, and says which of its keys were left out.
  const restore = () => {
    const { state: wanted, ignored, keys } = stateFrom(window.location.hash, engine);
    if (wanted.text !== undefined) text.value = wanted.text;
    if (wanted.stops) stops.set(wanted.stops);
    if (wanted.background) background.value = wanted.background;
    dark.checked = wanted.dark ?? darkByDefault;
    ignored.push(...choices.set(wanted.choices).map((name) => ChoiceKeys[name]));
    ignored.sort((a, b) => keys.indexOf(a) - keys.indexOf(b));
    update();
    if (ignored.length > 0) {
      problem = `Ignored in the address: ${ignored.join(', ')}`;
      status.show(problem, true);
    }
  };

  const copy = async (what, copied) => {
    const done = await copyText(what);
    status.show(done ? copied : 'Not copied: select the markup and copy it', !done);
  };

  text.addEventListener('input', update);
  document.addEventListener('keydown', (event) => {
    if (event.key !== 'Enter' || event.shiftKey || event.ctrlKey || event.altKey || event.metaKey) return;
    if (event.isComposing || event.target !== text) return;
    event.preventDefault();
    copy(markup.value, 'Copied');
  });
  elements.copy.addEventListener('click', () => copy(markup.value, 'Copied'));
  elements.copyLink.addEventListener('click', () => {
    address.flush();
    const whole = encodeURIComponent(text.value.toWellFormed()).length <= MostAddressText;
    copy(window.location.href, whole ? 'Link copied' : 'Link copied without the text, too long for an address');
  });
  // Emptied as if deleted by hand, so that Ctrl+Z brings the text back.
  elements.clear.addEventListener('click', () => {
    text.focus();
    text.select();
    if (text.value !== '' && !document.execCommand('delete')) text.value = '';
    update();
  });
  elements.preset.addEventListener('change', () => {
    const chosen = catalogue.presets.find(({ name }) => name === elements.preset.value);
    if (chosen) stops.set(engine.parseStops(chosen.stops).stops);
    update();
  });
  elements.reverse.addEventListener('click', () => {
    stops.set(engine.reverseStops(stops.stops()));
    update();
  });
  elements.swap.addEventListener('click', () => {
    const list = stops.stops();
    const [first, last] = [list[0], list.at(-1)];
    stops.set([{ ...first, colour: last.colour }, ...list.slice(1, -1), { ...last, colour: first.colour }]);
    update();
  });
  background.addEventListener('input', update);
  dark.addEventListener('change', update);
  window.addEventListener('hashchange', restore);
  window.addEventListener('pagehide', address.flush);
  if (background.value === '') background.value = DefaultBackground;
  return { update, restore };
}
