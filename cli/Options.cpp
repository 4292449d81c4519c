/*
 * Turns the command line into ToolOptions, and builds the text of the help and of the preset list.
 * ToolOptionTable flattens the settings catalogue into the names OptionScanner looks for, and the
 * id of a found option leads back to its setting. ParseArguments looks for a request for help
 * first; failing that, Parse applies the options to one Settings, checks it, settles the automatic
 * format, adds the operands as text and converts the result with ToolOptionsOf. The help is drawn
 * from the same catalogue, so options and their descriptions stay in step. Nothing here writes
 * output itself.
 */
#include "cli/Options.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "cli/Messages.h"
#include "markup/colour/ColourStops.h"
#include "markup/colour/Presets.h"
#include "markup/colour/RandomColours.h"
#include "markup/colour/WebColour.h"
#include "markup/core/Names.h"
#include "markup/core/Quoting.h"
#include "markup/frames/LineAssembler.h"
#include "markup/line/GenerateMarkup.h"

namespace tintwright {

// Built on the first call and kept for the rest of the run, because scanners hold spans into its
// vectors.
const OptionTable& ToolOptionTable() {
  static const OptionTable table = [] {
    OptionTable built;
    // The id is the index of the meaning just appended. Parse and HelpAsked use it to look the
    // setting up again, so entries of meanings must not be moved or removed.
    const auto add = [&built](std::vector<ScannedName>& into, std::string_view name, HasValue value, Setting setting,
                              std::string_view given) {
      built.meanings.emplace_back(setting, given);
      into.push_back({name, value, static_cast<int>(built.meanings.size() - 1)});
    };
    for (const SettingInfo& info : SettingCatalogue()) {
      if (!info.tool || info.setting == Setting::Text) continue;
      // A setting of this kind has no option under its own name: each choice becomes a flag, and
      // the choice's name is the fixed value that flag applies.
      if (info.kind == SettingKind::Names) {
        for (const Choice& choice : info.choices()) {
          add(built.longOptions, choice.name, HasValue::No, info.setting, choice.name);
          if (info.shortOption != 0 && choice.name == info.shortChoice)
            built.shortOptions.push_back(
                {std::string_view(&info.shortOption, 1), HasValue::No, built.longOptions.back().id});
        }
        continue;
      }
      const HasValue value = info.kind == SettingKind::Flag ? HasValue::No
                             : info.valueOptional           ? HasValue::Optional
                                                            : HasValue::Required;
      add(built.longOptions, info.name, value, info.setting, {});
      if (!info.negation.empty()) add(built.longOptions, info.negation, HasValue::No, info.setting, "0");
      // Another spelling is the same option: the id of the one before it.
      if (!info.spelling.empty()) built.longOptions.push_back({info.spelling, value, built.longOptions.back().id});
      // The catalogue lives as long as the program, and its letter with it.
      if (info.shortOption != 0) {
        built.shortOptions.push_back({std::string_view(&info.shortOption, 1), value, built.longOptions.back().id});
      }
    }
    return built;
  }();
  return table;
}

namespace {

// Goes through the whole line before Parse does, so a request for help is met even behind a wrong
// option; errors are passed over here. Since it scans with the same table, a word after "--", or
// one taken as another option's value, does not count as a request.
bool HelpAsked(std::span<const std::string_view> args) {
  const OptionTable& table = ToolOptionTable();
  OptionScanner scan(args, table.longOptions, table.shortOptions);
  for (OptionScanner::Found found; (found = scan.Next()).kind != OptionScanner::Found::Kind::End;) {
    if (found.kind == OptionScanner::Found::Kind::Option &&
        table.meanings[static_cast<std::size_t>(found.id)].first == Setting::Help) {
      return true;
    }
  }
  return false;
}

ParsedArguments Refused(std::string message) { return {std::nullopt, std::move(message)}; }

ParsedArguments Parse(std::span<const std::string_view> args, const TerminalEnvironment& environment) {
  const OptionTable& table = ToolOptionTable();
  Settings settings;
  OptionScanner scan(args, table.longOptions, table.shortOptions);
  for (OptionScanner::Found found; (found = scan.Next()).kind != OptionScanner::Found::Kind::End;) {
    if (found.kind == OptionScanner::Found::Kind::Error) return Refused(found.error);
    const auto& [setting, given] = table.meanings[static_cast<std::size_t>(found.id)];
    // A meaning with a fixed value, such as a choice's name or the "0" of a negation, applies
    // that. Otherwise the typed value is used, or an empty string where none was typed, as with a
    // plain flag.
    if (auto error = ApplySetting(settings, setting, given.empty() ? found.value.value_or("") : given)) {
      return Refused(std::move(error->message));
    }
  }
  // Runs after the last option, so it judges the settings as they end up and not a state halfway
  // through the line.
  if (auto error = CheckSettings(settings)) return Refused(std::move(error->message));
  ResolveAutoFormat(settings, environment);

  const std::vector<std::string_view>& operands = scan.Operands();
  if (settings.action == ToolAction::ListPresets && !operands.empty()) {
    return Refused("extra operand " + Quoted(operands[0]) + ": --list-presets takes no TEXT");
  }
  // Several operands are one text, their words joined as echo joins them; "-" alone is standard input.
  if (!operands.empty() && !(operands.size() == 1 && operands[0] == "-")) {
    // An empty argument still counts as a word: a, an empty one and b are joined as a, two spaces,
    // b.
    std::string text(operands[0]);
    for (std::size_t i = 1; i < operands.size(); ++i) text.append(" ").append(operands[i]);
    if (auto error = ApplySetting(settings, Setting::Text, text)) return Refused(std::move(error->message));
  }

  ToolOptions options;
  if (settings.random != 0 && !settings.seed) {
    // The clock's seed, said so that the same colours can be had again.
    const std::uint32_t seed = ClockSeed();
    // Stored before ToolOptionsOf runs, so the options are made from the very seed the notice
    // names.
    settings.seed = seed;
    std::string colours;
    for (const TColor colour : RandomColours(settings.random, seed)) {
      colours += (colours.empty() ? "#" : ",#") + LowerHexOf(colour);
    }
    options.notice = "random colours " + colours + "; --seed " + std::to_string(seed) + " gives them again";
  }
  // ToolOptionsOf starts from fresh options and knows no notice, so the notice is moved over
  // afterwards.
  ToolOptions tool = ToolOptionsOf(settings);
  tool.notice = std::move(options.notice);
  return {std::move(tool), {}};
}

// A table's lines of --help: each name in a column as wide as the longest, then what it is; a
// name too long for the column stands on a line of its own, what it is on the next.
std::string EntryList(const std::vector<Choice>& choices);

// Lines of --help as wide as a terminal of 80 columns.
constexpr std::size_t kHelpWidth = 79;
constexpr std::size_t kOptionColumn = 23;

// text broken at spaces into lines of at most kHelpWidth columns, each after indent spaces but
// the first, which starts at column first.
std::string Wrapped(std::string_view text, std::size_t first, std::size_t indent) {
  // Widths are counted in bytes, so a character of several bytes counts as several columns and its
  // line may break early.
  std::string lines;
  std::size_t column = first;
  for (std::size_t pos = 0; pos < text.size();) {
    // After the last word find gives npos, which min cuts to the text's end; pos then lies past
    // the end and the loop stops.
    const std::size_t space = std::min(text.find(' ', pos), text.size());
    const std::string_view word = text.substr(pos, space - pos);
    // The space before a word is counted with it: at column 70 a word of 8 makes 79 and stays, one
    // of 9 makes 80 and moves down. The last condition stops a break where the line has no word
    // yet, so a word too long for any line overruns instead of leaving an empty line above it.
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

std::string EntryList(const std::vector<Choice>& choices) {
  constexpr std::size_t kLongestInColumn = 12;
  std::size_t width = 0;
  for (const Choice& choice : choices) {
    // Names over the limit do not widen the column. Names of 3, 8 and 15 characters give a width
    // of 8; the one of 15 then gets a line to itself, and all three descriptions start at column
    // 14, after 4 + 8 + 2.
    if (choice.name.size() <= kLongestInColumn) width = std::max(width, choice.name.size());
  }
  std::string list;
  for (const Choice& choice : choices) {
    list.append("    ").append(choice.name);
    if (choice.name.size() > width)
      list.append("\n    ").append(width, ' ');
    else
      list.append(width - choice.name.size(), ' ');
    list.append("  ").append(choice.description).append("\n");
  }
  return list;
}

// An option and what it does, the text from the option column on.
std::string OptionHelp(std::string_view option, std::string_view text) {
  std::string line = "  " + std::string(option);
  // At least one space must part the option from its text. With its two leading spaces an option
  // may take 22 columns; at 23 the text moves to the next line, where it starts at the same
  // column.
  if (line.size() + 1 > kOptionColumn)
    line.append("\n").append(kOptionColumn, ' ');
  else
    line.append(kOptionColumn - line.size(), ' ');
  return line + Wrapped(text, kOptionColumn, kOptionColumn);
}

std::string DefaultNote(const SettingInfo& info) {
  const std::string value = DefaultOf(info);
  return value.empty() ? "" : " (default " + value + ")";
}

// A setting's lines of --help: its option (or each of a list's), what it does, its choices.
std::string SettingHelp(const SettingInfo& info) {
  if (info.kind == SettingKind::Names) {
    std::string help;
    // The lines come from the decorations' table and not from the setting's choices, so this
    // branch suits a Names setting whose choices are the decorations.
    for (const DecorationInfo& decoration : DecorationTable()) {
      const std::string where = WhereShown(decoration.decoration);
      const bool lettered = info.shortOption != 0 && decoration.name == info.shortChoice;
      help +=
          OptionHelp((lettered ? "-" + std::string(1, info.shortOption) + ", --" : "--") + std::string(decoration.name),
                     std::string(decoration.description) + (where.empty() ? "" : "; " + where));
    }
    return help;
  }
  // Shown the way the scanner reads it: an optional value needs the '=', a required one may be the
  // next word.
  const std::string value = info.metavar.empty() ? ""
                            : info.valueOptional ? "[=" + std::string(info.metavar) + "]"
                                                 : " " + std::string(info.metavar);
  std::string option = "--" + std::string(info.name) + value;
  if (!info.spelling.empty()) option += ", --" + std::string(info.spelling) + value;
  if (!info.negation.empty()) option += ", --" + std::string(info.negation);
  if (info.shortOption != 0) option = "-" + std::string(1, info.shortOption) + ", " + option;
  std::string help = HelpOf(info) + DefaultNote(info);
  // A help text that already ends in a colon leads into the list as it is. back() needs a
  // character to look at, so a listed setting must have a help text or a default.
  if (info.listed && help.back() != ':') help += ":";
  return OptionHelp(option, help) + (info.listed ? EntryList(info.choices()) : "");
}

// What the formats' table says beyond their descriptions: which keep control characters from
// the terminal, and which frame their lines as one message.
std::string FormatNotes() {
  std::vector<std::string_view> drawing;
  std::string notes;
  for (const OutputFormat& format : OutputFormats()) {
    if (format.escape == LetterEscape::Terminal || format.escape == LetterEscape::Discord)
      drawing.push_back(format.name);
    // A format with an opening line is one that frames its output as a single message; a
    // messageLimit of 0 means there is no length to mention.
    if (!format.outputOpen.empty()) {
      notes += std::string(format.name) + " writes all the lines as one message, after a line " +
               std::string(format.outputOpen) + " and before a line " + std::string(format.outputClose) +
               (format.messageLimit == 0 ? ""
                                         : ", and says so when it passes the " + std::to_string(format.messageLimit) +
                                               " characters a message takes") +
               ". ";
    }
  }
  std::string autoRows;
  for (const AutoFormatRow& row : AutoFormatTable()) {
    // The rows keep the table's order, which matters because the sentence they go into says that
    // the first that applies is taken.
    autoRows += (autoRows.empty() ? "" : "; ") + std::string(row.condition) + ": " + std::string(row.format);
  }
  return Wrapped("For a terminal, --format auto takes the format of the first that applies: " + autoRows +
                     ". Where that is plain, decorations, --highlight and --play are left out, not refused.",
                 0, 0) +
         "\n" +
         Wrapped("A decoration a format cannot show is an error. In " + ListOf(drawing, "and") +
                     ", control characters in a letter are shown (ESC as \u241b), never sent to the terminal. " + notes,
                 0, 0);
}

}  // namespace

// Reads the value out of default Settings, so the help follows a change of default by itself. The
// start and end colours are the first and last stop, so the default stops must not be empty.
std::string DefaultOf(const SettingInfo& info) {
  const Settings defaults;
  switch (info.setting) {
    case Setting::From:
      return "#" + HexOf(defaults.stops.front().colour);
    case Setting::To:
      return "#" + HexOf(defaults.stops.back().colour);
    case Setting::Delay:
      return SettingValue(defaults, info.setting);
    default:
      // An empty result means there is no default to show, and DefaultNote then adds nothing.
      // Preset is left out on purpose, although it too is a name chosen from a list.
      return info.kind == SettingKind::Name && info.setting != Setting::Preset ? SettingValue(defaults, info.setting)
                                                                               : "";
  }
}

std::span<const ToolExample> ToolExamples() {
  // Static, so that the span returned stays valid after the call.
  static constexpr ToolExample kExamples[] = {
      {"A rainbow at a terminal", "tintwright-markup -f auto -p rainbow Hello world"},
      {"A diagonal rainbow over text art", "figlet Tintwright | tintwright-markup -f auto -p rainbow -r 24 -s 2"},
      {"Bold colours for Minecraft chat", "tintwright-markup -f mc-hex -b -c gold,red Welcome to the server"},
      {"An animation for the TAB plugin's tab list",
       "tintwright-markup --yaml hello -p ocean Hello >> TAB/animations.yml"},
      {"A forum post, two letters to a colour", "tintwright-markup -f bbcode -p sunset -g 2 Happy birthday"},
  };
  return kExamples;
}

std::string Usage() {
  const std::string program(kProgram);
  std::string options;
  for (const SettingInfo& info : SettingCatalogue()) {
    // The same filter as in ToolOptionTable, so what the scanner accepts is what gets described.
    // Text has no option of its own: the operands supply it.
    if (info.tool && info.setting != Setting::Text) options += SettingHelp(info);
  }
  std::string examples = "Examples:\n";
  for (const ToolExample& example : ToolExamples()) {
    examples.append("  ").append(example.what).append(":\n    ").append(example.command).append("\n");
  }
  return "Usage: " + program + " [OPTION]... [TEXT]...\n" +
         Wrapped(
             "Writes TEXT (its words joined by spaces) as one line of markup, each letter in its own colour, "
             "from the start colour to the end colour or through stops. Without TEXT, or with \"-\", "
             "colours each line of standard input.",
             0, 0) +
         "\n" + options + "\n" +
         Wrapped(
             "A COLOUR is #RRGGBB, RRGGBB, #RGB (#RRGGBBff and #RGBf too: colours are opaque), a CSS name "
             "(hotpink) or rgb(), hsl(), oklab() or oklch() as "
             "CSS writes them; names are taken in any case. A "
             "line not valid UTF-8 is written with U+FFFD for each ill-formed sequence, and one whose first N "
             "letters take more than " +
                 std::to_string(kHeldMebibytes) + " MiB + " + std::to_string(kHeldBytesPerLetter) +
                 " bytes per letter as the format's empty line; both are reported.",
             0, 0) +
         "\n" + FormatNotes() + "\n" +
         "Exit status: 0 on success; 1 if a line was refused or not valid UTF-8, or input\n"
         "could not be read or output written; 2 on a usage error.\n"
         "\n" +
         examples + "Full manual: man " + program + "\n";
}

std::string PresetListing(bool asJson, const MarkupOptions& markup) {
  if (asJson) {
    std::string json = "{";
    for (const Preset& preset : Presets()) {
      // Only the opening brace is there before the first preset, so a size over 1 means a comma is
      // due. Names go in unescaped and must therefore hold no quote, backslash or control
      // character.
      json.append(json.size() > 1 ? ",\"" : "\"").append(preset.name).append("\":[");
      const std::vector<ColourStop> stops = ParseColourStops(preset.stops).stops;
      for (std::size_t i = 0; i < stops.size(); ++i)
        json.append(i == 0 ? "\"#" : ",\"#").append(HexOf(stops[i].colour)).append("\"");
      json += "]";
    }
    return json + "}\n";
  }
  std::size_t width = 0;
  for (const Preset& preset : Presets()) width = std::max(width, preset.name.size());
  // At a terminal the colours themselves say more than their names, where the format has any.
  const bool swatches =
      !markup.custom && markup.format.escape == LetterEscape::Terminal && markup.format.putBefore != nullptr;
  std::string blocks;
  // Each block is a letter to GenerateMarkup, so the row of them shows the preset's colours from
  // first to last.
  for (std::size_t i = 0; i < kSwatchBlocks; ++i) blocks += "\u2588";
  std::string listing;
  for (const Preset& preset : Presets()) {
    // Pads to the longest name plus two: if that has 9 characters, a name of 5 gets 6 spaces. No
    // name is longer than width, so the unsigned subtraction cannot wrap.
    listing.append(preset.name).append(width + 2 - preset.name.size(), ' ');
    if (swatches) {
      // A fresh copy for each preset: its stops replace the caller's, while the other markup
      // options still shape the swatch.
      MarkupOptions options = markup;
      options.gradient.stops = ParseColourStops(preset.stops).stops;
      listing.append(GenerateMarkup(blocks, options).markup).append("\n");
    } else {
      listing.append(preset.stops).append("\n");
    }
  }
  return listing;
}

ToolOptions ToolOptionsOf(const Settings& settings) {
  ToolOptions options;
  options.action = settings.action;
  options.markup = MarkupOptionsOf(settings);
  options.frames = FrameOptionsOf(settings);
  options.playRounds = settings.playRounds;
  options.text = settings.text;
  // Without a format given, the list stays plain text whatever the name in settings.format.
  options.presetsAsJson = settings.Given(Setting::Format) && settings.format.name == "json";
  return options;
}

ParsedArguments ParseArguments(std::span<const std::string_view> args, const TerminalEnvironment& environment) {
  if (HelpAsked(args)) {
    // The other fields keep their defaults, since none of the remaining arguments is applied.
    ToolOptions help;
    help.action = ToolAction::Help;
    return {std::move(help), {}};
  }
  return Parse(args, environment);
}

}  // namespace tintwright
