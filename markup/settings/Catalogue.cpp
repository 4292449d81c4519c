#include "markup/settings/Settings.h"

#include <iterator>

#include "markup/colour/ColourSpace.h"
#include "markup/colour/Presets.h"
#include "markup/colour/WebColour.h"
#include "markup/line/TextLimits.h"

namespace tintwright {

namespace {

template <typename Table, typename Describe>
std::vector<Choice> ChoicesOf(const Table& table, Describe describe) {
  std::vector<Choice> choices;
  for (const auto& entry : table) choices.push_back({entry.name, describe(entry)});
  return choices;
}

std::vector<Choice> FormatChoices() {
  return ChoicesOf(OutputFormats(), [](const OutputFormat& f) { return f.description; });
}
std::vector<Choice> PresetChoices() {
  return ChoicesOf(Presets(), [](const Preset& p) { return p.stops; });
}
std::vector<Choice> SpaceChoices() {
  return ChoicesOf(ColourSpaceNames(), [](const ColourSpaceName& s) { return s.description; });
}
std::vector<Choice> HueChoices() {
  return ChoicesOf(HueModeNames(), [](const HueModeName& h) { return h.description; });
}
std::vector<Choice> DecorationChoices() {
  return ChoicesOf(DecorationTable(), [](const DecorationInfo& d) { return d.description; });
}
// The preview's backgrounds one click away: the window's own.
std::vector<Choice> BackgroundChoices() {
  static const std::string windows = "#" + HexOf(clLightYellow);
  return {{windows, "The window's light yellow"}};
}
std::vector<Choice> PlaceholderChoices() {
  return ChoicesOf(CustomPlaceholders(), [](const Placeholder& p) { return p.gives; });
}
std::vector<Choice> MotionChoices() {
  return ChoicesOf(MotionNames(), [](const MotionName& m) { return m.description; });
}
std::vector<Choice> QuoteChoices() {
  return ChoicesOf(LineQuoteNames(), [](const LineQuoteName& q) { return q.description; });
}

constexpr std::int64_t kMostLetters = static_cast<std::int64_t>(MaxLettersLimit);
constexpr std::int64_t kMostCustom = static_cast<std::int64_t>(kMostCustomBytes);
constexpr std::int64_t kMostTabName = static_cast<std::int64_t>(kMostTabNameBytes);
constexpr std::int64_t kMostDelay = static_cast<std::int64_t>(kMostTabInterval);

using K = SettingKind;
// The order of this table is the order of Setting, and of every list of the settings.
const SettingInfo kCatalogue[] = {
    {Setting::Text, "TEXT", "", 0, "t", K::Text, "TEXT", 0, 0, nullptr, "",
     "the text to colour as one line; without it, or with -, each line of standard input", "Text", true, false},
    {Setting::From, "from", "", 0, "", K::Colour, "COLOUR", 0, 0, nullptr, "", "start colour", "", true, false},
    {Setting::To, "to", "", 0, "", K::Colour, "COLOUR", 0, 0, nullptr, "", "end colour", "", true, false},
    {Setting::Colours, "colours", "colors", 0, "c", K::Stops, "C1,C2[,C3...]", 0, 0, nullptr, "",
     "two or more colour stops spread over the letters, each with a position from 0% to 100% if wanted "
     "('red,lime 25%,blue'); --from and --to replace the colours of the first and the last",
     "Colours", true, false},
    {Setting::Preset, "preset", "", 0, "", K::Name, "NAME", 0, 0, PresetChoices, "presets",
     "the colour stops of a preset, as --colours takes them", "Preset", true, false},
    {Setting::ListPresets, "list-presets", "", 0, "", K::Flag, "", 0, 0, nullptr, "",
     "list the presets with their colours and exit; with --format json, as one JSON object", "", true, false},
    {Setting::Format, "format", "", 0, "f", K::Name, "NAME", 0, 0, FormatChoices, "formats",
     "how each letter is written", "Format", true, true},
    {Setting::Custom, "custom", "", 0, "u", K::Text, "TEXT", 0, kMostCustom, PlaceholderChoices, "",
     "write TEXT (at most {most} bytes) for each letter in place of a format; {{ and }} write a brace, and these "
     "placeholders are filled in:",
     "Custom format", true, true},
    {Setting::Decorations, "decorations", "", 0, "d", K::Names, "", 0, 0, DecorationChoices, "decorations", "", "",
     true, false},
    {Setting::Space, "space", "", 0, "s", K::Name, "NAME", 0, 0, SpaceChoices, "spaces",
     "where the colours between two stops are mixed", "Colour space", true, true},
    {Setting::Hue, "hue", "", 0, "h", K::Name, "MODE", 0, 0, HueChoices, "modes",
     "which way the hue turns in oklch and hsl", "Hue", true, true},
    {Setting::Letters, "letters", "", 0, "", K::Count, "N", 1, kMostLetters, nullptr, "letter count",
     "write only the first N letters of each line, {least} to {most}, coloured as a line of N letters; without it "
     "every letter is written, the colours running over a line's first {most} and the letters past them taking the "
     "last stop's colour",
     "", true, false},
    {Setting::Width, "width", "", 0, "", K::Count, "N", 1, kMostLetters, nullptr, "width",
     "run the colours over N columns whatever each line's length, {least} to {most}, so that columns line up: "
     "a letter in column k of any line takes colour k, and letters past N the last stop's",
     "", true, false},
    {Setting::Repeat, "repeat", "", 0, "r", K::Count, "N", 2, kMostLetters, nullptr, "repeat length",
     "run the colours over N columns, back over N again, and so on, {least} to {most}, however long a line",
     "Repeat every", true, false},
    {Setting::Shift, "shift", "", 0, "k", K::Count, "K", -kMostLetters, kMostLetters, nullptr, "shift",
     "with --repeat, start each line K columns further along the colours than the line before, {least} to "
     "{most}: diagonal stripes over text art",
     "Shift each line by", true, false},
    {Setting::Group, "group", "", 0, "g", K::Count, "N", 1, kMostLetters, nullptr, "group size",
     "give each run of N letters one colour, {least} to {most}; the colours step once a run", "Letters per colour",
     true, false},
    {Setting::Highlight, "highlight", "", 0, "i", K::Flag, "", 0, 0, nullptr, "",
     "paint the colours behind the letters, as a highlighter does", "Highlight", true, false},
    {Setting::Random, "random", "", 0, "", K::Count, "N", 2, 16, nullptr, "number of random colours",
     "N random colour stops, {least} to {most}, pleasant and plainly distinct, spread evenly", "", true, false},
    {Setting::Seed, "seed", "", 0, "", K::Count, "S", 0, 4294967295, nullptr, "seed",
     "draw --random's colours from seed S, {least} to {most}, to have the same ones again; without it the clock "
     "gives one, which the tool names",
     "", true, false},
    {Setting::Recolour, "recolour", "recolor", 0, "o", K::Flag, "", 0, 0, nullptr, "",
     "take the colour and decoration codes that the format's family writes out of each line first, so that "
     "coloured text is coloured anew",
     "Recolour coloured text", true, false},
    {Setting::Lines, "lines", "", 0, "l", K::Flag, "", 0, 0, nullptr, "",
     "take several lines of text, each coloured as the tool colours a line of standard input", "Several lines",
     false, false},
    {Setting::SkipSpaces, "skip-spaces", "", 0, "w", K::Flag, "", 0, 0, nullptr, "",
     "leave white space uncoloured, as each format writes a letter without colour; it takes no step of the "
     "colours (with --width or --repeat it still takes its column)",
     "Leave spaces uncoloured", true, false},
    {Setting::Animate, "animate", "", 0, "a", K::Name, "MOTION", 0, 0, MotionChoices, "motions",
     "write each line as the frames of its colours' motion, one frame a line: with R colours, a loop of 2R-2 "
     "frames up the colours and back",
     "Motion", true, true},
    {Setting::Delay, "delay", "", 0, "m", K::Count, "MS", 10, kMostDelay, nullptr, "delay",
     "the time between two frames, {least} to {most} milliseconds, for --play and --yaml; with --yaml a multiple "
     "of 50",
     "Delay (ms)", true, false},
    {Setting::Play, "play", "", 0, "", K::Count, "ROUNDS", 1, 100, nullptr, "round count",
     "play each line in place on a terminal, ROUNDS times round its frames ({least} to {most}; 1 without ROUNDS), "
     "then leave it still; in ansi (the default) or ansi256, moving left unless --animate says otherwise",
     "", true, false, true},
    {Setting::Yaml, "yaml", "", 0, "y", K::Text, "NAME", 0, kMostTabName, nullptr, "",
     "write each line's frames as an animation of the TAB plugin's animations.yml named NAME, the next lines' "
     "NAME-2, NAME-3...: 1 to {most} letters, digits, _ or -; in mc-hex (the default) or mc-x, moving left unless "
     "--animate says otherwise",
     "TAB animation name", true, false},
    {Setting::Quote, "quote", "", 0, "", K::Name, "LANGUAGE", 0, 0, QuoteChoices, "quotings",
     "put each line of output in quotes for a configuration file, in any format whose lines are not documents of "
     "their own (not json, mc-json or discord):",
     "", true, true},
    {Setting::Background, "background", "", 0, "b", K::Colour, "COLOUR", 0, 0, BackgroundChoices, "",
     "the colour the preview shows the letters on", "Preview background", false, false},
    {Setting::Dark, "dark", "", 0, "n", K::Flag, "", 0, 0, nullptr, "",
     "the preview on the dark of game chats and terminals", "Dark background", false, false},
    {Setting::Help, "help", "", 'h', "", K::Flag, "", 0, 0, nullptr, "", "show this help and exit", "", true, false},
    {Setting::Version, "version", "", 0, "", K::Flag, "", 0, 0, nullptr, "", "show the version and exit", "", true,
     false},
};
static_assert(std::size(kCatalogue) == kSettingCount);

}  // namespace

std::span<const SettingInfo> SettingCatalogue() { return kCatalogue; }

std::string HelpOf(const SettingInfo& info) {
  std::string help(info.help);
  for (const auto& [mark, value] : {std::pair{std::string_view("{least}"), info.least}, {"{most}", info.most}}) {
    for (std::size_t at; (at = help.find(mark)) != std::string::npos;) help.replace(at, mark.size(), std::to_string(value));
  }
  return help;
}

const SettingInfo& InfoOf(Setting setting) { return kCatalogue[static_cast<std::size_t>(setting)]; }

const SettingInfo* SettingNamed(std::string_view name) {
  for (const SettingInfo& info : kCatalogue) {
    if (info.name == name || (!info.spelling.empty() && info.spelling == name)) return &info;
  }
  return nullptr;
}

const SettingInfo* SettingKeyed(std::string_view key) {
  for (const SettingInfo& info : kCatalogue) {
    if (!info.key.empty() && info.key == key) return &info;
  }
  return nullptr;
}

}  // namespace tintwright
