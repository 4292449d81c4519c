// Runs the page: every change updates the markup, the preview, the command and the address at
// once; Enter and Copy copy the markup, Copy link the address, Copy command the tool's command
// line, Clear empties the text. Each handler ends by updating the view once.
import { copyText } from './clipboard.mjs';
import { addressOf, readAddress } from './state.mjs';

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

// Runs the page over parts: { elements, engine, status, panel, preview }.
export class PageController {
  constructor(parts) {
    Object.assign(this, parts);
    this.text = parts.panel.operand().place;
    this.stops = parts.panel.stopsEditor();
    this.darkScheme = window.matchMedia('(prefers-color-scheme: dark)').matches;
    this.problem = null;  // what the status line says is wrong, until it is put right
    this.written = { whole: true };
    this.address = addressWriter(() => {
      this.written = addressOf(this.panel.values(), this.engine, this.darkScheme);
      return this.written.fragment;
    });
    this.listen();
  }

  // changed: the setting whose control changed, where that control holds no setting of its
  // own and only puts others in place.
  update(changed = null) {
    const { markup, command } = this.elements;
    const values = this.panel.values(changed);
    const result = this.engine.generate(values);
    this.panel.show(result.notes);
    markup.value = result.markup ?? '';
    command.textContent = result.markup === null ? '' : this.engine.command(this.panel.values());
    this.preview.show(result.letters, this.panel.chosenNames());
    this.preview.setLook(result.notes.find(({ kind }) => kind === 'look')?.text ?? '');
    const problem = this.stops?.read().problem ?? result.notes.find(({ kind }) => kind === 'error')?.text ?? null;
    this.status.changed();
    if (problem !== this.problem) this.status.show(problem ?? '', problem !== null);
    this.problem = problem;
    this.address.schedule();
  }

  // Puts what the address holds in place, and says which of its keys were left out and why
  // the first refused was.
  restore() {
    this.address.read();
    const { values, ignored, said } = readAddress(window.location.hash, this.engine, this.darkScheme);
    this.panel.set(values);
    this.update();
    if (ignored.length > 0) {
      this.problem = `Ignored in the address: ${ignored.join(', ')}${said === '' ? '' : `. ${said}`}`;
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

  copyCommand() {
    const command = this.elements.command.textContent;
    if (command === '') this.status.notice('Nothing to copy');
    else this.copy(command, 'Copied');
  }

  copyLink() {
    this.address.flush();
    this.copy(window.location.href, this.written.whole ? 'Link copied' : 'Link copied without the text, too long for an address');
  }

  // Empties the text as if deleted by hand, so that Ctrl+Z brings it back.
  clear() {
    const { text } = this;
    text.focus();
    text.select();
    if (text.value !== '' && !document.execCommand('delete')) text.value = '';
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
    const { elements, text } = this;
    const on = (element, type, handle) => element.addEventListener(type, handle);
    // Enter in the text box copies the markup.
    on(document, 'keydown', (event) => {
      if (event.key !== 'Enter' || event.shiftKey || event.ctrlKey || event.altKey || event.metaKey) return;
      if (event.isComposing || event.target !== text) return;
      event.preventDefault();
      this.copyMarkup();
    });
    on(elements.copy, 'click', () => this.copyMarkup());
    on(elements.copyLink, 'click', () => this.copyLink());
    on(elements.copyCommand, 'click', () => this.copyCommand());
    on(elements.clear, 'click', () => this.clear());
    on(elements.reverse, 'click', () => this.reverse());
    on(elements.swap, 'click', () => this.swap());
    on(window, 'hashchange', () => this.restore());
    on(window, 'pagehide', () => this.address.flush());
  }
}
