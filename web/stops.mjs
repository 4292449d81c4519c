// The colour stops, from the start colour to the end colour. Each has a colour picker and a
// text field that takes whatever the tool takes for a stop (hex, #RGB, a CSS name or colour
// function, an optional position), read by the engine; buttons move it earlier or later, as
// Alt+Up and Alt+Down do in its field, a button adds a stop after it (after the end colour, a
// new end colour), and every stop between the two ends can be removed.
import { cssOf } from './engine.mjs';

// A stop's name: the start and end colours, the others numbered from 2.
function stopName(index, count) {
  if (index === 0) return 'Start colour';
  return index === count - 1 ? 'End colour' : `Colour ${index + 1}`;
}
const lowerFirst = (name) => name[0].toLowerCase() + name.slice(1);

// One stop's row of controls, its text field holding text.
function stopRow() {
  const row = document.createElement('li');
  row.className = 'stop';
  const name = document.createElement('label');
  name.className = 'name';
  const picker = document.createElement('input');
  picker.type = 'color';
  picker.id = `stop-${Math.random().toString(36).slice(2)}`;
  name.htmlFor = picker.id;
  const field = document.createElement('input');
  field.type = 'text';
  field.autocomplete = 'off';
  field.spellcheck = false;
  const button = (text) => Object.assign(document.createElement('button'), { type: 'button', textContent: text });
  const [earlier, later, add, remove] = ['\u2191', '\u2193', '+', '\u00d7'].map(button);
  row.append(name, picker, field, earlier, later, add, remove);
  return { row, name, picker, field, earlier, later, add, remove, stop: null };
}

// Names a row's controls after its place, index of count, and shows the buttons it has there.
function nameRow(row, index, count) {
  const name = stopName(index, count);
  row.name.textContent = name;
  row.field.setAttribute('aria-label', `${name} value`);
  row.add.setAttribute('aria-label', `Add colour after ${lowerFirst(name)}`);
  row.remove.setAttribute('aria-label', `Remove ${lowerFirst(name)}`);
  row.earlier.setAttribute('aria-label', `Move ${lowerFirst(name)} earlier`);
  row.later.setAttribute('aria-label', `Move ${lowerFirst(name)} later`);
  row.earlier.title = 'Move earlier (Alt+Up)';
  row.later.title = 'Move later (Alt+Down)';
  row.remove.hidden = index === 0 || index === count - 1;
  row.earlier.hidden = index === 0;
  row.later.hidden = index === count - 1;
}

// Runs the stops editor in list; onChange() is called after every change the user makes.
export class StopsEditor {
  // settings() gives the settings as the controls hold them, in whose ramp a new stop's colour
  // is found.
  constructor(list, engine, onChange, settings) {
    this.list = list;
    this.engine = engine;
    this.onChange = onChange;
    this.settings = settings;
    this.rows = [];
  }

  // The stops as the tool takes them, "COLOUR[ POSITION],...", a field the engine refuses
  // giving its last stop that was taken; and the first refused field's name and reason.
  read() {
    const invalid = this.rows.find((row) => row.error !== null);
    return {
      stops: this.engine.stopsText(this.stops()),
      problem: invalid ? `${invalid.field.getAttribute('aria-label')}: ${invalid.error}` : null,
    };
  }

  // The stops' colours and positions, [{ colour, position }].
  stops() {
    return this.rows.map((row) => row.stop);
  }

  // Puts stops ([{ colour, position }], two or more) in place of those shown.
  set(stops) {
    const { rows } = this;
    while (rows.length > stops.length) rows.pop().row.remove();
    stops.forEach((stop, index) => (index < rows.length ? this.setRow(rows[index], stop) : this.insertRow(index, stop)));
    this.renumber();
  }

  renumber() {
    this.rows.forEach((row, index) => nameRow(row, index, this.rows.length));
  }

  // Reads a row's field; a stop the engine takes becomes the row's stop and its picker's colour.
  readField(row) {
    const { stops, error } = this.engine.parseStops(row.field.value);
    row.error = error ?? (stops.length === 1 ? null : 'one colour here; + adds another stop');
    row.field.setAttribute('aria-invalid', String(row.error !== null));
    if (row.error === null) {
      row.stop = stops[0];
      row.picker.value = cssOf(row.stop.colour);
    }
  }

  setRow(row, stop) {
    row.stop = stop;
    row.error = null;
    row.field.value = this.engine.stopsText([stop]);
    row.field.setAttribute('aria-invalid', 'false');
    row.picker.value = cssOf(stop.colour);
  }

  insertRow(index, stop) {
    const row = stopRow();
    row.picker.addEventListener('input', () => {
      const { colour } = this.engine.parseStops(row.picker.value).stops[0];
      this.setRow(row, { colour, position: row.stop.position });
      this.onChange();
    });
    row.field.addEventListener('input', () => {
      this.readField(row);
      this.onChange();
    });
    row.add.addEventListener('click', () => this.addAfter(this.rows.indexOf(row)));
    row.earlier.addEventListener('click', () => this.move(row, -1, row.earlier));
    row.later.addEventListener('click', () => this.move(row, 1, row.later));
    row.row.addEventListener('keydown', (event) => {
      const by = { ArrowUp: -1, ArrowDown: 1 }[event.key];
      if (!by || !event.altKey || event.ctrlKey || event.metaKey || event.shiftKey) return;
      if (event.target !== row.field && event.target !== row.picker) return;
      event.preventDefault();
      this.move(row, by, event.target);
    });
    row.remove.addEventListener('click', () => this.removeRow(this.rows.indexOf(row)));
    this.list.insertBefore(row.row, this.rows[index]?.row ?? null);
    this.rows.splice(index, 0, row);
    this.setRow(row, stop);
    return row;
  }

  // Moves row by one place (by, -1 or 1), as typed, its position with it; the focus stays on
  // control, or on the field where control has no use at the row's new place.
  move(row, by, control) {
    const index = this.rows.indexOf(row);
    const to = index + by;
    if (to < 0 || to >= this.rows.length) return;
    this.rows.splice(index, 1);
    this.rows.splice(to, 0, row);
    this.list.insertBefore(row.row, this.rows[to + 1]?.row ?? null);
    this.renumber();
    (control.hidden ? row.field : control).focus();
    this.onChange();
  }

  // A new stop after the one at index takes the colour the ramp has there, so that the
  // colours stay as they were until it is changed (a new end colour, the old end's).
  addAfter(index) {
    const colour = this.engine.newStopColour(this.settings(), index);
    const row = this.insertRow(index + 1, { colour, position: null });
    this.renumber();
    row.picker.focus();
    this.onChange();
  }

  removeRow(index) {
    const [row] = this.rows.splice(index, 1);
    row.row.remove();
    this.renumber();
    this.rows[index].picker.focus();
    this.onChange();
  }
}
