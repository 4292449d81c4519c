// The colour stops: the start and end colours with any number of stops between them, each
// with its remove button, numbered from 2 in order.
import { cssOf } from './engine.mjs';

// Builds one stop between the start and end colours: its label, picker and remove button.
function stopItem(colour, onRemove) {
  const item = document.createElement('span');
  item.className = 'stop';
  const label = document.createElement('label');
  label.className = 'swatch';
  const input = document.createElement('input');
  input.type = 'color';
  input.value = colour;
  label.append(document.createTextNode(''), input);
  const remove = document.createElement('button');
  remove.type = 'button';
  remove.textContent = '\u00d7';
  remove.addEventListener('click', () => onRemove(item));
  item.append(label, remove);
  return { item, input };
}

// Runs the stops editor over its elements: start and end pickers, the list between them and
// the Add colour button. One colour per letter at most: further stops could not all show.
export function stopsEditor({ start, end, list, add }, engine) {
  const maxColours = engine.limits.letters;
  const inputs = () => [start, ...list.querySelectorAll('input'), end];

  const renumber = () => {
    [...list.children].forEach((item, index) => {
      const number = index + 2;
      item.querySelector('label').firstChild.textContent = `Colour ${number} `;
      item.querySelector('button').setAttribute('aria-label', `Remove colour ${number}`);
    });
    add.disabled = list.children.length + 2 >= maxColours;
  };

  const remove = (item) => {
    const next = item.nextElementSibling;
    item.remove();
    renumber();
    (next ? next.querySelector('input') : end).focus();
  };

  // A new stop goes in before the end colour, starting as the engine gives it from its two
  // neighbours.
  add.addEventListener('click', () => {
    if (list.children.length + 2 >= maxColours) return;
    const [before, after] = inputs().slice(-2).map((input) => engine.parseColour(input.value));
    const { item, input } = stopItem(cssOf(engine.newStopColour(before, after)), remove);
    list.append(item);
    renumber();
    input.focus();
  });

  return {
    // The stops' colours from start to end, as TColors.
    colours: () => inputs().map((input) => engine.parseColour(input.value)),
  };
}
