// The page in Debian's Chromium, opened from disk, against the command-line tool built from
// the same engine: the markup must agree byte for byte.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { afterEach, beforeEach, test } from 'node:test';

import {
  fontLetters, launchBrowser, openPage, pageUrl, readPage, seededRandom, toolFormats, toolLines, toolMarkup, toolVersion,
  waitForCopy,
} from './support.mjs';

const family = '\u{1F468}\u200D\u{1F469}\u200D\u{1F467}\u200D\u{1F466}';
const alphabet = 'abcdefghijklmnopqrstuvwxyz';
const fifty = (alphabet + alphabet).slice(0, 50);
const sixty = alphabet + alphabet + alphabet.slice(0, 8);
const formats = toolFormats();
const accents = '\u0301'.repeat(1049);  // with one letter before them, 2,099 bytes

// A fresh browser with an empty profile for every test; each test must leave the page without
// errors and without a single request after the page itself.
let browser;
let session;
beforeEach(async () => {
  browser = await launchBrowser();
  session = await openPage(browser);
});
afterEach(async () => {
  try {
    assert.deepEqual(session.problems, []);
    assert.deepEqual(session.requests, [pageUrl]);
  } finally {
    await browser.close();
  }
});

const hex = (colour) => colour.slice(1).toUpperCase();
const bytes = (text) => Buffer.from(text, 'utf8');

// Checks what the page shows after OK against the tool's markup for text.
async function expectToolMarkup(page, text, { stops, format = 'font' } = {}) {
  const shown = await readPage(page);
  const expected = toolMarkup(text, { stops, format });
  assert.deepEqual(bytes(shown.markup), expected, `markup of ${JSON.stringify(text)}`);
  assert.deepEqual(bytes(shown.clipboard), expected, `clipboard after ${JSON.stringify(text)}`);
  assert.equal(shown.status, 'Copied');
  // The preview's letters and colours are the window's markup's, whatever the format.
  const letters = fontLetters(toolMarkup(text, { stops }).toString('utf8'));
  assert.deepEqual(shown.preview.map(({ letter, colour }) => ({ letter, colour })), letters,
    `preview of ${JSON.stringify(text)}`);
  assert.ok(shown.preview.every(({ tag, elements }) => tag === 'SPAN' && elements === 0), 'letters are plain text');
  return shown;
}

test('markup, clipboard and preview equal the tool\'s for typed and pasted texts', async () => {
  const { page } = session;
  const rows = [
    { text: 'ab', input: 'type', expected: '<font color=FF0000>a</font><font color=0000FF>b</font>' },
    { text: 'x', input: 'type', stops: ['123456', 'ABCDEF'] },
    { text: 'abc', input: 'type', stops: ['000000', '010101'] },        // ties go to even: 0 0 1
    { text: 'abcdefg', input: 'fill', stops: ['000000', '0D0D0D'] },    // 7, not 6, on the 4th
    { text: 'abcdefg', input: 'type', stops: ['0D0D0D', '000000'] },    // ends just below zero
    { text: 'abcdefghijk', input: 'fill', stops: ['000000', '110000'] },
    { text: fifty, input: 'type', stops: ['000000', 'FFFFFF'] },
    { text: sixty, input: 'fill', stops: ['FFFFFF', '000000'] },
    { text: 'a b <&> "q" \'s\'', input: 'type' },
    { text: '<b>x</b><img src=x onerror=alert(1)>&amp;', input: 'fill' },
    { text: 'Съешь же ещё этих мягких французских булок', input: 'type', stops: ['00FF00', 'FF00FF'] },
    { text: '\u{1F44D}\u{1F3FD}\u{1F44B}\u{1F3FF}\u{1F91D}\u{1F3FB} ok', input: 'type' },
    { text: `${family} \u{1F469}\u200D\u2764\uFE0F\u200D\u{1F48B}\u200D\u{1F468} \u{1F3F3}\uFE0F\u200D\u{1F308}`, input: 'fill' },
    { text: '\u{1F1FA}\u{1F1E6}\u{1F1EF}\u{1F1F5}\u{1F1E7}\u{1F1F7}', input: 'type' },
    { text: 'e\u0301a\u0308\u0323 Z\u0324\u0342o\u0338 \u1100\u1161\u11A8', input: 'type' },
    { text: family.repeat(55), input: 'fill', stops: ['FFFF00', '00FFFF'] },
  ];
  for (const [index, { text, input, stops = ['FF0000', '0000FF'], expected }] of rows.entries()) {
    await page.getByLabel('Start colour').fill(`#${stops[0].toLowerCase()}`);
    await page.getByLabel('End colour').fill(`#${stops[1].toLowerCase()}`);
    const box = page.getByRole('textbox', { name: 'Text' });
    await box.fill('');
    if (input === 'type') await box.pressSequentially(text);
    else await box.fill(text);
    if (index % 2 === 0) await box.press('Enter');
    else await page.getByRole('button', { name: 'OK' }).click();
    await waitForCopy(page);
    const shown = await expectToolMarkup(page, text, { stops });
    if (expected) assert.equal(shown.markup, expected);
    assert.equal(shown.preview.map(({ letter }) => letter).join(''), shown.text, 'the preview is the text box');
    await page.getByRole('button', { name: 'Clear' }).click();
  }
  // Fifty letters make 1,350 characters, and the 60-letter text is cut to them.
  assert.equal(toolMarkup(sixty).length, 1350);

  // The module's letters come from the version of utf8proc that the tool loads (the library's
  // pkg-config file gives its ABI version, not this).
  const library = execFileSync('ldd', [process.env.TINTWRIGHT_MARKUP], { encoding: 'utf8' }).match(/=> (\S*libutf8proc\S*)/)[1];
  const linked = execFileSync('python3', ['-c', 'import ctypes, sys; lib = ctypes.CDLL(sys.argv[1]); '
    + 'lib.utf8proc_version.restype = ctypes.c_char_p; print(lib.utf8proc_version().decode())', library],
  { encoding: 'utf8' }).trim();
  const about = await page.locator('#about').textContent();
  assert.match(about, new RegExp(`\\(utf8proc ${linked.replace(/\./g, '\\.')}\\)`));
  // The page names the version the tool gives, and offers the tool's formats in its order.
  assert.ok(about.startsWith(`${toolVersion()}. `), about);
  assert.deepEqual(await page.getByLabel('Format').evaluate((select) => [...select.options].map((option) => option.value)),
    toolFormats());
});

test('seeded random texts, colours, stops and formats equal the tool\'s', async () => {
  const random = seededRandom(20261215);
  const pick = (list) => list[Math.floor(random() * list.length)];
  const pieces = [
    ...'abcXYZ019 .,!?<>&"\'', 'Ж', 'щ', 'Ё', '\u0301', '\u0308', '\u0323', '\u200D', '\uFE0F',
    '\u{1F44D}', '\u{1F3FB}', '\u{1F3FF}', '\u{1F468}', '\u{1F469}', '\u{1F467}', '\u2764',
    '\u{1F1FA}', '\u{1F1E6}', '\u{1F1EF}', '\u1100', '\u1161', '\u11A8', '\uAC00', '漢', '字',
    '\u0915', '\u094D', '\u0937', '\u0600', '\t', family,
  ];
  const colour = () => Math.floor(random() * 0x1000000).toString(16).padStart(6, '0').toUpperCase();
  // 50 sets of colours and a format, each used for 6 texts: 300 texts in all.
  const groups = Array.from({ length: 50 }, () => ({
    stops: Array.from({ length: 2 + Math.floor(random() * 3) }, colour),
    format: pick(formats),
    texts: Array.from({ length: 6 }, () => Array.from({ length: 1 + Math.floor(random() * 70) }, () => pick(pieces)).join('')),
  }));

  // Driven from inside the page, through its own controls, to keep three hundred texts quick.
  const results = await session.page.evaluate(async (all) => {
    const byId = (id) => document.getElementById(id);
    const settled = async () => {
      while (byId('status').textContent === '') await new Promise((resolve) => setTimeout(resolve, 0));
    };
    const shown = [];
    for (const { stops, format, texts } of all) {
      const middle = byId('stops');
      while (middle.children.length < stops.length - 2) byId('add-stop').click();
      while (middle.children.length > stops.length - 2) middle.lastElementChild.querySelector('button').click();
      const inputs = [byId('start'), ...middle.querySelectorAll('input'), byId('end')];
      inputs.forEach((input, i) => { input.value = `#${stops[i].toLowerCase()}`; });
      byId('format').value = format;
      for (const text of texts) {
        const box = byId('text');
        box.value = text;
        box.dispatchEvent(new InputEvent('input', { inputType: 'insertFromPaste', bubbles: true }));
        byId('ok').click();
        await settled();
        shown.push({
          markup: byId('markup').value,
          clipboard: await navigator.clipboard.readText(),
          preview: [...byId('preview').children].map((span) => ({
            letter: span.textContent, colour: getComputedStyle(span).color,
          })),
        });
        byId('clear').click();
      }
    }
    return shown;
  }, groups);

  let i = 0;
  for (const { stops, format, texts } of groups) {
    const expected = toolLines(texts, { stops, format });
    const font = toolLines(texts, { stops });
    texts.forEach((text, k) => {
      const what = `text ${i}: ${JSON.stringify({ text, stops, format })}`;
      assert.deepEqual(bytes(results[i].markup), expected[k], what);
      assert.deepEqual(bytes(results[i].clipboard), expected[k], what);
      assert.deepEqual(results[i].preview, fontLetters(font[k].toString('utf8')), what);
      ++i;
    });
  }
});

test('every format and three-stop gradients equal the tool\'s', async () => {
  const { page } = session;
  const text = '<a&b> "Ж" \u{1F44D}\u{1F3FD}\u{1F1EF}\u{1F1F5}e\u0301 end';
  await page.getByRole('textbox', { name: 'Text' }).fill(text);
  for (const stops of [['FF0000', '0000FF'], ['FF0000', '00FF00', '0000FF'], ['102030', 'F0E0D0', '0A0B0C']]) {
    if (stops.length === 3 && (await page.getByLabel('Colour 2', { exact: true }).count()) === 0) {
      await page.getByRole('button', { name: 'Add colour' }).click();
    }
    const labels = ['Start colour', ...(stops.length === 3 ? ['Colour 2'] : []), 'End colour'];
    for (const [i, label] of labels.entries()) await page.getByLabel(label, { exact: true }).fill(`#${stops[i].toLowerCase()}`);
    for (const format of formats) {
      await page.getByLabel('Format').selectOption(format);
      await page.getByRole('button', { name: 'OK' }).click();
      await waitForCopy(page);
      await expectToolMarkup(page, text, { stops, format });
      await page.getByRole('button', { name: 'Clear' }).click();
    }
  }
  // Taking the middle colour away brings back the two-colour markup.
  await page.getByRole('button', { name: 'Remove colour 2' }).click();
  assert.equal(await page.getByLabel('Colour 2', { exact: true }).count(), 0);
  await page.getByLabel('Format').selectOption('font');
  await page.getByRole('button', { name: 'OK' }).click();
  await waitForCopy(page);
  await expectToolMarkup(page, text, { stops: ['102030', '0A0B0C'] });
});

test('the text box holds one line of at most 50 letters, typed or pasted', async () => {
  const { page } = session;
  const box = page.getByRole('textbox', { name: 'Text' });
  const paste = async (text) => {
    await page.evaluate((t) => navigator.clipboard.writeText(t), text);
    await box.press('Control+V');
  };
  const rows = [
    { name: 'typing past 50', start: '', type: 'x'.repeat(55), expected: 'x'.repeat(50) },
    { name: 'a letter typed inside a full box', start: fifty, caret: 10, type: 'Q', expected: fifty, caretAfter: 10 },
    { name: 'a mark joins the 50th letter', start: fifty, type: '\u0301', expected: `${fifty}\u0301` },
    { name: 'a flag completed at the 50th letter', start: fifty.slice(1), type: '\u{1F1FA}\u{1F1E6}z',
      expected: `${fifty.slice(1)}\u{1F1FA}\u{1F1E6}` },
    { name: 'a paste cut to fit', start: '', paste: sixty, expected: fifty, caret: 50 },
    { name: 'a paste in the middle', start: fifty.slice(0, 45), caret: 20, paste: 'ABCDEFGHIJ',
      expected: `${fifty.slice(0, 20)}ABCDE${fifty.slice(20, 45)}`, caretAfter: 25 },
    { name: 'a paste over a selection', start: fifty, select: [10, 15], paste: '12345678',
      expected: `${fifty.slice(0, 10)}12345${fifty.slice(15)}`, caretAfter: 15 },
    { name: 'a paste of families cut between letters', start: fifty.slice(0, 48), paste: family.repeat(3),
      expected: fifty.slice(0, 48) + family.repeat(2) },
    // A paste keeps what comes before its first line break, as the window does.
    ...['\r\n', '\n', '\r', '\v', '\f', '\u0085', '\u2028', '\u2029'].map((lineBreak) => (
      { name: `a paste cut at ${JSON.stringify(lineBreak)}`, start: 'ab', caret: 1, paste: `line1${lineBreak}line2`,
        expected: 'aline1b', caretAfter: 6 })),
    { name: 'a paste that starts with a line break', start: 'ab', paste: '\nabc', expected: 'ab', caretAfter: 2 },
    { name: 'a first line over a selection', start: fifty, select: [10, 15], paste: 'xyz\n',
      expected: `${fifty.slice(0, 10)}xyz${fifty.slice(15)}`, caretAfter: 13 },
    { name: 'a paste of a line break over a selection', start: fifty, select: [10, 15], paste: '\nxyz',
      expected: fifty.slice(0, 10) + fifty.slice(15), caretAfter: 10 },
    // Beside its 50 letters the box holds 2,100 bytes of UTF-8, as the window's does.
    { name: 'a paste cut at 2,100 bytes', start: '', paste: `x${accents}y\u0301z`, expected: `x${accents}` },
    { name: 'a letter of more bytes than the box holds', start: 'ab', paste: `x${'\u0301'.repeat(100000)}`, expected: 'ab' },
    { name: 'a first line cut to fit', start: fifty.slice(0, 45), paste: `${sixty}\n${sixty}`,
      expected: fifty.slice(0, 45) + sixty.slice(0, 5) },
  ];
  for (const row of rows) {
    await box.fill(row.start);
    const [from, to] = row.select ?? [row.caret ?? row.start.length, row.caret ?? row.start.length];
    await box.evaluate((el, [a, b]) => el.setSelectionRange(a, b), [from, to]);
    if (row.type) await box.pressSequentially(row.type);
    if (row.paste) await paste(row.paste);
    assert.equal(await box.inputValue(), row.expected, row.name);
    if (row.caretAfter !== undefined) {
      assert.equal(await box.evaluate((el) => el.selectionStart), row.caretAfter, row.name);
    }
    // However it was cut, a paste is one step of the undo history.
    if (row.paste && row.expected !== row.start) {
      await box.press('Control+Z');
      assert.equal(await box.inputValue(), row.start, `${row.name}, undone`);
    }
  }
});

test('a change cut or refused at the text box\'s bounds is announced and keeps the undo history', async () => {
  const { page } = session;
  const box = page.getByRole('textbox', { name: 'Text' });
  const markup = page.getByRole('textbox', { name: 'Markup' });
  const status = page.locator('#status');
  const expectBox = async (value, notice) => {
    assert.equal(await box.inputValue(), value);
    assert.equal(await status.textContent(), notice);
    assert.equal(await box.evaluate((el) => el === document.activeElement), true, 'the text box keeps the focus');
  };
  await page.clock.install();

  // Ctrl+Z takes back a cut paste, then the typing before it.
  await box.pressSequentially('Dear friends, ');
  await page.evaluate((text) => navigator.clipboard.writeText(text), 'x'.repeat(60));
  await box.press('Control+V');
  await expectBox(`Dear friends, ${'x'.repeat(36)}`, 'Cut to 50 letters');
  await box.press('Control+Z');
  await expectBox('Dear friends, ', 'Cut to 50 letters');
  await box.press('Control+Z');
  await expectBox('', 'Cut to 50 letters');

  // A letter typed into a full box is refused; a paste past the bound in bytes is cut.
  await box.fill(fifty);
  await box.press('Q');
  await expectBox(fifty, 'The text box holds 50 letters');
  await box.press('Control+Z');
  await expectBox('', 'The text box holds 50 letters');
  await page.evaluate((text) => navigator.clipboard.writeText(text), `x${accents}y\u0301`);
  await box.press('Control+V');
  await expectBox(`x${accents}`, 'Cut to 2,100 bytes');

  // The notice gives way after a few seconds to what the status line said before it.
  await page.clock.runFor(5000);
  assert.equal(await status.textContent(), '');

  // A drop (here from the Markup box) keeps its first line, as one undo step.
  await box.fill('abc');
  await markup.evaluate((el) => {
    el.value = 'drop1\ndrop2';
    el.select();
  });
  await markup.dragTo(box, { sourcePosition: { x: 20, y: 8 }, targetPosition: { x: 2, y: 10 } });
  await expectBox('drop1abc', '');
  await box.press('Control+Z');
  await expectBox('abc', '');

  // In the shown state, it gives way to "Copied" again.
  await box.fill('ab');
  await box.press('Enter');
  await waitForCopy(page);
  await box.press('End');
  await page.keyboard.insertText(sixty);
  await expectBox(`ab${sixty.slice(0, 48)}`, 'Cut to 50 letters');
  await page.clock.runFor(5000);
  assert.equal(await status.textContent(), 'Copied');
});

test('OK and Clear move the page between its two states', async () => {
  const { page } = session;
  const box = page.getByRole('textbox', { name: 'Text' });
  const ok = page.getByRole('button', { name: 'OK' });
  const clear = page.getByRole('button', { name: 'Clear' });
  const ready = async () => {
    const shown = await readPage(page);
    assert.equal(shown.okDisabled, false);
    assert.equal(shown.clearDisabled, true);
    assert.equal(shown.markup, '');
    assert.deepEqual(shown.preview, []);
    assert.equal(shown.status, '');
    return shown;
  };

  // It opens ready, with the window's colours and the focus in the text box.
  const opened = await ready();
  assert.equal(opened.previewBackground, 'rgb(255, 255, 128)');
  assert.equal(await box.evaluate((el) => el === document.activeElement), true);
  for (const [label, value] of [['Start colour', '#ff0000'], ['End colour', '#0000ff'], ['Preview background', '#ffff80']]) {
    assert.equal(await page.getByLabel(label).inputValue(), value, label);
  }
  assert.equal(await page.getByLabel('Format').inputValue(), 'font');

  // OK on an empty text shows nothing and leaves the clipboard alone.
  await page.evaluate(() => navigator.clipboard.writeText('before'));
  await box.press('Enter');
  let shown = await readPage(page);
  assert.deepEqual([shown.okDisabled, shown.clearDisabled, shown.markup, shown.preview, shown.clipboard],
    [true, false, '', [], 'before']);
  // Enter in the shown state does nothing.
  await box.fill('ab');
  await box.press('Enter');
  assert.equal((await readPage(page)).markup, '');
  await clear.click();
  await ready();

  await ok.click();
  await waitForCopy(page);
  await expectToolMarkup(page, 'ab');
  // Colours and format chosen now wait for the next OK; the background shows at once.
  await page.getByLabel('Start colour').fill('#00ff00');
  await page.getByLabel('Format').selectOption('json');
  await page.getByLabel('Preview background').fill('#203040');
  shown = await readPage(page);
  assert.equal(shown.markup, '<font color=FF0000>a</font><font color=0000FF>b</font>');
  assert.equal(shown.previewBackground, 'rgb(32, 48, 64)');
  assert.deepEqual(shown.preview.map(({ colour }) => colour), ['rgb(255, 0, 0)', 'rgb(0, 0, 255)']);

  await clear.click();
  shown = await ready();
  assert.equal(shown.previewBackground, 'rgb(32, 48, 64)');
  assert.equal(shown.text, 'ab');
  assert.equal(shown.clipboard, '<font color=FF0000>a</font><font color=0000FF>b</font>');
  await ok.click();
  await waitForCopy(page);
  await expectToolMarkup(page, 'ab', { stops: ['00FF00', '0000FF'], format: 'json' });
});

test('a refused copy says so and leaves the Copy button to the user', async () => {
  const { page } = session;
  // As a browser does that copies only on a click of its own.
  await page.evaluate(() => {
    navigator.clipboard.writeText = () => Promise.reject(new DOMException('Refused', 'NotAllowedError'));
    document.execCommand = () => false;
  });
  await page.getByRole('textbox', { name: 'Text' }).fill('ab');
  await page.getByRole('button', { name: 'OK' }).click();
  await waitForCopy(page);
  let shown = await readPage(page);
  assert.equal(shown.status, 'Not copied: press Copy');
  assert.equal(shown.markup, '<font color=FF0000>a</font><font color=0000FF>b</font>');
  assert.notEqual(shown.clipboard, shown.markup);

  await page.evaluate(() => {
    delete navigator.clipboard.writeText;
    delete document.execCommand;
  });
  await page.getByRole('button', { name: 'Copy' }).click();
  await page.waitForFunction(() => document.getElementById('status').textContent === 'Copied');
  shown = await readPage(page);
  assert.equal(shown.clipboard, shown.markup);

  // Copy pressed again says "Copied" anew: the line is emptied first, so that the message is
  // seen and read out again.
  await page.evaluate(() => {
    const status = document.getElementById('status');
    window.said = [];
    new MutationObserver(() => window.said.push(status.textContent)).observe(status, { childList: true });
  });
  await page.getByRole('button', { name: 'Copy' }).click();
  await page.waitForFunction(() => window.said.at(-1) === 'Copied');
  assert.deepEqual(await page.evaluate(() => window.said), ['', 'Copied']);
});

test('a new colour stop starts midway between its neighbours; the console takes colours as the tool does', async () => {
  const { page } = session;
  const add = page.getByRole('button', { name: 'Add colour' });
  await add.click();
  await add.click();
  assert.equal(await page.getByLabel('Colour 2', { exact: true }).inputValue(), '#800080');
  assert.equal(await page.getByLabel('Colour 3', { exact: true }).inputValue(), '#4000c0');

  const text = 'Tintwright <&>';
  const rows = [
    { colours: ['#f00', '#00f'], stops: ['FF0000', '0000FF'] },
    { colours: ['ff0000', '0000FF'], stops: ['FF0000', '0000FF'] },
    { colours: ['#AbC', '#123456', 'fedcba'], format: 'span', stops: ['AABBCC', '123456', 'FEDCBA'] },
    { colours: ['red', 'blue'], error: '"red" is not a colour: give #RRGGBB, RRGGBB or #RGB' },
    { colours: ['#ff0000', '#00f0'], error: '"#00f0" is not a colour' },
    { colours: ['#ff0000', 255], error: '255 is not a colour' },
    { colours: ['#ff0000'], error: 'two or more colours' },
    { colours: '#ff0000,#0000ff', error: 'two or more colours' },
    { colours: ['#ff0000', '#0000ff'], format: 'html', error: 'no format named "html"' },
  ];
  for (const { colours, format = 'font', stops, error } of rows) {
    const result = await page.evaluate(([t, c, f]) => {
      try {
        return { markup: window.tintwright.generate(t, c, f).markup };
      } catch (thrown) {
        return { error: thrown.message };
      }
    }, [text, colours, format]);
    const what = JSON.stringify({ colours, format });
    if (error) assert.ok(result.error?.includes(error), `${what}: ${JSON.stringify(result)}`);
    else assert.deepEqual(bytes(result.markup ?? ''), toolMarkup(text, { stops, format }), what);
  }
});

test('every control is named and reached by Tab in order', async () => {
  const { page } = session;
  const focused = (locator) => locator.evaluate((el) => el === document.activeElement);
  const walk = async (locators) => {
    for (const [name, locator] of locators) {
      assert.equal(await locator.count(), 1, name);
      assert.equal(await focused(locator), true, `${name} has the focus`);
      await page.keyboard.press('Tab');
    }
  };
  const role = (kind, name) => [name, page.getByRole(kind, { name, exact: true })];
  const label = (name) => [name, page.getByLabel(name, { exact: true })];
  assert.equal(await page.getByRole('group', { name: 'Preview' }).count(), 1);
  await walk([role('textbox', 'Text'), role('textbox', 'Markup'), label('Start colour'), label('End colour'),
    role('button', 'Add colour'), label('Preview background'), role('combobox', 'Format'), role('button', 'OK')]);

  // A colour stop comes with its remove button between the start and the end colour; OK
  // pressed with the keyboard hands the focus to Clear, and Clear back to the text box.
  await page.getByRole('button', { name: 'Add colour' }).press('Enter');
  assert.equal(await focused(page.getByLabel('Colour 2', { exact: true })), true);
  await page.keyboard.press('Tab');
  assert.equal(await focused(page.getByRole('button', { name: 'Remove colour 2' })), true);
  await page.getByRole('textbox', { name: 'Text' }).fill('ab');
  await page.getByRole('button', { name: 'OK' }).press('Enter');
  await waitForCopy(page);
  assert.equal(await focused(page.getByRole('button', { name: 'Clear' })), true);
  await page.keyboard.press('Tab');
  assert.equal(await focused(page.getByRole('button', { name: 'Copy' })), true);
  await page.keyboard.press('Shift+Tab');
  await page.keyboard.press('Enter');
  assert.equal(await focused(page.getByRole('textbox', { name: 'Text' })), true);
  assert.equal((await readPage(page)).markup, '');
});

test('nothing is requested or stored, and the policy refuses requests and foreign scripts', async () => {
  const { page, problems, requests, refusals } = session;
  // A whole round: OK, Copy, a colour stop, a new background, Clear.
  await page.getByRole('textbox', { name: 'Text' }).fill('Tintwright');
  await page.getByRole('button', { name: 'OK' }).click();
  await waitForCopy(page);
  await page.getByRole('button', { name: 'Copy' }).click();
  await page.getByRole('button', { name: 'Add colour' }).click();
  await page.getByLabel('Preview background').fill('#ffffff');
  await page.getByRole('button', { name: 'Clear' }).click();

  const stored = await page.evaluate(async () => ({
    local: localStorage.length,
    session: sessionStorage.length,
    cookie: document.cookie,
    databases: (await indexedDB.databases()).length,
  }));
  assert.deepEqual(stored, { local: 0, session: 0, cookie: '', databases: 0 });
  assert.deepEqual(await browser.context.cookies(), []);

  // Whatever found its way into the page could neither reach out nor run script.
  const refused = await page.evaluate(async () => {
    const violations = [];
    document.addEventListener('securitypolicyviolation', (event) => violations.push(event.effectiveDirective));
    const fetched = await fetch('http://127.0.0.1:9/').then(() => 'fetched', () => 'refused');
    const image = new Image();
    image.src = 'http://127.0.0.1:9/image.png';
    const script = document.createElement('script');
    script.textContent = 'window.injected = true;';
    document.body.append(script);
    await new Promise((resolve) => setTimeout(resolve, 100));
    return { fetched, injected: window.injected === true, violations: violations.sort() };
  });
  assert.deepEqual(refused, { fetched: 'refused', injected: false, violations: ['connect-src', 'img-src', 'script-src-elem'] });
  // The browser reports each refusal; nothing else may have gone wrong, and the image was
  // stopped inside the browser.
  assert.deepEqual(problems.filter((problem) => !/Content Security Policy/.test(problem)), []);
  assert.deepEqual(refusals, ['http://127.0.0.1:9/image.png csp']);
  problems.length = 0;
  requests.splice(requests.indexOf('http://127.0.0.1:9/image.png'), 1);
});
