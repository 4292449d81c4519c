// Keeps the text box within the engine's limits, and to one line unless several lines are
// asked for, as the window's text box does. A change that does not fit is stopped before the
// browser makes it, and what fits of it goes in instead as one undo step of its own. A typed
// letter that does not fit is refused; a paste or a drop keeps as many letters of it (of its
// first line, in one line) as fit, in place of the selection.

// Changes to the text box that insert text, checked before the browser makes them.
// Shift+Enter and the like, refused in one line.
const LineBreaks = new Set(['insertLineBreak', 'insertParagraph']);
const Insertions = new Set(
  ['insertText', 'insertReplacementText', 'insertFromPaste', 'insertFromDrop', 'insertFromYank']);

// Where a change that was let through put its text: the change put value[begin, caret) where
// old had something else or nothing, and what follows the caret is old's end.
function changedRange(old, value, caret) {
  const tail = value.length - caret;
  let begin = 0;
  const beginLimit = Math.min(caret, old.length - tail);
  while (begin < beginLimit && old[begin] === value[begin]) ++begin;
  if (begin > 0 && /[\uD800-\uDBFF]/.test(value[begin - 1])) --begin;  // not inside a pair
  return { before: value.slice(0, begin), inserted: value.slice(begin, caret), after: value.slice(caret) };
}

// A change about to insert text: what fits of it (of its first line, in one line) goes in
// instead, as one undo step.
function cutInsertion(event, box, engine, limit, steps) {
  if (LineBreaks.has(event.inputType) && !limit.several() && event.cancelable) {
    event.preventDefault();
    return;
  }
  if (!Insertions.has(event.inputType) || event.isComposing || !event.cancelable) return;
  const data = event.data ?? event.dataTransfer?.getData('text/plain') ?? null;
  if (data === null) return;
  const { selectionStart: from, selectionEnd: to, value } = box;
  const before = value.slice(0, from);
  const after = value.slice(to);
  const lines = limit.several() ? { firstLine: data.length, count: 1 } : engine.lines(data);
  const line = data.slice(0, lines.firstLine);
  const kept = line.slice(0, engine.fittingLength(before, line, after));
  if (kept.length === data.length) return;
  event.preventDefault();
  const cut = kept.length < line.length;
  limit.notice(cut ? before + line.slice(0, engine.limits.bytes + 2) + after : null, kept !== '', lines.count);
  if (kept === '' && (from === to || event.inputType === 'insertText')) return;
  steps.endStep();
  if (!document.execCommand('insertText', false, kept)) {
    box.setRangeText(kept, from, to, 'end');
    limit.accepted = box.value;
    box.dispatchEvent(new Event('input', { bubbles: true }));
  }
  steps.endStep();
}

// What beforeinput could not stop (a change while composing, or one the browser gives no text
// for) is cut after the fact: the text box keeps the change's first letters that fit, at the
// cost of its undo history.
function cutChange(box, engine, limit) {
  const value = box.value;
  const fits = (text) => engine.fits(text) && (limit.several() || engine.lines(text).count <= 1);
  if (fits(value)) {
    limit.accepted = value;
    return;
  }
  const old = limit.accepted;
  const { before, inserted, after } = changedRange(old, value, box.selectionEnd ?? value.length);
  const line = limit.several() ? inserted : inserted.slice(0, engine.lines(inserted).firstLine);
  const kept = line.slice(0, engine.fittingLength(before, line, after));
  if (fits(before + kept + after)) {
    box.value = limit.accepted = before + kept + after;
    box.setSelectionRange(before.length + kept.length, before.length + kept.length);
  } else {
    box.value = old;
    box.setSelectionRange(before.length, before.length);
  }
  limit.notice(engine.fits(value) ? null : value, kept !== '', limit.several() ? 1 : engine.lines(inserted).count);
}

const count = (number) => number.toLocaleString('en');

// What became of a change that passed limit, one of the engine's limits: cut to fit when kept
// is true, refused otherwise.
function boundPassed(limit, kept, limits) {
  if (limit === 'letterBytes') {
    const letter = `a letter of more than ${count(limits.letterBytes)} bytes`;
    return kept ? `cut before ${letter}` : `the text box takes no letter of more than ${count(limits.letterBytes)} bytes`;
  }
  const bound = limit === 'letters' ? `${count(limits.letters)} letters` : `${count(limits.bytes)} bytes`;
  return kept ? `cut to ${bound}` : `the text box holds ${bound}`;
}

// Keeps box within engine's limits; notice(message) says when a change was cut or refused.
// steps keeps the box's undo steps, so that what goes in for a change is a step of its own;
// several() says whether the box takes several lines now.
export function limitTextBox(box, engine, notice, steps, several) {
  const limit = {
    several,
    // The text box's value after the last change that was let through.
    accepted: box.value,
    // Says what became of a change of lines lines: only its first line kept, and cut to fit
    // or refused when none of it went in, naming the bound that attempt, the text the change
    // would have made, passes: the letters, else the bytes. attempt is null when it fits.
    notice(attempt, kept, lines) {
      const parts = lines > 1 ? [`Kept the first line of ${count(lines)}`] : [];
      if (attempt !== null) parts.push(boundPassed(engine.limitPassed(attempt), kept, engine.limits));
      if (parts.length === 0) return;
      const message = parts.join(kept ? ', ' : ': ');
      notice(message[0].toUpperCase() + message.slice(1));
    },
  };
  box.addEventListener('beforeinput', (event) => cutInsertion(event, box, engine, limit, steps));
  box.addEventListener('input', (event) => {
    if (!event.isComposing) cutChange(box, engine, limit);
  });
  box.addEventListener('compositionend', () => cutChange(box, engine, limit));
}
