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
#include "markup/Presets.h"
#include "markup/WebColour.h"

namespace tintwright {

namespace {

enum OptionId {
  kFrom = 256, kTo, kColours, kPreset, kListPresets, kSpace, kHue, kFormat, kLetters, kVersion, kHelp = 'h'
};

}  // namespace

const option kLongOptions[] = {
    {"from", required_argument, nullptr, kFrom},       {"to", required_argument, nullptr, kTo},
    {"colours", required_argument, nullptr, kColours}, {"colors", required_argument, nullptr, kColours},
    {"preset", required_argument, nullptr, kPreset},   {"list-presets", no_argument, nullptr, kListPresets},
    {"space", required_argument, nullptr, kSpace},     {"hue", required_argument, nullptr, kHue},
    {"format", required_argument, nullptr, kFormat},   {"letters", required_argument, nullptr, kLetters},
    {"help", no_argument, nullptr, kHelp},             {"version", no_argument, nullptr, kVersion},
    {nullptr, 0, nullptr, 0},
};

namespace {

void ReportUsageError(const std::string& message) {
  if (!message.empty()) ReportError(message);
  std::fprintf(stderr, "Try '%s --help' for more information.\n", kProgram);
}

struct UsageError {
  std::string message;  // empty when getopt_long has already said it
};

// The names of a table's entries, "a, b, c", as error messages list them.
template <typename Table>
std::string NamesOf(const Table& table) {
  std::string names;
  for (const auto& entry : table) names += (names.empty() ? "" : ", ") + std::string(entry.name);
  return names;
}

UsageError InvalidArgument(std::string_view text, const char* option, const char* what, const std::string& names) {
  return {"invalid argument '" + std::string(text) + "' for '" + option + "'; valid " + what + " are " + names};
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

std::size_t LettersArgument(std::string_view text) {
  std::size_t count = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), count);
  if (text.empty() || error != std::errc{} || end != text.data() + text.size() || count < 1 ||
      count > MaxLettersLimit) {
    throw UsageError{"invalid letter count '" + std::string(text) + "': give a whole number from 1 to " +
                     std::to_string(MaxLettersLimit)};
  }
  return count;
}

// One pass of getopt_long over a copy of the arguments, so that each pass sees them as given
// and messages name the program rather than the path it was started by.
class OptionScan {
 public:
  OptionScan(int argc, char** argv, bool report) : args_(argv, argv + argc) {
    if (args_.empty()) args_.push_back(nullptr);  // started without even its own name
    args_[0] = const_cast<char*>(kProgram);
    args_.push_back(nullptr);
    optind = 0;  // start afresh
    opterr = report ? 1 : 0;
  }
  int Next() { return getopt_long(static_cast<int>(args_.size() - 1), args_.data(), kShortOptions, kLongOptions, nullptr); }
  std::vector<std::string_view> Operands() const {
    return {args_.begin() + optind, args_.end() - 1};
  }

 private:
  std::vector<char*> args_;
};

bool HelpAsked(int argc, char** argv) {
  OptionScan scan(argc, argv, false);
  for (int id; (id = scan.Next()) != -1;) {
    if (id == kHelp) return true;
  }
  return false;
}

ToolOptions Parse(int argc, char** argv) {
  ToolOptions options;
  std::optional<TColor> from, to;
  Gradient& gradient = options.markup.gradient;
  OptionScan scan(argc, argv, true);
  for (int id; (id = scan.Next()) != -1;) {
    switch (id) {
      case kFrom: from = ColourArgument(optarg); break;
      case kTo: to = ColourArgument(optarg); break;
      case kColours: gradient.stops = ColoursArgument(optarg); break;
      case kPreset: gradient.stops = PresetArgument(optarg); break;
      case kListPresets: options.action = ToolOptions::Action::ListPresets; break;
      case kSpace: gradient.space = SpaceArgument(optarg); break;
      case kHue: gradient.hue = HueArgument(optarg); break;
      case kFormat: options.markup.format = FormatArgument(optarg); break;
      case kLetters: options.markup.maxLetters = LettersArgument(optarg); break;
      case kVersion: options.action = ToolOptions::Action::Version; break;
      default: throw UsageError{};  // getopt_long has said what is wrong
    }
  }
  if (from) gradient.stops.front().colour = *from;
  if (to) gradient.stops.back().colour = *to;

  const std::vector<std::string_view> operands = scan.Operands();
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

}  // namespace

std::string Usage() {
  const std::string program = kProgram;
  const MarkupOptions defaults;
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
         "  --letters N          colour the first N letters of each line, 1 to " + std::to_string(MaxLettersLimit) + "\n"
         "                       (default " + std::to_string(defaults.maxLetters) + "); the rest of the line is dropped\n"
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
