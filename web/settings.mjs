// The settings' controls: one for each setting of the engine's catalogue that page.html gives
// a place (an element whose data-setting is the setting's name), built by what the setting
// takes. Which controls do nothing now, which names a list offers, and what a control without
// a setting of its own shows are the engine's to say; here they are only shown.
import { StopsEditor } from './stops.mjs';

const capitalised = (name) => name[0].toUpperCase() + name.slice(1);

// The place's own label text, from the catalogue, then the element itself.
function labelled(place, setting, element) {
  place.append(`${setting.label} `, element);
  return element;
}

// A menu of the setting's choices; a control without a setting of its own (the preset) first
// offers none, named by the place's data-none. The place's data-described puts the chosen
// choice's description under it.
function menuControl(place, setting, { changed, newId }) {
  const select = labelled(place, setting, document.createElement('select'));
  const none = place.dataset.none === undefined ? [] : [new Option(place.dataset.none, '')];
  select.replaceChildren(...none, ...setting.choices.map(({ name }) => new Option(name, name)));
  let hint = null;
  if (place.dataset.described !== undefined) {
    hint = document.createElement('p');
    hint.className = 'hint';
    hint.id = newId(setting.name);
    select.setAttribute('aria-describedby', hint.id);
    // Under the row the menu stands in, if it stands in one.
    (place.parentElement.classList.contains('row') ? place.parentElement : place).after(hint);
  }
  const describe = () => {
    if (hint) hint.textContent = setting.choices.find(({ name }) => name === select.value)?.description ?? '';
  };
  select.addEventListener('change', () => {
    describe();
    changed();
  });
  describe();
  return {
    focusable: [select],
    get: () => select.value,
    // A value no choice names (a destination's "Other (FORMAT)") shows as the menu's none.
    set(value) {
      const chosen = [...select.options].find((option) => option.value.toLowerCase() === value.toLowerCase());
      select.value = chosen ? chosen.value : '';
      if (none.length > 0) none[0].text = chosen || value === '' ? place.dataset.none : value;
      describe();
    },
  };
}

// A checkbox for each of the setting's names, named after it; the engine says which it offers.
function listControl(place, setting, { changed }) {
  const boxes = setting.choices.map(({ name }) => {
    const label = document.createElement('label');
    label.className = 'check';
    const box = document.createElement('input');
    box.type = 'checkbox';
    box.value = name;
    box.addEventListener('change', changed);
    label.append(box, ` ${capitalised(name)}`);
    place.append(label);
    return { name, label, box };
  });
  return {
    focusable: boxes.map(({ box }) => box),
    get: () => boxes.filter(({ box }) => box.checked).map(({ name }) => name).join(','),
    set(value) {
      const wanted = value.toLowerCase().split(',');
      for (const { name, box } of boxes) box.checked = wanted.includes(name);
    },
    // The names chosen that do something now.
    chosen: () => boxes.filter(({ box }) => box.checked && !box.disabled).map(({ name }) => name),
    // Shows the names offered; one chosen but not offered stays chosen, greyed, so that it comes
    // back with a format that offers it again.
    offer(names) {
      const offered = names.split(',');
      for (const { name, label, box } of boxes) {
        box.disabled = !offered.includes(name);
        label.hidden = box.disabled && !box.checked;
      }
    },
  };
}

function flagControl(place, setting, { changed }) {
  const box = document.createElement('input');
  box.type = 'checkbox';
  box.addEventListener('change', changed);
  place.append(box, ` ${setting.label}`);
  return { focusable: [box], get: () => (box.checked ? '1' : '0'), set: (value) => { box.checked = value === '1'; } };
}

// A colour picker, and a button for each colour the setting keeps one click away.
function colourControl(place, setting, { changed }) {
  const label = place.appendChild(document.createElement('label'));
  label.className = 'swatch';
  const picker = labelled(label, setting, document.createElement('input'));
  picker.type = 'color';
  picker.addEventListener('input', changed);
  const buttons = setting.choices.map(({ name, description }) => {
    const button = place.appendChild(document.createElement('button'));
    button.type = 'button';
    button.textContent = description;
    button.addEventListener('click', () => {
      picker.value = name.toLowerCase();
      changed();
    });
    return button;
  });
  return { focusable: [picker, ...buttons], get: () => picker.value, set: (value) => { picker.value = value.toLowerCase(); } };
}

function countControl(place, setting, { changed }) {
  const field = labelled(place, setting, document.createElement('input'));
  Object.assign(field, { type: 'number', min: setting.least, max: setting.most, step: 1 });
  field.addEventListener('input', changed);
  return { focusable: [field], get: () => field.value, set: (value) => { field.value = value; } };
}

// A text field: the place itself where it is one (the text box), else one under a heading.
function textControl(place, setting, { changed, newId }) {
  let field = place;
  if (!place.matches('input, textarea')) {
    const heading = document.createElement('label');
    heading.className = 'heading';
    heading.textContent = setting.label;
    field = document.createElement('input');
    Object.assign(field, { type: 'text', autocomplete: 'off', spellcheck: false, id: newId(setting.name) });
    heading.htmlFor = field.id;
    if (place.dataset.example) field.placeholder = place.dataset.example;
    place.append(heading, field);
  }
  field.addEventListener('input', changed);
  return { focusable: [field], get: () => field.value, set: (value) => { field.value = value; } };
}

function stopsControl(place, setting, { changed, engine, values }) {
  const editor = new StopsEditor(place, engine, changed, values);
  return {
    focusable: [],
    editor,
    get: () => editor.read().stops,
    set(value) {
      const { stops } = engine.parseStops(value);
      if (stops && editor.read().stops !== value) editor.set(stops);
    },
  };
}

// Adds id to the element's descriptions, or takes it out of them.
function describedBy(element, id, described) {
  const ids = (element.getAttribute('aria-describedby') ?? '').split(' ').filter((each) => each !== '' && each !== id);
  if (described) ids.push(id);
  if (ids.length > 0) element.setAttribute('aria-describedby', ids.join(' '));
  else element.removeAttribute('aria-describedby');
}

// Marks element as doing nothing now, or no longer. It stays in the Tab order, so that its
// description is heard and shown on focus, but takes no new value: a field is read-only, and
// a menu or checkbox is kept from changing by refuseChanges.
function markIdle(element, idle) {
  if (idle) element.setAttribute('aria-disabled', 'true');
  else element.removeAttribute('aria-disabled');
  if (element.matches('input:not([type="checkbox"]), textarea')) element.readOnly = idle;
}

// Keeps the controls in place that do nothing from changing: a checkbox's click (by pointer
// or Space) is cancelled, a menu neither opens nor takes a key but Tab, and a change that
// comes anyway (a script's) is put back to held() and goes no further.
function refuseChanges(place, control) {
  const idle = (event) => event.target.getAttribute?.('aria-disabled') === 'true';
  const menu = (event) => event.target.tagName === 'SELECT';
  place.addEventListener('click', (event) => { if (idle(event) && !menu(event)) event.preventDefault(); }, true);
  place.addEventListener('mousedown', (event) => {
    if (!idle(event) || !menu(event)) return;
    event.preventDefault();
    event.target.focus();
  }, true);
  place.addEventListener('keydown', (event) => {
    if (idle(event) && menu(event) && event.key !== 'Tab') event.preventDefault();
  }, true);
  for (const type of ['input', 'change']) {
    place.addEventListener(type, (event) => {
      if (!idle(event)) return;
      event.stopImmediatePropagation();
      control.set(control.held);
    }, true);
  }
}

const Builders = {
  name: menuControl, names: listControl, flag: flagControl, colour: colourControl, count: countControl,
  text: textControl, stops: stopsControl,
};

// Builds the controls in root from engine's catalogue; onChange(setting) is called after each
// change the user makes, with the setting changed.
export class SettingsPanel {
  constructor(root, engine, onChange) {
    this.engine = engine;
    this.controls = new Map();
    let made = 0;
    const newId = (name) => `setting-${++made}-${name.replace(/[^a-z0-9-]/gi, '')}`;
    for (const setting of engine.catalogue().settings) {
      const place = root.querySelector(`[data-setting="${CSS.escape(setting.name)}"]`);
      if (!place) continue;
      const context = { changed: () => onChange(setting), engine, newId, values: () => this.values() };
      const control = Builders[setting.kind](place, setting, context);
      control.setting = setting;
      control.place = place;
      // Why the control does nothing, while it does nothing: its description, shown on hover
      // and focus.
      control.why = document.createElement('span');
      control.why.className = 'why';
      control.why.id = newId(`${setting.name}-why`);
      place.after(control.why);
      refuseChanges(place, control);
      this.controls.set(setting.name, control);
    }
  }

  // The control of the setting that is the text, and of the one that is the colour stops.
  operand() {
    return [...this.controls.values()].find(({ setting }) => setting.operand);
  }

  // The control whose place is marked with data-mark (a camel-cased name), if any.
  marked(mark) {
    return [...this.controls.values()].find(({ place }) => place.dataset[mark] !== undefined) ?? null;
  }

  stopsEditor() {
    return [...this.controls.values()].find(({ editor }) => editor)?.editor ?? null;
  }

  // Each setting a control holds, by name, as the engine takes it: those with a setting of
  // their own, and the one just changed (changed, a setting) whatever it is.
  values(changed = null) {
    const values = new Map();
    for (const [name, control] of this.controls) {
      if (control.setting.key !== '' || control.setting.operand || control.setting === changed) values.set(name, control.get());
    }
    return values;
  }

  // The names chosen in the lists (the decorations), as the preview draws them.
  chosenNames() {
    return [...this.controls.values()].filter(({ setting }) => setting.kind === 'names')
      .flatMap((control) => control.chosen());
  }

  // Puts values (a Map of name to value) in the controls.
  set(values) {
    for (const [name, value] of values) this.controls.get(name)?.set(value);
  }

  // Shows what the engine noted on the settings: which do nothing now and why (hidden where
  // their place asks for it, else greyed, holding the value they had, and described by why),
  // which names a list offers, which value a control shows.
  show(notes) {
    const idle = new Map(notes.filter(({ kind }) => kind === 'idle').map(({ setting, text }) => [setting, text]));
    for (const [name, control] of this.controls) {
      control.why.textContent = idle.get(name) ?? '';
      for (const element of control.focusable) describedBy(element, control.why.id, idle.has(name));
      if (control.place.dataset.idle === 'hide') {
        control.place.hidden = idle.has(name);
        continue;
      }
      if (idle.has(name) && !control.idle) control.held = control.get();
      control.idle = idle.has(name);
      for (const element of control.focusable) markIdle(element, control.idle);
    }
    for (const { kind, setting, text } of notes) {
      const control = this.controls.get(setting);
      if (kind === 'offered') control?.offer?.(text);
      if (kind === 'value') control?.set(text);
    }
  }
}
