// The page's side of Tintwright: the window's text box, colours, OK and Clear with its two
// states, and the preview. Every letter count and every colour comes from the engine compiled
// to WebAssembly; this file only moves text in and out of it and updates the page.
'use strict';
(() => {
  // Only the first MaxTextLength letters are ever coloured; the text box holds no more.
  const MaxTextLength = 50;
  // The text box's bound in bytes of UTF-8 besides its letters, the window's: room for 20
  // accents on each of 50 Cyrillic letters. Laying out a letter's accents grows faster than
  // their number, and one letter of a few hundred thousand would hold up the page for minutes.
  const MaxTextBytes = 50 * (2 + 20 * 2);
  // One colour per letter at most: further stops could not all show.
  const MaxColours = MaxTextLength;
  // The module, gzipped: a third of the page's bytes to read and parse before it starts.
  const engineWasmGzipBase64 = '@ENGINE_WASM@';

  const decoder = new TextDecoder();

  // Text goes into the module as UTF-8 written here rather than by TextEncoder, whose call
  // costs more than a short text's bytes; a lone surrogate is written as U+FFFD, as
  // TextEncoder would. Returns the bytes written; heap needs 3 bytes per UTF-16 unit.
  const writeUtf8 = (text, heap, at) => {
    const begin = at;
    for (let i = 0; i < text.length; ++i) {
      let c = text.charCodeAt(i);
      if (c < 0x80) {
        heap[at++] = c;
      } else if (c < 0x800) {
        heap[at++] = 0xc0 | (c >> 6);
        heap[at++] = 0x80 | (c & 0x3f);
      } else if ((c & 0xfc00) === 0xd800 && (text.charCodeAt(i + 1) & 0xfc00) === 0xdc00) {
        c = 0x10000 + ((c & 0x3ff) << 10) + (text.charCodeAt(++i) & 0x3ff);
        heap[at++] = 0xf0 | (c >> 18);
        heap[at++] = 0x80 | ((c >> 12) & 0x3f);
        heap[at++] = 0x80 | ((c >> 6) & 0x3f);
        heap[at++] = 0x80 | (c & 0x3f);
      } else {
        if ((c & 0xf800) === 0xd800) c = 0xfffd;
        heap[at++] = 0xe0 | (c >> 12);
        heap[at++] = 0x80 | ((c >> 6) & 0x3f);
        heap[at++] = 0x80 | (c & 0x3f);
      }
    }
    return at - begin;
  };

  // Calls into the module. Strings go in and come out as UTF-8 in the module's memory, which
  // may grow during a call, so its byte view is looked up afresh each time.
  class Engine {
    constructor(module) {
      this.module = module;
    }

    // Writes text into the module as UTF-8, calls use with its address and length, frees it.
    withText(text, use) {
      const m = this.module;
      const at = m._malloc(3 * text.length + 1);
      try {
        return use(at, writeUtf8(text, m.HEAPU8, at));
      } finally {
        m._free(at);
      }
    }

    // How many letters text has, counting no further than stopAt.
    countLetters(text, stopAt) {
      return this.withText(text, (at, size) => this.module._tw_count_letters(at, size, stopAt));
    }

    // Whether text keeps within the text box's bounds.
    fitsTextBox(text) {
      return this.withText(text, (at, size) =>
        size <= MaxTextBytes && this.module._tw_count_letters(at, size, MaxTextLength + 1) <= MaxTextLength);
    }

    // How many UTF-16 units from the start of inserted can go between before and after with
    // the whole within the text box's bounds: whole letters only, as many as fit. No more of
    // inserted is handed to the module than can fit, each unit taking a byte at least; two
    // units more show whether the last of them ends its letter.
    fittingLength(before, inserted, after) {
      const m = this.module;
      const piece = inserted.length > MaxTextBytes + 2 ? inserted.slice(0, MaxTextBytes + 2) : inserted;
      const at = m._malloc(3 * (before.length + piece.length + after.length) + 1);
      try {
        const beforeSize = writeUtf8(before, m.HEAPU8, at);
        const pieceSize = writeUtf8(piece, m.HEAPU8, at + beforeSize);
        const afterSize = writeUtf8(after, m.HEAPU8, at + beforeSize + pieceSize);
        const whole = piece.length === inserted.length;
        return m._tw_fitting_prefix(at, beforeSize, pieceSize, afterSize, whole, MaxTextLength, MaxTextBytes);
      } finally {
        m._free(at);
      }
    }

    // The colour text names, "#RRGGBB", "RRGGBB" or "#RGB" as the tool reads it, as a TColor;
    // null for anything else.
    parseColour(text) {
      const colour = this.withText(text, (at, size) => this.module._tw_parse_colour(at, size)) >>> 0;
      return colour === 0xffffffff ? null : colour;
    }

    // The markup of text in format, its colours running through stops (TColor values), and
    // each letter with the colour the preview gives it.
    generate(text, stops, format) {
      const m = this.module;
      // One block for where the result lies (five words), the stops, the format's name and
      // the text.
      const stopsAt = 5 * 4;
      const formatAt = stopsAt + 4 * stops.length;
      const textAt = formatAt + 3 * format.length;
      const block = m._malloc(textAt + 3 * text.length + 1);
      try {
        m.HEAPU32.set(stops, (block + stopsAt) >>> 2);
        const formatSize = writeUtf8(format, m.HEAPU8, block + formatAt);
        const size = writeUtf8(text, m.HEAPU8, block + textAt);
        const generated = m._tw_generate(block + textAt, size, block + stopsAt, stops.length, block + formatAt,
          formatSize, block);
        if (generated === 0) throw new Error(`no format named ${JSON.stringify(format)}`);
        const words = m.HEAPU32;
        const [markupAt, markupSize, count, unitsAt, coloursAt] = words.subarray(block >>> 2, (block >>> 2) + 5);
        const markup = decoder.decode(m.HEAPU8.subarray(markupAt, markupAt + markupSize));
        // Each letter is the next piece of the text, of the length the engine measured.
        const letters = new Array(count);
        for (let i = 0, at = 0; i < count; ++i) {
          const units = words[(unitsAt >>> 2) + i];
          letters[i] = { letter: text.slice(at, at + units), colour: words[(coloursAt >>> 2) + i] };
          at += units;
        }
        m._tw_release(generated);
        return { markup, letters };
      } finally {
        m._free(block);
      }
    }

    versions() {
      const m = this.module;
      const text = (pointer) => {
        const end = m.HEAPU8.indexOf(0, pointer);
        return decoder.decode(m.HEAPU8.subarray(pointer, end));
      };
      return { utf8proc: text(m._tw_utf8proc_version()), unicode: text(m._tw_unicode_version()) };
    }
  }

  // A TColor (0x00BBGGRR) as CSS writes it.
  const cssOf = (colour) => {
    const rgb = ((colour & 0xff) << 16) | (colour & 0xff00) | ((colour >> 16) & 0xff);
    return `#${rgb.toString(16).padStart(6, '0')}`;
  };
  // The colour midway between two TColors, each channel rounded half up.
  const midway = (a, b) => [0, 8, 16].reduce(
    (colour, shift) => colour | (Math.round((((a >> shift) & 0xff) + ((b >> shift) & 0xff)) / 2) << shift), 0);

  // What comes before the first line break (CR, LF, VT, FF, NEL, U+2028, U+2029): the text box
  // holds one line, and takes the first of several pasted or dropped, as the window does.
  const lineBreak = /[\n\v\f\r\u0085\u2028\u2029]/;
  const firstLine = (data) => {
    const found = lineBreak.exec(data);
    return found === null ? data : data.slice(0, found.index);
  };

  // How long a notice about the text box stays on the status line.
  const NoticeMilliseconds = 4000;
  // Changes to the text box that insert text, checked before the browser makes them.
  const Insertions = new Set(
    ['insertText', 'insertReplacementText', 'insertFromPaste', 'insertFromDrop', 'insertFromYank']);

  function startPage(engine) {
    const byId = (id) => document.getElementById(id);
    const text = byId('text');
    const markup = byId('markup');
    const preview = byId('preview');
    const start = byId('start');
    const end = byId('end');
    const stops = byId('stops');
    const addStop = byId('add-stop');
    const background = byId('background');
    const format = byId('format');
    const ok = byId('ok');
    const clear = byId('clear');
    const copy = byId('copy');
    const status = byId('status');

    // The text box's value after the last change that was let through.
    let accepted = text.value;
    // Counts OKs and Clears, so that a copy finishing late does not report on a newer state.
    let generation = 0;

    // The status line, a live region, says what became of the last OK or Copy; a notice about
    // the text box takes its place for a few seconds. Neither moves the focus.
    let lasting = { message: '', kind: '' };
    let noticeTimer = 0;
    let displayed = 0;  // counts messages, so that one held back does not cover a newer one
    // A message equal to the one shown is taken away for one painted frame first, so that it
    // is seen and heard again; every message fades in.
    const display = async ({ message, kind }) => {
      const turn = ++displayed;
      if (message !== '' && status.textContent === message) {
        status.textContent = '';
        await new Promise((resolve) => requestAnimationFrame(() => setTimeout(resolve, 0)));
        if (turn !== displayed) return;
      }
      status.textContent = message;
      status.className = kind;
      if (message !== '') status.animate([{ opacity: 0 }, { opacity: 1 }], { duration: 250, easing: 'ease-out' });
    };
    const showStatus = (message, failed) => {
      clearTimeout(noticeTimer);
      lasting = { message, kind: failed ? 'failed' : '' };
      display(lasting);
    };
    const showNotice = (message) => {
      clearTimeout(noticeTimer);
      display({ message, kind: 'notice' });
      noticeTimer = setTimeout(() => display(lasting), NoticeMilliseconds);
    };
    // Says that a change was cut to fit, or refused when none of it went in, naming the bound
    // that attempt, the text the change would have made, passes: the letters, else the bytes.
    const noticeLimit = (attempt, cut) => {
      const bound = engine.countLetters(attempt, MaxTextLength + 1) > MaxTextLength
        ? `${MaxTextLength} letters` : `${MaxTextBytes.toLocaleString('en')} bytes`;
      showNotice(cut ? `Cut to ${bound}` : `The text box holds ${bound}`);
    };

    // Chromium makes an inserted text one undo step with the typing before and after it;
    // moving the caret away and back ends the step, as the window does.
    const endUndoStep = () => {
      const { selectionStart: from, selectionEnd: to, selectionDirection: direction, value } = text;
      if (value === '') return;
      const away = from === 0 ? value.length : 0;
      text.setSelectionRange(away, away);
      text.setSelectionRange(from, to, direction);
    };

    // Keeps the text box to one line of MaxTextLength letters as the engine counts them and
    // MaxTextBytes bytes, as the window does. A change that does not fit is stopped before the
    // browser makes it, and what fits of it goes in instead as one undo step: writing the
    // value would clear the undo history. A typed letter that does not fit is refused; a paste
    // or a drop keeps as many of its first letters as fit, in place of the selection.
    text.addEventListener('beforeinput', (event) => {
      if (!Insertions.has(event.inputType) || event.isComposing || !event.cancelable) return;
      const data = event.data ?? event.dataTransfer?.getData('text/plain') ?? null;
      if (data === null) return;
      const { selectionStart: from, selectionEnd: to, value } = text;
      const before = value.slice(0, from);
      const after = value.slice(to);
      const line = firstLine(data);
      const kept = line.slice(0, engine.fittingLength(before, line, after));
      if (kept.length === data.length) return;
      event.preventDefault();
      const typed = event.inputType === 'insertText';
      if (kept.length < line.length) noticeLimit(before + line.slice(0, MaxTextBytes + 2) + after, kept !== '');
      if (kept === '' && (from === to || typed)) return;
      endUndoStep();
      if (!document.execCommand('insertText', false, kept)) {
        text.setRangeText(kept, from, to, 'end');
        accepted = text.value;
      }
      endUndoStep();
    });

    // What beforeinput could not stop (a change while composing, or one the browser gives no
    // text for) is cut here, after the fact: the text box keeps the change's first letters
    // that fit, at the cost of its undo history.
    const limitLetters = () => {
      const value = text.value;
      if (engine.fitsTextBox(value)) {
        accepted = value;
        return;
      }
      // The change put value[begin, caret) where the old text had something else or nothing;
      // what follows the caret is the old text's end.
      const old = accepted;
      const caret = text.selectionEnd ?? value.length;
      const tail = value.length - caret;
      let begin = 0;
      const beginLimit = Math.min(caret, old.length - tail);
      while (begin < beginLimit && old[begin] === value[begin]) ++begin;
      if (begin > 0 && /[\uD800-\uDBFF]/.test(value[begin - 1])) --begin;  // not inside a pair
      const before = value.slice(0, begin);
      const inserted = value.slice(begin, caret);
      const after = value.slice(caret);
      const kept = inserted.slice(0, engine.fittingLength(before, inserted, after));
      if (engine.fitsTextBox(before + kept + after)) {
        text.value = accepted = before + kept + after;
        text.setSelectionRange(before.length + kept.length, before.length + kept.length);
      } else {
        text.value = old;
        text.setSelectionRange(begin, begin);
      }
      noticeLimit(value, kept !== '');
    };

    const colourInputs = () => [start, ...stops.querySelectorAll('input'), end];

    const okClick = async () => {
      if (ok.disabled) return;
      const wasFocused = document.activeElement === ok;
      ok.disabled = true;
      clear.disabled = false;
      if (wasFocused) clear.focus();
      const current = ++generation;
      showStatus('', false);
      const letters = text.value;
      const colours = colourInputs().map((input) => engine.parseColour(input.value));
      if (letters === '') return;
      const generated = engine.generate(letters, colours, format.value);
      markup.value = generated.markup;
      preview.replaceChildren(...generated.letters.map(({ letter, colour }) => {
        const span = document.createElement('span');
        span.textContent = letter;  // shown as text, never read as markup
        span.style.color = cssOf(colour);
        return span;
      }));
      copy.disabled = false;
      const copied = await copyMarkup();
      if (current === generation) showStatus(copied ? 'Copied' : 'Not copied: press Copy', !copied);
    };

    const clearClick = () => {
      if (clear.disabled) return;
      const wasFocused = document.activeElement === clear;
      ++generation;
      markup.value = '';
      ok.disabled = false;
      clear.disabled = true;
      copy.disabled = true;
      preview.replaceChildren();
      preview.style.backgroundColor = background.value;
      showStatus('', false);
      if (wasFocused) text.focus();
    };

    // Browsers may refuse the clipboard without a click of their own; then the selection's
    // copy command is tried, and failing that the Copy button is left to the user.
    const copyMarkup = async () => {
      try {
        await navigator.clipboard.writeText(markup.value);
        return true;
      } catch {
        const focused = document.activeElement;
        markup.select();
        let copied = false;
        try {
          copied = document.execCommand('copy');
        } catch {
          copied = false;
        }
        markup.setSelectionRange(0, 0);
        if (focused instanceof HTMLElement) focused.focus();
        return copied;
      }
    };

    const copyClick = async () => {
      const current = generation;
      const copied = await copyMarkup();
      if (current === generation) showStatus(copied ? 'Copied' : 'Not copied: select the markup and copy it', !copied);
    };

    const renumberStops = () => {
      [...stops.children].forEach((item, index) => {
        const number = index + 2;
        item.querySelector('label').firstChild.textContent = `Colour ${number} `;
        item.querySelector('button').setAttribute('aria-label', `Remove colour ${number}`);
      });
      addStop.disabled = stops.children.length + 2 >= MaxColours;
    };

    // A new stop goes in before the end colour, starting midway between its two neighbours.
    const addStopClick = () => {
      if (stops.children.length + 2 >= MaxColours) return;
      const inputs = colourInputs();
      const item = document.createElement('span');
      item.className = 'stop';
      const label = document.createElement('label');
      label.className = 'swatch';
      const input = document.createElement('input');
      input.type = 'color';
      input.value = cssOf(midway(engine.parseColour(inputs.at(-2).value), engine.parseColour(end.value)));
      label.append(document.createTextNode(''), input);
      const remove = document.createElement('button');
      remove.type = 'button';
      remove.textContent = '\u00d7';
      remove.addEventListener('click', () => {
        const next = item.nextElementSibling;
        item.remove();
        renumberStops();
        (next ? next.querySelector('input') : end).focus();
      });
      item.append(label, remove);
      stops.append(item);
      renumberStops();
      input.focus();
    };

    text.addEventListener('input', (event) => {
      if (!event.isComposing) limitLetters();
    });
    text.addEventListener('compositionend', limitLetters);
    // Enter outside the buttons presses OK, as in the window; a button takes its own Enter.
    document.addEventListener('keydown', (event) => {
      if (event.key !== 'Enter' || event.shiftKey || event.ctrlKey || event.altKey || event.metaKey) return;
      if (event.isComposing || (event.target !== text && event.target !== document.body)) return;
      event.preventDefault();
      okClick();
    });
    ok.addEventListener('click', okClick);
    clear.addEventListener('click', clearClick);
    copy.addEventListener('click', copyClick);
    addStop.addEventListener('click', addStopClick);
    background.addEventListener('input', () => {
      preview.style.backgroundColor = background.value;
    });

    const versions = engine.versions();
    byId('about').append(` Letters are counted as Unicode ${versions.unicode} defines them (utf8proc ${versions.utf8proc}).`);
    text.disabled = false;
    ok.disabled = false;
    text.focus();
  }

  // The console's way to the engine: colours and format as the tool takes them, each checked.
  const describe = (value) => (typeof value === 'string' ? JSON.stringify(value) : String(value));
  const consoleGenerate = (engine) => (text, colours = ['#ff0000', '#0000ff'], format = 'font') => {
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

  const decoded = atob(engineWasmGzipBase64);
  const gzipped = new Uint8Array(decoded.length);
  for (let i = 0; i < decoded.length; ++i) gzipped[i] = decoded.charCodeAt(i);
  // Unpacked by the browser from memory; a Response made from a stream fetches nothing.
  const unpacked = new Response(new Blob([gzipped]).stream().pipeThrough(new DecompressionStream('gzip')));
  unpacked.arrayBuffer().then((wasm) => TintwrightEngine({ wasmBinary: new Uint8Array(wasm) })).then((module) => {
    const engine = new Engine(module);
    startPage(engine);
    // The engine as OK calls it, for the browser's console and the benchmark:
    // tintwright.generate('text', ['#ff0000', '#00ff00', '#0000ff'], 'span').
    window.tintwright = Object.freeze({
      generate: consoleGenerate(engine),
    });
    document.documentElement.dataset.ready = 'true';
    performance.mark('tintwright-ready');
  }, (error) => {
    document.getElementById('status').textContent = `The engine could not start: ${error}`;
  });
})();
