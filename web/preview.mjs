// The preview strip: each letter as text in its colour, with the line's decorations, on the
// chosen background.
import { cssOf } from './engine.mjs';

// names: every decoration the preview may be asked to draw, each a class of its own.
export function previewStrip(element, names) {
  return {
    // Shows letters ([{ letter, colour }], colour a TColor or null for none) with decorations
    // (names). The letters are made afresh, away from the page, and put in at once: changing
    // many letters in place costs the browser far more once they are laid out.
    show(letters, decorations) {
      const spans = document.createDocumentFragment();
      for (const { letter, colour } of letters) {
        const span = spans.appendChild(document.createElement('span'));
        span.textContent = letter;  // as text, never read as markup
        if (colour !== null) span.style.color = cssOf(colour);
      }
      element.replaceChildren(spans);
      for (const name of names) element.classList.toggle(name, decorations.includes(name));
    },
    // Puts the letters on look: a CSS colour, or "shade", the dark of game chats and terminals.
    setLook(look) {
      const shade = look === 'shade';
      element.style.backgroundColor = shade ? '' : look;
      element.classList.toggle('shade', shade);
    },
  };
}
