// Runs the page: every change updates the markup, the preview, the length meter and the
// command at once, and the address when the page is idle; Enter and Copy copy the markup, Copy
// link the address, Copy command the tool's command line, Clear empties the text. Each handler
// ends by updating the view once.
import { copyText } from './clipboard.mjs';
import { SettingSteps, undoKey } from './history.mjs';
import { addressOf, readAddress } from './state.mjs';

// The address is rewritten a little after each change, with the latest fragment, and at most
// this often: browsers stop pages that rewrite it faster.
const AddressMilliseconds = 100;
// The Markup box holds the markup whole up to this many characters; past them, the start it can
// show, while Copy copies it all. A box holding millions of characters stalls every keystroke.
const MostMarkupHeld = 100000;
const MarkupShown = 20000;
// The command line is shown up to this many characters, and copied whole.
const MostCommandShown = 2000;
// The length meter is said to a screen reader at most this often while typing.
const MeterSaidMilliseconds = 1000;

// The start of text, at most most UTF-16 units, not cut inside a surrogate pair.
function startOf(text, most) {
  if (text.length <= most) return text;
  const end = /[\uD800-\uDBFF]/.test(text[most - 1]) ? most - 1 : most;
  return text.slice(0, end);
}

// Says text in element (a polite live region) at most once in a while, the latest text last.
function throttledSaying(element) {
  let timer = 0;
  let waiting = null;
  let lastSaid = 0;
  const say = () => {
    timer = 0;
    lastSaid = performance.now();
    if (element.textContent !== waiting) element.textContent = waiting;
  };
  return (text) => {
    waiting = text;
    if (timer !== 0) return;
    timer = setTimeout(say, Math.max(0, lastSaid + MeterSaidMilliseconds - performance.now()));
  };
}

// Rewrites the address's fragment with history.replaceState, off the path of the change that
// asked for it; flush() writes it at once. A fragment put in the address meanwhile (a link to
// this page, an edit in the address bar) is left for hashchange to read: the writer only
// replaces the fragment it wrote or was told was read (held).
function addressWriter(fragmentNow) {
  let timer = 0;
  let idle = 0;
  let held = window.location.hash;
  const write = () => {
    clearTimeout(timer);
    timer = 0;
    cancelIdleCallback(idle);
    idle = 0;
    if (window.location.hash !== held) return;
    const fragment = fragmentNow();
    if (fragment !== held) window.history.replaceState(null, '', fragment);
    held = window.location.hash;
  };
  return {
    // Written when the page is next idle, not on the path of typing.
    schedule() {
      if (timer === 0) timer = setTimeout(() => { idle = requestIdleCallback(write, { timeout: 1000 }); }, AddressMilliseconds);
    },
    flush: write,
    // The address's fragment was read into the page.
    read() {
      held = window.location.hash;
    },
  };
}

// Runs the page over parts: { elements, engine, status, panel, preview, player (the motion's),
// steps (the text box's undo steps) }.
export class PageController {
  constructor(parts) {
    Object.assign(this, parts);
    this.text = parts.panel.operand().place;
    this.stops = parts.panel.stopsEditor();
    this.lines = parts.panel.marked('multiline');  // the control that lets the text box take several lines
    this.delay = parts.panel.marked('frameDelay');  // the time between the preview's frames
    this.several = false;  // whether the text box takes several lines now
    this.problem = null;  // what the status line says is wrong, until it is put right
    this.fault = null;    // what a control holds that the page cannot take, if anything
    this.markup = '';     // the whole markup, which the Markup box may hold only the start of
    this.sayMeter = throttledSaying(parts.elements.meterSaid);
    this.written = { whole: true };
    this.settingSteps = new SettingSteps();
    this.typedIn = null;  // the field the last change was typed in, if it was one
    this.address = addressWriter(() => {
      this.written = addressOf(this.panel.values(), this.engine);
      return this.written.fragment;
    });
    this.listen();
  }

  // changed: the setting whose control changed, where that control holds no setting of its
  // own and only puts others in place.
  update(changed = null) {
    // A change the page makes to the text box on its way is part of this update.
    if (this.updating) return;
    this.updating = true;
    try {
      this.fitTextBox();
      this.refresh(changed);
    } finally {
      this.updating = false;
    }
  }

  refresh(changed) {
    const values = this.panel.values(changed);
    const result = this.engine.generate(values, { frames: true });
    this.panel.show(result.notes);
    const problem = this.stops?.read().problem ?? result.notes.find(({ kind }) => kind === 'error')?.text ?? null;
    this.showStale(problem);
    if (problem === null) this.showResult(result);
    else this.player.show(1, 0);
    this.fault = problem;
    this.status.changed();
    if (problem !== this.problem) this.status.show(problem ?? '', problem !== null);
    this.problem = problem;
    this.address.schedule();
  }

  showResult(result) {
    this.showMarkup(result.markup ?? '');
    this.showCommand(result.markup === null ? '' : this.engine.command(this.panel.values()));
    this.showMeter(result.notes);
    this.preview.setLook(result.notes.find(({ kind }) => kind === 'look')?.text ?? 'paper');
    this.preview.show(result.letters, this.panel.chosenNames());
    this.player.show(result.frames, Number(this.delay?.get() || this.delay?.setting.fallback));
    const settings = this.panel.values();
    settings.delete(this.panel.operand().setting.name);
    this.settingSteps.record(settings, this.typedIn);
  }

  // While a field holds what cannot be taken yet (a number or a colour half typed), the
  // preview, markup, meter and command stay as they last were, the preview dimmed and the
  // field's message beside it, so that what shows is not taken for the result.
  showStale(problem) {
    const { preview, stale } = this.elements;
    preview.classList.toggle('stale', problem !== null);
    stale.hidden = problem === null;
    if (stale.textContent !== (problem ?? '')) stale.textContent = problem ?? '';
  }

  // Undoes (asked, 'undo') or redoes ('redo') the last change of the settings, the text aside.
  stepSettings(asked) {
    const state = asked === 'undo' ? this.settingSteps.undo() : this.settingSteps.redo();
    if (state === null) {
      this.status.notice(asked === 'undo' ? 'Nothing to undo' : 'Nothing to redo');
      return;
    }
    this.panel.set(state);
    this.settingSteps.replaying = true;
    try {
      this.update();
    } finally {
      this.settingSteps.replaying = false;
    }
  }

  // Makes the text box take several lines, or one, as asked. Back to one line, it keeps the
  // text's first line, as a step Ctrl+Z takes back.
  fitTextBox() {
    const several = this.lines?.get() === '1';
    if (several === this.several) return;
    this.several = several;
    const { text } = this;
    text.classList.toggle('several', several);
    text.rows = several ? 6 : 1;
    // A screen reader says whether Enter makes a line or copies.
    text.setAttribute('aria-multiline', String(several));
    const { firstLine, count } = this.engine.lines(text.value);
    if (several || count <= 1) return;
    const focused = document.activeElement;
    text.focus();
    text.select();
    this.steps.endStep();
    if (!document.execCommand('insertText', false, text.value.slice(0, firstLine))) text.value = text.value.slice(0, firstLine);
    this.steps.endStep();
    focused?.focus();
    this.status.notice(`Kept the first line of ${count.toLocaleString('en')}`);
  }

  showMarkup(markup) {
    this.markup = markup;
    const held = markup.length <= MostMarkupHeld ? markup : startOf(markup, MarkupShown);
    if (this.elements.markup.value !== held) this.elements.markup.value = held;
    this.held = held.length;
  }

  showCommand(command) {
    this.command = command;
    const shown = command.length <= MostCommandShown ? command : `${startOf(command, MostCommandShown)} \u2026`;
    if (this.elements.command.textContent !== shown) this.elements.command.textContent = shown;
  }

  // The length of the markup as its destination counts it, and whether the box holds it whole.
  showMeter(notes) {
    const lines = notes.filter(({ kind }) => kind === 'meter' || kind === 'meter-passed' || kind === 'warning')
      .map(({ kind, text }) => ({ text, passed: kind !== 'meter' }));
    if (this.held < this.markup.length) {
      lines.push({ text: 'The box holds the start of the markup; Copy copies it whole', passed: false });
    }
    const { meter } = this.elements;
    meter.replaceChildren(...lines.map(({ text, passed }) => {
      const line = document.createElement('span');
      line.textContent = text;
      if (passed) line.className = 'passed';
      return line;
    }), ...this.fixes(notes));
    this.sayMeter(lines.map(({ text }) => text).join('. '));
  }

  // A button for each fix the engine offers ("group=2" and its label), which puts it in place.
  fixes(notes) {
    return notes.filter(({ kind }) => kind === 'fix').map(({ setting, text }) => {
      const [name, value] = setting.split('=');
      const button = document.createElement('button');
      button.type = 'button';
      button.textContent = text;
      button.addEventListener('click', () => {
        this.panel.set(new Map([[name, value]]));
        this.update();
      });
      return button;
    });
  }

  // Puts what the address holds in place, and says which of its keys were left out and why.
  restore() {
    this.address.read();
    const { values, said } = readAddress(window.location.hash, this.engine);
    const before = this.text.value;
    this.panel.set(values);
    if (this.text.value !== before) this.steps.forget();
    this.update();
    if (said !== '') {
      this.problem = said;
      this.status.show(this.problem, true);
    }
  }

  async copy(what, copied) {
    const done = await copyText(what);
    this.status.answer(done ? copied : 'Not copied: select the markup and copy it', !done);
  }

  // While a control holds what the page cannot take, the markup, command and address are the
  // last it could make, not what the controls show: none is copied, and the answer says why.
  refused() {
    if (this.fault !== null) this.status.answer(`Not copied: ${this.fault}`, true);
    return this.fault !== null;
  }

  // Copies the whole markup; an empty one leaves the clipboard as it is.
  copyMarkup() {
    if (this.refused()) return;
    if (this.markup === '') this.status.notice('Nothing to copy');
    else this.copy(this.markup, 'Copied');
  }

  copyCommand() {
    if (this.refused()) return;
    if (this.command === '') this.status.notice('Nothing to copy');
    else this.copy(this.command, 'Copied');
  }

  copyLink() {
    if (this.refused()) return;
    this.address.flush();
    this.copy(window.location.href, this.written.whole ? 'Link copied' : 'Link copied without the text, too long for an address');
  }

  // Empties the text as if deleted by hand, so that Ctrl+Z brings it back.
  clear() {
    const { text } = this;
    text.focus();
    text.select();
    this.steps.endStep();
    if (text.value !== '' && !document.execCommand('delete')) text.value = '';
    this.steps.endStep();
    this.update();
  }

  // New random colours, as many as there are stops (two to sixteen), from a seed drawn here:
  // the address keeps the colours.
  randomColours() {
    const count = Math.min(Math.max(this.stops.stops().length, 2), 16);
    const [seed] = crypto.getRandomValues(new Uint32Array(1));
    this.stops.set(this.engine.parseStops(this.engine.randomStops(count, seed)).stops);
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
    // Enter in the text box copies the markup; in several lines, it starts a new one.
    on(document, 'keydown', (event) => {
      if (event.key !== 'Enter' || event.shiftKey || event.ctrlKey || event.altKey || event.metaKey) return;
      if (this.several) return;
      if (event.isComposing || event.target !== text) return;
      event.preventDefault();
      this.copyMarkup();
    });
    // Outside the text box, whose typing has its own steps, Ctrl+Z and Ctrl+Shift+Z or Ctrl+Y
    // undo and redo the settings' changes.
    on(document, 'keydown', (event) => {
      const asked = event.target === text ? null : undoKey(event);
      if (asked === null) return;
      event.preventDefault();
      this.stepSettings(asked);
    });
    // A change typed in a field goes on with the step typed there before it; a click or a key
    // of its own (Alt+Up) ends that.
    const typing = (event) => {
      this.typedIn = event.type === 'input' && event.target.matches('input:not([type="checkbox"])') ? event.target : null;
    };
    for (const type of ['input', 'click', 'keydown']) document.addEventListener(type, typing, true);
    on(elements.undo, 'click', () => this.stepSettings('undo'));
    on(elements.redo, 'click', () => this.stepSettings('redo'));
    on(elements.copy, 'click', () => this.copyMarkup());
    on(elements.copyLink, 'click', () => this.copyLink());
    on(elements.copyCommand, 'click', () => this.copyCommand());
    on(elements.clear, 'click', () => this.clear());
    on(elements.random, 'click', () => this.randomColours());
    on(elements.reverse, 'click', () => this.reverse());
    on(elements.swap, 'click', () => this.swap());
    on(window, 'hashchange', () => this.restore());
    on(window, 'pagehide', () => this.address.flush());
  }
}
