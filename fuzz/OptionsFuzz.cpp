// The tool's command line, built from the input as words, through the tool's own parser.
// - It either gives a configuration and says nothing, or says on standard error one line that
//   starts with the program's name and holds no control character, then where to find help.
// - The same options in another legal spelling (abbreviated, --opt=VALUE or --opt VALUE, an
//   option's letter with its value apart or joined, -h) give the same configuration, or both
//   fail.
// - --help as an option anywhere wins, whatever else is wrong.
// - A configuration keeps the rules the options make: two or more stops, a custom format with
//   no decorations, a format that shows the decorations asked, a count in range, TEXT one line,
//   a fold or a width but not both, a shift only over a fold, a highlight and --recolour only in
//   formats that do them, no shapes with a format that leaves the colours to its reader, random
//   stops alone, and a seed drawn from the clock said with the colours it gives; a TAB animation
//   in mc-hex or mc-x at an interval TAB takes, a play in ansi or ansi256, never both, quotes
//   only around lines that are not documents of their own, and a fit only in a format whose
//   lines have a limit, never in motion.
// - An option whose value may be left out (--play) takes it only after '='.
// Input: a list of words. Each starts with a byte: a raw word follows (up to a NUL), or an
// operand, or an option from the table with its spelling and, if it takes one, its value, raw
// or one of a few sound ones.

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cli/Messages.h"
#include "cli/Options.h"
#include "fuzz/FuzzSupport.h"
#include "markup/colour/WebColour.h"
#include "markup/line/LineFit.h"
#include "markup/line/Recolour.h"
#include "markup/settings/Settings.h"

namespace {

using namespace tintwright;
using fuzz::FuzzInput;

void Check(bool holds, const char* what) { fuzz::Check(holds, "options", what); }

struct Word {
  enum class Kind { Raw, Operand, Option } kind;
  const ScannedName* named = nullptr;  // null with Kind::Option: -h
  std::string value;                   // the raw word, the operand, or the option's value
  std::uint8_t spelling = 0;
  bool valueGiven = false;  // an option's value, where it may be left out
};

std::vector<const ScannedName*> TableOptions() {
  std::vector<const ScannedName*> all;
  for (const ScannedName& o : ToolOptionTable().longOptions) all.push_back(&o);
  return all;
}

// The shortest abbreviation of o that getopt_long takes for it: no other option starting with
// it does something else.
std::size_t ShortestAbbreviation(const ScannedName* o) {
  const std::string_view name = o->name;
  for (std::size_t length = 1; length < name.size(); ++length) {
    bool alone = true;
    for (const ScannedName* other : TableOptions()) {
      const bool alike = other->id == o->id && other->value == o->value;
      if (!alike && other->name.starts_with(name.substr(0, length))) alone = false;
      // An option spelt exactly so is taken for it.
      if (other != o && other->name == name.substr(0, length)) alone = false;
    }
    if (alone) return length;
  }
  return name.size();
}

// Values a command line might well hold for an option, by what its setting takes, so that
// sound ones come up often.
std::string SoundValue(const ScannedName& option, std::uint8_t pick) {
  static const std::vector<std::string> kColours = {"red",     "#0f0",          "0000FF", "HotPink",
                                                    "#ABCDEF", "rebeccapurple", " Red "};
  static const std::vector<std::string> kStops = {"red,blue", "#f00,lime 25%,blue", "red 0%,gold 50%,teal 100%",
                                                  "red 50%,blue 40%", "red"};
  static const std::vector<std::string> kCustom = {"{letter}", "<{RRGGBB}>{letter}", "{r},{g},{b}", "x", "{{}}"};
  static const std::vector<std::string> kNames = {"on", "tab-list_2", "123", "a b", std::string(65, 'n'), "-"};
  const SettingInfo& info = InfoOf(ToolOptionTable().meanings[static_cast<std::size_t>(option.id)].first);
  if (info.setting == Setting::Delay) {
    const std::int64_t delays[] = {100, 50, 60000, 10, 120, 9, 60001, 250};
    return std::to_string(delays[pick % 8]);
  }
  switch (info.kind) {
    case SettingKind::Colour:
      return kColours[pick % kColours.size()];
    case SettingKind::Stops:
      return kStops[pick % kStops.size()];
    case SettingKind::Text:
      return info.setting == Setting::Yaml ? kNames[pick % kNames.size()] : kCustom[pick % kCustom.size()];
    case SettingKind::Count: {
      const std::int64_t counts[] = {info.least, info.most, info.most + 1, info.least - 1,
                                     (info.least + info.most) / 2};
      return pick % 7 == 6 ? "07" : std::to_string(counts[pick % 5]);
    }
    case SettingKind::Name: {
      const std::vector<Choice> choices = info.choices();
      std::string name(choices[pick % choices.size()].name);
      if (pick % 3 == 0)
        std::transform(name.begin(), name.end(), name.begin(),
                       [](char c) { return c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c; });
      return name;
    }
    default:
      return {};
  }
}

std::vector<Word> ReadWords(FuzzInput& input) {
  const std::vector<const ScannedName*> table = TableOptions();
  std::vector<Word> words;
  while (!input.Empty() && words.size() < 24) {
    const std::uint8_t kind = input.Byte();
    if (kind % 8 == 0) {
      words.push_back({Word::Kind::Raw, nullptr, std::string(input.Word())});
    } else if (kind % 8 == 1) {
      // An operand that starts with '-' may be read as an option: it is a raw word.
      const std::string_view operand = input.Word();
      const bool plain = !operand.starts_with('-') || operand == "-";
      words.push_back({plain ? Word::Kind::Operand : Word::Kind::Raw, nullptr, std::string(operand)});
    } else {
      const std::size_t index = input.Byte() % (table.size() + 1);
      Word word{Word::Kind::Option, index < table.size() ? table[index] : nullptr, {}, input.Byte()};
      if (word.named != nullptr && word.named->value != HasValue::No) {
        const std::uint8_t source = input.Byte();
        // A value that may be left out is, now and then.
        word.valueGiven = word.named->value == HasValue::Required || source % 3 != 2;
        if (word.valueGiven)
          word.value = source % 2 == 0 ? std::string(input.Word()) : SoundValue(*word.named, source / 2);
      }
      words.push_back(std::move(word));
    }
  }
  return words;
}

// The letter o has as a short option, where it has one.
std::optional<char> LetterOf(const ScannedName* o) {
  for (const ScannedName& letter : ToolOptionTable().shortOptions) {
    if (letter.id == o->id) return letter.name[0];
  }
  return std::nullopt;
}

// The words as argv spells them; spelling is added to each option's own choice of spelling.
std::vector<std::string> Spelt(const std::vector<Word>& words, std::uint8_t shift) {
  std::vector<std::string> argv;
  for (const Word& word : words) {
    if (word.kind != Word::Kind::Option) {
      argv.push_back(word.value);
      continue;
    }
    const std::uint8_t spelling = static_cast<std::uint8_t>(word.spelling + shift);
    if (word.named == nullptr) {
      argv.emplace_back(spelling % 2 == 0 ? "-h" : "--help");
      continue;
    }
    if (const std::optional<char> letter = LetterOf(word.named); letter && spelling % 3 == 2) {
      const std::string option{'-', *letter};
      if (word.named->value == HasValue::No || !word.valueGiven) {
        argv.push_back(option);
      } else if (!word.value.empty() && spelling / 3 % 2 == 0) {  // an empty value joined would be none
        argv.push_back(option + word.value);
      } else {
        argv.push_back(option);
        argv.push_back(word.value);
      }
      continue;
    }
    const std::string_view name = word.named->name;
    const std::size_t shortest = ShortestAbbreviation(word.named);
    const std::size_t length = spelling % 2 == 0 ? name.size() : shortest + spelling / 4 % (name.size() - shortest + 1);
    std::string option = "--" + std::string(name.substr(0, length));
    if (word.named->value == HasValue::No || !word.valueGiven) {
      argv.push_back(option);
    } else if (word.named->value == HasValue::Optional || spelling / 2 % 2 == 0) {  // an optional one only so
      argv.push_back(option + "=" + word.value);
    } else {
      argv.push_back(option);
      argv.push_back(word.value);
    }
  }
  return argv;
}

struct Outcome {
  std::optional<ToolOptions> options;
  std::string errors;  // what was said on standard error
};

Outcome Parse(const std::vector<std::string>& argv) {
  const std::vector<std::string_view> args(argv.begin(), argv.end());
  ParsedArguments parsed = ParseArguments(args);
  Outcome outcome{std::move(parsed.options), {}};
  if (!parsed.error.empty()) {
    OutputWriter errors(outcome.errors);
    ReportError(errors, parsed.error);
    errors.Write(TryHelpLine());
    errors.Flush();
  }
  return outcome;
}

// Everything a configuration decides, written out so that two can be compared.
std::string Described(const ToolOptions& options) {
  const MarkupOptions& m = options.markup;
  std::string text = std::to_string(static_cast<int>(options.action)) + "|" + std::string(m.format.name) + "|" +
                     std::to_string(m.decorations.Bits()) + "|" + std::to_string(m.maxLetters) + "|" +
                     std::to_string(m.width) + "|" + (m.skipSpaces ? "plain|" : "|") +
                     std::string(NameOf(m.gradient.space)) + "|" + std::string(NameOf(m.gradient.hue)) + "|" +
                     std::to_string(m.repeat) + "|" + std::to_string(m.shift) + "|" + std::to_string(m.group) + "|" +
                     (m.highlight ? "highlight|" : "|") + (m.recolour ? "recolour|" : "|");
  // Stops drawn from the clock differ from run to run: only that they were drawn counts.
  if (!options.notice.empty()) text += "drawn " + std::to_string(m.gradient.stops.size());
  for (const ColourStop& stop : m.gradient.stops) {
    if (!options.notice.empty()) break;
    text += std::to_string(stop.colour) + "@" + (stop.position ? std::to_string(*stop.position) : "-") + ",";
  }
  if (m.custom) {
    text += "|custom:" + std::to_string(m.custom->letterSlots);
    for (const CustomFormat::Piece& piece : m.custom->pieces) {
      text += ":" + std::to_string(static_cast<int>(piece.part)) + piece.text;
    }
  }
  const FrameOptions& f = options.frames;
  text += "|" + std::string(NameOf(f.motion)) + "|" + f.yamlName + "|" + std::to_string(f.delay) + "|" +
          std::string(NameOf(f.quote)) + "|" + std::to_string(options.playRounds) + "|" + std::to_string(f.fit);
  return text + "|" + (options.text ? "text:" + *options.text : "lines");
}

void CheckOutcome(const Outcome& outcome) {
  if (outcome.options) {
    Check(outcome.errors.empty(), "a configuration, and something said on standard error");
    const ToolOptions& options = *outcome.options;
    if (options.action != ToolAction::Colour) return;
    const MarkupOptions& m = options.markup;
    Check(m.gradient.stops.size() >= 2, "fewer than two stops");
    Check(!m.custom || m.decorations.Empty(), "a custom format with decorations");
    Check(m.custom || m.format.decorations.Covers(m.decorations), "a decoration the format cannot show");
    Check(m.maxLetters == kEveryLetter || (m.maxLetters >= 1 && m.maxLetters <= MaxLettersLimit),
          "a letter count out of range");
    Check(m.width <= MaxLettersLimit, "a width out of range");
    Check(m.repeat == 0 || (m.repeat >= 2 && m.repeat <= MaxLettersLimit), "a repeat out of range");
    Check(m.group >= 1 && m.group <= MaxLettersLimit, "a group out of range");
    Check(m.repeat == 0 || m.width == 0, "a fold and a width");
    Check(m.shift == 0 || m.repeat != 0, "a shift without a fold");
    Check(!m.highlight || (!m.custom && m.format.highlights), "a highlight in a format that paints no background");
    Check(!m.recolour || (!m.custom && Recolours(m.format)), "recolouring a format whose codes cannot be told");
    if (!m.custom && !m.format.gradientOpen.empty()) {
      bool positions = false;
      for (const ColourStop& stop : m.gradient.stops) positions = positions || stop.position.has_value();
      Check(!positions && m.gradient.space == ColourSpace::Srgb && m.width == 0 && !m.skipSpaces && m.repeat == 0 &&
                m.group == 1 && !m.highlight,
            "a shape or a mix given to a format that leaves the colours to its reader");
    }
    if (!options.notice.empty()) {
      // "random colours #rrggbb,...; --seed S gives them again", the colours the stops'.
      std::string listed;
      for (const ColourStop& stop : m.gradient.stops) {
        std::string hex = HexOf(stop.colour);
        for (char& c : hex) c = static_cast<char>(c >= 'A' ? c - 'A' + 'a' : c);
        listed += (listed.empty() ? "#" : ",#") + hex;
      }
      Check(options.notice.starts_with("random colours " + listed + "; --seed ") &&
                options.notice.ends_with(" gives them again"),
            "a seed drawn and not said with its colours");
    }
    Check(!options.text || options.text->find_first_of("\r\n") == std::string::npos, "TEXT with a line break");
    // Motion: TAB's animations in mc-hex or mc-x at its intervals, a terminal's in ansi,
    // ansi16, ansi256 or what auto gives, neither with the other nor quoted, and quotes only around lines that are not
    // documents of their own.
    const FrameOptions& f = options.frames;
    const std::string_view format = m.format.name;
    const bool yaml = !f.yamlName.empty(), play = options.playRounds != 0;
    Check(!yaml || IsTabAnimationName(f.yamlName), "an animation name TAB does not take");
    Check(!yaml || (!m.custom && (format == "mc-hex" || format == "mc-x")), "a TAB animation in another format");
    Check(!yaml || (f.delay % 50 == 0 && f.delay >= 50 && f.delay <= 60000), "a change-interval TAB does not take");
    Check(!play || (!m.custom && m.format.escape == LetterEscape::Terminal), "a play in another format");
    Check(!play || (options.playRounds <= 100 && f.delay >= 10 && f.delay <= 60000),
          "a play's rounds or delay out of range");
    Check(!(yaml && play), "a TAB animation played");
    // A fit only where lines have a limit, one still line at a time.
    Check(f.fit == 0 ||
              (f.fit <= kMostFit && !m.custom && KeepsLineLength(m.format) && !yaml && f.motion == Motion::None),
          "a fit where lines have no limit, or in motion");
    Check(f.quote == LineQuote::None ||
              (!yaml && !play && (m.custom || (m.format.escape != LetterEscape::Json && m.format.outputOpen.empty()))),
          "quotes around a document, a TAB animation or a play");
    return;
  }
  const std::string prefix = std::string(kProgram) + ": ";
  const std::string help = TryHelpLine();
  const std::string& said = outcome.errors;
  Check(said.starts_with(prefix), "a usage error without the program's name first");
  Check(said.size() > prefix.size() + help.size() && said.ends_with(help), "a usage error without the way to help");
  const std::string_view message(said.data() + prefix.size(), said.size() - prefix.size() - help.size());
  Check(message.ends_with('\n'), "a usage error that is not a line of its own");
  Check(fuzz::IsPlainLine(message.substr(0, message.size() - 1)), "a usage error with a raw control byte");
}

// Whether --help stands as an option in the words: a word before it might take it as its
// value, or "--" might end the options before it, only when that word is raw.
bool HelpStandsAlone(const std::vector<Word>& words) {
  for (std::size_t i = 0; i < words.size(); ++i) {
    if (words[i].kind == Word::Kind::Raw && words[i].value == "--") return false;
    const bool help =
        words[i].kind == Word::Kind::Option && (words[i].named == nullptr || words[i].named->name == "help");
    if (help && (i == 0 || words[i - 1].kind != Word::Kind::Raw)) return true;
  }
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzInput input(data, size);
  const std::uint8_t shift = input.Byte();
  const std::vector<Word> words = ReadWords(input);
  const Outcome first = Parse(Spelt(words, 0));
  CheckOutcome(first);
  if (HelpStandsAlone(words)) {
    Check(first.options && first.options->action == ToolAction::Help, "--help did not win");
  }
  // Raw words may be options whose spelling cannot change, or take the next word as a value.
  bool respellable = true;
  for (const Word& word : words) respellable = respellable && word.kind != Word::Kind::Raw;
  if (!respellable) return 0;
  const Outcome second = Parse(Spelt(words, static_cast<std::uint8_t>(1 + shift % 7)));
  CheckOutcome(second);
  Check(first.options.has_value() == second.options.has_value(), "another spelling fails where one does not");
  if (first.options)
    Check(Described(*first.options) == Described(*second.options), "another spelling, another configuration");
  return 0;
}
