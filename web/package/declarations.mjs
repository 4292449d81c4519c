// The package's TypeScript declarations, written from the engine's own names: each option with
// its type, and every format, colour space, preset and other name as a union of strings.

const union = (names) => names.map((name) => JSON.stringify(name)).join(' | ');
// The type of the names an option takes: Format, Space, Animate.
const typeName = (code) => code[0].toUpperCase() + code.slice(1);

// The type of one option's value.
function typeOf({ code, kind }) {
  if (kind === 'flag') return 'boolean';
  if (kind === 'count') return 'number';
  if (kind === 'name') return typeName(code);
  return 'string';
}

// The options' lines of the interface, each decoration an option of its own.
function optionLines(options) {
  return options.flatMap((option) => {
    if (option.kind === 'names') {
      return [`  /** Any of ${option.choices.join(', ')}, as a list. */`, `  ${option.code}?: readonly (${union(option.choices)})[];`,
        ...option.choices.map((choice) => `  ${choice}?: boolean;`)];
    }
    const line = `  ${option.code}?: ${typeOf(option)};`;
    return option.kind === 'count' ? [`  /** From ${option.least} to ${option.most}. */`, line] : [line];
  });
}

export function declarations(api, presetNames) {
  const unions = api.options.filter(({ kind }) => kind === 'name').map(({ code, choices }) => `export type ${typeName(code)} = ${union(choices)};`);
  return `// The declarations of the tintwright package.
${unions.join('\n')}
export type Preset = ${union(api.presets)};

/** A colour in any form the tool takes ('#f00', 'hotpink', 'oklch(70% 0.2 30)', 'lime 25%'), or one at a position from 0 to 1. */
export type Colour = string | { colour: string; position?: number };

/** Every setting that bears on lines; the default format is 'ansi'. */
export interface Options {
${optionLines(api.options).join('\n')}
}

export interface Letter {
  letter: string;
  /** '#rrggbb' as its reader shows it, or null where the format leaves the letter plain. */
  colour: string | null;
}

export interface Gradient {
  /** The tool's output for one line, without its final line feed. */
  (text: string): string;
  /** Each line coloured as the tool colours the lines of its standard input, joined by line feeds. */
  multiline(text: string): string;
  letters(text: string): Letter[];
  /** Each line of output: with animate, each frame. */
  frames(text: string): string[];
}

/** What the engine refuses: a colour, a name, a number or a combination of options. */
export declare class TintwrightError extends Error {
  /** The option at fault, as the options spell it. */
  readonly setting: string;
}

/** null leaves the colours to random (with its seed). */
export declare function gradient(colours: readonly Colour[] | Preset | null, options?: Options): Gradient;
export default gradient;

export interface RunResult {
  status: number;
  stdout: string;
  stderr: string;
}
/** The tool on a command line (without its name), with input as its standard input. */
export declare function run(args: readonly string[], input?: string): RunResult;

export interface Session {
  /** Whether the run reads standard input; if not, it has run already. */
  readonly reading: boolean;
  /** Hands on the next bytes of standard input: what the run wrote since. */
  feed(bytes: Uint8Array): { stdout: Uint8Array; stderr: Uint8Array };
  /** What the run wrote since it was last asked. */
  take(): { stdout: Uint8Array; stderr: Uint8Array };
  /** Ends standard input: the exit status. What was written last is then to be taken. */
  end(): number;
  release(): void;
}
/** The tool with its standard input handed on as it comes, each line written once it is whole. */
export declare function session(args: readonly string[], options?: { terminal?: boolean }): Session;

export declare const presets: readonly Preset[];
export declare const formats: readonly Format[];
${presetNames.map((name) => `export declare const ${name}: Gradient;`).join('\n')}
`;
}
