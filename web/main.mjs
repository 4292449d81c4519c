// The page's start: unpacks the engine, builds the choices it offers, then sets up the text
// box's limiter, the status line, the colour stops, the preview and the controller over the
// page's elements, and puts what the address holds in place.
import { ChoicesPanel } from './choices.mjs';
import { consoleApi } from './console.mjs';
import { PageController } from './controller.mjs';
import { Engine } from './engine.mjs';
import { limitTextBox } from './limiter.mjs';
import { previewStrip } from './preview.mjs';
import { statusLine } from './status.mjs';
import { StopsEditor } from './stops.mjs';

// The module, gzipped: a third of the page's bytes to read and parse before it starts.
const engineWasmGzipBase64 = '@ENGINE_WASM@';

// The engine's WebAssembly, unpacked by the browser from memory: a Response made from a
// stream fetches nothing.
function unpackEngine() {
  const decoded = atob(engineWasmGzipBase64);
  const gzipped = new Uint8Array(decoded.length);
  for (let i = 0; i < decoded.length; ++i) gzipped[i] = decoded.charCodeAt(i);
  const unpacked = new Response(new Blob([gzipped]).stream().pipeThrough(new DecompressionStream('gzip')));
  return unpacked.arrayBuffer().then((wasm) => TintwrightEngine({ wasmBinary: new Uint8Array(wasm) }));
}

const byId = (id) => document.getElementById(id);
const choice = (id) => ({ select: byId(id), box: byId(id), choice: byId(`${id}-choice`), description: byId(`${id}-description`) });

function startPage(engine) {
  const catalogue = engine.catalogue();
  const text = byId('text');
  const status = statusLine(byId('status'));
  limitTextBox(text, engine, (message) => status.notice(message));
  let page = null;
  const changed = () => page.update();
  const stops = new StopsEditor(byId('stops'), engine, changed);
  stops.set(engine.parseStops(catalogue.stops).stops);
  const choices = new ChoicesPanel({
    format: choice('format'), customChoice: byId('custom-choice'),
    custom: byId('custom'), decorations: byId('decorations'), preset: choice('preset'), space: choice('space'),
    hue: choice('hue'), skipSpaces: choice('skip-spaces'),
  }, catalogue, changed);
  const elements = Object.fromEntries(['text', 'markup', 'background', 'dark', 'copy', 'clear', 'preset', 'reverse', 'swap']
    .map((id) => [id, byId(id)]));
  elements.copyLink = byId('copy-link');
  elements.background.defaultValue = catalogue.background;
  page = new PageController({ elements, engine, status, stops, choices, preview: previewStrip(byId('preview')), catalogue });
  page.restore();

  const versions = engine.versions();
  byId('about').append(` Letters are counted as Unicode ${versions.unicode} defines them (utf8proc ${versions.utf8proc}).`);
  text.disabled = false;
  text.focus();
}

unpackEngine().then((module) => {
  const engine = new Engine(module);
  startPage(engine);
  window.tintwright = consoleApi(engine, engine.catalogue().stops.split(','));
  document.documentElement.dataset.ready = 'true';
  performance.mark('tintwright-ready');
}, (error) => {
  byId('status').textContent = `The engine could not start: ${error}`;
});
