// Joins the page's ES modules into one classic script, so that the page stays one file whose
// policy admits a single script by its hash and loads nothing. Each module runs in a function
// of its own, in the order of its imports, and hands its exports to those that import it.
// Only the plain forms the page uses are taken; anything else is refused by name rather than
// passed through unread:
//   import { a, b as c } from './name.mjs';
//   export function | async function | class | const | let NAME

const ImportLine = /^import \{([^}]*)\} from '\.\/([a-z0-9-]+\.mjs)';$/;
const ExportStart = /^export ((?:async )?function\*? |class |const |let )([A-Za-z_$][\w$]*)/;
const Registry = '$pageModules';

// One module's imports, exports and its body with both turned into plain code.
function readModule(name, source) {
  if (source.includes(Registry)) throw new Error(`${name} uses the name ${Registry}`);
  const imports = [];
  const exports = [];
  const lines = source.split('\n').map((line, index) => {
    if (/^import\b/.test(line)) {
      const match = ImportLine.exec(line);
      if (!match) throw new Error(`${name}:${index + 1}: an import of a form not taken: ${line}`);
      const bindings = match[1].split(',').map((binding) => binding.trim()).filter((binding) => binding !== '')
        .map((binding) => binding.replace(/^(\S+) as (\S+)$/, '$1: $2'));
      imports.push(match[2]);
      return `const { ${bindings.join(', ')} } = ${Registry}[${JSON.stringify(match[2])}];`;
    }
    if (/^export\b/.test(line)) {
      const match = ExportStart.exec(line);
      if (!match) throw new Error(`${name}:${index + 1}: an export of a form not taken: ${line}`);
      exports.push(match[2]);
      return line.slice('export '.length);
    }
    return line;
  });
  return { imports, exports, body: lines.join('\n') };
}

// The script of entry and every module it imports, each read by read(name). Where asked, the
// script is an expression whose value is entry's exports.
export function bundleModules(entry, read, { exported = false } = {}) {
  const modules = new Map();
  const order = [];
  const visit = (name, path) => {
    if (path.includes(name)) throw new Error(`modules import each other: ${[...path, name].join(' -> ')}`);
    if (modules.has(name)) return;
    const module = readModule(name, read(name));
    modules.set(name, module);
    for (const imported of module.imports) visit(imported, [...path, name]);
    order.push(name);
  };
  visit(entry, []);
  const parts = order.map((name) => {
    const { body, exports } = modules.get(name);
    return `// ${name}\n${Registry}[${JSON.stringify(name)}] = (() => {\n${body.trimEnd()}\n`
      + `return { ${exports.join(', ')} };\n})();`;
  });
  const value = exported ? `\nreturn ${Registry}[${JSON.stringify(entry)}];` : '';
  return `(() => {\n'use strict';\nconst ${Registry} = Object.create(null);\n${parts.join('\n')}${value}\n})()${exported ? '' : ';'}`;
}
