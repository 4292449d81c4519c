#include "cli/Options.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <string_view>
#include <vector>

#include "cli/LineAssembler.h"
#include "cli/Messages.h"
#include "markup/WebColour.h"

namespace tintwright {

namespace {

enum OptionId { kFrom = 256, kTo, kColours, kFormat, kLetters, kVersion, kHelp = 'h' };

}  // namespace

const option kLongOptions[] = {
    {"from", required_argument, nullptr, kFrom},       {"to", required_argument, nullptr, kTo},
    {"colours", required_argument, nullptr, kColours}, {"colors", required_argument, nullptr, kColours},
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

std::string NotAColour(std::string_view text) {
  return "'" + std::string(text) + "' is not a colour: give #RRGGBB, RRGGBB or #RGB";
}

TColor ColourArgument(std::string_view text) {
  const std::optional<TColor> colour = ParseWebColour(text);
  if (!colour) throw UsageError{NotAColour(text)};
  return *colour;
}

std::vector<TColor> ColoursArgument(std::string_view text) {
  std::vector<TColor> stops;
  for (std::size_t begin = 0;;) {
    const std::size_t comma = text.find(',', begin);
    stops.push_back(ColourArgument(text.substr(begin, comma - begin)));
    if (comma == std::string_view::npos) break;
    begin = comma + 1;
  }
  if (stops.size() < 2) throw UsageError{"--colours needs two or more colours, separated by commas"};
  return stops;
}

OutputFormat FormatArgument(std::string_view text) {
  const std::optional<OutputFormat> format = OutputFormatNamed(text);
  if (!format) {
    std::string names;
    for (const OutputFormat& known : OutputFormats()) names += (names.empty() ? "" : ", ") + std::string(known.name);
    throw UsageError{"invalid argument '" + std::string(text) + "' for '--format'; valid formats are " + names};
  }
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
  OptionScan scan(argc, argv, true);
  for (int id; (id = scan.Next()) != -1;) {
    switch (id) {
      case kFrom: from = ColourArgument(optarg); break;
      case kTo: to = ColourArgument(optarg); break;
      case kColours: options.markup.stops = ColoursArgument(optarg); break;
      case kFormat: options.markup.format = FormatArgument(optarg); break;
      case kLetters: options.markup.maxLetters = LettersArgument(optarg); break;
      case kVersion: options.action = ToolOptions::Action::Version; break;
      default: throw UsageError{};  // getopt_long has said what is wrong
    }
  }
  if (from) options.markup.stops.front() = *from;
  if (to) options.markup.stops.back() = *to;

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

// The formats' lines of --help: each name in a column as wide as the longest, then what it is.
std::string FormatList() {
  std::size_t width = 0;
  for (const OutputFormat& format : OutputFormats()) width = std::max(width, format.name.size());
  std::string list;
  for (const OutputFormat& format : OutputFormats()) {
    list.append("    ").append(format.name).append(width + 2 - format.name.size(), ' ');
    list.append(format.description).append("\n");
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
         "  --from COLOUR        start colour (default " + HexOf(defaults.stops.front()) + ")\n"
         "  --to COLOUR          end colour (default " + HexOf(defaults.stops.back()) + ")\n"
         "  --colours C1,C2[,C3...], --colors C1,C2[,C3...]\n"
         "                       two or more colour stops spread over the letters;\n"
         "                       --from and --to replace the first and the last\n"
         "  --format NAME        how each letter is written (default " + std::string(defaults.format.name) + "):\n" +
         FormatList() +
         "  --letters N          colour the first N letters of each line, 1 to " + std::to_string(MaxLettersLimit) + "\n"
         "                       (default " + std::to_string(defaults.maxLetters) + "); the rest of the line is dropped\n"
         "  -h, --help           show this help and exit\n"
         "      --version        show the version and exit\n"
         "\n"
         "A COLOUR is #RRGGBB, RRGGBB or #RGB, red first as on the web. A letter is\n"
         "what a reader sees as one character. With fewer letters than stops, the\n"
         "first letter takes the first stop's colour and every other letter that of\n"
         "the last stop falling on it. TEXT may not hold a line break. A line that is\n"
         "not valid UTF-8, or whose first N letters take more than " + std::to_string(kHeldMebibytes) + " MiB + " +
         std::to_string(kHeldBytesPerLetter) + " bytes\n"
         "per letter, is reported with its number and written as the format's empty\n"
         "line.\n"
         "\n"
         "Exit status: 0 on success; 1 if a line was refused, or input could not be read\n"
         "or output written; 2 on a usage error.\n";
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
