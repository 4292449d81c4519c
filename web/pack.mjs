// Usage: node web/pack.mjs ENGINE_JS ENGINE_WASM OUTPUT_DIR VERSION
// Puts the package together in OUTPUT_DIR, ready for npm pack: one ES module (index.js) that
// holds the engine, the modules it is called through and the engine's WebAssembly, so that its
// import reads no other file and fetches nothing; its declarations, drawn from the engine's own
// names (index.d.ts); the tool's command line (bin/); package.json, the README and the licence.
import { execFileSync } from 'node:child_process';
import { copyFileSync, mkdirSync, readFileSync, writeFileSync } from 'node:fs';

import { bundleModules } from './bundle.mjs';
import { declarations } from './package/declarations.mjs';

const [engineJsPath, engineWasmPath, outputDir, projectVersion] = process.argv.slice(2);
if (!projectVersion) throw new Error('usage: node web/pack.mjs ENGINE_JS ENGINE_WASM OUTPUT_DIR VERSION');
// The project's version has four numbers, npm's three: the fourth must be 0 to say the same.
const [major, minor, patch, tweak = '0'] = projectVersion.split('.');
if (tweak !== '0') throw new Error(`npm has no version for ${projectVersion}`);
const version = `${major}.${minor}.${patch}`;
const web = new URL('.', import.meta.url);
const read = (path) => readFileSync(path, 'utf8');
const glue = read(engineJsPath);
const factory = `(() => {\n${glue}\nreturn TintwrightEngine;\n})()`;

// The engine's names, read from the engine itself, for the exports and the declarations.
const api = new Function(`return ${bundleModules('package.mjs', (name) => read(new URL(name, web)), { exported: true })};`)()
  .packageApi(await new Function(`return ${factory};`)()({ wasmBinary: readFileSync(engineWasmPath) }));
const camelNames = Object.keys(api.presetFunctions);

// gzip as the page carries it, in base64, which every JavaScript reads with atob.
const wasm = execFileSync('zopfli', ['--gzip', '-c', engineWasmPath], { maxBuffer: 1 << 26 }).toString('base64');
const bundle = bundleModules('package.mjs', (name) => read(new URL(name, web)), { exported: true });
const index = `// tintwright ${version}: the engine, compiled to WebAssembly, and its interface. Built, not written:
// the sources are the project's web/ folder.
const TintwrightEngine = ${factory};
const engineWasm = '${wasm}';
// Each step the plainest there is: the decompressor's writer and reader themselves, and a loop
// over atob's text, are three times as quick to start as a Response over a Blob.
async function unpack(text) {
  const letters = atob(text);
  const gzipped = new Uint8Array(letters.length);
  for (let i = 0; i < letters.length; ++i) gzipped[i] = letters.charCodeAt(i);
  const stream = new DecompressionStream('gzip');
  const writer = stream.writable.getWriter();
  writer.write(gzipped);
  writer.close();
  const pieces = [];
  for (const reader = stream.readable.getReader(); ;) {
    const { done, value } = await reader.read();
    if (done) break;
    pieces.push(value);
  }
  const wasm = new Uint8Array(pieces.reduce((size, piece) => size + piece.length, 0));
  pieces.reduce((at, piece) => (wasm.set(piece, at), at + piece.length), 0);
  return wasm;
}
const api = ${bundle}.packageApi(await TintwrightEngine({ wasmBinary: await unpack(engineWasm) }));
export const { gradient, run, session, presets, formats, TintwrightError } = api;
export const { ${camelNames.join(', ')} } = api.presetFunctions;
export default gradient;
`;

mkdirSync(new URL('bin/', `file://${outputDir}/`), { recursive: true });
writeFileSync(`${outputDir}/index.js`, index);
writeFileSync(`${outputDir}/index.d.ts`, declarations(api, camelNames));
copyFileSync(new URL('package/tintwright-markup.js', web), `${outputDir}/bin/tintwright-markup.js`);
copyFileSync(new URL('package/README.md', web), `${outputDir}/README.md`);
copyFileSync(new URL('../LICENSE', web), `${outputDir}/LICENSE`);
const manifest = JSON.parse(read(new URL('package/package.json', web)));
writeFileSync(`${outputDir}/package.json`, `${JSON.stringify({ ...manifest, version }, null, 2)}\n`);
