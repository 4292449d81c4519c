// The preview: each letter as text in its colour, with the line's decorations, in the look of
// the format's destination, each line on a row of its own that scrolls sideways where it is
// wide. Each letter is measured in the preview's face, and only the letters in view are made:
// a hundred thousand letters made as elements would cost the browser seconds on every change.
import { cssOf } from './engine.mjs';

// Rows made beyond those in view, above and below, and views' widths of each row made beyond
// the one in view, after it (one before), so that a short scroll shows no gap.
const SpareRows = 8;
const SpareViews = 10;

// Widths of letters in one face: a table for letters of one UTF-16 unit, a map for the rest.
class LetterWidths {
  constructor(font) {
    this.context = document.createElement('canvas').getContext('2d');
    this.context.font = font;
    this.units = new Float64Array(65536).fill(-1);
    this.others = new Map();
  }

  of(text, begin, end) {
    if (end - begin === 1) {
      const unit = text.charCodeAt(begin);
      if (this.units[unit] < 0) this.units[unit] = this.measure(text[begin]);
      return this.units[unit];
    }
    const letter = text.slice(begin, end);
    let width = this.others.get(letter);
    if (width === undefined) {
      width = this.measure(letter);
      this.others.set(letter, width);
    }
    return width;
  }

  measure(letter) {
    // A tab, and what has no width of its own, still takes a space's room.
    return letter === '\t' ? 4 * this.context.measureText(' ').width : Math.max(this.context.measureText(letter).width, 0);
  }
}

// Each line one row, as its destination shows it, an empty line too: where each row starts,
// where each letter ends across its row, and the widest row's width.
function layRows(letters, widthOf) {
  const starts = letters.lineStarts.length > 0 ? letters.lineStarts : [0];
  const ends = new Float64Array(letters.count);
  let widest = 0;
  starts.forEach((begin, line) => {
    const end = line + 1 < starts.length ? starts[line + 1] : letters.count;
    let across = 0;
    for (let i = begin; i < end; ++i) {
      across += widthOf(i);
      ends[i] = across;
    }
    widest = Math.max(widest, across);
  });
  return { starts, ends, widest };
}

// The first letter of [begin, end) that ends past left.
function firstPast(ends, begin, end, left) {
  let low = begin;
  let high = end;
  while (low < high) {
    const middle = (low + high) >> 1;
    if (ends[middle] <= left) low = middle + 1;
    else high = middle;
  }
  return low;
}

// Gives span letter i's colours: its own, or, highlighted, the text's on its own.
function paint(span, letters, i) {
  const { colours, textColours, none } = letters;
  const highlighted = textColours !== undefined && textColours.length > i && textColours[i] !== none;
  span.style.color = highlighted ? cssOf(textColours[i]) : colours[i] !== none ? cssOf(colours[i]) : '';
  span.style.backgroundColor = highlighted ? cssOf(colours[i]) : '';
}

// The row that letter stands in: the last whose start is at most letter.
function rowOf(rowStarts, letter) {
  let low = 0;
  let high = rowStarts.length - 1;
  while (low < high) {
    const middle = (low + high + 1) >> 1;
    if (rowStarts[middle] <= letter) low = middle;
    else high = middle - 1;
  }
  return low;
}

// The preview in element, a scrolling box; names: every decoration it may be asked to draw,
// each a class of its own.
export class Preview {
  constructor(element, names) {
    this.element = element;
    this.names = names;
    this.rows = document.createElement('div');
    this.rows.className = 'rows';
    element.replaceChildren(this.rows);
    this.letters = { text: '', count: 0, starts: new Uint32Array(1), colours: new Uint32Array(0), lineStarts: [], none: 0 };
    this.spans = [];  // the letters' spans made, and the letter of each
    this.made = [];
    this.widths = null;
    this.rowStarts = [0];
    this.shown = null;  // the rows made: [first, last)
    let asked = false;
    element.addEventListener('scroll', () => {
      if (asked) return;
      asked = true;
      requestAnimationFrame(() => {
        asked = false;
        this.render();
      });
    }, { passive: true });
    // Wider, the preview shows more of each row.
    new ResizeObserver(() => {
      this.shown = null;
      this.render();
    }).observe(element);
  }

  // Shows letters ({ text, count, starts: each letter's first UTF-16 unit in text and the
  // end, colours: TColors, textColours: highlighted, the text's TColors on them, lineStarts:
  // each line's first letter, none: the colour of none }) with decorations (names).
  show(letters, decorations) {
    this.letters = letters;
    for (const name of this.names) this.element.classList.toggle(name, decorations.includes(name));
    this.layOut();
  }

  // Gives the letters other colours ({ colours, textColours }), as a frame of motion does: only
  // the letters made are painted again.
  recolour({ colours, textColours }) {
    this.letters = { ...this.letters, colours, textColours };
    this.spans.forEach((span, k) => paint(span, this.letters, this.made[k]));
  }

  // Puts the letters in look: "paper" and a CSS colour or "shade"; "chat", "code" or "terminal".
  setLook(look) {
    const [kind, paper] = look.split(' ');
    const { element } = this;
    if (element.dataset.look === kind && element.dataset.paper === (paper ?? '')) return;
    element.dataset.look = kind;
    element.dataset.paper = paper ?? '';
    element.style.backgroundColor = kind === 'paper' && paper !== 'shade' ? paper : '';
    element.classList.toggle('shade', paper === 'shade');
    this.widths = null;  // another face
    this.layOut();
  }

  layOut() {
    // The letter at the top of the view stays there, whatever the new rows.
    const topRow = this.lineHeight ? Math.floor(this.element.scrollTop / this.lineHeight) : 0;
    const topLetter = this.rowStarts[Math.min(topRow, this.rowStarts.length - 1)] ?? 0;
    const style = getComputedStyle(this.rows);
    const font = `${style.fontStyle} ${style.fontWeight} ${style.fontSize} ${style.fontFamily}`;
    if (this.widths?.font !== font) {
      this.widths = new LetterWidths(font);
      this.widths.font = font;
    }
    this.lineHeight = parseFloat(style.lineHeight) || 1.3 * parseFloat(style.fontSize);
    const { text, starts, count } = this.letters;
    const widths = this.widths;
    const laid = layRows({ count, lineStarts: this.letters.lineStarts }, (i) => widths.of(text, starts[i], starts[i + 1]));
    this.rowStarts = laid.starts;
    this.ends = laid.ends;
    this.rows.style.height = `${this.rowStarts.length * this.lineHeight}px`;
    this.rows.style.width = `${Math.ceil(laid.widest)}px`;
    if (topRow > 0) this.element.scrollTop = rowOf(this.rowStarts, topLetter) * this.lineHeight;
    this.shown = null;
    this.render();
  }

  // Makes the rows in view, and a few around them, each the letters in view across it and a
  // few views' widths around: a line of a hundred thousand letters makes a few hundred.
  render() {
    const rowCount = this.rowStarts.length;
    const { scrollTop, scrollLeft, clientHeight, clientWidth } = this.element;
    const top = Math.floor(scrollTop / this.lineHeight);
    const inView = Math.ceil(clientHeight / this.lineHeight) + 1;
    const first = Math.max(0, top - SpareRows);
    const last = Math.min(rowCount, top + inView + SpareRows);
    const across = Math.max(clientWidth, 1);
    const column = Math.floor(scrollLeft / across);
    if (this.shown && this.shown[0] === first && this.shown[1] === last && this.shown[2] === column) return;
    this.shown = [first, last, column];
    const [left, right] = [(column - 1) * across, (column + 1 + SpareViews) * across];
    const made = document.createDocumentFragment();
    const { text, starts, count } = this.letters;
    this.spans = [];
    this.made = [];
    for (let row = first; row < last; ++row) {
      const line = made.appendChild(document.createElement('div'));
      line.className = 'preview-row';
      line.style.top = `${row * this.lineHeight}px`;
      const rowEnd = row + 1 < rowCount ? this.rowStarts[row + 1] : count;
      const begin = firstPast(this.ends, this.rowStarts[row], rowEnd, left);
      const end = Math.min(firstPast(this.ends, begin, rowEnd, right) + 1, rowEnd);
      line.style.left = `${begin > this.rowStarts[row] ? this.ends[begin - 1] : 0}px`;
      line.dataset.first = begin;  // its first letter, for a reader of the rows
      for (let i = begin; i < end; ++i) {
        const span = line.appendChild(document.createElement('span'));
        span.textContent = text.slice(starts[i], starts[i + 1]);  // as text, never read as markup
        paint(span, this.letters, i);
        this.spans.push(span);
        this.made.push(i);
      }
    }
    this.rows.replaceChildren(made);
  }
}
