// The page's start: unpacks the engine, builds the settings' controls from its catalogue, then
// sets up the text box's limiter, the status line, the preview and the controller over the
// page's elements, and puts what the address holds in place.
import { consoleApi } from './console.mjs';
import { PageController } from './controller.mjs';
import { Engine } from './engine.mjs';
import { keepUndoSteps } from './history.mjs';
import { limitTextBox } from './limiter.mjs';
import { MotionPlayer } from './motion.mjs';
import { unpackBytes } from './packing.mjs';
import { Preview } from './preview.mjs';
import { SettingsPanel } from './settings.mjs';
import { statusLine } from './status.mjs';

// The engine's WebAssembly, gzipped, from the page's data block, where the script's parser
// need not read it; unpacked by the browser from memory: a Response made from a stream
// fetches nothing.
function unpackEngine() {
  const block = document.getElementById('engine-wasm');
  const gzipped = unpackBytes(block.textContent, Number(block.dataset.bytes));
  const unpacked = new Response(new Blob([gzipped]).stream().pipeThrough(new DecompressionStream('gzip')));
  return unpacked.arrayBuffer().then((wasm) => TintwrightEngine({ wasmBinary: new Uint8Array(wasm) }));
}

const byId = (id) => document.getElementById(id);

function startPage(engine) {
  const status = statusLine(byId('status'));
  let page = null;
  const panel = new SettingsPanel(document, engine, (setting) => page.update(setting.key === '' ? setting : null));
  const text = panel.operand().place;
  const steps = keepUndoSteps(text);
  limitTextBox(text, engine, (message) => status.notice(message), steps, () => page?.several ?? false);
  const ids = ['markup', 'command', 'meter', 'copy', 'clear', 'random', 'reverse', 'swap', 'preview', 'stale', 'undo', 'redo'];
  const elements = Object.fromEntries(ids.map((id) => [id, byId(id)]));
  Object.assign(elements, { copyLink: byId('copy-link'), copyCommand: byId('copy-command'), meterSaid: byId('meter-said') });
  const names = engine.catalogue().settings.filter(({ kind }) => kind === 'names').flatMap(({ choices }) => choices.map(({ name }) => name));
  const preview = new Preview(byId('preview'), names);
  const player = new MotionPlayer(byId('play'), (frame) => engine.frameColours(frame), (colours) => preview.recolour(colours));
  page = new PageController({ elements, engine, status, panel, steps, preview, player });
  page.restore();
  byId('guide').append(...engine.guide().map(({ where, use }) => {
    const row = document.createElement('tr');
    row.append(...[where, use].map((text) => Object.assign(document.createElement('td'), { textContent: text })));
    return row;
  }));

  const versions = engine.versions();
  byId('about').append(` Letters are counted as Unicode ${versions.unicode} defines them (utf8proc ${versions.utf8proc}).`);
  text.disabled = false;
  text.removeAttribute('aria-describedby');
  byId('text-waits').remove();
  text.focus();
}

unpackEngine().then((module) => {
  const engine = new Engine(module);
  startPage(engine);
  window.tintwright = consoleApi(engine);
  document.documentElement.dataset.ready = 'true';
  performance.mark('tintwright-ready');
}, (error) => {
  byId('status').textContent = `The engine could not start: ${error}`;
});
