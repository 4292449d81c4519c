/*
 * Turns a setting's text into fields of Settings and back, and hands those fields on as the
 * options the markup is made with. ApplySetting looks up the setting's catalogue entry and picks a
 * helper by its kind; the helper checks the text, and writes to Settings only once it has passed.
 * ApplySetting then marks the setting as given or finishes the wording of the refusal.
 * SettingValue goes the other way, and CanonicalValue runs both on a fresh Settings.
 * MarkupOptionsOf and FrameOptionsOf read the finished settings, after ResolveAutoFormat has
 * replaced auto where it stands.
 */
#include "markup/settings/Values.h"

#include <charconv>
#include <utility>

#include "markup/colour/ColourSpace.h"
#include "markup/colour/Presets.h"
#include "markup/colour/RandomColours.h"
#include "markup/colour/WebColour.h"
#include "markup/core/Names.h"
#include "markup/core/Quoting.h"
#include "markup/settings/Rules.h"

namespace tintwright {

namespace {

using K = SettingKind;

// How a refusal names a setting: as the tool's option, quoted, or by its name where only the
// page has it; or as the page's control.
std::string OptionText(const SettingInfo& info, Wording wording) {
  if (wording == Wording::Page) return Words(wording)(info.setting);
  if (wording == Wording::Code) return "'" + CodeName(info.name) + "'";
  return info.tool ? "'--" + std::string(info.name) + "'" : std::string(info.name);
}

// "a, b, c", as messages list names: on the page, those it takes.
std::string NamesList(const std::vector<Choice>& choices, Wording wording = Wording::Tool) {
  std::string names;
  for (const Choice& choice : choices) {
    // Choices for the tool alone are dropped in the page's wording only, so a message in a
    // program's wording still lists them.
    if (!choice.toolOnly || wording != Wording::Page) names.append(names.empty() ? "" : ", ").append(choice.name);
  }
  return names;
}

// The tool's refusals speak of arguments and values of options; the page's, of what its
// controls take.
SettingError InvalidName(const SettingInfo& info, std::string_view text, Wording wording) {
  // Calls the entry's choices function, which is null unless the catalogue sets it, so this may be
  // used only for settings that take names from a table.
  const std::string names = std::string(info.noun) + " are " + NamesList(info.choices(), wording);
  if (wording == Wording::Page)
    return {info.setting, OptionText(info, wording) + " has no " + Quoted(text) + "; its " + names};
  return {info.setting, "invalid argument " + Quoted(text) + " for " + OptionText(info, wording) + "; valid " + names};
}

// The whole text must be the number: from_chars stops at the first character it cannot use, so
// "12x" leaves end short of the text's end and is refused, as are a leading space and a number too
// large for 64 bits. "-3" is read as -3 and "007" as 7.
std::optional<std::int64_t> WholeNumber(std::string_view text) {
  std::int64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || text.front() == '+' || error != std::errc{} || end != text.data() + text.size()) return {};
  return value;
}

std::optional<SettingError> ApplyFlag(Settings& s, const SettingInfo& info, std::string_view value, Wording wording) {
  if (value != "" && value != "1" && value != "0") {
    if (wording == Wording::Page) {
      return SettingError{info.setting,
                          OptionText(info, wording) + " takes 1 for on or 0 for off, not " + Quoted(value)};
    }
    return SettingError{info.setting, "invalid value " + Quoted(value) + " for " + OptionText(info, wording) +
                                          ": give 1 for on or 0 for off"};
  }
  // The check above leaves "", "1" and "0", so an option given without a value counts as on.
  const bool on = value != "0";
  switch (info.setting) {
    case Setting::SkipSpaces:
      s.skipSpaces = on;
      break;
    case Setting::Placeholders:
      s.placeholders = on;
      break;
    case Setting::Motd:
      s.motd = on;
      break;
    case Setting::Highlight:
      s.highlight = on;
      break;
    case Setting::Recolour:
      s.recolour = on;
      break;
    case Setting::Lines:
      s.lines = on;
      break;
    case Setting::Dark:
      s.dark = on;
      break;
    case Setting::ListPresets:
    case Setting::Help:
    case Setting::Version: {
      // These three share the one action field, so the last one turned on wins. Turning one off
      // undoes only its own action: "0" for Help while the action is Version leaves Version in
      // place.
      const ToolAction action = info.setting == Setting::ListPresets ? ToolAction::ListPresets
                                : info.setting == Setting::Help      ? ToolAction::Help
                                                                     : ToolAction::Version;
      if (on)
        s.action = action;
      else if (s.action == action)
        s.action = ToolAction::Colour;
      break;
    }
    default:
      break;
  }
  return std::nullopt;
}

std::optional<SettingError> ApplyCount(Settings& s, const SettingInfo& info, std::string_view value, Wording wording) {
  // An option whose value may be left out stands for its least without it.
  const std::optional<std::int64_t> count = value.empty() && info.valueOptional ? info.least : WholeNumber(value);
  // The bounds are checked on the signed number, before the conversion to size_t below, where a
  // negative one would wrap to a huge count. The bounds come from the catalogue entry, and both
  // ends are allowed.
  if (!count || *count < info.least || *count > info.most) {
    const std::string bounds = "a whole number from " + std::to_string(info.least) + " to " + std::to_string(info.most);
    if (wording == Wording::Page) {
      return SettingError{info.setting, OptionText(info, wording) + " takes " + bounds + ", not " + Quoted(value)};
    }
    return SettingError{info.setting, "invalid " + std::string(info.noun) + " " + Quoted(value) + ": give " + bounds};
  }
  const auto n = static_cast<std::size_t>(*count);
  switch (info.setting) {
    case Setting::Letters:
      s.letters = n;
      break;
    case Setting::Width:
      s.width = n;
      break;
    case Setting::Repeat:
      s.repeat = n;
      break;
    case Setting::Shift:
      // The shift may be negative, so it takes the signed number rather than n.
      s.shift = *count;
      break;
    case Setting::Group:
      s.group = n;
      break;
    case Setting::Fit:
      s.fit = n;
      break;
    case Setting::Random:
      s.random = n;
      break;
    case Setting::Seed:
      // Keeps its value only as long as the catalogue's bounds for the seed fit in 32 bits.
      s.seed = static_cast<std::uint32_t>(*count);
      break;
    case Setting::Delay:
      s.delay = n;
      break;
    case Setting::Play:
      s.playRounds = n;
      break;
    default:
      break;
  }
  return std::nullopt;
}

// A name that is found returns from inside the switch; a break means it was not, and leads to the
// refusal at the end, which lists the valid names.
std::optional<SettingError> ApplyName(Settings& s, const SettingInfo& info, std::string_view value, Wording wording) {
  switch (info.setting) {
    case Setting::Preset:
      if (const Preset* preset = PresetNamed(value)) {
        // A preset has no field of its own: it replaces the stops, so of a preset and a list of
        // colours the one applied last holds. PresetOf finds the name again by comparing stops.
        s.stops = ParseColourStops(preset->stops).stops;
        return std::nullopt;
      }
      break;
    case Setting::Format:
      // auto waits for the tool to say where the output goes (ResolveAutoFormat).
      if (wording != Wording::Page && IsNamed(value, kAutoFormatName)) {
        s.format = AutoFormat();
        return std::nullopt;
      }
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
    case Setting::Destination:
      if (ApplyDestination(s, value)) return std::nullopt;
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
    default:
      break;
  }
  return InvalidName(info, value, wording);
}

// The tool names one decoration an option; the page lists them, separated by commas.
std::optional<SettingError> ApplyDecorations(Settings& s, const SettingInfo& info, std::string_view value) {
  // Gathered apart and stored only after the last name, so that an unknown name in the middle of a
  // list leaves the settings untouched. An empty value gives the empty set.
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
    // The last name has no comma after it, and npos + 1 would wrap to 0 and read the same name for
    // ever. For "a,b" the rest is "b", then nothing; a comma at the very end is let pass, since
    // nothing is left to read.
    names = comma == std::string_view::npos ? std::string_view{} : names.substr(comma + 1);
  }
  s.decorations = decorations;
  return std::nullopt;
}

std::optional<SettingError> ApplyText(Settings& s, const SettingInfo& info, std::string_view value, Wording wording) {
  if (info.setting == Setting::Custom) {
    ParsedCustomFormat parsed = ParseCustomFormat(value);
    if (!parsed.format) return SettingError{info.setting, parsed.error};
    s.custom = std::move(parsed.format);
    // The text is kept beside the parsed format because SettingValue gives back the words as they
    // were typed.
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
  // A line break is refused in any wording; only the advice differs, as the way to give several
  // lines is not the same for each.
  if (value.find_first_of("\r\n") != std::string_view::npos) {
    if (wording == Wording::Page) return SettingError{info.setting, std::string(kOneLineOnly)};
    if (wording == Wording::Code) {
      return SettingError{info.setting,
                          "the text may not hold a line break (CR or LF): it is coloured as one line; "
                          "colour several lines with multiline"};
    }
    return SettingError{info.setting,
                        "TEXT may not hold a line break (CR or LF): it is coloured as one line; "
                        "give several lines on standard input"};
  }
  // An empty text is still a text: the optional then holds "", which differs from holding none,
  // where standard input is read.
  s.text = std::string(value);
  return std::nullopt;
}

std::optional<SettingError> ApplyColour(Settings& s, const SettingInfo& info, std::string_view value, Wording wording) {
  const std::optional<TColor> colour = ParseColour(value);
  if (!colour) {
    // The message names no setting: on the page, the control it is said of comes first.
    const std::string control = wording == Wording::Page ? OptionText(info, wording) + ": " : "";
    return SettingError{info.setting, control + NotAColourMessage(value)};
  }
  // From and To are kept apart from the stops, and StopsOf lays them over. The last branch takes
  // any other setting of this kind, so a new colour setting needs a branch of its own or it would
  // change the background.
  if (info.setting == Setting::From)
    s.from = *colour;
  else if (info.setting == Setting::To)
    s.to = *colour;
  else
    s.background = *colour;
  return std::nullopt;
}

std::optional<SettingError> ApplyStops(Settings& s, const SettingInfo& info, std::string_view value, Wording wording) {
  ParsedStops parsed = ParseColourStops(value);
  if (!parsed.error.empty()) return SettingError{info.setting, parsed.error};
  // StopsOf takes the first and the last stop without looking whether there are any, so a list too
  // short must not get into the settings.
  if (parsed.stops.size() < 2) {
    return SettingError{info.setting, Words(wording)(info.setting) + " needs two or more colours, separated by commas"};
  }
  s.stops = std::move(parsed.stops);
  return std::nullopt;
}

// The names come in the table's order, whatever order they were given in, so equal sets give equal
// text. No space follows the comma, because ApplyDecorations does not trim the names it reads.
std::string DecorationNames(Decorations decorations) {
  std::string names;
  for (const DecorationInfo& info : DecorationTable()) {
    if (decorations.Has(info.decoration)) names.append(names.empty() ? "" : ",").append(info.name);
  }
  return names;
}

}  // namespace

std::vector<ColourStop> StopsOf(const Settings& s) {
  // Random stops need both a number and a seed; without a seed the ordinary stops are used. Drawn
  // stops have no positions, and From and To do not touch them.
  if (s.random != 0 && s.seed) {
    std::vector<ColourStop> drawn;
    for (const TColor colour : RandomColours(s.random, *s.seed)) drawn.push_back({colour, {}});
    return drawn;
  }
  // Works on a copy, so the settings keep their own stops and lose nothing when From or To is
  // taken away again.
  std::vector<ColourStop> stops = s.stops;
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
  // Compares the stops as they will be used, so a From that changes the first colour means no
  // preset matches. The whole list must be equal, and the first match in the table's order gives
  // the name.
  const std::vector<ColourStop> stops = StopsOf(s);
  for (std::size_t i = 0; i < presetStops.size(); ++i) {
    if (presetStops[i] == stops) return std::string(Presets()[i].name);
  }
  return {};
}

std::string CodeName(std::string_view option) {
  // The operand's name (TEXT) is in capitals; every option's is in lower case.
  const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
  std::string name;
  for (std::size_t i = 0; i < option.size(); ++i) {
    // A hyphen at the very end is kept as it is, which also keeps the ++i below from stepping past
    // the text. In "skip-spaces" the hyphen is dropped and the s after it becomes S; a digit after
    // a hyphen is kept and only the hyphen goes.
    if (option[i] != '-' || i + 1 == option.size()) {
      name += lower(option[i]);
    } else if (const char next = lower(option[++i]); next >= 'a' && next <= 'z') {
      name += static_cast<char>(next - 'a' + 'A');
    } else {
      name += next;
    }
  }
  return name;
}

std::optional<SettingError> ApplySetting(Settings& settings, Setting setting, std::string_view value, Wording wording) {
  const SettingInfo& info = InfoOf(setting);
  std::optional<SettingError> error;
  switch (info.kind) {
    case K::Flag:
      error = ApplyFlag(settings, info, value, wording);
      break;
    case K::Count:
      error = ApplyCount(settings, info, value, wording);
      break;
    case K::Name:
      error = ApplyName(settings, info, value, wording);
      break;
    case K::Names: {
      // An option names one; it adds to those given before it.
      Settings adding = settings;
      // ApplyDecorations replaces the set it finds, so it runs on a copy and the two sets are then
      // joined: bits 01 already there and 10 named now make 11. An empty value therefore adds
      // nothing and clears nothing.
      error = ApplyDecorations(adding, info, value);
      if (!error) settings.decorations = Decorations::FromBits(settings.decorations.Bits() | adding.decorations.Bits());
      break;
    }
    case K::Stops:
      error = ApplyStops(settings, info, value, wording);
      break;
    case K::Colour:
      error = ApplyColour(settings, info, value, wording);
      break;
    case K::Text:
      error = ApplyText(settings, info, value, wording);
      break;
  }
  // Marked even when the value equals the default or turns a flag off, which is how
  // MarkupOptionsOf tells a refusal of placeholders from silence about them.
  if (!error) settings.given.set(static_cast<std::size_t>(setting));
  if (error) error->message = Words(wording).Sentence(std::move(error->message));
  return error;
}

void ResolveAutoFormat(Settings& s, const TerminalEnvironment& environment) {
  if (!IsAuto(s.format)) return;
  s.format = AutoFormatFor(environment);
  // A format that shows at least one decoration or the highlight keeps the settings whole; only
  // one that shows neither goes on to lose them.
  if (!s.format.decorations.Empty() || s.format.highlights) return;
  s.decorations = {};
  s.highlight = false;
  if (s.playRounds != 0) {
    // The motion was the play's: without it, no frames, which would all be alike.
    s.playRounds = 0;
    s.motion = Motion::None;
  }
}

MarkupOptions MarkupOptionsOf(const Settings& s) {
  MarkupOptions options;
  options.gradient = {StopsOf(s), s.space, s.hue};
  options.format = FormatOf(s);
  options.decorations = s.decorations;
  options.custom = s.custom;
  options.maxLetters = s.letters;
  options.width = s.width;
  options.skipSpaces = s.skipSpaces;
  // TAB's animations hold placeholders more often than not.
  options.placeholders = s.Given(Setting::Placeholders) ? s.placeholders : !s.yamlName.empty();
  options.repeat = s.repeat;
  options.shift = s.shift;
  options.group = s.group;
  options.highlight = s.highlight;
  options.recolour = s.recolour;
  return options;
}

FrameOptions FrameOptionsOf(const Settings& s, Wording wording) {
  // The values are matched to the fields of FrameOptions by position, so their order must follow
  // its declaration. A MOTD sets the quoting itself, over any quote given.
  return {MotionOf(s),
          s.yamlName,
          s.delay,
          s.motd ? LineQuote::Properties : s.quote,
          Words(wording)(Setting::Text),
          s.motd,
          s.fit,
          Words(wording)(Setting::Fit)};
}

std::string SettingValue(const Settings& s, Setting setting) {
  // Off is written "0" and not left empty, since ApplyFlag reads an empty value as on.
  const auto flag = [](bool on) { return std::string(on ? "1" : "0"); };
  // A count at its unset value gives empty text: a group of 1 gives "", a group of 2 gives "2".
  const auto count = [](std::size_t n, std::size_t unset) { return n == unset ? std::string() : std::to_string(n); };
  switch (setting) {
    case Setting::Text:
      return s.text.value_or("");
    case Setting::From:
      return s.from ? "#" + HexOf(*s.from) : "";
    case Setting::To:
      return s.to ? "#" + HexOf(*s.to) : "";
    case Setting::Colours:
      // The stops without From and To, which have values of their own; Preset below looks at the
      // stops with both laid over.
      return StopsText(s.stops);
    case Setting::Preset:
      return PresetOf(s);
    case Setting::ListPresets:
      return flag(s.action == ToolAction::ListPresets);
    case Setting::Format:
      return std::string(s.format.name);
    case Setting::Custom:
      return s.custom ? s.customText : "";
    case Setting::Decorations:
      return DecorationNames(s.decorations);
    case Setting::Space:
      return std::string(NameOf(s.space));
    case Setting::Hue:
      return std::string(NameOf(s.hue));
    case Setting::Letters:
      return count(s.letters, kEveryLetter);
    case Setting::Width:
      return count(s.width, 0);
    case Setting::Repeat:
      return count(s.repeat, 0);
    case Setting::Shift:
      // Written out here because the count helper takes an unsigned number and would turn -1 into
      // a huge one.
      return s.shift == 0 ? "" : std::to_string(s.shift);
    case Setting::Group:
      return count(s.group, 1);
    case Setting::Fit:
      return count(s.fit, 0);
    case Setting::Highlight:
      return flag(s.highlight);
    case Setting::Random:
      return count(s.random, 0);
    case Setting::Seed:
      return s.seed ? std::to_string(*s.seed) : "";
    case Setting::Recolour:
      return flag(s.recolour);
    case Setting::Lines:
      return flag(s.lines);
    case Setting::SkipSpaces:
      return flag(s.skipSpaces);
    case Setting::Placeholders:
      return flag(s.placeholders);
    case Setting::Motd:
      return flag(s.motd);
    case Setting::Animate:
      return std::string(NameOf(s.motion));
    case Setting::Delay:
      return std::to_string(s.delay);
    case Setting::Play:
      return count(s.playRounds, 0);
    case Setting::Yaml:
      return s.yamlName;
    case Setting::Quote:
      return std::string(NameOf(s.quote));
    case Setting::Destination:
      return DestinationOf(s);
    case Setting::Background:
      return "#" + HexOf(s.background);
    case Setting::Dark:
      return flag(s.dark);
    case Setting::Help:
      return flag(s.action == ToolAction::Help);
    case Setting::Version:
      return flag(s.action == ToolAction::Version);
  }
  return {};
}

std::string CanonicalValue(Setting setting, const std::string& value) {
  if (setting == Setting::Text || setting == Setting::Custom) return value;
  // Answered before ApplySetting is tried, because this name stands for the page's menu entry
  // rather than for a format.
  if (setting == Setting::Format && IsNamed(value, kCustomFormatChoice)) return std::string(kCustomFormatChoice);
  Settings probe;
  // Starts from defaults, so no other setting affects the result. A refused value comes back
  // unchanged, while one that is taken comes back as SettingValue writes it: a width of "007", if
  // within bounds, becomes "7".
  return ApplySetting(probe, setting, value) ? value : SettingValue(probe, setting);
}

}  // namespace tintwright
