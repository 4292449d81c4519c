// The page's start: unpacks the engine, then sets up the text box's limiter, the status line,
// the colour stops and the controller over the page's elements.
import { controller } from './controller.mjs';
import { consoleApi } from './console.mjs';
import { Engine } from './engine.mjs';
import { limitTextBox } from './limiter.mjs';
import { statusLine } from './status.mjs';
import { stopsEditor } from './stops.mjs';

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

function startPage(engine) {
  const byId = (id) => document.getElementById(id);
  const text = byId('text');
  byId('format').replaceChildren(...engine.formats().map(({ name, description }) => new Option(`${name}: ${description}`, name)));
  const status = statusLine(byId('status'));
  limitTextBox(text, engine, (message) => status.notice(message));
  const stops = stopsEditor({ start: byId('start'), end: byId('end'), list: byId('stops'), add: byId('add-stop') }, engine);
  const elements = Object.fromEntries(['markup', 'preview', 'background', 'format', 'ok', 'clear', 'copy']
    .map((id) => [id, byId(id)]));
  controller({ text, ...elements }, { engine, status, colours: stops.colours });

  const versions = engine.versions();
  byId('about').append(` Letters are counted as Unicode ${versions.unicode} defines them (utf8proc ${versions.utf8proc}).`);
  text.disabled = false;
  text.focus();
}

unpackEngine().then((module) => {
  const engine = new Engine(module);
  startPage(engine);
  window.tintwright = consoleApi(engine);
  document.documentElement.dataset.ready = 'true';
  performance.mark('tintwright-ready');
}, (error) => {
  document.getElementById('status').textContent = `The engine could not start: ${error}`;
});
