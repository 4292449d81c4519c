// The engine's entry points for the page, compiled to WebAssembly together with markup/, the
// tool's own command line and utf8proc. The page hands UTF-8 bytes in and reads results out
// of the module's memory; nothing is kept between calls except what the page holds a handle
// to. Every name, list and rule the page offers is the engine's: the page only shows them.

#include <emscripten/emscripten.h>
#include <utf8proc.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "cli/OutputWriter.h"
#include "cli/Tool.h"
#include "markup/colour/ColourStops.h"
#include "markup/colour/RandomColours.h"
#include "markup/colour/WebColour.h"
#include "markup/core/Letters.h"
#include "markup/frames/GenerateFrames.h"
#include "markup/frames/LineOutput.h"
#include "markup/frames/Motion.h"
#include "markup/line/AutoFormat.h"
#include "markup/line/Decorations.h"
#include "markup/line/GenerateMarkup.h"
#include "markup/line/LengthMeter.h"
#include "markup/line/LineFit.h"
#include "markup/line/MarkupWriter.h"
#include "markup/line/TextLimits.h"
#include "markup/settings/Rules.h"
#include "markup/settings/Settings.h"

using namespace tintwright;

namespace {

constexpr TextLimits kPageLimits = kPageTextLimits;

// How many UTF-16 units the page's string takes for well-formed UTF-8: one per code point,
// two for a code point above U+FFFF. The page cuts its own string with these lengths.
std::uint32_t Utf16Length(std::string_view utf8) {
  std::uint32_t units = 0;
  for (const char c : utf8) {
    const auto byte = static_cast<unsigned char>(c);
    units += ((byte & 0xC0) != 0x80 ? 1 : 0) + (byte >= 0xF0 ? 1 : 0);
  }
  return units;
}

std::uint32_t AddressOf(const void* p) { return static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(p)); }

// A stop as the page holds it: its colour and its place in hundredths of a percent, or
// kNoPosition.
constexpr std::uint32_t kNoPosition = 0xFFFFFFFF;
// A letter's preview colour where it has none (a space left plain): no TColor is this.
constexpr TColor kNoColour = 0xFFFFFFFF;
struct PageStop {
  TColor colour;
  std::uint32_t position;
};

PageStop PageStopOf(const ColourStop& stop) { return {stop.colour, stop.position.value_or(kNoPosition)}; }
ColourStop ColourStopOf(const PageStop& stop) {
  return {stop.colour, stop.position == kNoPosition ? std::nullopt : std::optional<std::uint32_t>(stop.position)};
}

// A piece of text the page wrote into the module: where it starts and its bytes.
struct Slice {
  const char* data;
  std::uint32_t size;
  std::string_view View() const { return {data, size}; }
};

// Texts handed back to the page: their count, then where each starts and its size, which the
// page reads in place. Kept until the page releases them.
class PageStrings {
 public:
  void Add(std::string text) { items_.push_back(std::move(text)); }
  void Add(std::string_view text) { items_.emplace_back(text); }
  const std::uint32_t* Table() {
    table_ = {static_cast<std::uint32_t>(items_.size())};
    for (const std::string& item : items_) {
      table_.push_back(AddressOf(item.data()));
      table_.push_back(static_cast<std::uint32_t>(item.size()));
    }
    return table_.data();
  }

 private:
  std::vector<std::string> items_;
  std::vector<std::uint32_t> table_;
};

// count pairs of slices, a setting's name and its value each: the settings the page names.
SettingValues ValuesOf(const Slice* pairs, std::size_t count) {
  SettingValues values;
  for (std::size_t i = 0; i < count; ++i) {
    if (const SettingInfo* info = SettingNamed(pairs[2 * i].View()))
      values.emplace_back(info->setting, pairs[2 * i + 1].View());
  }
  return values;
}

// One line of a setting for the catalogue: name, key, kind, label, least, most, its default
// on the page, whether it is the tool's operand, and its help.
void AddSetting(PageStrings& out, const SettingInfo& info, const SettingValues& defaults) {
  static constexpr std::string_view kKinds[] = {"flag", "count", "name", "names", "stops", "colour", "text"};
  std::string value;
  for (const auto& [setting, text] : defaults) {
    if (setting == info.setting) value = text;
  }
  for (std::string field :
       {std::string(info.name), std::string(info.key), std::string(kKinds[static_cast<int>(info.kind)]),
        std::string(info.label), std::to_string(info.least), std::to_string(info.most), value,
        std::string(info.setting == Setting::Text ? "1" : ""), HelpOf(info)}) {
    out.Add(std::move(field));
  }
}

// The catalogue as the page reads it: for each setting the page shows, nine texts (AddSetting),
// then its choices' count and for each its name, description and what more the page shows of
// it: the decorations a format shows, separated by commas.
PageStrings* Catalogue() {
  auto* out = new PageStrings;
  const SettingValues defaults = PageValues(Settings{});
  for (const SettingInfo& info : SettingCatalogue()) {
    if (info.label.empty() && info.key.empty() && info.kind != SettingKind::Names) continue;
    AddSetting(*out, info, defaults);
    std::vector<std::pair<Choice, std::string>> choices;
    if (info.choices != nullptr) {
      for (const Choice& choice : info.choices()) {
        if (choice.toolOnly) continue;
        std::string more;
        if (info.setting == Setting::Format) {
          const Decorations shown = OutputFormatNamed(choice.name)->decorations;
          for (const DecorationInfo& d : DecorationTable()) {
            if (shown.Has(d.decoration)) more.append(more.empty() ? "" : ",").append(d.name);
          }
        }
        choices.push_back({choice, more});
      }
    }
    if (info.setting == Setting::Format) {
      choices.push_back(
          {{kCustomFormatChoice, "your own text for each letter, with {letter}, {rrggbb} and the like"}, ""});
    }
    out->Add(std::to_string(choices.size()));
    for (const auto& [choice, more] : choices) {
      out->Add(choice.name);
      out->Add(choice.description);
      out->Add(more);
    }
  }
  return out;
}

// Notes on a result, each three texts, in one string: a unit separator (U+001F) after each
// text. No note holds one: messages quote control characters, and names and values hold none.
class Notes {
 public:
  void Add(std::string_view text) { text_.append(text).append(1, '\x1f'); }
  const std::string& Text() const { return text_; }

 private:
  std::string text_;
};

// One result, kept until the page releases it: the markup with each letter's length in the
// page's string and preview colour, and what the page shows beside it (notes). With motion,
// each line's loop, from which the preview's colours of any frame are worked out in place.
struct PageMarkup {
  std::string markup;
  std::string letterText;  // the letters one after another, without the line breaks between lines
  std::vector<std::uint32_t> letterUnits;
  std::vector<TColor> letterColours;  // 0x00BBGGRR
  Notes notes;
  std::vector<TColor> letterTextColours;  // highlighted: the text's colour on each letter's, else kNoColour
  std::vector<std::uint32_t> lineStarts;  // where each line's letters start
  std::vector<LineLoop> loops;            // with motion, one a line
  std::uint32_t frames = 1;               // the most frames of any line
  Components (*shown)(Components) = nullptr;
  bool highlight = false;
};

// Where the page finds a PageMarkup's parts: thirteen 32-bit words it reads in place, rather
// than asking part by part.
struct PageView {
  std::uint32_t markup;
  std::uint32_t markupSize;
  std::uint32_t letterCount;
  std::uint32_t letterUnits;
  std::uint32_t letterColours;
  std::uint32_t notes;
  std::uint32_t notesSize;
  std::uint32_t letterTextColours;  // letterCount of them
  std::uint32_t lineCount;
  std::uint32_t lineStarts;  // lineCount of them
  std::uint32_t letterText;
  std::uint32_t letterTextSize;
  std::uint32_t frames;
};

// Puts a letter's colour (none: left plain) in the preview's words at i, as the format's
// reader shows it, and the text's colour on it where the letters are highlighted.
void PutPreviewColour(PageMarkup& page, std::size_t i, const std::optional<Components>& colour) {
  const std::optional<Components> seen = colour && page.shown ? page.shown(*colour) : colour;
  page.letterColours[i] = seen ? PreviewColor(*seen) : kNoColour;
  page.letterTextColours[i] = seen && page.highlight ? PreviewColor(TextColourOn(*seen)) : kNoColour;
}

// The name a look goes by in the page's style.
std::string_view LookName(Look look) {
  switch (look) {
    case Look::Paper:
      return "paper";
    case Look::Chat:
      return "chat";
    case Look::CodeBlock:
      return "code";
    case Look::Terminal:
      return "terminal";
    case Look::Motd:
      return "motd";
  }
  return "paper";
}

// The markup's length as its destination counts it. A TAB animation's frames go into a file,
// not into chat: its lines are no chat lines.
LengthMeasure MeasureOf(const PageSettings& page, std::string_view markup) {
  const Settings& s = page.settings;
  const bool unlimited = s.custom.has_value() || !s.yamlName.empty() || s.quote != LineQuote::None || s.motd;
  return MeasureMarkup(markup, s.format, unlimited);
}

// Whether the markup passes a limit its destination keeps.
bool MeterPassed(const PageSettings& page, std::string_view markup) {
  const LengthMeasure measure = MeasureOf(page, markup);
  return std::any_of(measure.lines.begin(), measure.lines.end(), [](const MeterLine& line) { return line.passed; });
}

// The notes on a request's settings, each three texts: a kind, a setting's name (or none) and
// a text. "error": the setting's value or a rule refused, or the text the tool refuses to move
// (noted on the motion) or refuses otherwise (noted on the text), and its sentence; "idle": a
// setting whose control does nothing now, and why, in the page's words; "offered": a setting with the names its control
// offers now; "value": a setting with the value its control shows; "look": how the preview
// shows the letters ("paper" and its CSS colour or "shade", the dark of game chats; "chat",
// "code" or "terminal"); "meter" and "meter-passed": a line of the length meter, the second
// where a limit is passed; "warning": the tool's words for a message past its limit; "fix"
// (AddFixes): a setting and the value that brings the markup within its limit, and its label.
void AddNotes(Notes& notes, const PageSettings& page, std::string_view markup,
              const std::optional<LineNotice>& refusal = std::nullopt) {
  const auto note = [&notes](std::string_view kind, std::string_view setting, const std::string& text) {
    notes.Add(kind);
    notes.Add(setting);
    notes.Add(text);
  };
  if (page.error) note("error", InfoOf(page.error->setting).name, page.error->message);
  if (refusal) {
    // A line in motion is refused for its frames; any other refusal is the text's.
    const bool frames =
        refusal->kind == LineNoticeKind::TooManyFrames || refusal->kind == LineNoticeKind::TooLongForFrames;
    note("error", InfoOf(frames ? Setting::Animate : Setting::Text).name, refusal->sentence);
  }
  for (std::size_t i = 0; i < page.idle.size(); ++i) note("idle", InfoOf(page.idle[i]).name, page.why[i]);
  std::string offered;
  for (const std::string_view name : page.shownDecorations) offered.append(offered.empty() ? "" : ",").append(name);
  note("offered", InfoOf(Setting::Decorations).name, offered);
  for (const auto& [setting, value] : page.shown) note("value", InfoOf(setting).name, value);
  const std::string paper = page.settings.dark ? "shade" : "#" + HexOf(page.settings.background);
  note("look", {}, std::string(LookName(page.look)) + (page.look == Look::Paper ? " " + paper : ""));
  if (page.error || refusal) return;
  const LengthMeasure measure = MeasureOf(page, markup);
  for (const MeterLine& line : measure.lines) note(line.passed ? "meter-passed" : "meter", {}, line.text);
  if (!measure.warning.empty()) note("warning", {}, measure.warning);
}

// The Markup box's text for the page's settings, as the tool writes it for them: without the
// last line feed. Where the tool would refuse the text, none, and refusal is the first it
// refuses, as the tool says it after its name.
std::string MarkupText(const Settings& settings, std::optional<LineNotice>& refusal) {
  std::string written;
  StringSink sink(written);
  LineOutput output(MarkupOptionsOf(settings), FrameOptionsOf(settings, Wording::Page), sink,
                    [&refusal](const LineNotice& notice) {
                      if (notice.Refused() && !refusal) refusal = notice;
                    });
  const std::string_view text = settings.text ? std::string_view(*settings.text) : std::string_view();
  if (settings.lines)
    output.Lines(text);
  else
    output.Text(text);
  output.End();
  if (refusal) return {};
  if (written.ends_with('\n')) written.pop_back();
  return written;
}

// Each line's loop, for the preview to play: the letters' colours still, and the places they
// take on the loop, as the tool's frames move them.
void AddLoops(PageMarkup& result, const MarkupLetters& generated, const MarkupOptions& options, Motion motion) {
  MarkupWriter writer(options);
  const std::span<const std::string_view> letters(generated.letters);
  for (std::size_t line = 0; line < generated.lineStarts.size(); ++line) {
    const std::size_t begin = generated.lineStarts[line];
    const std::size_t end = line + 1 < generated.lineStarts.size() ? generated.lineStarts[line + 1] : letters.size();
    result.loops.push_back(LoopOf(writer, letters.subspan(begin, end - begin), motion, line));
    result.frames = std::max(result.frames, static_cast<std::uint32_t>(result.loops.back().Frames()));
  }
}

// values with setting's value put in place of the one they hold.
SettingValues WithValue(SettingValues values, Setting setting, const std::string& value) {
  std::erase_if(values, [setting](const auto& pair) { return pair.first == setting; });
  values.emplace_back(setting, value);
  return values;
}

// The length the settings' markup takes as its destination's limit counts it, if it passes no
// limit: the longest line's UTF-16 units in chat, the message's characters in Discord.
std::optional<std::size_t> FittingLength(const SettingValues& values) {
  const PageSettings page = ReadPageSettings(values);
  if (page.error) return std::nullopt;
  std::optional<LineNotice> refusal;
  const std::string markup = MarkupText(page.settings, refusal);
  const OutputFormat& format = page.settings.format;
  const LengthMeasure measure = MeasureMarkup(markup, format, false);
  if (refusal || std::any_of(measure.lines.begin(), measure.lines.end(), [](const MeterLine& l) { return l.passed; }))
    return std::nullopt;
  if (format.lineLimit == 0) return LineLength(markup, format);
  std::size_t longest = 0;
  for (std::size_t start = 0; start <= markup.size();) {
    const std::size_t end = std::min(markup.find('\n', start), markup.size());
    longest = std::max(longest, LineLength(std::string_view(markup).substr(start, end - start), format));
    start = end + 1;
  }
  return longest;
}

// Where the markup passes its destination's limit, the fixes that fit, each a note "fix" with
// the setting and the value it takes ("group=2") and its label: first the finest group with
// which every line fits, each line's as --fit finds it; then, in chat, the format that leaves
// the colours to the server, whose line holds no code for each letter.
void AddFixes(Notes& notes, const SettingValues& values, const PageSettings& page, const MarkupLetters& generated,
              const MarkupOptions& options) {
  const OutputFormat& format = page.settings.format;
  // A message's one line shares its limit with the frame around it, and the line feeds.
  const std::size_t frame = LineLength(format.outputOpen, format) + LineLength(format.outputClose, format) + 2;
  const std::size_t limit = format.lineLimit != 0 ? format.lineLimit : format.messageLimit - frame;
  const auto fix = [&notes](Setting setting, const std::string& value, const std::string& label) {
    notes.Add("fix");
    notes.Add(std::string(InfoOf(setting).name) + "=" + value);
    notes.Add(label);
  };
  LineFitter fitter(options, limit);
  std::size_t group = 0;
  const std::span<const std::string_view> letters(generated.letters);
  for (std::size_t line = 0; line < generated.lineStarts.size() && options.format.gradientOpen.empty(); ++line) {
    const std::size_t begin = generated.lineStarts[line];
    const std::size_t end = line + 1 < generated.lineStarts.size() ? generated.lineStarts[line + 1] : letters.size();
    const std::optional<LineFitter::Fitted> fitted = fitter.Fit(letters.subspan(begin, end - begin), line);
    group = fitted && group != SIZE_MAX ? std::max(group, fitted->group) : SIZE_MAX;
  }
  if (group != 0 && group != SIZE_MAX && group != page.settings.group) {
    const SettingValues grouped = WithValue(values, Setting::Group, std::to_string(group));
    std::string label(InfoOf(Setting::Group).label);
    label[0] = static_cast<char>(label[0] - 'A' + 'a');
    if (const auto length = FittingLength(grouped))
      fix(Setting::Group, std::to_string(group),
          std::to_string(group) + " " + label + " (" + std::to_string(*length) + ")");
  }
  for (const OutputFormat& mixed : OutputFormats()) {
    if (mixed.gradientOpen.empty() || format.family != CodeFamily::Minecraft || format.lineLimit == 0 ||
        !format.gradientOpen.empty())
      continue;
    if (const auto length = FittingLength(WithValue(values, Setting::Format, std::string(mixed.name))))
      fix(Setting::Format, std::string(mixed.name), std::string(mixed.name) + " (" + std::to_string(*length) + ")");
  }
}

PageMarkup* Generate(const SettingValues& values, Reading reading) {
  auto* result = new PageMarkup;
  const PageSettings page = ReadPageSettings(values, reading);
  if (page.error) {
    AddNotes(result->notes, page, {});
    return result;
  }
  MarkupOptions options = MarkupOptionsOf(page.settings);
  options.maxLetters = kPageLimits.maxLetters;
  // The letters are views into the text, which must outlive them; several lines are coloured
  // as the tool colours the lines of its standard input.
  const std::string text = page.settings.text.value_or("");
  MarkupLetters generated = GenerateMarkupLetters(text, options, page.settings.lines);
  // The box holds the tool's bytes, still lines, frames, TAB animations and quoted lines alike.
  std::optional<LineNotice> refusal;
  result->markup = MarkupText(page.settings, refusal);
  AddNotes(result->notes, page, result->markup, refusal);
  if (refusal) return result;
  if (reading == Reading::Controls && MeterPassed(page, result->markup))
    AddFixes(result->notes, values, page, generated, options);
  result->shown = options.custom ? nullptr : options.format.shown;
  // A format with nothing before its letters and no tag around them (plain) writes no colour.
  const bool colourless = !options.custom && !options.format.putBefore && options.format.gradientOpen.empty();
  result->highlight = options.highlight;
  const std::size_t count = generated.letters.size();
  result->letterUnits.reserve(count);
  result->letterColours.resize(count);
  result->letterTextColours.resize(count);
  for (std::size_t i = 0; i < count; ++i) {
    result->letterText.append(generated.letters[i]);
    result->letterUnits.push_back(Utf16Length(generated.letters[i]));
    PutPreviewColour(*result, i, colourless ? std::optional<Components>{} : generated.colours[i]);
  }
  for (const std::size_t start : generated.lineStarts) result->lineStarts.push_back(static_cast<std::uint32_t>(start));
  const Motion motion = FrameOptionsOf(page.settings).motion;
  if (motion != Motion::None && !colourless) AddLoops(*result, generated, options, motion);
  return result;
}

// What --format auto reads, as a program hands it on: four slices, the values of
// kAutoVariables, each taken where its bit of set is, and whether standard output is a terminal.
TerminalEnvironment EnvironmentOf(const Slice* values, std::uint32_t set, bool terminal) {
  const auto value = [&](int i) {
    return (set >> i & 1) != 0 ? std::optional<std::string_view>(values[i].View()) : std::nullopt;
  };
  return {value(0), value(1), value(2), value(3), terminal};
}

// The settings a program's options give, checked once for all the lines coloured with them,
// and the output they are written through, kept from one text to the next for the colours it
// has worked out.
struct ProgramSettings {
  Settings settings;
  MarkupOptions markup;
  FrameOptions frames;
  std::string faulted;  // the option at fault, as the program names it; empty: none
  std::string error;
  std::string written;
  StringSink sink{written};
  std::optional<LineNotice> refusal;
  std::unique_ptr<LineOutput> output;
  std::string refusedOption;
  std::string textError;       // why the last text cannot be one line
  std::uint32_t view[6] = {};  // where the last result's three texts lie, and their sizes
};

// Whether a program gives a setting as an option: every setting that bears on lines. The
// colours are the program's first argument, and several lines its own call.
bool ProgramOption(const SettingInfo& info) {
  constexpr Setting kNot[] = {Setting::Text,       Setting::From,  Setting::To,          Setting::Colours,
                              Setting::Preset,     Setting::Lines, Setting::ListPresets, Setting::Play,
                              Setting::Background, Setting::Dark,  Setting::Help,        Setting::Version};
  return info.tool && std::find(std::begin(kNot), std::end(kNot), info.setting) == std::end(kNot);
}

// The option a program names for an error: a decoration the format cannot show is named as
// the program gave it, bold or obfuscated, rather than as the list they are kept in.
std::string FaultedOption(const Settings& settings, Setting setting) {
  if (setting == Setting::Decorations && !settings.custom) {
    for (const DecorationInfo& d : DecorationTable()) {
      if (settings.decorations.Has(d.decoration) && !settings.format.decorations.Has(d.decoration))
        return std::string(d.name);
    }
  }
  // A preset is named as the colours it stands for.
  return CodeName(InfoOf(setting == Setting::Preset ? Setting::Colours : setting).name);
}

// The settings a program gives: its options' values, its colours (a list of stops, or a
// preset's name) and the format it writes unless told. The format the page's menu calls
// custom is --custom's own.
ProgramSettings* ReadProgramSettings(const SettingValues& values, std::string_view colours, bool preset,
                                     std::string_view format, const TerminalEnvironment& environment) {
  auto* read = new ProgramSettings;
  Settings& s = read->settings;
  const auto given = [&values](Setting setting) {
    return std::any_of(values.begin(), values.end(), [setting](const auto& value) { return value.first == setting; });
  };
  const bool custom = given(Setting::Custom);
  // No colours where random ones stand in their place; the tool's own format where --yaml has one.
  std::optional<SettingError> error;
  if (!colours.empty() || preset)
    error = ApplySetting(s, preset ? Setting::Preset : Setting::Colours, colours, Wording::Code);
  if (!error && !custom && !given(Setting::Format) && !given(Setting::Yaml))
    error = ApplySetting(s, Setting::Format, format, Wording::Code);
  for (const auto& [setting, value] : values) {
    if (!error && !(setting == Setting::Format && custom && value == kCustomFormatChoice))
      error = ApplySetting(s, setting, value, Wording::Code);
  }
  if (!error) error = BrokenRule(s, RuleKeeper::Tool, Wording::Code);
  if (error) {
    read->faulted = FaultedOption(s, error->setting);
    read->error = std::move(error->message);
    return read;
  }
  ResolveAutoFormat(s, environment);
  if (s.random != 0 && !s.seed) s.seed = ClockSeed();
  read->markup = MarkupOptionsOf(s);
  read->frames = FrameOptionsOf(s, Wording::Code);
  return read;
}

// Why text cannot be coloured as one line, as the tool takes its operand; empty where it can,
// or where it is several lines.
std::string OneLineRefusal(std::string_view text, bool lines) {
  if (Settings one; !lines && text.find_first_of("\r\n") != std::string_view::npos) {
    if (const auto error = ApplySetting(one, Setting::Text, text, Wording::Code)) return error->message;
  }
  return {};
}

// What a program's call on text gives: the output as the tool writes it for that text as its
// operand, or with lines for its standard input, without the last line feed; or the option at
// fault and why. Three texts, where view says.
const std::uint32_t* ProgramOutput(ProgramSettings& read, std::string_view text, bool lines) {
  read.written.clear();
  read.refusal.reset();
  read.textError.clear();
  read.textError = OneLineRefusal(text, lines);
  if (read.error.empty() && read.textError.empty()) {
    if (read.output == nullptr) {
      read.output =
          std::make_unique<LineOutput>(read.markup, read.frames, read.sink, [&read](const LineNotice& notice) {
            if (notice.Refused() && !read.refusal) read.refusal = notice;
          });
    }
    read.output->Restart();
    if (lines) {
      read.output->Lines(text);
    } else {
      read.output->Text(text);
    }
    read.output->End();
    if (read.written.ends_with('\n')) read.written.pop_back();
  }
  const std::optional<LineNotice>& refusal = read.refusal;
  const bool frames =
      refusal && (refusal->kind == LineNoticeKind::TooManyFrames || refusal->kind == LineNoticeKind::TooLongForFrames);
  const bool refused = refusal || !read.textError.empty();
  read.refusedOption = refused ? CodeName(InfoOf(frames ? Setting::Animate : Setting::Text).name) : std::string();
  const std::string_view faulted = !read.error.empty() ? std::string_view(read.faulted) : read.refusedOption;
  const std::string_view why = !read.error.empty()       ? std::string_view(read.error)
                               : !read.textError.empty() ? std::string_view(read.textError)
                               : refusal                 ? std::string_view(refusal->sentence)
                                                         : std::string_view();
  const std::string_view written = read.error.empty() && !refused ? std::string_view(read.written) : std::string_view();
  std::uint32_t* view = read.view;
  for (const std::string_view part : {written, faulted, why}) {
    *view++ = AddressOf(part.data());
    *view++ = static_cast<std::uint32_t>(part.size());
  }
  return read.view;
}

}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE std::size_t tw_max_letters() { return kPageLimits.maxLetters; }
EMSCRIPTEN_KEEPALIVE std::size_t tw_max_bytes() { return kPageLimits.maxBytes; }
EMSCRIPTEN_KEEPALIVE std::size_t tw_max_letter_bytes() { return kPageLimits.maxLetterBytes; }

// Whether text keeps within the text box's limits.
EMSCRIPTEN_KEEPALIVE bool tw_fits(const char* text, std::size_t size) { return FitsLimits({text, size}, kPageLimits); }

// Which limit text passes first: 0 none, 1 the letters, 2 a letter's bytes, 3 the bytes.
EMSCRIPTEN_KEEPALIVE int tw_limit_passed(const char* text, std::size_t size) {
  return static_cast<int>(FirstLimitPassed({text, size}, kPageLimits));
}

// text holds three pieces one after the other: what stands before a change, what the change
// inserts and what stands after it. Returns how many UTF-16 units from the start of the
// inserted piece can go in, as FittingPrefix finds them.
EMSCRIPTEN_KEEPALIVE std::uint32_t tw_fitting_prefix(const char* text, std::size_t beforeSize, std::size_t insertedSize,
                                                     std::size_t afterSize, bool insertedWhole) {
  const std::string_view inserted{text + beforeSize, insertedSize};
  const std::size_t kept = FittingPrefix({text, beforeSize}, inserted, {text + beforeSize + insertedSize, afterSize},
                                         insertedWhole, kPageLimits);
  return Utf16Length(inserted.substr(0, kept));
}

// The lines of a text the page hands over in pieces of UTF-16, as a paste's are counted.
EMSCRIPTEN_KEEPALIVE LineCounter* tw_line_counter() { return new LineCounter; }
EMSCRIPTEN_KEEPALIVE void tw_count_lines(LineCounter* counter, const char16_t* units, std::size_t count) {
  counter->Add({units, count});
}
EMSCRIPTEN_KEEPALIVE std::size_t tw_first_line_length(const LineCounter* counter) { return counter->FirstLineLength(); }
EMSCRIPTEN_KEEPALIVE std::size_t tw_lines(const LineCounter* counter) { return counter->Lines(); }
EMSCRIPTEN_KEEPALIVE void tw_line_counter_release(LineCounter* counter) { delete counter; }

// Each of these returns texts to read through tw_strings_table and free with tw_strings_release.
EMSCRIPTEN_KEEPALIVE PageStrings* tw_catalogue() { return Catalogue(); }
EMSCRIPTEN_KEEPALIVE const std::uint32_t* tw_strings_table(PageStrings* strings) { return strings->Table(); }
EMSCRIPTEN_KEEPALIVE void tw_strings_release(PageStrings* strings) { delete strings; }

// Which format goes where, in the page's words: for each place text goes, the format and
// settings to use there.
EMSCRIPTEN_KEEPALIVE PageStrings* tw_guide() {
  auto* out = new PageStrings;
  for (const GuideLine& line : FormatGuide(Wording::Page)) {
    out->Add(line.where);
    out->Add(line.use);
  }
  return out;
}

// count key and value pairs of an address, then unreadCount keys whose values it could not
// read: the values taken, a setting's name and its value each, after what is said of those
// left out and their keys.
EMSCRIPTEN_KEEPALIVE PageStrings* tw_read_address(const Slice* pairs, std::size_t count, std::size_t unreadCount) {
  std::vector<std::pair<std::string, std::string>> given;
  for (std::size_t i = 0; i < count; ++i) given.emplace_back(pairs[2 * i].View(), pairs[2 * i + 1].View());
  std::vector<std::string> unread;
  for (std::size_t i = 0; i < unreadCount; ++i) unread.emplace_back(pairs[2 * count + i].View());
  const AddressSettings read = ReadAddress(given, unread);
  auto* out = new PageStrings;
  out->Add(read.said);
  out->Add(std::to_string(read.ignored.size()));
  for (const std::string& key : read.ignored) out->Add(key);
  for (const auto& [setting, value] : read.values) {
    out->Add(InfoOf(setting).name);
    out->Add(value);
  }
  return out;
}

// The address's keys and values, in pairs, for count pairs of settings as the page holds them.
EMSCRIPTEN_KEEPALIVE PageStrings* tw_address(const Slice* pairs, std::size_t count) {
  auto* out = new PageStrings;
  for (const auto& [key, value] : AddressOf(ValuesOf(pairs, count))) {
    out->Add(key);
    out->Add(value);
  }
  return out;
}

// The tool's command line for count pairs of settings, or none (an empty text) where the
// settings have no markup.
EMSCRIPTEN_KEEPALIVE PageStrings* tw_command(const Slice* pairs, std::size_t count) {
  auto* out = new PageStrings;
  const PageSettings page = ReadPageSettings(ValuesOf(pairs, count));
  out->Add(page.error ? std::string() : CommandOf(page.settings));
  return out;
}

// The tool run on count arguments with input (input: the last slice) as its standard input:
// its exit status, then what it wrote to standard output and to standard error.
EMSCRIPTEN_KEEPALIVE PageStrings* tw_run(const Slice* args, std::size_t count) {
  std::vector<std::string_view> words;
  for (std::size_t i = 0; i + 1 < count; ++i) words.push_back(args[i].View());
  std::string written, said;
  OutputWriter out(written);
  OutputWriter errors(said);
  const int status = RunTool(words, count > 0 ? args[count - 1].View() : std::string_view(), out, errors);
  out.Flush();
  errors.Flush();
  auto* result = new PageStrings;
  result->Add(std::to_string(status));
  result->Add(std::move(written));
  result->Add(std::move(said));
  return result;
}

// The options a program gives (ProgramOption), for each its name as a program's option, its
// name in the catalogue, kind, least, most and the count of its choices, then their names.
EMSCRIPTEN_KEEPALIVE PageStrings* tw_program_options() {
  static constexpr std::string_view kKinds[] = {"flag", "count", "name", "names", "stops", "colour", "text"};
  auto* out = new PageStrings;
  for (const SettingInfo& info : SettingCatalogue()) {
    if (!ProgramOption(info)) continue;
    out->Add(CodeName(info.name));
    out->Add(info.name);
    out->Add(kKinds[static_cast<int>(info.kind)]);
    out->Add(std::to_string(info.least));
    out->Add(std::to_string(info.most));
    const std::vector<Choice> choices = info.choices != nullptr ? info.choices() : std::vector<Choice>{};
    out->Add(std::to_string(choices.size()));
    for (const Choice& choice : choices) out->Add(choice.name);
  }
  return out;
}

// count pairs of a setting's name in the catalogue and its value, as a program's options give
// them, then its colours (a preset's name where preset), the format it writes unless told and
// the environment (EnvironmentOf), read and checked once: the handle to colour lines with and
// release with tw_program_release.
EMSCRIPTEN_KEEPALIVE ProgramSettings* tw_program_settings(const Slice* pairs, std::size_t count, bool preset,
                                                          std::uint32_t set, bool terminal) {
  const Slice* rest = pairs + 2 * count;
  return ReadProgramSettings(ValuesOf(pairs, count), rest[0].View(), preset, rest[1].View(),
                             EnvironmentOf(rest + 2, set, terminal));
}

// The names a program may choose from beside its options: the count of presets and their
// names, then the formats'; then the variables --format auto reads.
EMSCRIPTEN_KEEPALIVE PageStrings* tw_program_names() {
  auto* out = new PageStrings;
  for (const char* variable : kAutoVariables) out->Add(std::string_view(variable));
  for (const Setting setting : {Setting::Preset, Setting::Format}) {
    const std::vector<Choice> choices = InfoOf(setting).choices();
    out->Add(std::to_string(choices.size()));
    for (const Choice& choice : choices) out->Add(choice.name);
  }
  return out;
}
EMSCRIPTEN_KEEPALIVE void tw_program_release(ProgramSettings* read) { delete read; }

// The output for text (see ProgramOutput): six words, where the output, the option at fault
// (or none) and why (or none) lie and their sizes; valid until the next call with read.
EMSCRIPTEN_KEEPALIVE const std::uint32_t* tw_program_output(ProgramSettings* read, const char* text, std::size_t size,
                                                            bool lines) {
  return ProgramOutput(*read, {text, size}, lines);
}

// The letters of text with the colours their readers see: for each, the letter and its colour
// as '#rrggbb', or '' where it is left plain; after the error, as tw_program_output's last two.
EMSCRIPTEN_KEEPALIVE PageStrings* tw_program_letters(const ProgramSettings* read, const char* text, std::size_t size,
                                                     bool lines) {
  auto* out = new PageStrings;
  const std::string refused = read->error.empty() ? OneLineRefusal({text, size}, lines) : std::string();
  out->Add(!refused.empty() ? CodeName(InfoOf(Setting::Text).name) : read->faulted);
  out->Add(!refused.empty() ? refused : read->error);
  if (!read->error.empty() || !refused.empty()) return out;
  const MarkupLetters letters = GenerateMarkupLetters({text, size}, read->markup, lines);
  // A format that writes no colour (plain) leaves every letter as its reader's text is.
  const MarkupOptions& options = read->markup;
  const bool colourless = !options.custom && !options.format.putBefore && options.format.gradientOpen.empty();
  for (std::size_t i = 0; i < letters.letters.size(); ++i) {
    out->Add(letters.letters[i]);
    const std::optional<Components> shown = colourless ? std::nullopt : letters.shown[i];
    std::string colour;
    if (shown) {
      colour = "#000000";
      PutLowerHex(colour.data() + 1, *shown);
    }
    out->Add(std::move(colour));
  }
  return out;
}

// The tool run on input handed on in pieces as a program reads it (ToolSession), and what it
// has written since it was last asked.
struct Session {
  std::string written, said;
  OutputWriter out{written}, errors{said};
  ToolSession tool;
  Session(std::span<const std::string_view> args, const TerminalEnvironment& environment)
      : tool(args, environment, out, errors) {}
};

// A run of the tool on count arguments, then the environment (EnvironmentOf): release it with
// tw_session_release.
EMSCRIPTEN_KEEPALIVE Session* tw_session_start(const Slice* args, std::size_t count, std::uint32_t set, bool terminal) {
  std::vector<std::string_view> words;
  for (std::size_t i = 0; i < count; ++i) words.push_back(args[i].View());
  return new Session(words, EnvironmentOf(args + count, set, terminal));
}
EMSCRIPTEN_KEEPALIVE bool tw_session_reading(const Session* session) { return session->tool.Reading(); }
EMSCRIPTEN_KEEPALIVE void tw_session_feed(Session* session, const char* bytes, std::size_t size) {
  session->tool.Feed({bytes, size});
}
// What the run wrote to standard output and to standard error since the last call.
EMSCRIPTEN_KEEPALIVE PageStrings* tw_session_take(Session* session) {
  auto* out = new PageStrings;
  out->Add(std::exchange(session->written, {}));
  out->Add(std::exchange(session->said, {}));
  return out;
}
// Ends the input: the exit status, once tw_session_take has taken the rest.
EMSCRIPTEN_KEEPALIVE int tw_session_end(Session* session) { return session->tool.End(); }
EMSCRIPTEN_KEEPALIVE void tw_session_release(Session* session) { delete session; }

// A list of stops as the tool takes it: the address of three words, the stop count, where the
// stops lie (a colour and a position each) and the error, empty when the list was taken.
// Valid until the next call.
EMSCRIPTEN_KEEPALIVE const std::uint32_t* tw_parse_stops(const char* text, std::size_t size) {
  static std::vector<PageStop> stops;
  static std::string error;
  static std::uint32_t result[3];
  ParsedStops parsed = ParseColourStops({text, size});
  stops.clear();
  for (const ColourStop& stop : parsed.stops) stops.push_back(PageStopOf(stop));
  error = std::move(parsed.error);
  result[0] = static_cast<std::uint32_t>(stops.size());
  result[1] = AddressOf(stops.data());
  result[2] = AddressOf(error.c_str());
  return result;
}

// count stops written as the tool takes them, "#RRGGBB[ P%],...". Valid until the next call.
EMSCRIPTEN_KEEPALIVE const char* tw_stops_text(const PageStop* stops, std::size_t count) {
  static std::string text;
  std::vector<ColourStop> list;
  for (std::size_t i = 0; i < count; ++i) list.push_back(ColourStopOf(stops[i]));
  text = StopsText(list);
  return text.c_str();
}

// Turns count stops round in place: the last first, each where its mirror image stands.
EMSCRIPTEN_KEEPALIVE void tw_reverse_stops(PageStop* stops, std::size_t count) {
  std::reverse(stops, stops + count);
  for (std::size_t i = 0; i < count; ++i) {
    if (stops[i].position != kNoPosition) stops[i].position = kWholeLine - stops[i].position;
  }
}

// The colour of a stop put after stop index of the stops that count pairs of settings (a name
// and a value each, as the page's controls hold them) give: the ramp's own there, in their
// colour space and hue mode, so that the colours stay as they were until it is changed. While
// a setting is refused, the stop's own colour.
EMSCRIPTEN_KEEPALIVE TColor tw_new_stop_colour(const Slice* pairs, std::size_t count, std::size_t index) {
  const PageSettings page = ReadPageSettings(ValuesOf(pairs, count));
  const Settings& read = page.settings;
  if (page.error || index >= read.stops.size()) return index < read.stops.size() ? read.stops[index].colour : clRed;
  return ColourAfterStop({read.stops, read.space, read.hue}, index);
}

// count random colour stops drawn from seed, as the tool's --random draws them, written as the
// tool takes them ("#RRGGBB,..."), for the page's Random colours: its address keeps the stops,
// not the seed. Valid until the next call.
EMSCRIPTEN_KEEPALIVE const char* tw_random_stops(std::size_t count, std::uint32_t seed) {
  static std::string text;
  std::vector<ColourStop> stops;
  for (const TColor colour : RandomColours(count, seed)) stops.push_back({colour, std::nullopt});
  text = StopsText(stops);
  return text.c_str();
}

// The markup of count pairs of settings (a name and a value each, well-formed UTF-8), as the
// page's controls give them or, strictly, as a command line would (a setting that can do
// nothing beside the others is then refused). Fills *view and returns the handle to release
// with tw_release.
EMSCRIPTEN_KEEPALIVE PageMarkup* tw_generate(const Slice* pairs, std::size_t count, bool strictly, PageView* view) {
  PageMarkup* page = Generate(ValuesOf(pairs, count), strictly ? Reading::Command : Reading::Controls);
  *view = {AddressOf(page->markup.data()),
           static_cast<std::uint32_t>(page->markup.size()),
           static_cast<std::uint32_t>(page->letterUnits.size()),
           AddressOf(page->letterUnits.data()),
           AddressOf(page->letterColours.data()),
           AddressOf(page->notes.Text().data()),
           static_cast<std::uint32_t>(page->notes.Text().size()),
           AddressOf(page->letterTextColours.data()),
           static_cast<std::uint32_t>(page->lineStarts.size()),
           AddressOf(page->lineStarts.data()),
           AddressOf(page->letterText.data()),
           static_cast<std::uint32_t>(page->letterText.size()),
           page->frames};
  return page;
}

EMSCRIPTEN_KEEPALIVE void tw_release(PageMarkup* page) { delete page; }

// Puts the letters' colours in frame (any number: each line goes round its own loop) in the
// words the result's view points at, in place of those before.
EMSCRIPTEN_KEEPALIVE void tw_frame_colours(PageMarkup* page, std::uint32_t frame) {
  std::vector<std::optional<Components>> colours;
  for (std::size_t line = 0; line < page->loops.size(); ++line) {
    const LineLoop& loop = page->loops[line];
    loop.FrameColours(frame % loop.Frames(), colours);
    const std::size_t begin = page->lineStarts[line];
    for (std::size_t j = 0; j < colours.size(); ++j) PutPreviewColour(*page, begin + j, colours[j]);
  }
}

// The words that stand for no value: a letter's colour where it has none, a stop's position.
EMSCRIPTEN_KEEPALIVE TColor tw_no_colour() { return kNoColour; }
EMSCRIPTEN_KEEPALIVE std::uint32_t tw_no_position() { return kNoPosition; }

// For the page's benchmark: microseconds per GenerateMarkup call on text in the window's two
// colours, over rounds calls, timed inside the module as markup_bench times it natively.
EMSCRIPTEN_KEEPALIVE double tw_time_generate_markup(const char* text, std::size_t size, std::uint32_t rounds) {
  std::size_t written = 0;
  const double began = emscripten_get_now();
  for (std::uint32_t i = 0; i < rounds; ++i) written += GenerateMarkup({text, size}, clRed, clBlue).markup.size();
  const double took = emscripten_get_now() - began;
  // What was written is used, so that no call can be left out.
  return written == 0 ? 0 : 1000 * took / rounds;
}

EMSCRIPTEN_KEEPALIVE const char* tw_utf8proc_version() { return utf8proc_version(); }
EMSCRIPTEN_KEEPALIVE const char* tw_unicode_version() { return utf8proc_unicode_version(); }

}  // extern "C"
