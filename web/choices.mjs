// The choices besides the text and the stops: format (with the custom format's text field),
// decorations, colour space, hue, spaces left plain, and the preset menu. Every menu and
// checkbox is built from what the engine offers, in its order; a choice the engine does not
// offer stays hidden.

const capitalised = (name) => name[0].toUpperCase() + name.slice(1);

function fillMenu(select, entries, describe) {
  select.replaceChildren(...entries.map((entry) => new Option(describe(entry), entry.name)));
}

// One checkbox per decoration, named after it ("Bold").
function decorationBoxes(container, decorations) {
  return decorations.map(({ name }) => {
    const label = document.createElement('label');
    label.className = 'check';
    const box = document.createElement('input');
    box.type = 'checkbox';
    box.value = name;
    label.append(box, ` ${capitalised(name)}`);
    container.append(label);
    return { name, label, box };
  });
}

// Fills the menus from catalogue and hides the choices it does not offer.
function fillMenus({ format, preset, space, hue, skipSpaces }, catalogue, formats) {
  fillMenu(format.select, formats, ({ name }) => name);
  fillMenu(space.select, catalogue.spaces, ({ name }) => name);
  fillMenu(hue.select, catalogue.hues, ({ name }) => name);
  fillMenu(preset.select, [{ name: '' }, ...catalogue.presets], ({ name }) => name || 'your own colours');
  preset.choice.hidden = catalogue.presets.length === 0;
  space.choice.hidden = catalogue.spaces.length === 0;
  hue.choice.hidden = catalogue.hues.length === 0;
  skipSpaces.choice.hidden = !catalogue.skipSpaces;
}

// Chooses value in select if it offers it; returns whether it did.
function choose(select, value) {
  const offered = [...select.options].some((option) => option.value === value);
  if (offered) select.value = value;
  return offered;
}

// Builds the choices from catalogue in elements; onChange() is called after every change.
export class ChoicesPanel {
  constructor(elements, catalogue, onChange) {
    this.elements = elements;
    this.catalogue = catalogue;
    this.formats = [...catalogue.formats, ...(catalogue.custom ? [catalogue.custom] : [])];
    fillMenus(elements, catalogue, this.formats);
    this.boxes = decorationBoxes(elements.decorations, catalogue.decorations);
    const { format, custom, space, hue, skipSpaces } = elements;
    for (const control of [format.select, custom, space.select, hue.select, skipSpaces.box, ...this.boxes.map(({ box }) => box)]) {
      control.addEventListener(control.type === 'text' ? 'input' : 'change', () => {
        this.fit();
        onChange();
      });
    }
    this.fit();
  }

  // Shows what the chosen format and space take: the custom format's field, the decorations
  // the format can show (one it cannot is cleared), the hue for a space that has one.
  fit() {
    const { format, customChoice, space, hue } = this.elements;
    const chosen = this.formats.find(({ name }) => name === format.select.value) ?? this.formats[0];
    format.description.textContent = chosen.description;
    const spaceChosen = this.catalogue.spaces.find(({ name }) => name === space.select.value);
    space.description.textContent = spaceChosen?.description ?? '';
    customChoice.hidden = chosen !== this.catalogue.custom;
    for (const { name, label, box } of this.boxes) {
      label.hidden = !chosen.decorations.includes(name);
      if (label.hidden) box.checked = false;
    }
    hue.select.disabled = !(spaceChosen?.polar ?? false);
  }

  // The choices as the engine's request takes them.
  read() {
    const { format, customChoice, custom, space, hue, skipSpaces } = this.elements;
    return {
      format: format.select.value,
      custom: customChoice.hidden ? '' : custom.value,
      decorations: this.boxes.filter(({ box }) => box.checked).map(({ name }) => name).join(','),
      space: space.choice.hidden ? '' : space.select.value,
      hue: hue.choice.hidden || hue.select.disabled ? '' : hue.select.value,
      skipSpaces: skipSpaces.box.checked ? '1' : '',
    };
  }

  // Puts choices in place (any of the fields read gives), as far as each is offered; returns
  // the names of those it could not take.
  set(choices) {
    const { format, custom, space, hue, skipSpaces } = this.elements;
    const refused = [['format', format], ['space', space], ['hue', hue]]
      .filter(([name, { select }]) => choices[name] !== undefined && !choose(select, choices[name])).map(([name]) => name);
    if (choices.custom !== undefined) custom.value = choices.custom;
    if (choices.skipSpaces !== undefined) skipSpaces.box.checked = choices.skipSpaces === '1';
    this.fit();
    if (choices.decorations !== undefined) {
      const wanted = choices.decorations === '' ? [] : choices.decorations.split(',');
      const offered = this.boxes.filter(({ label }) => !label.hidden);
      if (wanted.every((name) => offered.some((box) => box.name === name))) {
        for (const { name, box } of this.boxes) box.checked = wanted.includes(name);
      } else {
        refused.push('decorations');
      }
    }
    return refused;
  }

  // Shows which preset the stops are, if any.
  showPreset(name) {
    this.elements.preset.select.value = name ?? '';
  }
}
