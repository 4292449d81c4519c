#pragma once

#include <bitset>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "markup/frames/GenerateFrames.h"
#include "markup/line/AutoFormat.h"
#include "markup/line/GenerateMarkup.h"

namespace tintwright {

// Every setting the tool and the page take, in the order every list shows them: the tool's
// options and --help, the manual page, the completion, the page's address. The text is the
// tool's operand; background and dark are the page's alone.
enum class Setting : std::uint8_t {
  Text,
  From,
  To,
  Colours,
  Preset,
  ListPresets,
  Format,
  Custom,
  Decorations,
  Space,
  Hue,
  Letters,
  Width,
  Repeat,
  Shift,
  Group,
  Fit,
  Highlight,
  Random,
  Seed,
  Recolour,
  Lines,
  SkipSpaces,
  Placeholders,
  Animate,
  Delay,
  Play,
  Yaml,
  Quote,
  Motd,
  Destination,
  Background,
  Dark,
  Help,
  Version,
};
inline constexpr std::size_t kSettingCount = static_cast<std::size_t>(Setting::Version) + 1;

// What a setting's value is.
enum class SettingKind : std::uint8_t {
  Flag,    // on or off: an option without a value, "1" or "0" on the page
  Count,   // a whole number from least to most
  Name,    // one name of a table, in any case
  Names,   // any of a table's names: each is an option of its own, a list separated by commas on the page
  Stops,   // a list of two or more colour stops
  Colour,  // one colour
  Text,    // any text of at most most bytes (0: no bound of its own)
};

// One entry of a table a setting takes names from, with what it is.
struct Choice {
  std::string_view name;
  std::string_view description;  // one line
  bool toolOnly = false;         // the tool's and programs' alone: the page neither offers nor takes it
};

// One setting: everything every surface says of it.
struct SettingInfo {
  Setting setting{};
  std::string_view name{};         // the tool's long option, without "--"; the page's name for it
  std::string_view spelling{};     // another spelling of the same option ("colors"), or empty
  std::string_view negation{};     // a flag's option that turns it off ("no-placeholders"), or empty
  char shortOption = 0;            // its one-letter option, or 0: the tool's alone, apart from key
  std::string_view shortChoice{};  // Names: the one choice its one-letter option gives ("bold")
  std::string_view key{};          // its key in the page's address; empty: not kept there
  SettingKind kind = SettingKind::Flag;
  std::string_view metavar{};  // what help calls its value ("COLOUR", "N")
  std::int64_t least = 0;      // a count's bounds; a text's most bytes
  std::int64_t most = 0;
  std::vector<Choice> (*choices)() = nullptr;  // Name and Names: the table's entries, in its order
  std::string_view noun{};                     // what a message calls its value ("width"), or its choices ("formats")
  std::string_view help{};                     // one line of what it does, as --help gives it
  std::string_view label{};                    // the page's name for its control; empty: not on the page
  bool tool = true;                            // the tool takes it (an option, or the operand)
  bool listed = false;                         // help and the manual list its choices under it
  bool valueOptional = false;                  // the tool's option may stand without its value (--opt or --opt=VALUE)
};

// A setting's one line of help, with its bounds written in where it names them ({least},
// {most}).
std::string HelpOf(const SettingInfo& info);

// Every setting, in the order of Setting.
std::span<const SettingInfo> SettingCatalogue();
const SettingInfo& InfoOf(Setting setting);
// The setting called name (its name or its other spelling, exactly), if any.
const SettingInfo* SettingNamed(std::string_view name);
const SettingInfo* SettingKeyed(std::string_view key);

// What the tool does with its settings.
enum class ToolAction { Colour, Help, Version, ListPresets };

// The page's preview stands on a mid grey unless asked otherwise: every preset's colours show
// on it, where the window's light yellow hides the yellow of a rainbow.
inline constexpr TColor kPreviewBackground = 0x808080;

// A whole set of settings, each as given or at its default.
struct Settings {
  std::optional<std::string> text;  // none: each line of standard input
  std::vector<ColourStop> stops = Gradient{}.stops;
  std::optional<TColor> from, to;  // put over the first and the last stop's colours
  ColourSpace space = Gradient{}.space;
  HueMode hue = Gradient{}.hue;
  OutputFormat format = DefaultOutputFormat();
  std::optional<CustomFormat> custom;
  std::string customText;
  Decorations decorations;
  std::size_t letters = kEveryLetter;
  std::size_t width = 0;
  std::size_t repeat = 0;
  std::int64_t shift = 0;
  std::size_t group = 1;
  std::size_t fit = 0;  // the units each line is fitted in; 0: not fitted
  bool highlight = false;
  std::size_t random = 0;             // random stops in place of the stops; 0: none
  std::optional<std::uint32_t> seed;  // their seed
  bool recolour = false;
  bool lines = false;  // the page's text box takes several lines
  bool skipSpaces = false;
  bool placeholders = false;
  Motion motion = Motion::None;  // as given: --yaml and --play move left unless told
  std::size_t delay = kDefaultDelay;
  std::size_t playRounds = 0;  // 0: not played
  std::string yamlName;        // empty: no TAB animation
  LineQuote quote = LineQuote::None;
  bool motd = false;  // the first two lines one server MOTD
  TColor background = kPreviewBackground;
  bool dark = false;
  ToolAction action = ToolAction::Colour;
  std::bitset<kSettingCount> given;  // those given rather than left at their default

  bool Given(Setting setting) const { return given.test(static_cast<std::size_t>(setting)); }
};

// Whose words a message names settings in: the tool's options, the page's controls, or the
// names a program's options go by (CodeName).
enum class Wording : std::uint8_t { Tool, Page, Code };

// A setting's name as a program's option: its long option in camelCase ("skipSpaces"), the
// operand as "text".
std::string CodeName(std::string_view option);

// Why a setting, or a set of them, cannot be had: the setting at fault and one sentence that
// says what is wrong, naming settings as the tool's options or as the page's controls.
struct SettingError {
  Setting setting;
  std::string message;
};

// Takes value for setting into settings, as the tool's option or the page's control gives it:
// a flag "" or "1" for on, "0" for off; a name of Names as one name (the tool's option) or a
// list separated by commas (the page's). Leaves settings as they were on an error, which
// names settings in wording's words.
std::optional<SettingError> ApplySetting(Settings& settings, Setting setting, std::string_view value,
                                         Wording wording = Wording::Tool);

// Whether the settings keep the rules between them, the first they break otherwise.
std::optional<SettingError> CheckSettings(const Settings& settings);

// Puts the format --format auto gives where the output goes (AutoFormatFor) in place of auto,
// once CheckSettings has checked the settings with auto as it stands. Where that is plain,
// what plain cannot do is left out rather than refused, since whoever asks for auto asks for
// what the output can show: the decorations, the highlight, and the play, whose lines are then
// written once. Settings without auto are left as they are.
void ResolveAutoFormat(Settings& settings, const TerminalEnvironment& environment);

// The markup's options the settings give. Precondition: CheckSettings(settings) found nothing.
MarkupOptions MarkupOptionsOf(const Settings& settings);

// How each line's markup goes out, as the settings say (see FrameOptions). Precondition as
// MarkupOptionsOf's.
FrameOptions FrameOptionsOf(const Settings& settings, Wording wording = Wording::Tool);

// A setting's value as ApplySetting reads it back to the same: "" for a flag that is off, a
// count or colour left unset, or the text when there is none.
std::string SettingValue(const Settings& settings, Setting setting);

// The page's format menu offers the custom format after the table's, by this name: chosen, the
// custom format's text is the format.
inline constexpr std::string_view kCustomFormatChoice = "custom";

// The settings the page's controls hold, each as text, read in the order of the catalogue
// (what is absent keeps its default): the first value refused, or the first rule broken, is
// the error. The format menu's kCustomFormatChoice stands for the custom format, and the
// custom format's text counts only then. The preset's menu holds no setting of its own: given,
// it puts its stops in place. Read as Reading::Controls, a setting that can do nothing beside the others
// (a hue in a space without one, a decoration the format cannot show) is left out, and its
// control said to be idle; read as Reading::Address, it breaks a rule; read as Reading::Command
// (the console's), a custom format's text beside another format breaks one too, as on the
// tool's command line. Read as Reading::Command, messages are the tool's; else they name the
// page's controls.
enum class Reading { Controls, Address, Command };
using SettingValues = std::vector<std::pair<Setting, std::string>>;
struct PageSettings {
  Settings settings;
  std::optional<SettingError> error;
  std::vector<Setting> idle;                       // settings whose controls do nothing now
  std::vector<std::string> why;                    // for each of idle, why, in the page's words
  std::vector<std::string_view> shownDecorations;  // the decorations the format shows
  Look look = Look::Paper;                         // how the format's destination shows letters
  // What the controls without a setting of their own show (the preset the stops are), and the
  // settings such a control, given, changed (the stops), each with its value.
  SettingValues shown;
};
PageSettings ReadPageSettings(const SettingValues& values, Reading reading = Reading::Controls);

// The value of each setting the page shows, as its control holds it: the format menu's
// kCustomFormatChoice for a custom format, the preset whose stops these are (or nothing).
SettingValues PageValues(const Settings& settings);

// A value as the engine writes it back ("#ffff80" as "#FFFF80", "OKLCH" as "oklch"), where it
// takes it; the text and a custom format as they are.
std::string CanonicalValue(Setting setting, const std::string& value);

// Reads an address's settings, each key=value (decoded) as given: each value taken as the
// page's control would take it, and then the rules between them checked; a setting the
// address leaves out takes its default, so that an address edited in an open tab gives what
// a new tab would. A key unknown, unread (its value could not be decoded, or was not given),
// refused, or at fault in a rule is left out and named in ignored, in the order given; said
// names each by its control, then says why of each, or is empty where none is left out.
struct AddressSettings {
  SettingValues values;              // each kept in the address, as taken or at its default;
                                     // the text only where taken
  std::vector<std::string> ignored;  // keys
  std::string said;
};
AddressSettings ReadAddress(const std::vector<std::pair<std::string, std::string>>& pairs,
                            const std::vector<std::string>& unread = {});

// The address's keys and values for settings (as the page's controls hold them): the text, the
// stops and the format always, every other setting only where it is not at its default. What
// the page does not apply is not written: a setting a rule greys is left out, and one a rule
// undoes part of (the stops' positions, a decoration the format cannot show) is written as
// applied, so that the address reads back with nothing ignored.
std::vector<std::pair<std::string, std::string>> AddressOf(const SettingValues& values);

// The command line that writes the markup of settings (as ReadPageSettings reads them, with a
// text) with the tool, for a POSIX shell: every setting the tool takes that is not at its
// default, and the motion wherever the tool would take another without it, each value in
// single quotes where it needs them, then the text after "--". A text
// the tool cannot take as an operand ("-", or one holding a NUL, CR or LF) goes in on
// standard input through printf instead.
std::string CommandOf(const Settings& settings);

// The tool's name, as it is run and as its messages start.
inline constexpr std::string_view kToolName = "tintwright-markup";

}  // namespace tintwright
