// The preview strip: each letter as text in its colour, with the line's decorations, on the
// chosen background.
import { cssOf } from './engine.mjs';

// The looks a decoration gives the preview's letters.
const DecorationClasses = ['bold', 'italic', 'underline', 'strikethrough', 'obfuscated'];

export function previewStrip(element) {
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
      for (const decoration of DecorationClasses) element.classList.toggle(decoration, decorations.includes(decoration));
    },
    // Puts the letters on background, a CSS colour, or on the dark of game chats and
    // terminals.
    setBackground(background, dark) {
      element.style.backgroundColor = dark ? '' : background;
      element.classList.toggle('dark', dark);
    },
  };
}
