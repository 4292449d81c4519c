#!/usr/bin/env node
// tintwright-markup through the package's engine: the tool's command line, its bytes and its
// exit statuses. Standard input is handed on as it comes, each line written once it is whole.
import { session } from '../index.js';

// A reader gone is the end, as the pipe's signal ends the tool; any other failed write is said
// as the tool says it.
process.stdout.on('error', (error) => {
  if (error.code !== 'EPIPE') {
    const why = String(error.message).replace(/^[A-Z]+: /, '').replace(/, write$/, '');
    process.stderr.write(`tintwright-markup: cannot write standard output: ${why[0].toUpperCase()}${why.slice(1)}\n`);
  }
  process.exit(error.code === 'EPIPE' ? 141 : 1);
});

const run = session(process.argv.slice(2), { terminal: process.stdout.isTTY === true });
const write = ({ stdout, stderr }) => {
  if (stdout.length > 0) process.stdout.write(stdout);
  if (stderr.length > 0) process.stderr.write(stderr);
};
write(run.take());
if (!run.reading) {
  process.exitCode = run.end();
  write(run.take());
  run.release();
} else {
  process.stdin.on('data', (bytes) => write(run.feed(bytes)));
  process.stdin.on('end', () => {
    process.exitCode = run.end();
    write(run.take());
    run.release();
  });
}
