// What the package's tests share: the packed tarball installed offline into a folder of its
// own, as a user installs it, and the native tool as the reference.
import { execFileSync, spawnSync } from 'node:child_process';
import { mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { pathToFileURL } from 'node:url';

import { required } from '../web/environment.mjs';

const toolPath = required('TINTWRIGHT_MARKUP');

// A new folder with the tarball installed in it: { folder, entry (index.js's address), bin
// (the package's command), remove() }.
export function installPackage() {
  const folder = mkdtempSync(join(tmpdir(), 'tintwright-npm-'));
  writeFileSync(join(folder, 'package.json'), '{ "name": "tintwright-user", "private": true }\n');
  execFileSync('npm', ['install', '--offline', '--no-audit', '--no-fund', required('TINTWRIGHT_PACKAGE')],
    { cwd: folder, stdio: 'ignore' });
  const modules = join(folder, 'node_modules');
  return {
    folder,
    entry: pathToFileURL(join(modules, 'tintwright', 'index.js')).href,
    bin: join(modules, '.bin', 'tintwright-markup'),
    remove: () => rmSync(folder, { recursive: true, force: true }),
  };
}

// A command run with input on its standard input: { status, stdout, stderr } as bytes, with the
// environment's variables for --format auto cleared unless given.
export function runCommand(command, args, input = '', env = {}) {
  const { NO_COLOR, FORCE_COLOR, COLORTERM, ...rest } = process.env;
  const result = spawnSync(command, args, { input, env: { ...rest, TERM: 'dumb', ...env } });
  return { status: result.status, stdout: result.stdout, stderr: result.stderr };
}

export const tool = (args, input, env) => runCommand(toolPath, args, input, env);
