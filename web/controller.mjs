// Runs the page: every change updates the markup, the preview and the address at once; Enter
// and Copy copy the markup, Copy link the address, Clear empties the text. Each handler ends
// by updating the view once.
import { copyText } from './clipboard.mjs';
import { ChoiceKeys, MostAddressText, fragmentOf, stateFrom } from './state.mjs';

// The address is rewritten a little after each change, with the latest fragment, and at most
// this often: browsers stop pages that rewrite it faster.
const AddressMilliseconds = 100;

// Rewrites the address's fragment with history.replaceState, off the path of the change that
// asked for it; flush() writes it at once. A fragment put in the address meanwhile (a link to
// this page, an edit in the address bar) is left for hashchange to read: the writer only
// replaces the fragment it wrote or was told was read (held).
function addressWriter(fragmentNow) {
  let timer = 0;
  let held = window.location.hash;
  const write = () => {
    clearTimeout(timer);
    timer = 0;
    if (window.location.hash !== held) return;
    const fragment = fragmentNow();
    if (fragment !== held) window.history.replaceState(null, '', fragment);
    held = window.location.hash;
  };
  return {
    schedule() {
      if (timer === 0) timer = setTimeout(write, AddressMilliseconds);
    },
    flush: write,
    // The address's fragment was read into the page.
    read() {
      held = window.location.hash;
    },
  };
}

// Runs the page over parts: { elements, engine, status, stops, choices, preview, catalogue }.
export class PageController {
  constructor(parts) {
    Object.assign(this, parts);
    const { engine, catalogue } = parts;
    this.darkByDefault = window.matchMedia('(prefers-color-scheme: dark)').matches;
    this.defaults = {
      format: catalogue.formats[0]?.name ?? '', custom: '', decorations: '', skipSpaces: '',
      space: catalogue.spaces[0]?.name ?? '', hue: catalogue.hues[0]?.name ?? '',
    };
    this.defaultStops = engine.parseStops(catalogue.stops).stops;
    this.defaultBackground = parts.elements.background.defaultValue;
    // Each preset's stops as the engine writes them, to show which preset the stops are.
    this.presets = catalogue.presets.map(({ name, stops }) => ({ name, text: engine.stopsText(engine.parseStops(stops).stops) }));
    this.problem = null;  // what the status line says is wrong, until it is put right
    this.address = addressWriter(() => fragmentOf(this.state(), engine, this));
    this.listen();
  }

  // What the page shows, as the address holds it.
  state() {
    const { text, background, dark } = this.elements;
    return { text: text.value, stops: this.stops.stops(), choices: this.choices.read(), background: background.value,
      dark: dark.checked };
  }

  update() {
    const { text, markup, background, dark } = this.elements;
    const read = this.stops.read();
    const chosen = this.choices.read();
    const result = this.engine.generate({ text: text.value, stops: read.stops, ...chosen });
    markup.value = result.markup ?? '';
    this.preview.show(result.letters ?? [], chosen.decorations.split(','));
    this.preview.setBackground(background.value, dark.checked);
    background.disabled = dark.checked;
    this.choices.showPreset(this.presets.find((preset) => preset.text === read.stops)?.name);
    const problem = read.problem ?? result.error ?? null;
    this.status.changed();
    if (problem !== this.problem) this.status.show(problem ?? '', problem !== null);
    this.problem = problem;
    this.address.schedule();
  }

  // Puts what the address holds in place, and says which of its keys were left out. A choice
  // the address does not hold takes its default, so that a fragment edited in an open tab
  // gives the page a new tab would; the text alone stays, as a text too long for the address
  // is left out of it.
  restore() {
    const { text, background, dark } = this.elements;
    this.address.read();
    const { state: wanted, ignored, keys } = stateFrom(window.location.hash, this.engine);
    if (wanted.text !== undefined) text.value = wanted.text;
    this.stops.set(wanted.stops ?? this.defaultStops);
    background.value = wanted.background ?? this.defaultBackground;
    dark.checked = wanted.dark ?? this.darkByDefault;
    this.choices.set(this.defaults);
    ignored.push(...this.choices.set(wanted.choices).map((name) => ChoiceKeys[name]));
    ignored.sort((a, b) => keys.indexOf(a) - keys.indexOf(b));
    this.update();
    if (ignored.length > 0) {
      this.problem = `Ignored in the address: ${ignored.join(', ')}`;
      this.status.show(this.problem, true);
    }
  }

  async copy(what, copied) {
    const done = await copyText(what);
    this.status.answer(done ? copied : 'Not copied: select the markup and copy it', !done);
  }

  // Copies the markup; an empty one leaves the clipboard as it is.
  copyMarkup() {
    const { value } = this.elements.markup;
    if (value === '') this.status.notice('Nothing to copy');
    else this.copy(value, 'Copied');
  }

  copyLink() {
    this.address.flush();
    const whole = encodeURIComponent(this.elements.text.value.toWellFormed()).length <= MostAddressText;
    this.copy(window.location.href, whole ? 'Link copied' : 'Link copied without the text, too long for an address');
  }

  // Empties the text as if deleted by hand, so that Ctrl+Z brings it back.
  clear() {
    const { text } = this.elements;
    text.focus();
    text.select();
    if (text.value !== '' && !document.execCommand('delete')) text.value = '';
    this.update();
  }

  choosePreset() {
    const chosen = this.catalogue.presets.find(({ name }) => name === this.elements.preset.value);
    if (chosen) this.stops.set(this.engine.parseStops(chosen.stops).stops);
    this.update();
  }

  reverse() {
    this.stops.set(this.engine.reverseStops(this.stops.stops()));
    this.update();
  }

  // Exchanges the colours of the first and last stops, each keeping its place.
  swap() {
    const list = this.stops.stops();
    const [first, last] = [list[0], list.at(-1)];
    this.stops.set([{ ...first, colour: last.colour }, ...list.slice(1, -1), { ...last, colour: first.colour }]);
    this.update();
  }

  listen() {
    const { elements } = this;
    const on = (element, type, handle) => element.addEventListener(type, handle);
    on(elements.text, 'input', () => this.update());
    // Enter in the text box copies the markup.
    on(document, 'keydown', (event) => {
      if (event.key !== 'Enter' || event.shiftKey || event.ctrlKey || event.altKey || event.metaKey) return;
      if (event.isComposing || event.target !== elements.text) return;
      event.preventDefault();
      this.copyMarkup();
    });
    on(elements.copy, 'click', () => this.copyMarkup());
    on(elements.copyLink, 'click', () => this.copyLink());
    on(elements.clear, 'click', () => this.clear());
    on(elements.preset, 'change', () => this.choosePreset());
    on(elements.reverse, 'click', () => this.reverse());
    on(elements.swap, 'click', () => this.swap());
    on(elements.background, 'input', () => this.update());
    on(elements.dark, 'change', () => this.update());
    on(window, 'hashchange', () => this.restore());
    on(window, 'pagehide', () => this.address.flush());
  }
}
