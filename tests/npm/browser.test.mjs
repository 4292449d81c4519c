// The package in Debian's Chromium: a page with a plain module script, served on loopback from
// the folder it was installed in, imports it and writes the tool's markup.
import assert from 'node:assert/strict';
import { readFileSync, writeFileSync } from 'node:fs';
import { createServer } from 'node:http';
import { join, normalize } from 'node:path';
import { after, before, test } from 'node:test';

import { launchBrowser } from '../web/support.mjs';
import { installPackage, tool } from './support.mjs';

let installed;
let server;
let browser;
before(async () => {
  installed = installPackage();
  writeFileSync(join(installed.folder, 'index.html'), `<!doctype html><meta charset="utf-8"><link rel="icon" href="data:,"><pre id="out"></pre>
<script type="module">
import { gradient, rainbow } from './node_modules/tintwright/index.js';
const out = document.getElementById('out');
out.dataset.span = gradient(['red', 'lime 25%', 'blue'], { format: 'span', bold: true })('Tintwright <&>');
out.dataset.auto = gradient(['red', 'blue'], { format: 'auto' })('ab');
out.dataset.rainbow = rainbow.multiline('two\\nlines');
out.dataset.ready = 'yes';
</script>`);
  server = createServer((request, response) => {
    const path = normalize(join(installed.folder, decodeURIComponent(new URL(request.url, 'http://x').pathname)));
    const type = path.endsWith('.js') ? 'text/javascript' : 'text/html';
    let body = null;
    try {
      body = readFileSync(path);
    } catch {
      body = null;
    }
    if (body === null) response.writeHead(404).end();
    else response.writeHead(200, { 'content-type': type }).end(body);
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  browser = await launchBrowser();
});
after(async () => {
  await browser?.close();
  server?.close();
  installed?.remove();
});

test('a module script in a browser imports the package and writes the tool\'s markup', async () => {
  const page = await browser.context.newPage();
  const problems = [];
  page.on('pageerror', (error) => problems.push(String(error)));
  page.on('console', (message) => problems.push(message.text()));
  await page.goto(`http://127.0.0.1:${server.address().port}/index.html`);
  await page.waitForSelector('#out[data-ready]', { state: 'attached' });
  const written = await page.locator('#out').evaluate((out) => ({ ...out.dataset }));
  assert.deepEqual(problems, []);
  const native = (args, input) => tool(args, input).stdout.toString().replace(/\n$/, '');
  assert.equal(written.span, native(['--colours', 'red,lime 25%,blue', '--format', 'span', '--bold', 'Tintwright <&>']));
  // Where there is no environment, auto gives the letters alone.
  assert.equal(written.auto, 'ab');
  assert.equal(written.rainbow, native(['--preset', 'rainbow', '--format', 'ansi'], 'two\nlines\n'));
});
