/*
 * Turns settings given as text into a Settings, and a Settings back into text for the page, an
 * address or a command line. The rows of kCatalogue steer both ways: ApplySetting picks a parser
 * by the row's kind and marks what was given, and SettingValue writes a value back.
 * ReadPageSettings applies a whole set of values, then uses the rules to grey, reset or refuse;
 * ReadAddress calls it repeatedly, dropping the key at fault each time. AddressOf and CommandOf
 * leave out what stands at its default. MarkupOptionsOf and FrameOptionsOf gather the settled
 * values for the code that writes lines.
 */
#include "markup/settings/Settings.h"

#include <algorithm>
#include <charconv>
#include <iterator>
#include <utility>

#include "markup/colour/ColourSpace.h"
#include "markup/core/Names.h"
#include "markup/colour/Presets.h"
#include "markup/core/Quoting.h"
#include "markup/colour/RandomColours.h"
#include "markup/line/Recolour.h"
#include "markup/line/TextLimits.h"
#include "markup/colour/WebColour.h"
#include "markup/settings/Rules.h"

namespace tintwright {

namespace {

// Fits any table whose entries have a name; describe says which member serves as the description.
// The table's order is kept, and it is the order in which refusals list the valid names.
template <typename Table, typename Describe>
std::vector<Choice> ChoicesOf(const Table& table, Describe describe) {
  std::vector<Choice> choices;
  for (const auto& entry : table) choices.push_back({entry.name, describe(entry)});
  return choices;
}

std::vector<Choice> FormatChoices() {
  return ChoicesOf(OutputFormats(), [](const OutputFormat& f) { return f.description; });
}
// A preset's stops double as its description, so a list of the presets shows their colours.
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

// Signed, because the shift's least is -kMostLetters: negating an unsigned limit would wrap round
// to a huge positive number.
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
// InfoOf uses a setting's value as an index into this table, so rows and enumerators must agree in
// number and in order. This checks the number alone; two rows swapped would compile and give each
// setting the other's row.
static_assert(std::size(kCatalogue) == kSettingCount);

// A control of the page's with no setting of its own (not kept in the address): it shows what
// the others are, and changes them.
bool IsDerived(const SettingInfo& info) { return !info.label.empty() && info.key.empty(); }

// How a refusal names a setting: as the tool's option, quoted, or by its name where only the
// page has it; or as the page's control.
std::string OptionText(const SettingInfo& info, Wording wording) {
  // The page's name comes from Words. The tool's is put together here because a refusal sets it in
  // straight quotes, as '--space', where Words would give it bare.
  if (wording == Wording::Page) return Words(wording)(info.setting);
  return info.tool ? "'--" + std::string(info.name) + "'" : std::string(info.name);
}

// "a, b, c", as messages list names.
std::string NamesList(const std::vector<Choice>& choices, std::string_view between = ", ") {
  std::string names;
  for (const Choice& choice : choices) names.append(names.empty() ? "" : between).append(choice.name);
  return names;
}

// Calls info.choices without testing it, so a row of kind Name needs a function there, and a
// plural noun for the sentence: for Space it reads "valid spaces are" and the list.
SettingError InvalidName(const SettingInfo& info, std::string_view text, Wording wording) {
  return {info.setting, "invalid argument " + Quoted(text) + " for " + OptionText(info, wording) + "; valid " +
                            std::string(info.noun) + " are " + NamesList(info.choices())};
}

// The whole text has to be a number. "-3" gives -3; "12x" stops before the end, " 5" does not
// start with a digit, and a number too large for 64 bits sets the error, so all three give
// nothing, as do an empty text and a leading plus. The empty test comes first because front()
// needs a character.
std::optional<std::int64_t> WholeNumber(std::string_view text) {
  std::int64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || text.front() == '+' || error != std::errc{} || end != text.data() + text.size()) return {};
  return value;
}

// An empty value means on, as for an option that is written without one; "1" is on and "0" is off.
// Anything else is refused before s is touched.
std::optional<SettingError> ApplyFlag(Settings& s, const SettingInfo& info, std::string_view value, Wording wording) {
  if (value != "" && value != "1" && value != "0") {
    return SettingError{info.setting, "invalid value " + Quoted(value) + " for " + OptionText(info, wording) +
                                          ": give 1 for on or 0 for off"};
  }
  const bool on = value != "0";
  switch (info.setting) {
    case Setting::SkipSpaces: s.skipSpaces = on; break;
    case Setting::Highlight: s.highlight = on; break;
    case Setting::Recolour: s.recolour = on; break;
    case Setting::Lines: s.lines = on; break;
    case Setting::Dark: s.dark = on; break;
    case Setting::ListPresets:
    case Setting::Help:
    case Setting::Version: {
      const ToolAction action = info.setting == Setting::ListPresets ? ToolAction::ListPresets
                                : info.setting == Setting::Help      ? ToolAction::Help
                                                                     : ToolAction::Version;
      // The three flags share the one field action, so the last one switched on wins. Switching
      // one off undoes just itself: with Help on, a "0" for Version leaves Help standing.
      if (on) s.action = action;
      else if (s.action == action) s.action = ToolAction::Colour;
      break;
    }
    default: break;
  }
  return std::nullopt;
}

std::optional<SettingError> ApplyCount(Settings& s, const SettingInfo& info, std::string_view value) {
  // An option whose value may be left out stands for its least without it.
  const std::optional<std::int64_t> count = value.empty() && info.valueOptional ? info.least : WholeNumber(value);
  // Past this test the count lies within the row's bounds, and the conversions below rely on that.
  // An empty value for a setting that must have one arrives here as no number and is refused too.
  if (!count || *count < info.least || *count > info.most) {
    return SettingError{info.setting, "invalid " + std::string(info.noun) + " " + Quoted(value) +
                                          ": give a whole number from " + std::to_string(info.least) + " to " +
                                          std::to_string(info.most)};
  }
  // Shift is the one count whose least is below zero, so it is stored from *count; this cast would
  // turn a shift of -2 into a huge number.
  const auto n = static_cast<std::size_t>(*count);
  switch (info.setting) {
    case Setting::Letters: s.letters = n; break;
    case Setting::Width: s.width = n; break;
    case Setting::Repeat: s.repeat = n; break;
    case Setting::Shift: s.shift = *count; break;
    case Setting::Group: s.group = n; break;
    case Setting::Random: s.random = n; break;
    // Fits without loss, because the row's most, 4294967295, is the largest value of 32 unsigned
    // bits.
    case Setting::Seed: s.seed = static_cast<std::uint32_t>(*count); break;
    case Setting::Delay: s.delay = n; break;
    case Setting::Play: s.playRounds = n; break;
    default: break;
  }
  return std::nullopt;
}

// Each case returns as soon as the name is found. A name not found breaks out of the switch to the
// one refusal at the end, with s unchanged.
std::optional<SettingError> ApplyName(Settings& s, const SettingInfo& info, std::string_view value, Wording wording) {
  switch (info.setting) {
    case Setting::Preset:
      if (const Preset* preset = PresetNamed(value)) {
        // The preset's name is not stored, just its stops, in the same field that Colours fills.
        // Of the two the one applied last wins, and PresetOf later recognises a preset by
        // comparing stops.
        s.stops = ParseColourStops(preset->stops).stops;
        return std::nullopt;
      }
      break;
    case Setting::Format:
      if (const std::optional<OutputFormat> format = OutputFormatNamed(value)) {
        s.format = *format;
        return std::nullopt;
      }
      break;
    case Setting::Space:
      if (const std::optional<ColourSpace> space = ColourSpaceNamed(value)) {
        s.space = *space;
        return std::nullopt;
      }
      break;
    case Setting::Hue:
      if (const std::optional<HueMode> hue = HueModeNamed(value)) {
        s.hue = *hue;
        return std::nullopt;
      }
      break;
    case Setting::Animate:
      if (const std::optional<Motion> motion = MotionNamed(value)) {
        s.motion = *motion;
        return std::nullopt;
      }
      break;
    case Setting::Quote:
      if (const std::optional<LineQuote> quote = LineQuoteNamed(value)) {
        s.quote = *quote;
        return std::nullopt;
      }
      break;
    default: break;
  }
  return InvalidName(info, value, wording);
}

// The tool names one decoration an option; the page lists them, separated by commas.
std::optional<SettingError> ApplyDecorations(Settings& s, const SettingInfo& info, std::string_view value) {
  // The names are gathered aside and stored after the last one is known, so a list with one
  // unknown name changes nothing. The set found replaces the one in s; ApplySetting does the
  // joining with earlier ones.
  Decorations decorations;
  for (std::string_view names = value; !names.empty();) {
    const std::size_t comma = names.find(',');
    const std::string_view name = names.substr(0, comma);
    const std::optional<Decoration> decoration = DecorationNamed(name);
    if (!decoration) {
      // No option of the tool's is named so: the page's list is what holds it.
      return SettingError{info.setting, "unknown decoration " + Quoted(name) + "; the " + std::string(info.noun) +
                                            " are " + NamesList(info.choices())};
    }
    decorations.Add(*decoration);
    // After the last name the view is empty and the loop ends. A comma at the very end is thereby
    // let through: "bold," reads as "bold".
    names = comma == std::string_view::npos ? std::string_view{} : names.substr(comma + 1);
  }
  s.decorations = decorations;
  return std::nullopt;
}

// Custom and Yaml have branches of their own and whatever is left is stored as the text to colour.
// A new setting of kind Text therefore needs a branch above that point, or it would overwrite the
// text.
std::optional<SettingError> ApplyText(Settings& s, const SettingInfo& info, std::string_view value) {
  if (info.setting == Setting::Custom) {
    ParsedCustomFormat parsed = ParseCustomFormat(value);
    if (!parsed.format) return SettingError{info.setting, parsed.error};
    s.custom = std::move(parsed.format);
    // The text as given is kept beside the parsed format, because SettingValue has to hand it back
    // and reads it from here.
    s.customText = value;
    return std::nullopt;
  }
  if (info.setting == Setting::Yaml) {
    if (!IsTabAnimationName(value)) {
      return SettingError{info.setting, "invalid animation name " + Quoted(value) + ": give 1 to " +
                                            std::to_string(info.most) + " letters, digits, '_' or '-'"};
    }
    s.yamlName = value;
    return std::nullopt;
  }
  // Refused because the text is one line. Where several lines are allowed, ReadPageSettings and
  // ReadAddress go round this function rather than loosen the test.
  if (value.find_first_of("\r\n") != std::string_view::npos) {
    return SettingError{info.setting, "TEXT may not hold a line break (CR or LF): it is coloured as one line; "
                                      "give several lines on standard input"};
  }
  s.text = std::string(value);
  return std::nullopt;
}

// From and To are told apart by name and anything else goes to the background, so a new setting of
// kind Colour needs a branch before the last else.
std::optional<SettingError> ApplyColour(Settings& s, const SettingInfo& info, std::string_view value) {
  const std::optional<TColor> colour = ParseColour(value);
  if (!colour) return SettingError{info.setting, NotAColourMessage(value)};
  if (info.setting == Setting::From) s.from = *colour;
  else if (info.setting == Setting::To) s.to = *colour;
  else s.background = *colour;
  return std::nullopt;
}

// Two refusals with different words: one for a stop that cannot be read, in the parser's own
// sentence, and one for a list that reads well but is too short, such as "red". StopsOf takes the
// front and the back of the list without asking, so an empty one must not get past here.
std::optional<SettingError> ApplyStops(Settings& s, const SettingInfo& info, std::string_view value, Wording wording) {
  ParsedStops parsed = ParseColourStops(value);
  if (!parsed.error.empty()) return SettingError{info.setting, parsed.error};
  if (parsed.stops.size() < 2) {
    return SettingError{info.setting, Words(wording)(info.setting) + " needs two or more colours, separated by commas"};
  }
  s.stops = std::move(parsed.stops);
  return std::nullopt;
}

// The stops with --from and --to put over the first and the last, or those --random draws.
std::vector<ColourStop> StopsOf(const Settings& s) {
  // A draw needs both the count and a seed. With random set and no seed the ordinary stops come
  // back, so whoever wants the drawn colours sets a seed first.
  if (s.random != 0 && s.seed) {
    std::vector<ColourStop> drawn;
    for (const TColor colour : RandomColours(s.random, *s.seed)) drawn.push_back({colour, {}});
    return drawn;
  }
  std::vector<ColourStop> stops = s.stops;
  // Only the colour is replaced; a position on the first or last stop stays. With the stops
  // "red,lime 25%,blue" and a from of white the result is white, lime at 25% and blue. Drawn stops
  // have returned above and are not touched by from or to.
  if (s.from) stops.front().colour = *s.from;
  if (s.to) stops.back().colour = *s.to;
  return stops;
}

std::string PresetOf(const Settings& s) {
  // Each preset's stops, read once: the page asks on every change.
  static const std::vector<std::vector<ColourStop>> presetStops = [] {
    std::vector<std::vector<ColourStop>> all;
    for (const Preset& preset : Presets()) all.push_back(ParseColourStops(preset.stops).stops);
    return all;
  }();
  // Compares the stops as they will be used, after from and to are put over them, so a preset with
  // its first colour changed is no longer that preset. The result is empty where none matches. The
  // index works for both lists because presetStops was filled in the order of Presets().
  const std::vector<ColourStop> stops = StopsOf(s);
  for (std::size_t i = 0; i < presetStops.size(); ++i) {
    if (presetStops[i] == stops) return std::string(Presets()[i].name);
  }
  return {};
}

// Writes the form that ApplyDecorations reads, names parted by a comma without a space, in the
// table's order rather than the order in which they were given.
std::string DecorationNames(Decorations decorations) {
  std::string names;
  for (const DecorationInfo& info : DecorationTable()) {
    if (decorations.Has(info.decoration)) names.append(names.empty() ? "" : ",").append(info.name);
  }
  return names;
}

// Puts a setting the page greys back at its default, as though never given.
void PutDefault(Settings& s, Setting setting) {
  // Defaults are read from a fresh Settings, so they are written down in one place. A setting
  // without a case below loses just its given mark and keeps its value, so a newly greyed one
  // needs a case.
  const Settings fresh;
  switch (setting) {
    case Setting::Space: s.space = fresh.space; break;
    case Setting::Hue: s.hue = fresh.hue; break;
    case Setting::Width: s.width = fresh.width; break;
    case Setting::SkipSpaces: s.skipSpaces = fresh.skipSpaces; break;
    case Setting::Repeat: s.repeat = fresh.repeat; break;
    case Setting::Shift: s.shift = fresh.shift; break;
    case Setting::Group: s.group = fresh.group; break;
    case Setting::Highlight: s.highlight = fresh.highlight; break;
    case Setting::Recolour: s.recolour = fresh.recolour; break;
    case Setting::Animate: s.motion = fresh.motion; break;
    case Setting::Delay: s.delay = fresh.delay; break;
    case Setting::Yaml: s.yamlName = fresh.yamlName; break;
    default: break;
  }
  // The value alone is not enough: rules such as those for the hue and the shift ask whether the
  // setting was given, and would go on finding it set.
  s.given.reset(static_cast<std::size_t>(setting));
}

}  // namespace

std::span<const SettingInfo> SettingCatalogue() { return kCatalogue; }

// Fills the row's bounds into its help text, so that limits and help cannot disagree: for Random
// "{least} to {most}" becomes "2 to 16". The inner loop ends because the digits put in never
// contain the mark. The doubled braces in the help of Custom stay, since only the two whole marks
// are searched for.
std::string HelpOf(const SettingInfo& info) {
  std::string help(info.help);
  for (const auto& [mark, value] : {std::pair{std::string_view("{least}"), info.least}, {"{most}", info.most}}) {
    for (std::size_t at; (at = help.find(mark)) != std::string::npos;) help.replace(at, mark.size(), std::to_string(value));
  }
  return help;
}

const SettingInfo& InfoOf(Setting setting) { return kCatalogue[static_cast<std::size_t>(setting)]; }

// Finds a setting by its name or its second spelling, so "colors" leads to Colours. Rows without a
// second spelling are kept out of that comparison, or an empty name would match them. The pointer
// leads into the static table, and ReadAddress compares such pointers to tell whether two keys are
// the same setting.
const SettingInfo* SettingNamed(std::string_view name) {
  for (const SettingInfo& info : kCatalogue) {
    if (info.name == name || (!info.spelling.empty() && info.spelling == name)) return &info;
  }
  return nullptr;
}

// Rows without a key are skipped; otherwise an empty key would find From, the first row that has
// none.
const SettingInfo* SettingKeyed(std::string_view key) {
  for (const SettingInfo& info : kCatalogue) {
    if (!info.key.empty() && info.key == key) return &info;
  }
  return nullptr;
}

// The one way in for a value given as text: the kind in the row chooses the parser, and the parser
// checks the value by itself. Whether it goes together with other settings is left to the rules,
// so values can be applied in any order before those are asked.
std::optional<SettingError> ApplySetting(Settings& settings, Setting setting, std::string_view value, Wording wording) {
  const SettingInfo& info = InfoOf(setting);
  std::optional<SettingError> error;
  switch (info.kind) {
    case K::Flag: error = ApplyFlag(settings, info, value, wording); break;
    case K::Count: error = ApplyCount(settings, info, value); break;
    case K::Name: error = ApplyName(settings, info, value, wording); break;
    case K::Names: {
      // An option names one; it adds to those given before it.
      Settings adding = settings;
      // The copy's decorations are replaced by the names in value, then joined bit by bit with
      // those already in settings. Bold followed by italic gives both, and a refused list leaves
      // settings as they were. It also means that an empty value takes nothing away.
      error = ApplyDecorations(adding, info, value);
      if (!error) settings.decorations = Decorations::FromBits(settings.decorations.Bits() | adding.decorations.Bits());
      break;
    }
    case K::Stops: error = ApplyStops(settings, info, value, wording); break;
    case K::Colour: error = ApplyColour(settings, info, value); break;
    case K::Text: error = ApplyText(settings, info, value); break;
  }
  // The mark is set only for a value that was taken. FormatOf, MotionOf and a number of rules read
  // it to tell a default from the same value given on purpose.
  if (!error) settings.given.set(static_cast<std::size_t>(setting));
  return error;
}

std::optional<SettingError> CheckSettings(const Settings& settings) {
  return BrokenRule(settings, RuleKeeper::Tool, Wording::Tool);
}

// The stops and the format go through StopsOf and FormatOf, so that from, to, a random draw and
// the own format of --yaml or --play are settled here; the other values are copied. No rule is
// checked, so a combination that the rules refuse is passed on as it stands.
MarkupOptions MarkupOptionsOf(const Settings& s) {
  MarkupOptions options;
  options.gradient = {StopsOf(s), s.space, s.hue};
  options.format = FormatOf(s);
  options.decorations = s.decorations;
  options.custom = s.custom;
  options.maxLetters = s.letters;
  options.width = s.width;
  options.skipSpaces = s.skipSpaces;
  options.repeat = s.repeat;
  options.shift = s.shift;
  options.group = s.group;
  options.highlight = s.highlight;
  options.recolour = s.recolour;
  return options;
}

// Takes the motion from MotionOf and not from s.motion, so that an animation name given without a
// motion still moves left.
FrameOptions FrameOptionsOf(const Settings& s) { return {MotionOf(s), s.yamlName, s.delay, s.quote}; }

// Writes a value in the form that ApplySetting reads. An empty result stands for unset, which lets
// AddressOf and CommandOf leave the setting out.
std::string SettingValue(const Settings& s, Setting setting) {
  const auto flag = [](bool on) { return std::string(on ? "1" : "0"); };
  // The value that means unset differs from count to count: a group of 1 gives an empty text and a
  // group of 2 gives "2", while for width, repeat and rounds it is 0.
  const auto count = [](std::size_t n, std::size_t unset) { return n == unset ? std::string() : std::to_string(n); };
  switch (setting) {
    case Setting::Text: return s.text.value_or("");
    case Setting::From: return s.from ? "#" + HexOf(*s.from) : "";
    case Setting::To: return s.to ? "#" + HexOf(*s.to) : "";
    // The stops as given, without from, to or a draw. PageValues and CommandOf, which need the
    // final colours, use StopsOf instead.
    case Setting::Colours: return StopsText(s.stops);
    case Setting::Preset: return PresetOf(s);
    case Setting::ListPresets: return flag(s.action == ToolAction::ListPresets);
    // This is the format field itself, not what FormatOf would choose. With --yaml alone it reads
    // as the default, so CommandOf does not write a --format that was never given.
    case Setting::Format: return std::string(s.format.name);
    case Setting::Custom: return s.custom ? s.customText : "";
    case Setting::Decorations: return DecorationNames(s.decorations);
    case Setting::Space: return std::string(NameOf(s.space));
    case Setting::Hue: return std::string(NameOf(s.hue));
    case Setting::Letters: return count(s.letters, kEveryLetter);
    case Setting::Width: return count(s.width, 0);
    case Setting::Repeat: return count(s.repeat, 0);
    case Setting::Shift: return s.shift == 0 ? "" : std::to_string(s.shift);
    case Setting::Group: return count(s.group, 1);
    case Setting::Highlight: return flag(s.highlight);
    case Setting::Random: return count(s.random, 0);
    case Setting::Seed: return s.seed ? std::to_string(*s.seed) : "";
    case Setting::Recolour: return flag(s.recolour);
    case Setting::Lines: return flag(s.lines);
    case Setting::SkipSpaces: return flag(s.skipSpaces);
    case Setting::Animate: return std::string(NameOf(s.motion));
    case Setting::Delay: return std::to_string(s.delay);
    case Setting::Play: return count(s.playRounds, 0);
    case Setting::Yaml: return s.yamlName;
    case Setting::Quote: return std::string(NameOf(s.quote));
    case Setting::Background: return "#" + HexOf(s.background);
    case Setting::Dark: return flag(s.dark);
    case Setting::Help: return flag(s.action == ToolAction::Help);
    case Setting::Version: return flag(s.action == ToolAction::Version);
  }
  return {};
}

// Works in three stages: apply the values, grey what does nothing, then report an error or the
// controls to change. Values are applied in the catalogue's order, not in the order they come in;
// a preset thus lands after the colours and replaces them. Reading decides what becomes of greyed
// settings: read as controls they are put back at their defaults, otherwise they keep their values
// and may break a rule.
PageSettings ReadPageSettings(const SettingValues& values, Reading reading) {
  PageSettings page;
  // The last entry for a setting counts, and null means that there is none. The pointer leads into
  // values, so it holds as long as they do.
  const auto valueOf = [&values](Setting setting) -> const std::string* {
    const std::string* found = nullptr;
    for (const auto& [s, value] : values) {
      if (s == setting) found = &value;
    }
    return found;
  };
  const std::string* format = valueOf(Setting::Format);
  // Settled before the loop because it changes how two rows are read: the text of Custom is
  // applied only with this choice, and Format is not applied at all.
  const bool custom = format != nullptr && IsNamed(*format, kCustomFormatChoice);
  const std::string* lines = valueOf(Setting::Lines);
  const bool linesOn = lines != nullptr && *lines == "1";
  Settings& settings = page.settings;
  // The console reads a command line, and says what the tool would; the page says it in its
  // controls' words.
  const Words words(reading == Reading::Command ? Wording::Tool : Wording::Page);
  bool derivedGiven = false;
  // A value refused is the error; the others are still read, so that the controls show what
  // they can.
  std::optional<SettingError> refused;
  static const std::string kNone;
  for (const SettingInfo& info : kCatalogue) {
    const std::string* value = valueOf(info.setting);
    // The custom format chosen without its text is one that writes nothing for each letter.
    if (value == nullptr && custom && info.setting == Setting::Custom) value = &kNone;
    // An empty count is one left unset.
    if (value == nullptr || ((IsDerived(info) || info.kind == K::Count) && value->empty())) continue;
    // A control's empty animation name is none; only a command line can give an empty one.
    if (info.setting == Setting::Yaml && value->empty() && reading != Reading::Command) continue;
    if (info.setting == Setting::Custom && !custom) {
      // Read as a command line would be, a custom format beside another is refused.
      if (reading == Reading::Command && !value->empty()) {
        const Rule& rule = RuleOf(Setting::Custom, Setting::Format);
        if (!refused) refused = SettingError{rule.at, rule.says(settings, words)};
      }
      // The text stays in its control without effect until the custom format is chosen.
      continue;
    }
    // The choice is not passed to ApplyName, which looks names up among the formats. Leaving
    // Format without its given mark also keeps the rule against a custom format beside a format
    // from firing.
    if (info.setting == Setting::Format && custom) continue;
    derivedGiven = derivedGiven || IsDerived(info);
    // With several lines the text holds its line breaks, as standard input would.
    if (info.setting == Setting::Text && linesOn) {
      // ApplyText would refuse the line breaks, so the text is stored directly, and the given mark
      // that ApplySetting sets has to be set by hand.
      settings.text = *value;
      settings.given.set(static_cast<std::size_t>(Setting::Text));
      continue;
    }
    if (auto error = ApplySetting(settings, info.setting, *value, words.wording()); error && !refused) {
      refused = std::move(error);
    }
  }
  // A setting is listed once, with the first reason found, even where several rules grey it. The
  // two lists grow together, so why[i] is the reason for idle[i].
  const auto idle = [&page](Setting setting, std::string why) {
    if (std::find(page.idle.begin(), page.idle.end(), setting) != page.idle.end()) return;
    page.idle.push_back(setting);
    page.why.push_back(std::move(why));
  };
  if (!custom) {
    idle(Setting::Custom, words(Setting::Custom) + " is the format only with " +
                              words(Setting::Format, kCustomFormatChoice));
  }
  // Each rule the others leave a setting nothing to do by greys it; read as the controls are,
  // the setting is put back at its default, which the rules after it see. Idle controls keep
  // their values for later, but do nothing now.
  for (const Rule& rule : SettingRules()) {
    // Rules of the tool alone, and those with nothing to grey or undo, are passed over. Order
    // matters with a format that leaves the colours to the server: the rule for the space puts it
    // back at srgb, and the page's own rule for the hue then greys that as well, though the first
    // hue rule found a space with a hue.
    if (rule.keeper == RuleKeeper::Tool || (!rule.greys && !rule.reset) || !rule.blocks(settings)) continue;
    if (rule.greys) idle(*rule.greys, rule.says(settings, words));
    // For a command or an address the values are left alone, so that BrokenRule below still sees
    // the conflict and can refuse it.
    if (reading != Reading::Controls) continue;
    if (rule.reset) rule.reset(settings);
    if (rule.greys) PutDefault(settings, *rule.greys);
  }
  // The page's background is for the formats of pages; the others show their destination's.
  page.look = custom ? Look::Paper : settings.format.look;
  if (page.look != Look::Paper) {
    const std::string why = "the " + std::string(settings.format.name) + " format's letters show on the background of " +
                            "where they go, not on the page's";
    idle(Setting::Background, why);
    idle(Setting::Dark, why);
  } else if (settings.dark) {
    idle(Setting::Background, words(Setting::Dark) + " puts the preview on the dark of game chats and terminals");
  }
  // A custom format shows no decorations, so the page then gets an empty list.
  const Decorations shown = custom ? Decorations{} : settings.format.decorations;
  for (const DecorationInfo& info : DecorationTable()) {
    if (shown.Has(info.decoration)) page.shownDecorations.push_back(info.name);
  }
  // A value that could not be read goes before a broken rule. Rules whose settings were put back
  // above can no longer be broken here, so with controls this finds the conflicts that greying
  // does not settle.
  page.error = refused ? std::move(refused) : BrokenRule(settings, RuleKeeper::Page, words.wording());
  if (page.error) return page;
  if (derivedGiven) {
    SettingValues own;
    std::copy_if(values.begin(), values.end(), std::back_inserter(own),
                 [](const auto& entry) { return !IsDerived(InfoOf(entry.first)); });
    // Reads the same values once more without the derived ones, to learn what a choice of preset
    // has changed. The second reading has no derived value, so it does not come back here and the
    // recursion ends after one step. Choosing a preset makes the colours differ, and their control
    // is told the new value.
    const Settings before = ReadPageSettings(own, reading).settings;
    for (const SettingInfo& info : kCatalogue) {
      if (!info.key.empty() && SettingValue(before, info.setting) != SettingValue(settings, info.setting)) {
        page.shown.emplace_back(info.setting, SettingValue(settings, info.setting));
      }
    }
  }
  for (const SettingInfo& info : kCatalogue) {
    // Derived controls are reported on each reading without an error, changed or not: editing the
    // colours by hand can turn the preset into none, which shows as an empty value.
    if (IsDerived(info)) page.shown.emplace_back(info.setting, SettingValue(settings, info.setting));
  }
  return page;
}

// Gives the values the page's controls would show for s. From, To and Random have no control, so
// the colours are written with their effect already in them; otherwise it would be lost on the
// page. A custom format appears as the choice in the format list, and its text under Custom.
SettingValues PageValues(const Settings& s) {
  SettingValues values;
  for (const SettingInfo& info : kCatalogue) {
    if (info.label.empty() && info.key.empty() && info.setting != Setting::Decorations) continue;
    std::string value = SettingValue(s, info.setting);
    if (info.setting == Setting::Format && s.custom) value = kCustomFormatChoice;
    if (info.setting == Setting::Colours) value = StopsText(StopsOf(s));
    values.emplace_back(info.setting, std::move(value));
  }
  return values;
}

// Reads the value into a fresh Settings and writes it out again, so that two spellings of one
// value compare equal. For Group "007" becomes "7", and "1" becomes empty because it is the unset
// value. A value that is refused comes back as it was, as do the two free texts and the custom
// choice.
std::string CanonicalValue(Setting setting, const std::string& value) {
  if (setting == Setting::Text || setting == Setting::Custom) return value;
  if (setting == Setting::Format && IsNamed(value, kCustomFormatChoice)) return std::string(kCustomFormatChoice);
  Settings probe;
  return ApplySetting(probe, setting, value) ? value : SettingValue(probe, setting);
}

// Reads an address in stages: each value is judged alone, then together under the rules, and then
// the gaps are filled with defaults. What is refused does not stop the reading; its key goes into
// ignored once, and just the first sentence is kept in said.
AddressSettings ReadAddress(const std::vector<std::pair<std::string, std::string>>& pairs) {
  AddressSettings read;
  // The last value of a key counts; a key refused anywhere is named where it first stands.
  std::vector<std::pair<const SettingInfo*, std::string>> taken;
  const auto ignore = [&read](const std::string& key) {
    if (std::find(read.ignored.begin(), read.ignored.end(), key) == read.ignored.end()) read.ignored.push_back(key);
  };
  const auto say = [&read](const std::string& sentence) {
    if (read.said.empty()) read.said = sentence;
  };
  // Several lines, asked for anywhere in the address, let the text hold line breaks.
  bool linesOn = false;
  for (const auto& [key, value] : pairs) {
    if (key == InfoOf(Setting::Lines).key) linesOn = value == "1";
  }
  for (const auto& [key, value] : pairs) {
    const SettingInfo* info = SettingKeyed(key);
    if (info == nullptr) {
      ignore(key);
      continue;
    }
    // The earlier value goes before the new one is judged. With one key given as "2" and then as
    // "x", the "2" does not come back when "x" is refused; the setting takes its default.
    std::erase_if(taken, [info](const auto& entry) { return entry.first == info; });
    Settings alone;
    if (info->setting == Setting::Text && linesOn) {
      taken.emplace_back(info, value);
      continue;
    }
    const bool customChoice = info->setting == Setting::Format && IsNamed(value, kCustomFormatChoice);
    // Tried on a Settings of its own, so that only the value is judged. Conflicts with other keys
    // are left to the loop below, which sees all of them at once.
    if (auto error = customChoice ? std::nullopt : ApplySetting(alone, info->setting, value, Wording::Page)) {
      ignore(key);
      say(error->message);
      continue;
    }
    if (info->setting == Setting::Text && !linesOn && HoldsLineBreak(value)) {
      ignore(key);
      say("the text box holds one line, and this text holds a line break");
      continue;
    }
    if (info->setting == Setting::Text && !FitsLimits(value, kPageTextLimits)) {
      ignore(key);
      say("the text box holds at most " + std::to_string(kPageTextLimits.maxLetters) + " letters and " +
          std::to_string(kPageTextLimits.maxBytes) + " bytes, and this text takes more");
      continue;
    }
    taken.emplace_back(info, value);
  }
  // A rule broken leaves out the key at fault, until none is.
  for (;;) {
    SettingValues values;
    for (const auto& [info, value] : taken) values.emplace_back(info->setting, value);
    // Each turn reads everything still held and removes at most one entry, so the loop ends after
    // as many turns as there are entries at the latest. It also ends when the error names a
    // setting the address did not give. For a space of srgb with a hue of longer, the first turn
    // drops the hue and the next finds no error.
    const PageSettings page = ReadPageSettings(values, Reading::Address);
    const auto at = page.error ? std::find_if(taken.begin(), taken.end(),
                                              [&page](const auto& entry) { return entry.first->setting == page.error->setting; })
                               : taken.end();
    if (at == taken.end()) break;
    ignore(std::string(at->first->key));
    say(page.error->message);
    taken.erase(at);
  }
  // Named in the order the address gives them.
  std::vector<std::string> order;
  for (const auto& [key, value] : pairs) {
    if (std::find(order.begin(), order.end(), key) == order.end()) order.push_back(key);
  }
  // Needed because keys dropped by a rule were added after the ones refused for their value,
  // whatever their place in the address. Keys are compared by where each first stands.
  std::stable_sort(read.ignored.begin(), read.ignored.end(), [&order](const std::string& a, const std::string& b) {
    return std::find(order.begin(), order.end(), a) < std::find(order.begin(), order.end(), b);
  });
  // The settings left out take their defaults, but for the text.
  Settings defaults;
  for (const auto& [setting, fallback] : PageValues(defaults)) {
    const SettingInfo& info = InfoOf(setting);
    // The preset has a control but no key, so it is passed over here; ReadPageSettings works it
    // out from the colours.
    if (info.key.empty()) continue;
    const auto given = std::find_if(taken.begin(), taken.end(), [&info](const auto& entry) { return entry.first == &info; });
    if (given != taken.end()) read.values.emplace_back(setting, CanonicalValue(setting, given->second));
    else if (setting != Setting::Text) read.values.emplace_back(setting, fallback);
  }
  return read;
}

// Walks the catalogue, so the same settings give the same address whatever order the values come
// in. The text, the colours and the format are written even at their defaults; the rest only where
// they differ, compared in canonical form.
std::vector<std::pair<std::string, std::string>> AddressOf(const SettingValues& values) {
  Settings defaults;
  const SettingValues fresh = PageValues(defaults);
  const auto defaultOf = [&fresh](Setting setting) {
    for (const auto& [s, value] : fresh) {
      if (s == setting) return value;
    }
    return std::string();
  };
  // A setting that does nothing beside the others (a hue in a space without one) is left out:
  // the address would otherwise hold what the page refuses when it opens.
  const std::vector<Setting> idle = ReadPageSettings(values).idle;
  std::vector<std::pair<std::string, std::string>> address;
  for (const SettingInfo& info : kCatalogue) {
    if (info.key.empty()) continue;
    if (info.setting == Setting::Hue && std::find(idle.begin(), idle.end(), Setting::Hue) != idle.end()) continue;
    for (const auto& [setting, given] : values) {
      if (setting != info.setting) continue;
      const std::string value = CanonicalValue(setting, given);
      const bool always = setting == Setting::Text || setting == Setting::Colours || setting == Setting::Format;
      if (!always && (value.empty() || value == defaultOf(setting))) continue;
      // Colours without their '#', which an address would have to escape.
      std::string written;
      if (info.kind == K::Colour || info.kind == K::Stops) {
        for (std::size_t i = 0; i < value.size(); ++i) {
          // Drops a '#' at the very start or straight after a comma, where a colour begins:
          // "#ff0000,#0000ff 50%" is written "ff0000,0000ff 50%".
          if (value[i] == '#' && (i == 0 || value[i - 1] == ',')) continue;
          written += value[i];
        }
      } else {
        written = value;
      }
      address.emplace_back(std::string(info.key), std::move(written));
    }
  }
  return address;
}

namespace {

// text as a POSIX shell reads it back as one word: bare where nothing in it is special, else
// in single quotes, each quote in it written '\''.
std::string ShellWord(std::string_view text) {
  // An empty text counts as special and becomes '', since written bare it would leave no word at
  // all and the next word would take its place.
  const bool bare = !text.empty() && std::all_of(text.begin(), text.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
           c == '.' || c == '/' || c == ',' || c == ':' || c == '=' || c == '+' || c == '@';
  });
  if (bare) return std::string(text);
  std::string word = "'";
  // A quote cannot stand inside single quotes, so it closes them, adds an escaped quote and opens
  // them again: it's becomes 'it'\''s'.
  for (const char c : text) word += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return word + "'";
}

// text as an argument of printf(1)'s %b, which writes it back: each backslash doubled, a NUL
// as \0000.
std::string PrintfArgument(std::string_view text) {
  // The result is not yet quoted for the shell; ShellWord does that afterwards. A NUL cannot be
  // part of an argument, hence the escape. It has all three octal digits after \0, so that a digit
  // following the NUL in the text is not read as part of it.
  std::string argument;
  for (const char c : text) {
    if (c == '\\') argument += "\\\\";
    else if (c == '\0') argument += "\\0000";
    else argument += c;
  }
  return argument;
}

}  // namespace

// The most bytes a text is given in as an argument: well under the bound Linux sets on one.
constexpr std::size_t kMostArgumentBytes = 65536;

// Writes a shell command that gives the tool these settings: the options first, in the catalogue's
// order, then the text, as a last operand or through a pipe from printf. Options at their defaults
// are left out.
std::string CommandOf(const Settings& settings) {
  const Settings defaults;
  std::string command(kToolName);
  // Adds the word as it is, so a value has to go through ShellWord before it comes here.
  const auto add = [&command](std::string_view word) { command.append(" ").append(word); };
  for (const SettingInfo& info : kCatalogue) {
    if (!info.tool || info.setting == Setting::Text) continue;
    // Stops that are a preset's are given by its name.
    const bool preset = !PresetOf(settings).empty();
    // Exactly one of the two is skipped, so the colours are never given twice.
    if (info.setting == (preset ? Setting::Colours : Setting::Preset)) continue;
    // The tool refuses --format beside --custom, so only the custom one is written.
    if (info.setting == Setting::Format && settings.custom) continue;
    // The delay the page's preview plays at is no business of the tool's but for --yaml.
    if (info.setting == Setting::Delay && settings.yamlName.empty() && settings.playRounds == 0) continue;
    const std::string value = info.setting == Setting::Colours ? StopsText(StopsOf(settings)) : SettingValue(settings, info.setting);
    // A custom format is given even where it writes nothing: without it the format would be the default.
    const bool always = info.setting == Setting::Custom && settings.custom;
    // Their effect is already in the stops that StopsOf gave for Colours, or that PresetOf
    // compared, so writing them as well would say the same twice.
    if (info.setting == Setting::From || info.setting == Setting::To) continue;
    if (!always && (value.empty() || value == SettingValue(defaults, info.setting))) continue;
    const std::string option = "--" + std::string(info.name);
    switch (info.kind) {
      // A flag that gets here differs from its default, so its name alone is enough to switch it
      // on.
      case K::Flag: add(option); break;
      case K::Names:
        // For the tool each decoration is an option of its own, so bold and italic together become
        // --bold --italic.
        for (const DecorationInfo& decoration : DecorationTable()) {
          if (settings.decorations.Has(decoration.decoration)) add("--" + std::string(decoration.name));
        }
        break;
      default:
        if (info.valueOptional) {  // its value only ever after '='
          add(option + "=" + ShellWord(value));
        } else {
          add(option);
          add(ShellWord(value));
        }
    }
  }
  // printf is built into the shells, so that a text longer than one argument of a program may
  // be (128 KiB on Linux) still goes in whole.
  const std::string text = settings.text.value_or("");
  if (settings.lines) {
    // Each line given to printf, which writes it and a line feed; a line feed at the very end
    // starts no further line, as the lines are read.
    std::string arguments;
    // Each line becomes one argument, and printf uses its format again for each. "a\nb\n" gives a
    // and b, with no third line; "a\n\nb" keeps the empty line in the middle as ''. Where no line
    // feed is left, find gives npos, which min turns into the end of the text.
    for (std::size_t start = 0; start < text.size();) {
      const std::size_t end = std::min(text.find('\n', start), text.size());
      arguments += " " + ShellWord(PrintfArgument(std::string_view(text).substr(start, end - start)));
      start = end + 1;
    }
    // Without any line the command must write nothing at all: printf '%b\n' with no argument would
    // still write one empty line.
    return (arguments.empty() ? std::string("printf ''") : "printf '%b\\n'" + arguments) + " | " + command;
  }
  // These texts cannot be given as the operand: "-" there means standard input, a NUL would end
  // the argument, ApplyText refuses line breaks, and a very long text may exceed what a program
  // can be passed. The length 3 is spelled out because the literal starts with a NUL and would
  // otherwise count as empty.
  if (text == "-" || text.find_first_of(std::string_view("\0\r\n", 3)) != std::string::npos ||
      text.size() > kMostArgumentBytes) {
    return "printf '%b\\n' " + ShellWord(PrintfArgument(text)) + " | " + command;
  }
  // Ends the options, so that a text which begins with a dash, such as "-x", is read as the text.
  add("--");
  add(ShellWord(text));
  return command;
}

}  // namespace tintwright
