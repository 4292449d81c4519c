// OK, Clear and Copy, and Enter for OK, with the window's two states: ready (OK enabled) and
// shown (Clear enabled, the markup in its box and the letters on the preview).
import { cssOf } from './engine.mjs';

// Copies text. Browsers may refuse the clipboard without a click of their own; then the
// selection's copy command is tried on box, which holds text. Returns whether it copied.
async function copyFrom(box) {
  try {
    await navigator.clipboard.writeText(box.value);
    return true;
  } catch {
    const focused = document.activeElement;
    box.select();
    let copied = false;
    try {
      copied = document.execCommand('copy');
    } catch {
      copied = false;
    }
    box.setSelectionRange(0, 0);
    if (focused instanceof HTMLElement) focused.focus();
    return copied;
  }
}

// The preview's letters, each shown as text in its colour, never read as markup.
function previewLetters(letters) {
  return letters.map(({ letter, colour }) => {
    const span = document.createElement('span');
    span.textContent = letter;
    span.style.color = cssOf(colour);
    return span;
  });
}

// Runs OK, Clear and Copy over the page's elements; colours() gives the stops as TColors.
export function controller(elements, { engine, status, colours }) {
  const { text, markup, preview, background, format, ok, clear, copy } = elements;
  // Counts OKs and Clears, so that a copy finishing late does not report on a newer state.
  let generation = 0;

  const okClick = async () => {
    if (ok.disabled) return;
    const wasFocused = document.activeElement === ok;
    ok.disabled = true;
    clear.disabled = false;
    if (wasFocused) clear.focus();
    const current = ++generation;
    status.show('');
    if (text.value === '') return;
    const generated = engine.generate(text.value, colours(), format.value);
    markup.value = generated.markup;
    preview.replaceChildren(...previewLetters(generated.letters));
    copy.disabled = false;
    const copied = await copyFrom(markup);
    if (current === generation) status.show(copied ? 'Copied' : 'Not copied: press Copy', !copied);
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
    status.show('');
    if (wasFocused) text.focus();
  };

  const copyClick = async () => {
    const current = generation;
    const copied = await copyFrom(markup);
    if (current === generation) status.show(copied ? 'Copied' : 'Not copied: select the markup and copy it', !copied);
  };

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
  background.addEventListener('input', () => {
    preview.style.backgroundColor = background.value;
  });
  ok.disabled = false;
}
