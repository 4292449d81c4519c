#include "cli/Options.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <string_view>
#include <vector>

#include "cli/LineAssembler.h"
#include "cli/Messages.h"
#include "markup/ColourSpace.h"
#include "markup/ColourStops.h"
#include "markup/CustomFormat.h"
#include "markup/Presets.h"
#include "markup/Quoting.h"
#include "markup/WebColour.h"

namespace tintwright {

namespace {

// Each decoration's option is kDecorations plus its place in the decorations' table.
enum OptionId {
  kFrom = 256, kTo, kColours, kPreset, kListPresets, kSpace, kHue, kFormat, kCustom, kLetters, kWidth, kSkipSpaces,
  kVersion, kDecorations,
  kHelp = 'h'
};

}  // namespace

std::span<const option> LongOptions() {
  static const std::vector<option> options = [] {
    std::vector<option> all{
        {"from", required_argument, nullptr, kFrom},       {"to", required_argument, nullptr, kTo},
        {"colours", required_argument, nullptr, kColours}, {"colors", required_argument, nullptr, kColours},
        {"preset", required_argument, nullptr, kPreset},   {"list-presets", no_argument, nullptr, kListPresets},
        {"space", required_argument, nullptr, kSpace},     {"hue", required_argument, nullptr, kHue},
        {"format", required_argument, nullptr, kFormat},   {"custom", required_argument, nullptr, kCustom},
        {"letters", required_argument, nullptr, kLetters}, {"width", required_argument, nullptr, kWidth},
        {"skip-spaces", no_argument, nullptr, kSkipSpaces},
    };
    const std::span<const DecorationInfo> decorations = DecorationTable();
    for (std::size_t i = 0; i < decorations.size(); ++i) {
      // The table's names are literals, so each ends in the NUL that getopt_long looks for.
      all.push_back({decorations[i].name.data(), no_argument, nullptr, kDecorations + static_cast<int>(i)});
    }
    all.push_back({"help", no_argument, nullptr, kHelp});
    all.push_back({"version", no_argument, nullptr, kVersion});
    all.push_back({nullptr, 0, nullptr, 0});
    return all;
  }();
  return options;
}

namespace {

void ReportUsageError(const std::string& message) {
  ReportError(message);
  std::fprintf(stderr, "Try '%s --help' for more information.\n", kProgram);
}

struct UsageError {
  std::string message;
};

// The names of a table's entries, "a, b, c", as error messages list them.
template <typename Table>
std::string NamesOf(const Table& table) {
  std::string names;
  for (const auto& entry : table) names += (names.empty() ? "" : ", ") + std::string(entry.name);
  return names;
}

UsageError InvalidArgument(std::string_view text, const char* option, const char* what, const std::string& names) {
  return {"invalid argument " + Quoted(text) + " for '" + option + "'; valid " + what + " are " + names};
}

TColor ColourArgument(std::string_view text) {
  const std::optional<TColor> colour = ParseColour(text);
  if (!colour) throw UsageError{NotAColourMessage(text)};
  return *colour;
}

std::vector<ColourStop> ColoursArgument(std::string_view text) {
  ParsedStops parsed = ParseColourStops(text);
  if (!parsed.error.empty()) throw UsageError{parsed.error};
  if (parsed.stops.size() < 2) throw UsageError{"--colours needs two or more colours, separated by commas"};
  return std::move(parsed.stops);
}

std::vector<ColourStop> PresetArgument(std::string_view text) {
  const Preset* preset = PresetNamed(text);
  if (preset == nullptr) throw InvalidArgument(text, "--preset", "presets", NamesOf(Presets()));
  return ParseColourStops(preset->stops).stops;
}

ColourSpace SpaceArgument(std::string_view text) {
  const std::optional<ColourSpace> space = ColourSpaceNamed(text);
  if (!space) throw InvalidArgument(text, "--space", "spaces", NamesOf(ColourSpaceNames()));
  return *space;
}

HueMode HueArgument(std::string_view text) {
  const std::optional<HueMode> mode = HueModeNamed(text);
  if (!mode) throw InvalidArgument(text, "--hue", "modes", NamesOf(HueModeNames()));
  return *mode;
}

OutputFormat FormatArgument(std::string_view text) {
  const std::optional<OutputFormat> format = OutputFormatNamed(text);
  if (!format) throw InvalidArgument(text, "--format", "formats", NamesOf(OutputFormats()));
  return *format;
}

// A count of letters, 1 to MaxLettersLimit; what names what it counts in the message.
std::size_t CountArgument(std::string_view text, const char* what) {
  std::size_t count = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), count);
  if (text.empty() || error != std::errc{} || end != text.data() + text.size() || count < 1 ||
      count > MaxLettersLimit) {
    throw UsageError{std::string("invalid ") + what + " " + Quoted(text) + ": give a whole number from 1 to " +
                     std::to_string(MaxLettersLimit)};
  }
  return count;
}

CustomFormat CustomArgument(std::string_view text) {
  ParsedCustomFormat parsed = ParseCustomFormat(text);
  if (!parsed.format) throw UsageError{parsed.error};
  return std::move(*parsed.format);
}

// The long option that name, as given after "--", stands for: its exact name or else the first
// it abbreviates; null for none.
const option* LongOptionNamed(std::string_view name) {
  const option* first = nullptr;
  for (const option* o = LongOptions().data(); o->name != nullptr; ++o) {
    if (o->name == name) return o;
    if (first == nullptr && std::string_view(o->name).starts_with(name)) first = o;
  }
  return first;
}

// One pass of getopt_long over a copy of the arguments, so that each pass sees them as given.
// getopt_long's own messages would echo an argument's bytes raw to the terminal, so it is kept
// quiet and its errors are worded here, in its words, with the argument quoted.
class OptionScan {
 public:
  OptionScan(int argc, char** argv) : args_(argv, argv + argc) {
    if (args_.empty()) args_.push_back(nullptr);  // started without even its own name
    args_[0] = const_cast<char*>(kProgram);
    args_.push_back(nullptr);
    optind = 0;  // start afresh
    opterr = 0;
  }
  // The next option's id; '?' or ':' (a value missing) for an error, which Error() words.
  int Next() {
    return getopt_long(static_cast<int>(args_.size() - 1), args_.data(), kShortOptions, LongOptions().data(), nullptr);
  }
  std::vector<std::string_view> Operands() const { return {args_.begin() + optind, args_.end() - 1}; }
  std::string Error(int id) const;

 private:
  std::vector<char*> args_;
};

std::string OptionScan::Error(int id) const {
  // optopt is the bad letter of a short option; for a long one 0, or its id where its value is
  // missing or not allowed. -h is the one short option and takes no value, so 'h' is --help=.
  const int bad = optopt;
  if (bad != 0 && bad < 256 && bad != kHelp) return "invalid option -- " + Quoted(std::string(1, static_cast<char>(bad)));
  const std::string_view given = args_[optind - 1];  // getopt_long has stepped past it
  const std::string_view name = given.substr(2, given.find('=') - 2);
  if (bad != 0) {
    const std::string option = std::string("'--") + LongOptionNamed(name)->name + "'";
    return "option " + option + (id == ':' ? " requires an argument" : " doesn't allow an argument");
  }
  // Unknown, or an abbreviation of options that differ; those that only spell one alike count once.
  const option* first = LongOptionNamed(name);
  if (first == nullptr) return "unrecognized option " + Quoted(given);
  std::string possibilities;
  for (const option* o = LongOptions().data(); o->name != nullptr; ++o) {
    const bool alike = o->has_arg == first->has_arg && o->val == first->val;
    if (std::string_view(o->name).starts_with(name) && (o == first || !alike)) {
      possibilities += std::string(" '--") + o->name + "'";
    }
  }
  return "option " + Quoted(given) + " is ambiguous; possibilities:" + possibilities;
}

bool HelpAsked(int argc, char** argv) {
  OptionScan scan(argc, argv);
  for (int id; (id = scan.Next()) != -1;) {
    if (id == kHelp) return true;
  }
  return false;
}

// --hue turns the hue of a polar space; any other has none to turn.
void CheckHue(ColourSpace space) {
  if (HasHue(space)) return;
  std::string polar;
  for (const ColourSpaceName& entry : ColourSpaceNames()) {
    if (HasHue(entry.space)) polar += (polar.empty() ? "" : " or ") + std::string(entry.name);
  }
  throw UsageError{"--hue turns a hue, and the " + std::string(NameOf(space)) + " space has none; give it with --space " +
                   polar};
}

// A custom format stands in for the format, and shows no decorations; a format shows its own.
void CheckStyle(const MarkupOptions& markup, bool formatGiven) {
  if (markup.custom) {
    if (formatGiven) throw UsageError{"--custom is a format of its own: give it or --format, not both"};
    for (const DecorationInfo& info : DecorationTable()) {
      if (markup.decorations.Has(info.decoration)) {
        throw UsageError{"--custom shows no decorations: leave out --" + std::string(info.name)};
      }
    }
  } else if (const std::string error = UnshownDecorationError(markup.format, markup.decorations); !error.empty()) {
    throw UsageError{error};
  }
}

ToolOptions Parse(int argc, char** argv) {
  ToolOptions options;
  std::optional<TColor> from, to;
  Gradient& gradient = options.markup.gradient;
  bool formatGiven = false, hueGiven = false;
  OptionScan scan(argc, argv);
  for (int id; (id = scan.Next()) != -1;) {
    switch (id) {
      case kFrom: from = ColourArgument(optarg); break;
      case kTo: to = ColourArgument(optarg); break;
      case kColours: gradient.stops = ColoursArgument(optarg); break;
      case kPreset: gradient.stops = PresetArgument(optarg); break;
      case kListPresets: options.action = ToolOptions::Action::ListPresets; break;
      case kSpace: gradient.space = SpaceArgument(optarg); break;
      case kHue:
        gradient.hue = HueArgument(optarg);
        hueGiven = true;
        break;
      case kFormat:
        options.markup.format = FormatArgument(optarg);
        formatGiven = true;
        break;
      case kCustom: options.markup.custom = CustomArgument(optarg); break;
      case kLetters: options.markup.maxLetters = CountArgument(optarg, "letter count"); break;
      case kWidth: options.markup.width = CountArgument(optarg, "width"); break;
      case kSkipSpaces: options.markup.skipSpaces = true; break;
      case kVersion: options.action = ToolOptions::Action::Version; break;
      case '?':
      case ':': throw UsageError{scan.Error(id)};
      default: options.markup.decorations.Add(DecorationTable()[static_cast<std::size_t>(id - kDecorations)].decoration);
    }
  }
  if (from) gradient.stops.front().colour = *from;
  if (to) gradient.stops.back().colour = *to;
  if (hueGiven) CheckHue(gradient.space);
  CheckStyle(options.markup, formatGiven);

  const std::vector<std::string_view> operands = scan.Operands();
  if (options.action == ToolOptions::Action::ListPresets && !operands.empty()) {
    throw UsageError{"extra operand " + Quoted(operands[0]) + ": --list-presets takes no TEXT"};
  }
  if (operands.size() > 1) throw UsageError{"more than one TEXT given; quote a text that holds spaces"};
  if (!operands.empty() && operands[0] != "-") {
    if (operands[0].find_first_of("\r\n") != std::string_view::npos) {
      throw UsageError{"TEXT may not hold a line break (CR or LF): it is coloured as one line; "
                       "give several lines on standard input"};
    }
    options.text = std::string(operands[0]);
  }
  return options;
}

// A table's lines of --help: each name in a column as wide as the longest, then what it is.
template <typename Table>
std::string EntryList(const Table& table) {
  std::size_t width = 0;
  for (const auto& entry : table) width = std::max(width, entry.name.size());
  std::string list;
  for (const auto& entry : table) {
    list.append("    ").append(entry.name).append(width + 2 - entry.name.size(), ' ');
    list.append(entry.description).append("\n");
  }
  return list;
}

// Lines of --help as wide as a terminal of 80 columns.
constexpr std::size_t kHelpWidth = 79;
constexpr std::size_t kOptionColumn = 23;

// text broken at spaces into lines of at most kHelpWidth columns, each after indent spaces but
// the first, which starts at column first.
std::string Wrapped(std::string_view text, std::size_t first, std::size_t indent) {
  std::string lines;
  std::size_t column = first;
  for (std::size_t pos = 0; pos < text.size();) {
    const std::size_t space = std::min(text.find(' ', pos), text.size());
    const std::string_view word = text.substr(pos, space - pos);
    if (column + (column > indent && column > first ? 1 : 0) + word.size() > kHelpWidth && column > indent) {
      lines.append("\n").append(indent, ' ');
      column = indent;
    } else if (column > indent && column > first) {
      lines += ' ';
      ++column;
    }
    lines += word;
    column += word.size();
    pos = space + 1;
  }
  return lines + "\n";
}

// An option and what it does, the text from the option column on.
std::string OptionHelp(std::string_view option, std::string_view text) {
  std::string line = "  " + std::string(option);
  if (line.size() + 1 > kOptionColumn) line.append("\n").append(kOptionColumn, ' ');
  else line.append(kOptionColumn - line.size(), ' ');
  return line + Wrapped(text, kOptionColumn, kOptionColumn);
}

std::string PlaceholderHelp() {
  std::size_t width = 0;
  for (const Placeholder& p : CustomPlaceholders()) width = std::max(width, p.name.size());
  std::string list;
  for (const Placeholder& p : CustomPlaceholders()) {
    list.append("    ").append(p.name).append(width + 2 - p.name.size(), ' ').append(p.gives).append("\n");
  }
  return list;
}

std::string DecorationHelp() {
  std::string help;
  for (const DecorationInfo& info : DecorationTable()) {
    const std::string where = WhereShown(info.decoration);
    help += OptionHelp("--" + std::string(info.name), std::string(info.description) + (where.empty() ? "" : "; " + where));
  }
  return help;
}

// A list of names as a sentence gives it: "a, b and c".
std::string Listed(const std::vector<std::string_view>& names) {
  std::string list;
  for (std::size_t i = 0; i < names.size(); ++i) {
    list += std::string(i == 0 ? "" : i + 1 == names.size() ? " and " : ", ") + std::string(names[i]);
  }
  return list;
}

// What the formats' table says beyond their descriptions: which keep control characters from
// the terminal, and which frame their lines as one message.
std::string FormatNotes() {
  std::vector<std::string_view> drawing;
  std::string notes;
  for (const OutputFormat& format : OutputFormats()) {
    if (format.escape == LetterEscape::Terminal || format.escape == LetterEscape::Discord) drawing.push_back(format.name);
    if (!format.outputOpen.empty()) {
      notes += std::string(format.name) + " writes all the lines as one message, after a line " +
               std::string(format.outputOpen) + " and before a line " + std::string(format.outputClose) +
               (format.messageLimit == 0 ? "" : ", and says so when it passes the " +
                                                    std::to_string(format.messageLimit) + " characters a message takes") +
               ". ";
    }
  }
  return Wrapped("A decoration a format cannot show is an error. In " + Listed(drawing) +
                     ", control characters in a letter are shown (ESC as \u241b), never sent to the terminal. " + notes,
                 0, 0);
}

}  // namespace

std::string Usage() {
  const std::string program = kProgram;
  const MarkupOptions defaults;
  const std::string most = std::to_string(MaxLettersLimit);
  return "Usage: " + program + " [OPTION]... [TEXT]\n"
         "Writes TEXT as one line of markup in which each letter has its own colour,\n"
         "the colours running in equal steps from the start colour to the end colour,\n"
         "or through several colour stops. Without TEXT, or with TEXT \"-\", colours\n"
         "each line of standard input and writes one line for each as soon as it is\n"
         "read.\n"
         "\n"
         "  --from COLOUR        start colour (default " + HexOf(defaults.gradient.stops.front().colour) + ")\n"
         "  --to COLOUR          end colour (default " + HexOf(defaults.gradient.stops.back().colour) + ")\n"
         "  --colours C1,C2[,C3...], --colors C1,C2[,C3...]\n"
         "                       two or more colour stops spread over the letters,\n"
         "                       each with a position from 0% to 100% if wanted\n"
         "                       ('red,lime 25%,blue'); --from and --to replace the\n"
         "                       colours of the first and the last\n"
         "  --preset NAME        the colour stops of a preset, as --colours takes them\n"
         "  --list-presets       list the presets with their colours and exit\n"
         "  --space NAME         where the colours between two stops are mixed\n"
         "                       (default " + std::string(NameOf(defaults.gradient.space)) + "):\n" +
         EntryList(ColourSpaceNames()) +
         "  --hue MODE           which way the hue turns in oklch and hsl\n"
         "                       (default " + std::string(NameOf(defaults.gradient.hue)) + "):\n" +
         EntryList(HueModeNames()) +
         "  --format NAME        how each letter is written (default " + std::string(defaults.format.name) + "):\n" +
         EntryList(OutputFormats()) +
         OptionHelp("--custom TEXT", "write TEXT (at most " + std::to_string(kMostCustomBytes) +
                                         " bytes) for each letter in place of a format; {{ and }} write a brace, and "
                                         "these placeholders are filled in:") +
         PlaceholderHelp() + DecorationHelp() +
         OptionHelp("--letters N", "write only the first N letters of each line, 1 to " + most + ", coloured as a line of "
                                   "N letters; without it every letter is written, the colours running over a line's first " +
                                   most + " and the letters past them taking the last stop's colour") +
         OptionHelp("--width N", "run the colours over N letters whatever each line's length, 1 to " + most +
                                 ", so that columns line up: letter k of each line takes colour k, and letters past N the last "
                                 "stop's") +
         OptionHelp("--skip-spaces", "leave white space uncoloured, as each format writes a letter without colour; "
                                     "it takes no step of the colours (with --width it still takes its column)") +
         "  -h, --help           show this help and exit\n"
         "      --version        show the version and exit\n"
         "\n"
         "A COLOUR is #RRGGBB, RRGGBB or #RGB, red first as on the web, or a CSS colour\n"
         "name such as hotpink, in any case. Stops without a position are spread as in\n"
         "CSS gradients. A letter is what a reader sees as one character. Where stops\n"
         "fall on one letter, the later stop's colour wins it, but the first letter\n"
         "keeps the first stop's unless a later stop has its very position. TEXT may\n"
         "not hold a line break. A line that is not valid UTF-8, or whose first N\n"
         "letters take more than " + std::to_string(kHeldMebibytes) + " MiB + " + std::to_string(kHeldBytesPerLetter) +
         " bytes per letter, is reported with its\n"
         "number and written as the format's empty line.\n"
         "\n" +
         FormatNotes() +
         "\n"
         "Exit status: 0 on success; 1 if a line was refused, or input could not be read\n"
         "or output written; 2 on a usage error.\n";
}

std::string PresetListing() {
  std::size_t width = 0;
  for (const Preset& preset : Presets()) width = std::max(width, preset.name.size());
  std::string listing;
  for (const Preset& preset : Presets()) {
    listing.append(preset.name).append(width + 2 - preset.name.size(), ' ').append(preset.stops).append("\n");
  }
  return listing;
}

std::optional<ToolOptions> ParseArguments(int argc, char** argv) {
  if (HelpAsked(argc, argv)) return ToolOptions{ToolOptions::Action::Help, {}, {}};
  try {
    return Parse(argc, argv);
  } catch (const UsageError& error) {
    ReportUsageError(error.message);
    return std::nullopt;
  }
}

}  // namespace tintwright
