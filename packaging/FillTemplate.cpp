// Usage: fill_template TEMPLATE OUTPUT
// Writes TEMPLATE to OUTPUT with each @NAME@ below replaced by what the tool itself holds, so
// that the manual page and the bash completion list exactly the tool's formats and options.
// @OPTION name@ is an option's entry from the catalogue of settings; a template that has any
// must have every option's, once. A placeholder it does not know is an error.

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "cli/Options.h"
#include "markup/colour/NamedColours.h"
#include "markup/settings/Rules.h"
#include "markup/settings/Settings.h"
#include "tintwright/Version.h"

namespace {

using namespace tintwright;

// Text as a line of roff: backslashes and minus signs escaped, and a leading dot or quote kept
// from being read as a request.
std::string Roff(std::string_view text) {
  std::string out = text.starts_with('.') || text.starts_with('\'') ? "\\&" : "";
  for (char ch : text) {
    if (ch == '\\') {
      out += "\\e";
    } else if (ch == '-') {
      out += "\\-";
    } else {
      out += ch;
    }
  }
  return out;
}

std::string Capitalised(std::string text) {
  if (!text.empty()) text[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
  return text;
}

// Flush left and unhyphenated, so that a description's long words stay whole.
std::string FlushLeft(const std::string& list) { return ".ad l\n.nh\n" + list + ".hy\n.ad"; }

// A tagged entry for each choice: its name in bold, then what it is.
std::string Entries(const std::vector<Choice>& choices, bool sentences) {
  std::string entries;
  for (const Choice& choice : choices) {
    entries += ".TP\n.B " + Roff(choice.name) + "\n" + Roff(choice.description) + (sentences ? ".\n" : "\n");
  }
  return FlushLeft(entries);
}

// A setting's entry in the manual page's list of options: its option (each of a list's), what
// it does, its default and its choices. What the template writes after it goes on from there.
std::string ManualOption(const SettingInfo& info) {
  if (info.kind == SettingKind::Names) {
    std::string entries;
    for (const DecorationInfo& decoration : DecorationTable()) {
      const std::string where = WhereShown(decoration.decoration);
      const std::string option = Roff("--" + std::string(decoration.name));
      const bool lettered = info.shortOption != 0 && decoration.name == info.shortChoice;
      entries +=
          ".TP\n" +
          (lettered ? ".BR " + Roff("-" + std::string(1, info.shortOption)) + " \", \" " + option : ".B " + option) +
          "\n" + Roff(Capitalised(std::string(decoration.description) + (where.empty() ? "" : "; " + where))) + ".\n";
    }
    return FlushLeft(entries);
  }
  const auto head = [&info](std::string_view name) {
    const std::string option = Roff("--" + std::string(name));
    if (info.metavar.empty()) return ".B " + option + "\n";
    if (info.valueOptional) return ".BR " + option + " [=\\fI" + Roff(info.metavar) + "\\fP]\n";
    return ".BI " + option + " \" " + Roff(info.metavar) + "\"\n";
  };
  std::string entry = ".TP\n";
  if (info.shortOption != 0) {
    const std::string letter = Roff("-" + std::string(1, info.shortOption));
    const std::string option = Roff("--" + std::string(info.name));
    if (info.metavar.empty()) {
      entry += ".BR " + letter + " \", \" " + option + "\n";
    } else {
      const std::string value = Roff(info.metavar);
      entry += ".BI \"" + letter + " \" " + value + " \", " + option + " \" " + value + "\n";
    }
  } else {
    entry += head(info.name);
  }
  if (!info.spelling.empty()) entry += ".TQ\n" + head(info.spelling);
  if (!info.negation.empty()) entry += ".TQ\n" + head(info.negation);
  std::string help = Capitalised(HelpOf(info));
  if (const std::string value = DefaultOf(info); !value.empty()) help += " (the default is " + value + ")";
  const bool listed = info.choices != nullptr;
  if (listed && help.back() != ':') help += ":";
  entry += Roff(help) + (listed ? "\n" : ".\n");
  if (listed)
    entry += ".RS\n" + Entries(info.choices(), info.kind != SettingKind::Name || info.setting != Setting::Preset) +
             "\n.RE\n";
  return entry;
}

// --format auto's table, row by row in the order they are tried: when, then the format.
std::string AutoFormats() {
  std::string rows;
  for (const AutoFormatRow& row : AutoFormatTable())
    rows += ".TP\n" + Roff(row.condition) + "\n.B " + Roff(row.format) + "\n";
  return FlushLeft(rows);
}

// ansi16's colours as RRGGBB, the standard eight and then the bright ones.
std::string Ansi16Palette() {
  std::string colours;
  const std::span<const Components, 16> palette = tintwright::Ansi16Palette();
  for (std::size_t i = 0; i < palette.size(); ++i) {
    char hex[7];
    std::snprintf(hex, sizeof hex, "%02X%02X%02X", palette[i].red, palette[i].green, palette[i].blue);
    colours += std::string(i == 0 ? "" : ", ") + hex + (i == 7 ? " (0 to 7)" : i == 15 ? " (8 to 15)" : "");
  }
  return colours;
}

// Whether the option of this id takes a name of a table, which the completion offers.
bool NamesTaken(int id) {
  const Setting setting = ToolOptionTable().meanings[static_cast<std::size_t>(id)].first;
  return InfoOf(setting).kind == SettingKind::Name;
}

// The bash completion's case for each option that takes a name of a table: those names.
std::string NameCases() {
  std::string cases;
  for (const SettingInfo& info : SettingCatalogue()) {
    if (!info.tool || info.kind != SettingKind::Name) continue;
    std::string names;
    for (const Choice& choice : info.choices()) names += (names.empty() ? "" : " ") + std::string(choice.name);
    const std::string letter = info.shortOption != 0 ? " | -" + std::string(1, info.shortOption) : "";
    cases += "    --" + std::string(info.name) + letter + ")\n      mapfile -t COMPREPLY < <(compgen -W '" + names +
             "' -- \"$cur\")\n      return\n      ;;\n";
  }
  return cases;
}

// The bash completion's case for the options that take colours, a list of stops or one: the
// CSS names, offered for the last stop of the list.
std::string ColourCase() {
  std::string options, names;
  for (const SettingInfo& info : SettingCatalogue()) {
    if (!info.tool || (info.kind != SettingKind::Colour && info.kind != SettingKind::Stops)) continue;
    for (const std::string_view name : {info.name, info.spelling}) {
      if (!name.empty()) options += (options.empty() ? "--" : " | --") + std::string(name);
    }
    if (info.shortOption != 0) options += " | -" + std::string(1, info.shortOption);
  }
  for (const std::string_view name : ColourNames()) names += (names.empty() ? "" : " ") + std::string(name);
  return "    " + options +
         ")\n"
         "      local last=${cur##*,}\n"
         "      mapfile -t COMPREPLY < <(compgen -P \"${cur%\"$last\"}\" -W '" +
         names +
         "' -- \"$last\")\n"
         "      return\n"
         "      ;;\n";
}

// The options a format that leaves the colours to the server refuses, as a sentence lists them
// in roff: "--a, --b or --c".
std::string ServerMixRefusals() {
  const std::span<const Setting> refused = ServerMixRefuses();
  std::string list;
  for (std::size_t i = 0; i < refused.size(); ++i) {
    const std::string option = Roff("--" + std::string(InfoOf(refused[i]).name));
    if (i + 2 < refused.size())
      list += ".BR " + option + " ,\n";
    else if (i + 2 == refused.size())
      list += ".B " + option + "\nor\n";
    else
      list += ".B " + option;
  }
  return list;
}

// A value as a shell takes it: in single quotes where it holds more than letters, digits and
// '-'.
std::string ShellQuoted(std::string_view value) {
  const bool bare = std::all_of(value.begin(), value.end(),
                                [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '-'; });
  return bare ? std::string(value) : "'" + std::string(value) + "'";
}

// The rules between options the tool keeps, in the order it checks them, each as an example
// that breaks it and what the tool then says. An example that breaks another rule first, or
// none, is an error: the table and its examples have drifted apart.
std::string RulesBetweenOptions() {
  std::string entries;
  for (const Rule& rule : SettingRules()) {
    if (rule.keeper == RuleKeeper::Page || rule.example.empty()) continue;
    Settings settings;
    std::string options;
    for (const auto& [setting, value] : rule.example) {
      if (ApplySetting(settings, setting, value))
        throw std::logic_error("a rule's example takes no " + std::string(value));
      const SettingInfo& info = InfoOf(setting);
      const std::string option =
          info.kind == SettingKind::Names ? "--" + std::string(value) : "--" + std::string(info.name);
      options += (options.empty() ? "" : " ") + option;
      if (info.kind != SettingKind::Flag && info.kind != SettingKind::Names) options += " " + ShellQuoted(value);
    }
    const std::optional<SettingError> broken = CheckSettings(settings);
    const std::string says = rule.says(settings, Words(Wording::Tool));
    if (!broken || broken->setting != rule.at || broken->message != says) {
      throw std::logic_error("the example " + options +
                             " breaks another rule first: " + (broken ? broken->message : "none"));
    }
    entries += ".TP\n.B " + Roff(options) + "\n" + Roff(says) + ".\n";
  }
  return FlushLeft(entries);
}

// The tool's worked examples, each what it does and its command line.
std::string Examples() {
  std::string examples;
  for (const ToolExample& example : ToolExamples()) {
    examples += ".PP\n" + Roff(std::string(example.what)) + ":\n.PP\n.EX\n$ " + Roff(example.command) + "\n.EE\n";
  }
  return examples;
}

std::map<std::string, std::string> Fillings() {
  std::string names, options, valueOptions;
  for (const OutputFormat& format : OutputFormats()) names += (names.empty() ? "" : " ") + std::string(format.name);
  const OptionTable& table = ToolOptionTable();
  for (const ScannedName& o : table.longOptions) {
    const std::string name = "--" + std::string(o.name);
    options += (options.empty() ? "" : " ") + name;
    if (o.value == HasValue::Required) valueOptions += (valueOptions.empty() ? "" : " | ") + name;
  }
  for (const ScannedName& o : table.shortOptions) {
    options += " -" + std::string(o.name);
    if (o.value == HasValue::Required && !NamesTaken(o.id)) valueOptions += " | -" + std::string(o.name);
  }
  std::string spellings;
  for (const SettingInfo& info : SettingCatalogue()) {
    if (info.tool && !info.spelling.empty()) {
      spellings += "        --" + std::string(info.spelling) + ") matches[i]=--" + std::string(info.name) + " ;;\n";
    }
  }
  std::map<std::string, std::string> fillings{
      {"SPELLINGS", spellings},
      {"FORMAT_NAMES", names},
      {"OPTIONS", options},
      {"VALUE_OPTIONS", valueOptions},
      {"NAME_CASES", NameCases()},
      {"COLOUR_CASE", ColourCase()},
      {"EXAMPLES", Examples()},
      {"SERVER_MIX_REFUSES", ServerMixRefusals()},
      {"RULES", RulesBetweenOptions()},
      {"AUTO_FORMATS", AutoFormats()},
      {"STANDARD_COLOURS", Ansi16Palette()},
      {"DEFAULT_LETTERS", std::to_string(MaxTextLength)},
      {"MOST_LETTERS", std::to_string(MaxLettersLimit)},
      {"MOST_FRAME_LETTERS", std::to_string(kMostFrameLetters)},
      {"VERSION", kTintwrightVersion},
      {"DISCORD_MESSAGE_LIMIT", std::to_string(OutputFormatNamed("discord")->messageLimit)},
  };
  for (const SettingInfo& info : SettingCatalogue()) {
    if (info.tool && info.setting != Setting::Text) fillings["OPTION " + std::string(info.name)] = ManualOption(info);
  }
  return fillings;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: fill_template TEMPLATE OUTPUT\n";
    return 2;
  }
  std::ifstream in(argv[1]);
  std::stringstream text;
  text << in.rdbuf();
  if (!in) {
    std::cerr << "fill_template: cannot read " << argv[1] << "\n";
    return 1;
  }
  std::map<std::string, std::string> fillings;
  try {
    fillings = Fillings();
  } catch (const std::logic_error& error) {
    std::cerr << "fill_template: " << error.what() << "\n";
    return 1;
  }
  const std::string source = text.str();
  std::string filled;
  const std::regex placeholder("@([A-Z_]+|OPTION [a-z-]+)@");
  std::set<std::string> options;
  std::size_t done = 0;
  for (auto match = std::sregex_iterator(source.begin(), source.end(), placeholder); match != std::sregex_iterator();
       ++match) {
    const auto found = fillings.find((*match)[1].str());
    if (found == fillings.end()) {
      std::cerr << "fill_template: " << argv[1] << ": unknown placeholder " << match->str() << "\n";
      return 1;
    }
    if (found->first.starts_with("OPTION ") && !options.insert(found->first).second) {
      std::cerr << "fill_template: " << argv[1] << ": " << match->str() << " twice\n";
      return 1;
    }
    filled += source.substr(done, static_cast<std::size_t>(match->position()) - done) + found->second;
    done = static_cast<std::size_t>(match->position() + match->length());
  }
  filled += source.substr(done);
  if (!options.empty()) {
    for (const auto& [name, text] : fillings) {
      if (name.starts_with("OPTION ") && !options.contains(name)) {
        std::cerr << "fill_template: " << argv[1] << ": no @" << name << "@\n";
        return 1;
      }
    }
  }
  std::ofstream out(argv[2], std::ios::binary);
  out << filled;
  out.close();
  if (!out) {
    std::cerr << "fill_template: cannot write " << argv[2] << "\n";
    std::remove(argv[2]);
    return 1;
  }
  return 0;
}
