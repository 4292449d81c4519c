// The text box's undo steps, kept here rather than by the browser: the browser ends its typing
// step whenever the page changes anything else, and the page changes the preview and the
// markup on every keystroke, so Ctrl+Z would take back one letter at a time. The steps are the
// browser's usual ones: letters typed one after another are one step, and so are deletions
// made one after another the same way; a paste, a drop, a cut or a change the page makes
// itself is a step of its own; moving the caret ends a step. Ctrl+Z undoes a step and
// Ctrl+Shift+Z or Ctrl+Y redoes it, as does the text box's menu.

// The changes that may go on the step before them, as typing does.
const Runs = new Set(['insertText', 'deleteContentBackward', 'deleteContentForward']);

const stateOf = (box) => ({ value: box.value, start: box.selectionStart, end: box.selectionEnd });

// Keeps box's steps; returns { endStep(), forget() }: endStep() makes the next change a step of
// its own, forget() drops every step, as a text put in place by the page does.
export function keepUndoSteps(box) {
  const undone = [];
  const done = [];
  let before = stateOf(box);  // the box as the change on its way found it
  let run = null;             // the kind of change the last step may still take
  let replaying = false;

  const apply = (state) => {
    replaying = true;
    box.value = state.value;
    box.setSelectionRange(state.start, state.end);
    box.dispatchEvent(new InputEvent('input', { bubbles: true, inputType: 'historyUndo' }));
    replaying = false;
    run = null;
    before = stateOf(box);
  };
  const undo = () => {
    const step = done.pop();
    if (!step) return;
    undone.push(step);
    apply(step.before);
  };
  const redo = () => {
    const step = undone.pop();
    if (!step) return;
    done.push(step);
    apply(step.after);
  };

  box.addEventListener('keydown', (event) => {
    const key = event.key.toUpperCase();
    if (!(event.ctrlKey || event.metaKey) || event.altKey || (key !== 'Z' && key !== 'Y')) return;
    event.preventDefault();
    if (key === 'Z' && !event.shiftKey) undo();
    else redo();
  });
  box.addEventListener('beforeinput', (event) => {
    if (event.inputType === 'historyUndo' || event.inputType === 'historyRedo') {
      event.preventDefault();
      if (event.inputType === 'historyUndo') undo();
      else redo();
      return;
    }
    const now = stateOf(box);
    // The caret moved since the last change: what follows is a step of its own.
    if (now.start !== before.start || now.end !== before.end || now.value !== before.value) run = null;
    before = now;
  });
  box.addEventListener('input', (event) => {
    if (replaying) return;
    const after = stateOf(box);
    if (after.value === before.value) {
      before = after;
      return;
    }
    const last = done.at(-1);
    if (run !== null && run === event.inputType && last) last.after = after;
    else done.push({ before, after });
    run = Runs.has(event.inputType) && !event.isComposing ? event.inputType : null;
    undone.length = 0;
    before = after;
  });

  return {
    endStep() {
      run = null;
      before = stateOf(box);
    },
    forget() {
      done.length = 0;
      undone.length = 0;
      run = null;
      before = stateOf(box);
    },
  };
}
