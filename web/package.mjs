// The package's whole interface over the engine's module: gradient and a ready function for
// each preset, the tool's own command line, and the names there are. Everything the package
// writes is the engine's; what is here only names it.
import { Engine } from './engine.mjs';
import { programApi, TintwrightError } from './program.mjs';

// A preset's name as a program's: grey-scale as greyScale.
const camelCase = (name) => name.replace(/-([a-z0-9])/g, (_, letter) => letter.toUpperCase());

// What --format auto reads where there is a process: its environment, and whether its standard
// output is a terminal; in a browser, nothing.
function processEnvironment() {
  const process = globalThis.process;
  return process?.env ? { variables: process.env, terminal: process.stdout?.isTTY === true } : {};
}

export function packageApi(module) {
  const engine = new Engine(module);
  const { gradient } = programApi(engine, { format: 'ansi', environment: processEnvironment });
  const options = engine.programOptions();
  const { presets, formats } = engine.programNames();
  const run = (args, input = '') => {
    if (!Array.isArray(args) || !args.every((arg) => typeof arg === 'string')) {
      throw new TypeError("the arguments are a list of strings, such as ['--format', 'span', 'abc']");
    }
    if (typeof input !== 'string') throw new TypeError(`the standard input is a string, not ${typeof input}`);
    // Through a session, so that --format auto reads the environment as the tool does.
    const tool = engine.session(args, processEnvironment());
    const decode = (bytes) => new TextDecoder().decode(bytes);
    const first = tool.feed(new TextEncoder().encode(input));
    const status = tool.end();
    const last = tool.take();
    tool.release();
    return { status, stdout: decode(first.stdout) + decode(last.stdout), stderr: decode(first.stderr) + decode(last.stderr) };
  };
  // The tool with its standard input handed on as it comes, for a program's own command line.
  const session = (args, { terminal = false } = {}) => {
    if (!Array.isArray(args) || !args.every((arg) => typeof arg === 'string')) {
      throw new TypeError("the arguments are a list of strings, such as ['--format', 'span']");
    }
    return engine.session(args, { ...processEnvironment(), terminal: terminal === true });
  };
  const ready = Object.fromEntries(presets.map((name) => [camelCase(name), gradient(name)]));
  // Beside what the package exports: each preset's function by its export's name, and the
  // options, for the declarations.
  return Object.freeze({ gradient, run, session, presets: Object.freeze(presets), formats: Object.freeze(formats), TintwrightError,
    presetFunctions: ready, options });
}
