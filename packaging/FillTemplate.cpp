// Usage: fill_template TEMPLATE OUTPUT
// Writes TEMPLATE to OUTPUT with each @NAME@ below replaced by what the tool itself holds, so
// that the manual page and the bash completion list exactly the tool's formats and options.
// A placeholder it does not know is an error.

#include <cctype>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <regex>
#include <sstream>
#include <string>

#include "cli/Options.h"
#include "markup/ColourSpace.h"
#include "markup/CustomFormat.h"
#include "markup/Decorations.h"
#include "markup/GenerateMarkup.h"
#include "markup/Presets.h"
#include "markup/WebColour.h"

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

std::map<std::string, std::string> Fillings() {
  std::string names, entries, options, valueOptions;
  for (const OutputFormat& format : OutputFormats()) {
    names += (names.empty() ? "" : " ") + std::string(format.name);
    entries += ".TP\n.B " + Roff(format.name) + "\n" + Roff(format.description) + ".\n";
  }
  for (const option* o = LongOptions().data(); o->name != nullptr; ++o) {
    const std::string name = std::string("--") + o->name;
    options += (options.empty() ? "" : " ") + name;
    if (o->has_arg == required_argument) valueOptions += (valueOptions.empty() ? "" : " | ") + name;
  }
  for (const char* s = kShortOptions; *s != '\0'; ++s) {
    if (*s != ':' && s[1] != ':') options += std::string(" -") + *s;
  }
  std::string placeholders, decorations;
  for (const Placeholder& placeholder : CustomPlaceholders()) {
    placeholders += ".TP\n.B " + Roff(placeholder.name) + "\n" + Roff(placeholder.gives) + ".\n";
  }
  for (const DecorationInfo& info : DecorationTable()) {
    const std::string where = WhereShown(info.decoration);
    std::string text = std::string(info.description) + (where.empty() ? "" : "; " + where);
    text[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
    decorations += ".TP\n.B " + Roff("--" + std::string(info.name)) + "\n" + Roff(text) + ".\n";
  }
  // Flush left and unhyphenated, so that a description's long words stay whole.
  const auto flushLeft = [](const std::string& list) { return ".ad l\n.nh\n" + list + ".hy\n.ad"; };
  entries = flushLeft(entries);
  std::string presets, presetNames;
  for (const Preset& preset : Presets()) {
    presetNames += (presetNames.empty() ? "" : " ") + std::string(preset.name);
    presets += ".TP\n.B " + Roff(preset.name) + "\n" + Roff(preset.stops) + "\n";
  }
  std::string spaces, spaceNames;
  for (const ColourSpaceName& space : ColourSpaceNames()) {
    spaceNames += (spaceNames.empty() ? "" : " ") + std::string(space.name);
    spaces += ".TP\n.B " + Roff(space.name) + "\n" + Roff(space.description) + ".\n";
  }
  std::string hues, hueNames;
  for (const HueModeName& hue : HueModeNames()) {
    hueNames += (hueNames.empty() ? "" : " ") + std::string(hue.name);
    hues += ".TP\n.B " + Roff(hue.name) + "\n" + Roff(hue.description) + ".\n";
  }
  const MarkupOptions defaults;
  return {
      {"DEFAULT_FROM", HexOf(defaults.gradient.stops.front().colour)},
      {"DEFAULT_TO", HexOf(defaults.gradient.stops.back().colour)},
      {"FORMAT_NAMES", names},
      {"FORMAT_ENTRIES", entries},
      {"DEFAULT_FORMAT", std::string(defaults.format.name)},
      {"OPTIONS", options},
      {"VALUE_OPTIONS", valueOptions},
      {"DEFAULT_LETTERS", std::to_string(MaxTextLength)},
      {"PRESET_NAMES", presetNames},
      {"PRESET_ENTRIES", flushLeft(presets)},
      {"SPACE_NAMES", spaceNames},
      {"SPACE_ENTRIES", flushLeft(spaces)},
      {"DEFAULT_SPACE", std::string(NameOf(defaults.gradient.space))},
      {"HUE_NAMES", hueNames},
      {"HUE_ENTRIES", flushLeft(hues)},
      {"DEFAULT_HUE", std::string(NameOf(defaults.gradient.hue))},
      {"MOST_LETTERS", std::to_string(MaxLettersLimit)},
      {"PLACEHOLDER_ENTRIES", flushLeft(placeholders)},
      {"DECORATION_ENTRIES", flushLeft(decorations)},
      {"MOST_CUSTOM_BYTES", std::to_string(kMostCustomBytes)},
      {"DISCORD_MESSAGE_LIMIT", std::to_string(OutputFormatNamed("discord")->messageLimit)},
  };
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
  const std::map<std::string, std::string> fillings = Fillings();
  const std::string source = text.str();
  std::string filled;
  const std::regex placeholder("@([A-Z_]+)@");
  std::size_t done = 0;
  for (auto match = std::sregex_iterator(source.begin(), source.end(), placeholder); match != std::sregex_iterator();
       ++match) {
    const auto found = fillings.find((*match)[1].str());
    if (found == fillings.end()) {
      std::cerr << "fill_template: " << argv[1] << ": unknown placeholder " << match->str() << "\n";
      return 1;
    }
    filled += source.substr(done, static_cast<std::size_t>(match->position()) - done) + found->second;
    done = static_cast<std::size_t>(match->position() + match->length());
  }
  filled += source.substr(done);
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
