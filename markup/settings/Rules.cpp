/*
 * Keeps the rules between settings that may each be valid alone but clash, or do nothing, beside
 * one another, and words the sentence for a broken one. MakeRules builds one ordered table, kept
 * behind SettingRules; BrokenRule walks it and stops at the first rule whose set and blocks both
 * hold, so the table's order decides which complaint is heard. The predicates read a Settings
 * directly, or through FormatOf and MotionOf where the format or motion depends on --yaml, --play
 * or --motd. Rules name settings through Words, so that one rule can speak of the tool's options
 * or of the page's controls.
 */
#include "markup/settings/Rules.h"

#include <algorithm>
#include <iterator>

#include "markup/colour/ColourSpace.h"
#include "markup/core/Names.h"
#include "markup/core/Quoting.h"
#include "markup/line/Recolour.h"

namespace tintwright {

namespace {

// A control's label, or a setting's name, as a page's sentence holds it: in quotation marks, so
// that a label such as "Shift each line by" reads as a name, not as words of the sentence.
std::string InQuotes(std::string_view name) { return "\u201c" + std::string(name) + "\u201d"; }

}  // namespace

// One setting has a different name in each wording, taken from its row of the catalogue. Delay is
// “Delay (ms)” on the page and --delay for the tool; Random has no label, so the page calls it
// “Random”; Lines is no option of the tool's and stays plain lines.
std::string Words::operator()(Setting setting) const {
  const SettingInfo& info = InfoOf(setting);
  // A setting the page has no control for is named by its name, never as an option.
  if (wording_ == Wording::Page) return InQuotes(info.label.empty() ? Sentence(std::string(info.name)) : info.label);
  if (wording_ == Wording::Code) return CodeName(info.name);
  // The text is the tool's operand, which has no option to name.
  return info.tool && setting != Setting::Text ? "--" + std::string(info.name) : std::string(info.name);
}

// The value follows after a space, outside the page's quotation marks, and is not checked: the
// caller passes one that the setting takes.
std::string Words::operator()(Setting setting, std::string_view value) const {
  return (*this)(setting) + " " + std::string(value);
}

// The decorations share one setting, so the catalogue holds no name for each and the name comes
// from the caller. For "bold" this gives --bold for the tool, bold in code and “Bold” on the page.
std::string Words::Decoration(std::string_view name) const {
  if (wording_ == Wording::Tool) return "--" + std::string(name);
  if (wording_ == Wording::Code) return std::string(name);
  return InQuotes(Sentence(std::string(name)));
}

// Named must already be in the same wording, as the rules pass it: w.With(w(S::Repeat)). Code
// takes the tool's phrase here and in TakesNo, since just the page's differs.
std::string Words::With(std::string_view named) const {
  return (wording_ != Wording::Page ? "give it with " : "it needs ") + std::string(named);
}

std::string Words::TakesNo(std::string_view named) const {
  return (wording_ != Wording::Page ? "give it no " : "it takes no ") + std::string(named);
}

// Only a first letter from a to z is raised. A page sentence that opens with a label starts with
// the bytes of a curly quotation mark and is left as it is, which is right because the label has
// its own capital. The range is compared by hand, so no locale plays a part.
std::string Words::Sentence(std::string sentence) const {
  if (wording_ == Wording::Page && !sentence.empty() && sentence[0] >= 'a' && sentence[0] <= 'z') {
    sentence[0] = static_cast<char>(sentence[0] - 'a' + 'A');
  }
  return sentence;
}

namespace {

// The first name of this list, and of the next, is also the format that FormatOf falls back to for
// --yaml or --play, so moving another name to the front changes a default. These names and
// kMotdFormat must stand in the table of formats, because FormatOf dereferences the lookup of each
// one it falls back to.
constexpr std::string_view kYamlFormats[] = {"mc-hex", "mc-x"};
constexpr std::string_view kPlayFormats[] = {"ansi", "ansi16", "ansi256", kAutoFormatName};
// A server list reads a MOTD's section-sign codes.
constexpr std::string_view kMotdFormat = "mc-section";

// The array is taken by reference so that its length is deduced and a name added to a list is
// searched without any other change. The comparison is exact, upper and lower case included.
template <std::size_t N>
bool IsOneOf(std::string_view name, const std::string_view (&names)[N]) {
  return std::find(std::begin(names), std::end(names), name) != std::end(names);
}

// Names of the formats of the table for which holds is true.
template <typename Holds>
std::string FormatsWhere(Holds holds) {
  // The names are gathered from the table with the same kind of test the rules block by, in the
  // table's order. A format added there then appears in the sentences by itself, and advice and
  // refusal cannot drift apart.
  std::vector<std::string_view> names;
  for (const OutputFormat& format : OutputFormats()) {
    if (holds(format)) names.push_back(format.name);
  }
  return ListOf(names);
}

// What a format's lines are when --quote would put them in quotes: whole documents already
// (JSON values, or lines inside one message).
bool WritesDocuments(const OutputFormat& format) {
  return format.escape == LetterEscape::Json || !format.outputOpen.empty();
}

// The presets are listed as text, as JSON for --format json, or as swatches in the colours of a
// terminal format that writes colours; in a terminal format without them (plain, or auto where
// it gives plain) as text.
constexpr std::string_view kPresetsJsonFormat = "json";
bool ListsPresets(const OutputFormat& format) { return format.escape == LetterEscape::Terminal; }
bool ShowsSwatches(const OutputFormat& format) { return ListsPresets(format) && format.putBefore != nullptr; }

// Asks whether a value was given, not whether it differs from the default: a --format that names
// the default format still counts. The tests below look at the values instead, where an empty name
// or zero rounds stands for unset.
bool Has(const Settings& s, Setting setting) { return s.Given(setting); }
bool Yaml(const Settings& s) { return !s.yamlName.empty(); }
bool Play(const Settings& s) { return s.playRounds != 0; }
bool Motd(const Settings& s) { return s.motd; }
bool Custom(const Settings& s) { return s.custom.has_value(); }
// The format's name, as a rule's sentence calls it.
std::string FormatName(const Settings& s) { return Custom(s) ? "custom" : std::string(FormatOf(s).name); }

// A format that leaves the colours to its reader takes no shape and no mix of its own.
bool ServerMixes(const Settings& s) { return !Custom(s) && !FormatOf(s).gradientOpen.empty(); }
// Gives the first half of a sentence and ends in a colon and a space, so that the caller can add
// its advice directly: with --width the whole ends in "which computes them itself: give it no
// --width". It reads FormatOf, so it is meant for settings for which ServerMixes holds.
std::string ServerSays(const Settings& s) {
  return "the " + std::string(FormatOf(s).name) +
         " format leaves the colours to the server, which computes them itself: ";
}

// MakeRules turns each entry into a rule, in this order. A shape added here also needs a fitting
// test in ShapeSet, an example value that ShapeSet counts as set, and a case in PutDefault,
// without which greying it on the page would leave its value in force.
constexpr Setting kServerMixRefuses[] = {Setting::Width, Setting::SkipSpaces, Setting::Repeat, Setting::Shift,
                                         Setting::Group, Setting::Highlight,  Setting::Animate};

// Whether a shape the server's mix refuses is set.
bool ShapeSet(const Settings& s, Setting shape) {
  // Shapes with a plain value are tested by that value, so giving the neutral one is no fault:
  // --group 1 passes and --group 2 counts as set. Shift falls to the default label and counts as
  // soon as it is given, even as 0.
  switch (shape) {
    case Setting::Width:
      return s.width != 0;
    case Setting::SkipSpaces:
      return s.skipSpaces;
    case Setting::Repeat:
      return s.repeat != 0;
    case Setting::Group:
      return s.group != 1;
    case Setting::Highlight:
      return s.highlight;
    case Setting::Animate:
      // Asked through MotionOf, so the motion that --yaml or --play brings by itself counts as set
      // too.
      return MotionOf(s) != Motion::None;
    default:
      return Has(s, shape);
  }
}

// The setting is captured by value because the function returned is stored in the table of rules
// and outlives this call. The same holds for RandomOr below.
std::function<bool(const Settings&)> Given(Setting setting) {
  return [setting](const Settings& s) { return Has(s, setting); };
}
// Makes the sentence shared by the four rules that set Random against Colours, Preset, From and
// To. For Colours the tool says "--random draws every colour: give it or --colours, not both".
std::function<std::string(const Settings&, const Words&)> RandomOr(Setting other) {
  return [other](const Settings&, const Words& w) {
    return w(Setting::Random) + " draws every colour: give it or " + w(other) + ", not both";
  };
}
bool Random(const Settings& s) { return s.random != 0; }

// The page's decorations, kept to those the format shows.
void ShowableDecorations(Settings& s) {
  // Bits that the format shows are kept and the rest dropped: with bold and italic chosen and a
  // format that shows just bold, bold stays. A custom format shows none, so its mask is empty and
  // clears them all. Running this twice changes nothing more, which matters because two rules use
  // it as their reset.
  const Decorations shown = Custom(s) ? Decorations{} : FormatOf(s).decorations;
  s.decorations = Decorations::FromBits(s.decorations.Bits() & shown.Bits());
}

// Builds the table in the order in which rules are checked, and that order carries meaning. The
// first broken rule is the one reported, so a rule that names the real cause has to stand before
// those its settings would also break. The page applies greying and resets in the same order, so
// later rules see what earlier ones have put back. The values in the examples are views of string
// literals, which live as long as the program.
std::vector<Rule> MakeRules() {
  using S = Setting;
  using enum RuleKeeper;
  std::vector<Rule> rules = {
      {.at = S::Hue,
       .others = {S::Space},
       .set = [](const Settings& s) { return Has(s, S::Hue); },
       .blocks = [](const Settings& s) { return !HasHue(s.space); },
       .says =
           [](const Settings& s, const Words& w) {
             // Collects the spaces that do have a hue with the same HasHue that blocks uses, so
             // the advice cannot name a space that this rule would refuse.
             std::vector<std::string_view> polar;
             for (const ColourSpaceName& entry : ColourSpaceNames()) {
               if (HasHue(entry.space)) polar.push_back(entry.name);
             }
             return w(S::Hue) + " turns a hue, and the " + std::string(NameOf(s.space)) + " space has none; " +
                    w.With(w(S::Space, ListOf(polar)));
           },
       .greys = S::Hue,
       .example = {{S::Space, "srgb"}, {S::Hue, "longer"}}},
      // A custom format stands in for the format, and shows no decorations; a format shows its own.
      {.at = S::Custom,
       .others = {S::Format},
       .set = Custom,
       .blocks = [](const Settings& s) { return Has(s, S::Format); },
       .says =
           [](const Settings&, const Words& w) {
             return w(S::Custom) + " is a format of its own: give it or " + w(S::Format) + ", not both";
           },
       .example = {{S::Format, "span"}, {S::Custom, "{letter}"}}},
      {.at = S::Decorations,
       .others = {S::Custom},
       .set = [](const Settings& s) { return s.decorations.Bits() != 0; },
       .blocks = Custom,
       .says =
           [](const Settings& s, const Words& w) {
             // Just the first decoration set is named, in the table's order, even where several
             // are. The search finds one because the sentence is asked for only when the rule is
             // broken: it greys nothing, so the page does not ask for it in advance.
             std::string first;
             for (const DecorationInfo& info : DecorationTable()) {
               if (first.empty() && s.decorations.Has(info.decoration)) first = w.Decoration(info.name);
             }
             return w(S::Custom) + " shows no decorations: leave out " + first;
           },
       .reset = ShowableDecorations,
       .example = {{S::Custom, "{letter}"}, {S::Decorations, "bold"}}},
      {.at = S::Decorations,
       .others = {S::Format},
       .set = [](const Settings& s) { return !Custom(s); },
       .blocks = [](const Settings& s) { return !FormatOf(s).decorations.Covers(s.decorations); },
       .says = [](const Settings& s, const Words&) { return UnshownDecorationError(FormatOf(s), s.decorations); },
       .reset = ShowableDecorations,
       .example = {{S::Format, "discord"}, {S::Decorations, "italic"}}},
      // What shapes the colours: a fold, and a shift only over one.
      {.at = S::Repeat,
       .others = {S::Width},
       .set = Given(S::Repeat),
       .blocks = Given(S::Width),
       .says =
           [](const Settings&, const Words& w) {
             // Repeat is held at fault whichever of the two was given first, so it is the one
             // dropped where a caller removes the setting a broken rule names.
             return w(S::Repeat) + " and " + w(S::Width) + " both set the colours' length: give one of them";
           },
       .example = {{S::Width, "10"}, {S::Repeat, "4"}}},
      {.at = S::Shift,
       .others = {S::Repeat},
       .set = Given(S::Shift),
       .blocks = [](const Settings& s) { return s.repeat == 0; },
       .says =
           [](const Settings&, const Words& w) {
             // A shift of 0 is refused without a repeat as well, because set asks whether the
             // shift was given, while blocks looks at the repeat's value.
             return w(S::Shift) + " moves the colours of " + w(S::Repeat) + " along each line: " + w.With(w(S::Repeat));
           },
       .greys = S::Shift,
       .example = {{S::Shift, "2"}}},
      // Where the colours come from: --random draws them all.
      {.at = S::Random,
       .others = {S::Colours},
       .set = Random,
       .blocks = Given(S::Colours),
       .says = RandomOr(S::Colours),
       .example = {{S::Colours, "red,blue"}, {S::Random, "3"}}},
      {.at = S::Random,
       .others = {S::Preset},
       .set = Random,
       .blocks = Given(S::Preset),
       .says = RandomOr(S::Preset),
       .example = {{S::Preset, "rainbow"}, {S::Random, "3"}}},
      {.at = S::Random,
       .others = {S::From},
       .set = Random,
       .blocks = Given(S::From),
       .says = RandomOr(S::From),
       .example = {{S::From, "red"}, {S::Random, "3"}}},
      {.at = S::Random,
       .others = {S::To},
       .set = Random,
       .blocks = Given(S::To),
       .says = RandomOr(S::To),
       .example = {{S::To, "blue"}, {S::Random, "3"}}},
      {.at = S::Seed,
       .others = {S::Random},
       .set = Given(S::Seed),
       .blocks = [](const Settings& s) { return s.random == 0; },
       .says =
           [](const Settings&, const Words& w) {
             return w(S::Seed) + " draws the colours of " + w(S::Random) + ": " + w.With(w(S::Random));
           },
       .example = {{S::Seed, "7"}}},
      // What only some formats do: paint backgrounds, be read back out of coloured text, and
      // leave the colours to their reader.
      {.at = S::Highlight,
       .others = {S::Format, S::Custom},
       .set = [](const Settings& s) { return s.highlight; },
       .blocks = [](const Settings& s) { return Custom(s) || !FormatOf(s).highlights; },
       .says =
           [](const Settings& s, const Words& w) {
             // The rule also blocks for a custom format, for which FormatOf would name the format
             // that the custom one stands in for. FormatName says "custom" there instead.
             return w(S::Highlight) + " paints the colours behind the letters, which only " +
                    FormatsWhere([](const OutputFormat& f) { return f.highlights; }) + " can do; the " + FormatName(s) +
                    " format cannot";
           },
       .greys = S::Highlight,
       .example = {{S::Format, "mc-hex"}, {S::Highlight, ""}}},
      {.at = S::Recolour,
       .others = {S::Format, S::Custom},
       .set = [](const Settings& s) { return s.recolour; },
       .blocks = [](const Settings& s) { return Custom(s) || !Recolours(FormatOf(s)); },
       .says =
           [](const Settings& s, const Words& w) {
             return w(S::Recolour) + " takes out the codes a format writes among the letters, and the " +
                    FormatName(s) + " format's cannot be told from letters; " +
                    w.With(FormatsWhere([](const OutputFormat& f) { return Recolours(f); }));
           },
       .greys = S::Recolour,
       .example = {{S::Format, "json"}, {S::Recolour, ""}}},
      {.at = S::Colours,
       .others = {S::Format},
       .set =
           [](const Settings& s) {
             // One stop with a position is enough: "red 10%,blue" breaks the rule and "red,blue"
             // does not.
             return std::any_of(s.stops.begin(), s.stops.end(),
                                [](const ColourStop& stop) { return stop.position.has_value(); });
           },
       .blocks = ServerMixes,
       .says = [](const Settings& s, const Words&) { return ServerSays(s) + "give its stops no positions"; },
       // Its stops are colours alone: their positions, like the shapes, do nothing.
       .reset =
           [](Settings& s) {
             for (ColourStop& stop : s.stops) stop.position.reset();
           },
       .example = {{S::Format, "minimessage-gradient"}, {S::Colours, "red 10%,blue"}}},
      {.at = S::Space,
       .others = {S::Format},
       .set = [](const Settings& s) { return s.space != ColourSpace::Srgb; },
       .blocks = ServerMixes,
       .says = [](const Settings& s, const Words& w) { return ServerSays(s) + "leave " + w(S::Space) + " at srgb"; },
       .greys = S::Space,
       .example = {{S::Format, "minimessage-gradient"}, {S::Space, "oklch"}}},
  };
  // One rule for each shape the server's mix refuses, in the order of kServerMixRefuses.
  const auto refusedShape = [](Setting shape) {
    return [shape](const Settings& s, const Words& w) { return ServerSays(s) + w.TakesNo(w(shape)); };
  };
  // A shift needs a repeat, and a highlight a format that paints backgrounds: the rules of those
  // come first, and these two have no example of their own.
  const auto example = [](Setting shape) -> std::vector<std::pair<Setting, std::string_view>> {
    // Each value has to be one that ShapeSet counts as set, so a group of 1 would not do for the
    // example. The empty value that is left for SkipSpaces switches a flag on.
    const std::string_view value = shape == S::Width || shape == S::Repeat ? "4"
                                   : shape == S::Group                     ? "2"
                                   : shape == S::Animate                   ? "left"
                                                                           : "";
    if (shape == S::Shift || shape == S::Highlight) return {};
    return {{S::Format, "minimessage-gradient"}, {shape, value}};
  };
  // These rules go in after the ones above and before those of more, and this place is part of the
  // checking order. The lambdas copy shape, since the loop variable is gone when they are called.
  for (const Setting shape : kServerMixRefuses) {
    rules.push_back({.at = shape,
                     .others = {S::Format},
                     .set = [shape](const Settings& s) { return ShapeSet(s, shape); },
                     .blocks = ServerMixes,
                     .says = refusedShape(shape),
                     .greys = shape,
                     .example = example(shape)});
  }
  // Its hue turns in no space: the page greys it with the space.
  rules.push_back({.at = S::Hue,
                   .others = {S::Format},
                   .set = Given(S::Hue),
                   .blocks = ServerMixes,
                   .says = refusedShape(S::Hue),
                   .keeper = Page,
                   .greys = S::Hue});
  // A list of its own, so that the rules pushed above come before these once the two are joined at
  // the end.
  const std::vector<Rule> more = {
      // --yaml and --play: the formats each writes, and the time between frames each takes.
      {.at = S::Play,
       .others = {S::Yaml},
       .set = Play,
       .blocks = Yaml,
       .says =
           [](const Settings&, const Words& w) {
             return w(S::Play) + " plays lines on a terminal and " + w(S::Yaml) +
                    " writes them to a file: give one of them";
           },
       .example = {{S::Yaml, "wave"}, {S::Play, "1"}}},
      {.at = S::Delay,
       .others = {S::Yaml, S::Play},
       .set = Given(S::Delay),
       .blocks = [](const Settings& s) { return !Yaml(s) && !Play(s); },
       .says =
           [](const Settings&, const Words& w) {
             // Kept by the tool alone. The page has its own rule for the delay further down, which
             // also accepts a motion in place of --yaml or --play.
             return w(S::Delay) + " sets the time between the frames of " + w(S::Yaml) + " or " + w(S::Play) + ": " +
                    w.With("one of them");
           },
       .keeper = Tool,
       .example = {{S::Delay, "100"}}},
      {.at = S::Custom,
       .others = {S::Yaml},
       .set = Yaml,
       .blocks = Custom,
       .says =
           [](const Settings&, const Words& w) {
             // The setting at fault and the one greyed differ: a refusal is laid on the custom
             // format, while the page greys the animation name and leaves the custom format in
             // use.
             return w(S::Yaml) + " writes " + ListOf(kYamlFormats) + "; it takes no " + w(S::Custom);
           },
       .greys = S::Yaml,
       .example = {{S::Custom, "{letter}"}, {S::Yaml, "wave"}}},
      {.at = S::Custom,
       .others = {S::Play},
       .set = Play,
       .blocks = Custom,
       .says =
           [](const Settings&, const Words& w) {
             return w(S::Play) + " writes " + ListOf(kPlayFormats) + "; it takes no " + w(S::Custom) +
                    ": write the frames with " + w(S::Animate) + " instead";
           },
       .example = {{S::Custom, "{letter}"}, {S::Play, "1"}}},
      // A TAB animation is written in the formats TAB reads; in any other the name does nothing.
      {.at = S::Format,
       .others = {S::Yaml},
       .set = Yaml,
       .blocks = [](const Settings& s) { return !Custom(s) && !IsOneOf(FormatOf(s).name, kYamlFormats); },
       .says =
           [](const Settings& s, const Words& w) {
             // With --yaml alone FormatOf gives mc-hex, which the list holds, so the rule bites
             // just where some other format was given. A custom format is left to the rule above,
             // which names it.
             return w(S::Yaml) + " writes " + ListOf(kYamlFormats) + "; it takes no " + w(S::Format, FormatOf(s).name);
           },
       .greys = S::Yaml,
       .example = {{S::Format, "span"}, {S::Yaml, "wave"}}},
      {.at = S::Format,
       .others = {S::Play},
       .set = Play,
       .blocks = [](const Settings& s) { return !Custom(s) && !IsOneOf(FormatOf(s).name, kPlayFormats); },
       .says =
           [](const Settings& s, const Words& w) {
             return w(S::Play) + " writes " + ListOf(kPlayFormats) + "; it takes no " + w(S::Format, FormatOf(s).name) +
                    ": write the frames with " + w(S::Animate) + " instead";
           },
       .example = {{S::Format, "span"}, {S::Play, "1"}}},
      // The page's delay is its preview's, which needs no --yaml or --play; without a motion or
      // a TAB animation it does nothing.
      {.at = S::Delay,
       .others = {S::Animate, S::Yaml},
       .set = Given(S::Delay),
       .blocks = [](const Settings& s) { return MotionOf(s) == Motion::None && !Yaml(s); },
       .says =
           [](const Settings&, const Words& w) {
             return w(S::Delay) + " sets the time between the frames of " + w(S::Animate) + " or " + w(S::Yaml) + ": " +
                    w.With("one of them");
           },
       .keeper = Page,
       .greys = S::Delay},
      {.at = S::Delay,
       .others = {S::Yaml},
       .set = Yaml,
       .blocks = [](const Settings& s) { return s.delay % kTabIntervalStep != 0 || s.delay < kTabIntervalStep; },
       .says =
           [](const Settings& s, const Words& w) {
             // Yaml is what sets this rule, so a delay left at its default is tested too. With a
             // step of 50, the example's 120 leaves 20 over and is refused, while 150 passes. The
             // upper bound is only spoken of here, because ApplyCount has already refused a delay
             // above it.
             return w(S::Delay) + " with " + w(S::Yaml) + " is TAB's change-interval, a multiple of " +
                    std::to_string(kTabIntervalStep) + " from " + std::to_string(kTabIntervalStep) + " to " +
                    std::to_string(kMostTabInterval) + ": " + std::to_string(s.delay) + " is not";
           },
       .example = {{S::Yaml, "wave"}, {S::Delay, "120"}}},
      {.at = S::Quote,
       .others = {S::Yaml},
       .set = [](const Settings& s) { return s.quote != LineQuote::None; },
       .blocks = Yaml,
       .says = [](const Settings&,
                  const Words& w) { return w(S::Yaml) + " quotes its frames itself: leave out " + w(S::Quote); },
       .example = {{S::Yaml, "wave"}, {S::Quote, "yaml"}}},
      {.at = S::Quote,
       .others = {S::Play},
       .set = [](const Settings& s) { return s.quote != LineQuote::None; },
       .blocks = Play,
       .says = [](const Settings&,
                  const Words& w) { return w(S::Play) + " writes to a terminal: leave out " + w(S::Quote); },
       .example = {{S::Play, "1"}, {S::Quote, "yaml"}}},
      {.at = S::Quote,
       .others = {S::Format},
       .set = [](const Settings& s) { return s.quote != LineQuote::None; },
       .blocks = [](const Settings& s) { return !Custom(s) && WritesDocuments(FormatOf(s)); },
       .says =
           [](const Settings& s, const Words& w) {
             return "the " + std::string(FormatOf(s).name) + " format's lines are whole documents already: leave out " +
                    w(S::Quote);
           },
       .example = {{S::Format, "json"}, {S::Quote, "yaml"}}},
      // A MOTD is two still lines of one properties file's line, in codes a server list reads.
      {.at = S::Motd,
       .others = {S::Yaml},
       .set = Motd,
       .blocks = Yaml,
       .says =
           [](const Settings&, const Words& w) {
             return w(S::Motd) + " writes a line of server.properties and " + w(S::Yaml) +
                    " an animation of TAB's: give one of them";
           },
       .greys = S::Motd,
       .example = {{S::Yaml, "wave"}, {S::Motd, ""}}},
      {.at = S::Motd,
       .others = {S::Play},
       .set = Motd,
       .blocks = Play,
       .says =
           [](const Settings&, const Words& w) {
             return w(S::Play) + " plays lines on a terminal and " + w(S::Motd) +
                    " writes them to a file: give one of them";
           },
       .example = {{S::Play, "1"}, {S::Motd, ""}}},
      {.at = S::Motd,
       .others = {S::Animate},
       .set = Motd,
       .blocks = [](const Settings& s) { return MotionOf(s) != Motion::None; },
       .says =
           [](const Settings&, const Words& w) {
             // The rules against --yaml and --play stand before this one. Both bring a motion of
             // their own through MotionOf, which would otherwise be blamed on an --animate that
             // nobody gave.
             return w(S::Motd) + " writes two still lines, which a server list shows still: leave out " + w(S::Animate);
           },
       .greys = S::Motd,
       .example = {{S::Animate, "left"}, {S::Motd, ""}}},
      {.at = S::Motd,
       .others = {S::Quote},
       .set = Motd,
       .blocks = [](const Settings& s) { return s.quote != LineQuote::None && s.quote != LineQuote::Properties; },
       .says =
           [](const Settings& s, const Words& w) {
             // The properties quoting passes, as it asks for what a MOTD does anyway. For any
             // other the sentence names both: the quoting in use and the one to leave out.
             return w(S::Motd) + " quotes its lines as " + w(S::Quote, NameOf(LineQuote::Properties)) +
                    " does: leave out " + w(S::Quote, NameOf(s.quote));
           },
       .example = {{S::Quote, "yaml"}, {S::Motd, ""}}},
      {.at = S::Motd,
       .others = {S::Format},
       .set = Motd,
       .blocks = [](const Settings& s) { return !Custom(s) && WritesDocuments(FormatOf(s)); },
       .says =
           [](const Settings& s, const Words& w) {
             // With --motd alone FormatOf gives the format advised here, so the rule speaks up
             // only when a format of whole documents was given beside it.
             return "the " + std::string(FormatOf(s).name) + " format's lines are whole documents, which " +
                    w(S::Motd) + " cannot join: " + w.With(w(S::Format, kMotdFormat));
           },
       .greys = S::Motd,
       .example = {{S::Format, "json"}, {S::Motd, ""}}},
      {.at = S::Format,
       .others = {S::ListPresets},
       .set = [](const Settings& s) { return s.action == ToolAction::ListPresets && Has(s, S::Format); },
       .blocks = [](const Settings& s) { return s.format.name != kPresetsJsonFormat && !ListsPresets(s.format); },
       .says =
           [](const Settings& s, const Words& w) {
             // Here s.format is read directly: set already requires a format to have been given,
             // and FormatOf would return the same one. JSON is let through by its name, the
             // terminal formats by ListsPresets.
             return w(S::ListPresets) + " writes text, JSON with " + w(S::Format, kPresetsJsonFormat) +
                    ", or swatches in " + FormatsWhere(ShowsSwatches) + "; it takes no " + w(S::Format, s.format.name);
           },
       .example = {{S::ListPresets, ""}, {S::Format, "span"}}},
  };
  rules.insert(rules.end(), more.begin(), more.end());
  return rules;
}

}  // namespace

// The first match wins: a format given, then the own format of --yaml, of --play and of --motd,
// then the default. So --yaml wave alone is written in mc-hex, and with --format mc-x in mc-x.
// With a custom format s.format comes back although the custom one takes its place, so callers
// test s.custom first.
OutputFormat FormatOf(const Settings& s) {
  if (Has(s, Setting::Format) || s.custom) return s.format;
  if (Yaml(s)) return *OutputFormatNamed(kYamlFormats[0]);
  if (Play(s)) return *OutputFormatNamed(kPlayFormats[0]);
  if (Motd(s)) return *OutputFormatNamed(kMotdFormat);
  return s.format;
}

// A motion that was given wins, Motion::None included. The left motion stands in only where --yaml
// or --play is in use and nothing was said about motion.
Motion MotionOf(const Settings& s) {
  if (Has(s, Setting::Animate) || (!Yaml(s) && !Play(s))) return s.motion;
  return Motion::Left;
}

// Built on the first call and then kept until the program ends, so the span, and a Rule reference
// taken from it, stay valid.
std::span<const Rule> SettingRules() {
  static const std::vector<Rule> rules = MakeRules();
  return rules;
}

std::span<const Setting> ServerMixRefuses() { return kServerMixRefuses; }

// The pair must be one that a rule holds: the result of the search is dereferenced without a test
// for the end. Where several rules fit, the first in checking order is returned.
const Rule& RuleOf(Setting at, Setting other) {
  const std::span<const Rule> rules = SettingRules();
  return *std::find_if(rules.begin(), rules.end(), [&](const Rule& rule) {
    return rule.at == at && std::find(rule.others.begin(), rule.others.end(), other) != rule.others.end();
  });
}

// A rule kept by Both is checked for either keeper. Set is asked before blocks, and the sentence
// is made only for the rule found broken. With yamlName "wave" and a delay of 120 the walk passes
// the earlier rules, stops at the one about TAB's interval and returns Setting::Delay with its
// sentence. No value means that no rule is broken.
std::optional<SettingError> BrokenRule(const Settings& settings, RuleKeeper keeper, Wording wording) {
  for (const Rule& rule : SettingRules()) {
    if (rule.keeper != RuleKeeper::Both && rule.keeper != keeper) continue;
    if (rule.set(settings) && rule.blocks(settings)) {
      const Words words(wording);
      return SettingError{rule.at, words.Sentence(rule.says(settings, words))};
    }
  }
  return std::nullopt;
}

std::optional<SettingError> CheckSettings(const Settings& settings) {
  return BrokenRule(settings, RuleKeeper::Tool, Wording::Tool);
}

}  // namespace tintwright
