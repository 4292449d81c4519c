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

// Puts state in box as an undo does, without taking it for a change of its own.
function replay(box, steps, state) {
  steps.replaying = true;
  box.value = state.value;
  box.setSelectionRange(state.start, state.end);
  box.dispatchEvent(new InputEvent('input', { bubbles: true, inputType: 'historyUndo' }));
  steps.replaying = false;
  steps.run = null;
  steps.before = stateOf(box);
}

// Moves the last step of from onto to, and puts the box as it was at that step's end ('before'
// or 'after').
function moveStep(box, steps, from, to, end) {
  const step = from.pop();
  if (!step) return;
  to.push(step);
  replay(box, steps, step[end]);
}

// Ctrl+Z undoes; Ctrl+Shift+Z and Ctrl+Y redo.
function onUndoKey(event, undo, redo) {
  const asked = undoKey(event);
  if (asked === null) return;
  event.preventDefault();
  if (asked === 'undo') undo();
  else redo();
}

// Before a change: the menu's undo and redo are the page's, and a change that finds the
// caret moved since the last one is a step of its own.
function beforeChange(box, steps, event, undo, redo) {
  if (event.inputType === 'historyUndo' || event.inputType === 'historyRedo') {
    event.preventDefault();
    if (event.inputType === 'historyUndo') undo();
    else redo();
    return;
  }
  const now = stateOf(box);
  const { before } = steps;
  if (now.start !== before.start || now.end !== before.end || now.value !== before.value) steps.run = null;
  steps.before = now;
}

// After a change: it goes on the last step if it carries on that step's run, else it is a
// step of its own; either way nothing is left to redo.
function afterChange(box, steps, event) {
  if (steps.replaying) return;
  const after = stateOf(box);
  if (after.value === steps.before.value) {
    steps.before = after;
    return;
  }
  const last = steps.done.at(-1);
  if (steps.run !== null && steps.run === event.inputType && last) last.after = after;
  else steps.done.push({ before: steps.before, after });
  steps.run = Runs.has(event.inputType) && !event.isComposing ? event.inputType : null;
  steps.undone.length = 0;
  steps.before = after;
}

// Keeps box's steps; returns { endStep(), forget() }: endStep() makes the next change a step of
// its own, forget() drops every step, as a text put in place by the page does.
export function keepUndoSteps(box) {
  const steps = {
    undone: [],
    done: [],
    before: stateOf(box),  // the box as the change on its way found it
    run: null,             // the kind of change the last step may still take
    replaying: false,
  };
  const undo = () => moveStep(box, steps, steps.done, steps.undone, 'before');
  const redo = () => moveStep(box, steps, steps.undone, steps.done, 'after');
  box.addEventListener('keydown', (event) => onUndoKey(event, undo, redo));
  box.addEventListener('beforeinput', (event) => beforeChange(box, steps, event, undo, redo));
  box.addEventListener('input', (event) => afterChange(box, steps, event));

  return {
    endStep() {
      steps.run = null;
      steps.before = stateOf(box);
    },
    forget() {
      steps.done.length = 0;
      steps.undone.length = 0;
      steps.run = null;
      steps.before = stateOf(box);
    },
  };
}

// The settings' undo steps, the text's aside: each step is every setting as the controls held
// it after a change the page could take. Typing on in one field is one step, as in the text
// box; a change the page makes in replaying a step is none.
export class SettingSteps {
  constructor() {
    this.done = [];
    this.undone = [];
    this.now = null;  // { state, key, field }: the settings as they stand
    this.replaying = false;
  }

  // state: a Map of each setting's name to its value; field: the field typed in to get there,
  // if any.
  record(state, field) {
    const key = JSON.stringify([...state]);
    const last = this.now;
    this.now = { state, key, field };
    if (last === null || this.replaying || key === last.key) return;
    if (field === null || field !== last.field) this.done.push(last);
    this.undone.length = 0;
  }

  // The state to put in place to undo (or redo) a step, or null for none.
  undo() {
    return this.move(this.done, this.undone);
  }

  redo() {
    return this.move(this.undone, this.done);
  }

  move(from, to) {
    const step = from.pop();
    if (!step) return null;
    to.push({ ...this.now, field: null });
    this.now = { ...step, field: null };
    return step.state;
  }
}

// Whether event is Ctrl+Z (undo), Ctrl+Shift+Z or Ctrl+Y (redo): 'undo', 'redo' or null.
export function undoKey(event) {
  const key = event.key.toUpperCase();
  if (!(event.ctrlKey || event.metaKey) || event.altKey || (key !== 'Z' && key !== 'Y')) return null;
  return key === 'Z' && !event.shiftKey ? 'undo' : 'redo';
}
