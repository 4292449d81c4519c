/*
 * Describes the settings of the tool and the page in one constant table and answers lookups into
 * it. The small functions at the top turn the tables of formats, presets, colour spaces and the
 * like into lists of choices. The rows store those functions uncalled, so a list is built only
 * when a caller asks for it. A caller reaches a row by its Setting, by its name or by its key, and
 * passes the row to HelpOf to get its help with the range written in. Nothing here changes after
 * start-up, so the lookups may come in any order.
 */
#include "markup/settings/Settings.h"

#include <iterator>

#include "markup/colour/ColourSpace.h"
#include "markup/colour/Presets.h"
#include "markup/colour/WebColour.h"
#include "markup/line/LineFit.h"
#include "markup/line/TextLimits.h"
#include "markup/settings/Values.h"

namespace tintwright {

namespace {

// Makes one choice of each table entry, in the table's order: the name is the entry's own, and
// describe picks the text shown beside it, since the tables keep that text in different fields
// (description, stops, gives). An entry added to one of these tables therefore appears among the
// choices with no change here. An empty table gives an empty list.
template <typename Table, typename Describe>
std::vector<Choice> ChoicesOf(const Table& table, Describe describe) {
  std::vector<Choice> choices;
  for (const auto& entry : table) choices.push_back({entry.name, describe(entry)});
  return choices;
}

// auto first, for the terminal; the page has none to look at.
std::vector<Choice> FormatChoices() {
  std::vector<Choice> choices = ChoicesOf(OutputFormats(), [](const OutputFormat& f) { return f.description; });
  // auto is not taken from the table but put in front by hand, so positions here are one off from
  // OutputFormats(): its entry 0 is choice 1. An index into one list must not be used in the
  // other. The third value is set for this choice alone; choices made by ChoicesOf leave it at its
  // default.
  choices.insert(choices.begin(), {AutoFormat().name, AutoFormat().description, true});
  return choices;
}
// A preset has its stops as its description, so a list of presets shows the colours themselves, in
// the form that --colours takes.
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
  // Static, so that the text is built once, at the first call, and lives until the program ends. A
  // local string would be gone on return, and a choice that merely pointed at its characters would
  // be left dangling.
  static const std::string windows = "#" + HexOf(clLightYellow);
  // A shortcut and not the full set of values: the background's row is of kind Colour, so its
  // value is a colour, where a row of kind Name takes one of its choices.
  return {{windows, "The window's light yellow"}};
}
// These are not values to pick from either. The custom row is of kind Text, and the choices are
// the placeholders that may stand inside that text, each with what it gives; the row's help ends
// in a colon so that this list can follow it.
std::vector<Choice> PlaceholderChoices() {
  return ChoicesOf(CustomPlaceholders(), [](const Placeholder& p) { return p.gives; });
}
std::vector<Choice> MotionChoices() {
  return ChoicesOf(MotionNames(), [](const MotionName& m) { return m.description; });
}
std::vector<Choice> QuoteChoices() {
  return ChoicesOf(LineQuoteNames(), [](const LineQuoteName& q) { return q.description; });
}

// Made signed before use because shift runs from -kMostLetters to kMostLetters. Negated as an
// unsigned size, a limit of 5 would become 2^64 - 5 and not -5. The 64 bits matter too: the seed's
// limit, 4294967295, does not fit in a signed 32-bit number. Letters, width, repeat, shift and
// group all share this bound, so changing it moves all five ranges and their help together.
constexpr std::int64_t kMostLetters = static_cast<std::int64_t>(MaxLettersLimit);
// In a row of kind Text, most bounds the length of the text in bytes, while in a row of kind Count
// it bounds the number itself. A custom text with letters beyond ASCII reaches this limit in fewer
// letters than bytes.
constexpr std::int64_t kMostCustom = static_cast<std::int64_t>(kMostCustomBytes);
// Also a length in bytes, though the help for yaml speaks of letters, digits, _ and -. The two
// agree as long as those letters are ASCII, one byte each; a name that took wider letters would
// need other words in the help.
constexpr std::int64_t kMostTabName = static_cast<std::int64_t>(kMostTabNameBytes);
constexpr std::int64_t kMostFitUnits = static_cast<std::int64_t>(kMostFit);
constexpr std::int64_t kMostDelay = static_cast<std::int64_t>(kMostTabInterval);

using K = SettingKind;
// The order of this table is the order of Setting, and of every list of the settings.
const SettingInfo kCatalogue[] = {
    {.setting = Setting::Text,
     .name = "TEXT",
     .key = "t",
     .kind = K::Text,
     .metavar = "TEXT",
     .help = "the text to colour as one line; without it, or with -, each line of standard input",
     .label = "Text"},
    {.setting = Setting::From, .name = "from", .kind = K::Colour, .metavar = "COLOUR", .help = "start colour"},
    {.setting = Setting::To, .name = "to", .kind = K::Colour, .metavar = "COLOUR", .help = "end colour"},
    {.setting = Setting::Colours,
     .name = "colours",
     .spelling = "colors",
     .shortOption = 'c',
     .key = "c",
     .kind = K::Stops,
     .metavar = "C1,C2[,C3...]",
     .help = "two or more colour stops, each at a position from 0% to 100% if wanted ('red,lime 25%,blue'); --from "
             "and --to replace the first and the last",
     .label = "Colours"},
    {.setting = Setting::Preset,
     .name = "preset",
     .shortOption = 'p',
     .kind = K::Name,
     .metavar = "NAME",
     .choices = PresetChoices,
     .noun = "presets",
     .help = "the colour stops of a preset, as --colours takes them",
     .label = "Preset"},
    {.setting = Setting::ListPresets,
     .name = "list-presets",
     .kind = K::Flag,
     .help = "list the presets' colours and exit: as swatches in a terminal format, one JSON object with --format "
             "json"},
    {.setting = Setting::Format,
     .name = "format",
     .shortOption = 'f',
     .key = "f",
     .kind = K::Name,
     .metavar = "NAME",
     .choices = FormatChoices,
     .noun = "formats",
     .help = "how each letter is written",
     .label = "Format",
     .listed = true},
    {.setting = Setting::Custom,
     .name = "custom",
     .key = "u",
     .kind = K::Text,
     .metavar = "TEXT",
     .most = kMostCustom,
     .choices = PlaceholderChoices,
     .help =
         "write TEXT (at most {most} bytes) for each letter in place of a format; {{ and }} write a brace, and these "
         "placeholders are filled in:",
     .label = "Custom format",
     .listed = true},
    {.setting = Setting::Decorations,
     .name = "decorations",
     .shortOption = 'b',
     .shortChoice = "bold",
     .key = "d",
     .kind = K::Names,
     .choices = DecorationChoices,
     .noun = "decorations"},
    {.setting = Setting::Space,
     .name = "space",
     .key = "s",
     .kind = K::Name,
     .metavar = "NAME",
     .choices = SpaceChoices,
     .noun = "spaces",
     .help = "where the colours between two stops are mixed",
     .label = "Colour space",
     .listed = true},
    {.setting = Setting::Hue,
     .name = "hue",
     .key = "h",
     .kind = K::Name,
     .metavar = "MODE",
     .choices = HueChoices,
     .noun = "modes",
     .help = "which way the hue turns in oklch and hsl",
     .label = "Hue",
     .listed = true},
    {.setting = Setting::Letters,
     .name = "letters",
     .kind = K::Count,
     .metavar = "N",
     .least = 1,
     .most = kMostLetters,
     .noun = "letter count",
     .help = "write only the first N letters of each line, {least} to {most}, coloured as a line of N letters"},
    {.setting = Setting::Width,
     .name = "width",
     .kind = K::Count,
     .metavar = "N",
     .least = 1,
     .most = kMostLetters,
     .noun = "width",
     .help = "run the colours over N columns whatever each line's length, {least} to {most}, so that columns line up"},
    {.setting = Setting::Repeat,
     .name = "repeat",
     .shortOption = 'r',
     .key = "r",
     .kind = K::Count,
     .metavar = "N",
     .least = 2,
     .most = kMostLetters,
     .noun = "repeat length",
     .help = "run the colours over N columns, back over N again, and so on, {least} to {most}, however long a line",
     .label = "Repeat every"},
    {.setting = Setting::Shift,
     .name = "shift",
     .shortOption = 's',
     .key = "k",
     .kind = K::Count,
     .metavar = "K",
     .least = -kMostLetters,
     .most = kMostLetters,
     .noun = "shift",
     .help = "with --repeat, start each line K columns further along the colours than the line before, {least} to "
             "{most}: diagonal stripes over text art",
     .label = "Shift each line by"},
    {.setting = Setting::Group,
     .name = "group",
     .shortOption = 'g',
     .key = "g",
     .kind = K::Count,
     .metavar = "N",
     .least = 1,
     .most = kMostLetters,
     .noun = "group size",
     .help = "give each run of N letters one colour, {least} to {most}; the colours step once a run",
     .label = "Letters per colour"},
    {.setting = Setting::Fit,
     .name = "fit",
     .kind = K::Count,
     .metavar = "N",
     .least = 1,
     .most = kMostFitUnits,
     .noun = "fit",
     .help =
         "write each line in the finest colouring that fits in N units, {least} to {most}: the smallest --group, "
         "from the one given, with which its markup takes at most N UTF-16 units as chat counts them (characters in "
         "discord); a line that fits with none is refused"},
    {.setting = Setting::Highlight,
     .name = "highlight",
     .key = "i",
     .kind = K::Flag,
     .help = "paint the colours behind the letters, as a highlighter does",
     .label = "Highlight"},
    {.setting = Setting::Random,
     .name = "random",
     .kind = K::Count,
     .metavar = "N",
     .least = 2,
     .most = 16,
     .noun = "number of random colours",
     .help = "N random colour stops, {least} to {most}, pleasant and plainly distinct, spread evenly"},
    {.setting = Setting::Seed,
     .name = "seed",
     .kind = K::Count,
     .metavar = "S",
     .most = 4294967295,
     .noun = "seed",
     .help = "draw --random's colours from seed S, {least} to {most}; without it the clock gives one, which the tool "
             "names"},
    {.setting = Setting::Recolour,
     .name = "recolour",
     .spelling = "recolor",
     .key = "o",
     .kind = K::Flag,
     .help = "take every family's colour and decoration codes (SGR, Minecraft's, MiniMessage's, the tool's HTML and "
             "BBCode tags) out of each line first, so that coloured text is coloured anew",
     .label = "Recolour coloured text"},
    {.setting = Setting::Lines,
     .name = "lines",
     .key = "l",
     .kind = K::Flag,
     .help = "take several lines of text, each coloured as the tool colours a line of standard input",
     .label = "Several lines",
     .tool = false},
    {.setting = Setting::SkipSpaces,
     .name = "skip-spaces",
     .key = "w",
     .kind = K::Flag,
     .help = "leave white space uncoloured; it takes no step of the colours, but with --width or --repeat still its "
             "column",
     .label = "Leave spaces uncoloured"},
    {.setting = Setting::Placeholders,
     .name = "placeholders",
     .negation = "no-placeholders",
     .key = "e",
     .kind = K::Flag,
     .help = "keep each placeholder, %name% or {name} (a name of 1 to 64 letters, digits, _, :, . or -), whole: one "
             "letter, written as it stands, that takes one colour step; on with --yaml unless --no-placeholders",
     .label = "Keep placeholders (%player%)"},
    {.setting = Setting::Animate,
     .name = "animate",
     .shortOption = 'a',
     .key = "a",
     .kind = K::Name,
     .metavar = "MOTION",
     .choices = MotionChoices,
     .noun = "motions",
     .help = "write each line as the frames of its colours' motion, one frame a line: with R colours, a loop of 2R-2 "
             "frames up the colours and back",
     .label = "Motion",
     .listed = true},
    {.setting = Setting::Delay,
     .name = "delay",
     .key = "m",
     .kind = K::Count,
     .metavar = "MS",
     .least = 10,
     .most = kMostDelay,
     .noun = "delay",
     .help =
         "the time between two frames, {least} to {most} milliseconds, for --play and --yaml; with --yaml a multiple "
         "of 50",
     .label = "Delay (ms)"},
    {.setting = Setting::Play,
     .name = "play",
     .kind = K::Count,
     .metavar = "ROUNDS",
     .least = 1,
     .most = 100,
     .noun = "round count",
     .help =
         "play each line in place on a terminal, ROUNDS times round its frames ({least} to {most}; 1 without ROUNDS), "
         "then leave it still, lines piped in that end all at once as one block; in ansi (the default), ansi16, "
         "ansi256 or auto, "
         "moving left unless --animate says otherwise",
     .valueOptional = true},
    {.setting = Setting::Yaml,
     .name = "yaml",
     .key = "y",
     .kind = K::Text,
     .metavar = "NAME",
     .most = kMostTabName,
     .help = "write each line's frames as a TAB animation named NAME (1 to {most} letters, digits, _ or -), the next "
             "lines' NAME-2, NAME-3...; in mc-hex (the default) or mc-x, moving left unless --animate says otherwise",
     .label = "TAB animation name"},
    {.setting = Setting::Quote,
     .name = "quote",
     .kind = K::Name,
     .metavar = "LANGUAGE",
     .choices = QuoteChoices,
     .noun = "quotings",
     .help =
         "put each line of output in quotes for a configuration file, in any format whose lines are not documents of "
         "their own (not json, mc-json or discord):",
     .listed = true},
    {.setting = Setting::Motd,
     .name = "motd",
     .key = "v",
     .kind = K::Flag,
     .help = "make the first two lines one server MOTD, written as server.properties's line motd=...: the two lines "
             "joined by \\n, quoted as --quote properties quotes them; in mc-section (the default) or another format "
             "whose lines are not documents of their own; a third line is refused",
     .label = "Server MOTD (two lines)"},
    {.setting = Setting::Destination,
     .name = "destination",
     .kind = K::Name,
     .choices = DestinationChoices,
     .noun = "destinations",
     .help = "where the text goes: sets the format and what that place needs",
     .label = "Where it goes",
     .tool = false},
    {.setting = Setting::Background,
     .name = "background",
     .key = "b",
     .kind = K::Colour,
     .metavar = "COLOUR",
     .choices = BackgroundChoices,
     .help = "the colour the preview shows the letters on",
     .label = "Preview background",
     .tool = false},
    {.setting = Setting::Dark,
     .name = "dark",
     .key = "n",
     .kind = K::Flag,
     .help = "the preview on the dark of game chats and terminals",
     .label = "Dark background",
     .tool = false},
    {.setting = Setting::Help, .name = "help", .shortOption = 'h', .kind = K::Flag, .help = "show this help and exit"},
    {.setting = Setting::Version, .name = "version", .kind = K::Flag, .help = "show the version and exit"},
};
// Stops the build when a Setting is added without its row, or a row without its Setting. It
// compares the counts alone: two rows that changed places would still pass, and InfoOf would then
// return the wrong one for both, so a new row must go at the same place as its Setting.
static_assert(std::size(kCatalogue) == kSettingCount);

}  // namespace

// The span looks at the table itself, which lasts as long as the program, so rows and pointers to
// them may be kept. The same holds for what the three lookups below return.
std::span<const SettingInfo> SettingCatalogue() { return kCatalogue; }

// Returns the help with the row's own limits written in, so that the numbers shown cannot drift
// from the limits in the table. For random, "{least} to {most}" becomes "2 to 16". The work is
// done on a copy, since the row is shared and constant.
std::string HelpOf(const SettingInfo& info) {
  std::string help(info.help);
  // Each mark is replaced wherever it occurs, with the search starting again from the front each
  // time. That ends because the number put in holds no brace and so can never form the mark again.
  // Other braces stay as they are, such as {{ and }} in the help for custom or {name} in that for
  // placeholders, because only the two exact marks are looked for.
  for (const auto& [mark, value] : {std::pair{std::string_view("{least}"), info.least}, {"{most}", info.most}}) {
    for (std::size_t at; (at = help.find(mark)) != std::string::npos;)
      help.replace(at, mark.size(), std::to_string(value));
  }
  return help;
}

// Uses the Setting as an index, with no search and no check: Text is row 0, Colours row 3. This is
// what makes the table's order binding, and a value cast from a number outside the enumeration
// would read past the table.
const SettingInfo& InfoOf(Setting setting) { return kCatalogue[static_cast<std::size_t>(setting)]; }

// Finds a row by its full name or its other spelling, so "colours" and "colors" give the same row.
// The match is exact in case, and the name must come without its dashes. Short options and
// negations are not looked at: "no-placeholders" gives null. Rows with tool set to false, such as
// lines, are found like the rest, so a caller that wants the tool's options alone must check that
// field.
const SettingInfo* SettingNamed(std::string_view name) {
  // Most rows have no other spelling. Without the test for an empty one, an empty name would equal
  // the first such row's and return Text in place of null.
  for (const SettingInfo& info : kCatalogue) {
    if (info.name == name || (!info.spelling.empty() && info.spelling == name)) return &info;
  }
  return nullptr;
}

// Finds a row by its key, which is a separate set of letters from the short options: "s" is the
// key of space but the short option of shift, and "h" is the key of hue but the short option of
// help. The first match wins, so a key used twice would hide the later row.
const SettingInfo* SettingKeyed(std::string_view key) {
  // Rows such as from and to have no key and are passed over; otherwise an empty key would return
  // from, the first of them. Null means that no row has the key, and callers must be ready for it.
  for (const SettingInfo& info : kCatalogue) {
    if (!info.key.empty() && info.key == key) return &info;
  }
  return nullptr;
}

}  // namespace tintwright
