// What make test hands the node tests: where the tool, the page and the pinned npm modules are.
import { createRequire } from 'node:module';

// The value of an environment variable the tests cannot run without.
export function required(name) {
  const value = process.env[name];
  if (!value) throw new Error(`${name} is not set: run the tests through make test`);
  return value;
}

// A module from the npm folder that tests/web/package-lock.json pins.
export function npm(name) {
  return createRequire(`${required('TINTWRIGHT_NODE_MODULES')}/`)(name);
}
