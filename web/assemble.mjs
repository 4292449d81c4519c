// Usage: node web/assemble.mjs ENGINE_JS ENGINE_WASM OUTPUT VERSION TITLE
// Puts the page, its style, its modules and the engine's module into one HTML file that needs
// nothing else: opened from disk or from any static host it loads nothing. The Content
// Security Policy lets in only the style and the script written here, by their hashes, and
// forbids every request.
import { execFileSync } from 'node:child_process';
import { createHash } from 'node:crypto';
import { readFileSync, renameSync, writeFileSync } from 'node:fs';
import { createRequire } from 'node:module';

import { bundleModules } from './bundle.mjs';
import { packBytes } from './packing.mjs';

const [engineJsPath, engineWasmPath, outputPath, version, title] = process.argv.slice(2);
if (!title) throw new Error('usage: node web/assemble.mjs ENGINE_JS ENGINE_WASM OUTPUT VERSION TITLE');
const web = new URL('.', import.meta.url);
const read = (path) => readFileSync(path, 'utf8');

// zopfli writes gzip that the browser's own DecompressionStream unpacks, 7% smaller than
// zlib's best: the page carries the engine inside it, so every byte of it counts.
const wasm = execFileSync('zopfli', ['--gzip', '-c', engineWasmPath], { maxBuffer: 1 << 26 });
// The modules' comments, indentation and long names are for their readers, not the browser's:
// Debian's terser (found through NODE_PATH, as emscripten's own helpers are) takes them out,
// a third of the script. Names of properties, element ids and strings stay as they are.
const { minify } = createRequire(import.meta.url)('terser');
const bundle = bundleModules('main.mjs', (name) => read(new URL(name, web)));
const { code: page } = await minify(bundle, { compress: { passes: 2 }, mangle: true, format: { ascii_only: false } });
const script = `\n${read(engineJsPath)}\n${page}\n`;
const style = `\n${read(new URL('page.css', web))}`;
if (/<\/script/i.test(script) || /<\/style/i.test(style)) throw new Error('a closing tag inside the page');
const hash = (text) => `'sha256-${createHash('sha256').update(text, 'utf8').digest('base64')}'`;

const policy = [
  "default-src 'none'",
  `script-src ${hash(script)} 'wasm-unsafe-eval'`,
  `style-src ${hash(style)}`,
  // The page's empty icon, so that no browser asks a host for one.
  "img-src data:",
  "base-uri 'none'",
  "form-action 'none'",
].join('; ');

const html = read(new URL('page.html', web))
  .replace('@CSP@', () => policy)
  .replace('@STYLE@', () => `<style>${style}</style>`)
  .replace('@SCRIPT@', () => `<script type="application/octet-stream" id="engine-wasm" data-bytes="${wasm.length}">${packBytes(wasm)}</script>\n<script>${script}</script>`)
  .replace('@VERSION@', () => version)
  .replace('@TITLE@', () => title);
if (['@CSP@', '@STYLE@', '@SCRIPT@', '@VERSION@', '@TITLE@'].some((placeholder) => html.includes(placeholder))) {
  throw new Error('page.html holds a placeholder twice');
}
writeFileSync(`${outputPath}.part`, html);
renameSync(`${outputPath}.part`, outputPath);
