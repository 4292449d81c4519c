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

// Builds the choices from catalogue in elements; onChange() is called after every change.
export function choicesPanel(elements, catalogue, onChange) {
  const { format, customChoice, custom, decorations, preset, space, hue, skipSpaces } = elements;
  const formats = [...catalogue.formats, ...(catalogue.custom ? [catalogue.custom] : [])];
  fillMenu(format.select, formats, ({ name }) => name);
  fillMenu(space.select, catalogue.spaces, ({ name }) => name);
  fillMenu(hue.select, catalogue.hues, ({ name }) => name);
  fillMenu(preset.select, [{ name: '', description: '' }, ...catalogue.presets], ({ name }) => name || 'your own colours');
  preset.choice.hidden = catalogue.presets.length === 0;
  space.choice.hidden = catalogue.spaces.length === 0;
  hue.choice.hidden = catalogue.hues.length === 0;
  skipSpaces.choice.hidden = !catalogue.skipSpaces;
  const boxes = decorationBoxes(decorations, catalogue.decorations);

  // Shows what the chosen format and space take: the custom format's field, the decorations
  // the format can show (one it cannot is cleared), the hue for a space that has one.
  const fit = () => {
    const chosen = formats.find(({ name }) => name === format.select.value) ?? formats[0];
    format.description.textContent = chosen.description;
    const spaceChosen = catalogue.spaces.find(({ name }) => name === space.select.value);
    space.description.textContent = spaceChosen?.description ?? '';
    customChoice.hidden = chosen !== catalogue.custom;
    for (const { name, label, box } of boxes) {
      label.hidden = !chosen.decorations.includes(name);
      if (label.hidden) box.checked = false;
    }
    hue.select.disabled = !(spaceChosen?.polar ?? false);
  };
  for (const control of [format.select, custom, space.select, hue.select, skipSpaces.box, ...boxes.map(({ box }) => box)]) {
    control.addEventListener(control.type === 'text' ? 'input' : 'change', () => {
      fit();
      onChange();
    });
  }
  fit();

  return {
    // The choices as the engine's request takes them.
    read: () => ({
      format: format.select.value,
      custom: customChoice.hidden ? '' : custom.value,
      decorations: boxes.filter(({ box }) => box.checked).map(({ name }) => name).join(','),
      space: space.choice.hidden ? '' : space.select.value,
      hue: hue.choice.hidden || hue.select.disabled ? '' : hue.select.value,
      skipSpaces: skipSpaces.box.checked ? '1' : '',
    }),
    // Puts choices in place (any of the fields read gives), as far as each is offered; returns
    // the names of those it could not take.
    set(choices) {
      const refused = [];
      const choose = (select, value, field) => {
        if ([...select.options].some((option) => option.value === value)) select.value = value;
        else refused.push(field);
      };
      if (choices.format !== undefined) choose(format.select, choices.format, 'format');
      if (choices.space !== undefined) choose(space.select, choices.space, 'space');
      if (choices.hue !== undefined) choose(hue.select, choices.hue, 'hue');
      if (choices.custom !== undefined) custom.value = choices.custom;
      if (choices.skipSpaces !== undefined) skipSpaces.box.checked = choices.skipSpaces === '1';
      fit();
      if (choices.decorations !== undefined) {
        const wanted = choices.decorations === '' ? [] : choices.decorations.split(',');
        const offered = boxes.filter(({ label }) => !label.hidden);
        if (wanted.every((name) => offered.some((box) => box.name === name))) {
          for (const { name, box } of boxes) box.checked = wanted.includes(name);
        } else {
          refused.push('decorations');
        }
      }
      return refused;
    },
    // Shows which preset the stops are, if any.
    showPreset(name) {
      preset.select.value = name ?? '';
    },
  };
}
