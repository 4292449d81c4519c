// The npm package against gradient-string, in one run, each figure beside its target:
// - the colouring loop's CPU over 100,000 lines through gradient(colours)(line), in 24-bit
//   terminal colours, measured inside each process with process.cpuUsage() (Node's start, the
//   import and the reading of the lines left out). Target: at most 1/20 of gradient-string's;
// - what import('tintwright') adds to Node's start, against Node starting a module that imports
//   nothing. Target: at most 30 ms.
// Medians of repeated rounds.
import { execFileSync } from 'node:child_process';
import { writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { pathToFileURL } from 'node:url';

import { installPackage } from '../tests/npm/support.mjs';
import { required } from '../tests/web/environment.mjs';

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const installed = installPackage();
const linesFile = join(installed.folder, 'lines.txt');
const words = ['Tintwright', 'colours', 'every', 'letter', 'of', 'this', 'line,', 'the', 'logs', 'and', 'banners'];
writeFileSync(linesFile, Array.from({ length: 100000 }, (_, i) => `${words[i % 11]} ${i} ${words[(i * 7) % 11]} ${words[(i * 3) % 11]}`).join('\n'));

// A program that reads the lines, then colours each with colour, timing the loop alone.
const loop = (imports, make) => `${imports}
import { readFileSync } from 'node:fs';
const lines = readFileSync(${JSON.stringify(linesFile)}, 'utf8').split('\\n');
const colour = ${make};
const began = process.cpuUsage();
let size = 0;
for (const line of lines) size += colour(line).length;
const took = process.cpuUsage(began);
process.stdout.write(JSON.stringify({ micros: took.user + took.system, size }));`;

const gradientString = pathToFileURL(join(required('TINTWRIGHT_NODE_MODULES'), 'gradient-string', 'dist', 'index.js')).href;
const programs = {
  tintwright: loop(`import { gradient } from ${JSON.stringify(installed.entry)};`, "gradient(['cyan', 'pink'])"),
  'gradient-string': loop(`import gradient from ${JSON.stringify(gradientString)};`, "gradient(['cyan', 'pink'])"),
};
const run = (source) => JSON.parse(execFileSync(process.execPath, ['--input-type=module', '-e', source],
  { env: { ...process.env, FORCE_COLOR: '3' }, maxBuffer: 1 << 20 }).toString());

const cpu = { tintwright: [], 'gradient-string': [] };
for (let round = 0; round < 5; ++round) {
  for (const [name, source] of Object.entries(programs)) cpu[name].push(run(source).micros);
}
const ours = median(cpu.tintwright);
const theirs = median(cpu['gradient-string']);
console.log(`100,000 lines through gradient(['cyan', 'pink']): tintwright ${(ours / 1000).toFixed(1)} ms of CPU, `
  + `gradient-string ${(theirs / 1000).toFixed(1)} ms; 1/${(theirs / ours).toFixed(1)} (target: at most 1/20); medians of 5 rounds`);

// Wall time from starting node to its exit, for a module that imports source's module or none.
const startTime = (source) => {
  const began = process.hrtime.bigint();
  execFileSync(process.execPath, ['--input-type=module', '-e', source]);
  return Number(process.hrtime.bigint() - began) / 1e6;
};
const bare = [];
const importing = [];
for (let round = 0; round < 15; ++round) {
  bare.push(startTime(''));
  importing.push(startTime(`await import(${JSON.stringify(installed.entry)});`));
}
console.log(`import('tintwright') adds ${(median(importing) - median(bare)).toFixed(1)} ms to Node's start `
  + `(${median(bare).toFixed(1)} ms bare; target: at most 30 ms); medians of 15 rounds`);
installed.remove();
