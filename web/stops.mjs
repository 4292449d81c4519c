// The colour stops, from the start colour to the end colour. Each has a colour picker and a
// text field that takes whatever the tool takes for a stop (hex, #RGB, a CSS name or colour
// function, an optional position), read by the engine; a button after each stop adds one
// there (after the end colour, a new end colour), and every stop between the two ends can be
// removed.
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
  const add = document.createElement('button');
  add.type = 'button';
  add.textContent = '+';
  const remove = document.createElement('button');
  remove.type = 'button';
  remove.textContent = '\u00d7';
  row.append(name, picker, field, add, remove);
  return { row, name, picker, field, add, remove, stop: null };
}

// Names a row's controls after its place, index of count, and shows the buttons it has there.
function nameRow(row, index, count) {
  const name = stopName(index, count);
  row.name.textContent = name;
  row.field.setAttribute('aria-label', `${name} value`);
  row.add.setAttribute('aria-label', `Add colour after ${lowerFirst(name)}`);
  row.remove.setAttribute('aria-label', `Remove ${lowerFirst(name)}`);
  row.remove.hidden = index === 0 || index === count - 1;
}

// Runs the stops editor in list; onChange() is called after every change the user makes.
export class StopsEditor {
  constructor(list, engine, onChange) {
    this.list = list;
    this.engine = engine;
    this.onChange = onChange;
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
    row.remove.addEventListener('click', () => this.removeRow(this.rows.indexOf(row)));
    this.list.insertBefore(row.row, this.rows[index]?.row ?? null);
    this.rows.splice(index, 0, row);
    this.setRow(row, stop);
    return row;
  }

  // A new stop after the one at index starts at a colour plainly unlike its neighbours' (a
  // new end colour, unlike the old one).
  addAfter(index) {
    const before = this.rows[index].stop.colour;
    const colour = this.engine.newStopColour(before, this.rows[index + 1]?.stop.colour ?? before);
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
