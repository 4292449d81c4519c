// Every output format on any valid UTF-8 text, 2 to 8 stops in any space, any letter bound,
// spaces skipped or not, any width and any decorations the format shows, read back by a small
// reader in this file for each format.
// - The markup reads back to exactly the line's letters, in order, each with its colour
//   (ansi256, ansi16 and discord: the nearest colour of their palettes; plain: none, the letters
//   alone, drawn as a terminal must get them) and the decorations asked and
//   no other. The colours come from the ramp alone: over the line's letters, over the letters
//   not left plain where spaces are skipped, or, with a width, letter k taking colour k and
//   letters past it the last stop's. A space left plain reads back without colour, written as
//   the format writes such a letter: bare, outside tags, or a JSON item without a colour.
// - json and mc-json are valid JSON; span holds no raw < > & or " from the text; ansi, ansi256,
//   ansi16 and discord hold no control byte but TAB and their own SGR sequences, and end reset.
// - Each line, or each part of it, fits the room the writer asks for; a line written in parts
//   is the line written whole. LetterColoursOf and GenerateMarkup give the same colours;
//   GenerateMarkup writes the same line, framed where the format frames its output; with two
//   stops and 50 letters, the font format is the window's markup; a writer that has written
//   other lines writes as a fresh one does.
// - In motion (left, right or whole), each frame of a line's first 24 letters has the colours
//   of the loop model built here from the still colours, and reads back as any line does;
//   written from the cycle's pieces it is the frame written letter by letter; frame 0 of left
//   and right is the still line where the line has no more letters than colours. Each frame
//   quoted for YAML (nothing raw that YAML 1.1 would read otherwise) and JSON reads back to it.
// - The tool's own --yaml, on the text's first lines, is each line's head and then the frames
//   --animate writes with placeholders kept whole, each reading back to its frame; each line --quote json writes reads
//   back to the line unquoted. A line whose frames would pass 10,000,000 letters gives none.
// - With placeholders kept whole, each is one letter of the line, and reads back as one.
// - Fitted to a length (--fit), in each format whose lines have a limit, on the line's first
//   letters: the line its group writes, within the length, and no smaller group fits, against
//   a search over every group; a line refused fits in no group up to its places.
// Input: byte 0 the stop count, three bytes per stop, the space and hue mode (bit 4: skip
// spaces, bit 5: a width byte follows, bits 6 and 7: the motion), the letter bound, the
// decorations (top three bits: the letters in each part), then the text (ill-formed bytes read
// as U+FFFD).

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <unistd.h>

#include "cli/OutputWriter.h"
#include "cli/Tool.h"
#include "fuzz/FuzzSupport.h"
#include "markup/colour/ColourSpace.h"
#include "markup/colour/ColourStops.h"
#include "markup/core/ColorRamp.h"
#include "markup/core/Letters.h"
#include "markup/frames/GenerateFrames.h"
#include "markup/frames/QuotedLines.h"
#include "markup/line/GenerateMarkup.h"
#include "markup/line/LineFit.h"
#include "markup/line/MarkupWriter.h"
#include "markup/line/Recolour.h"

#include <utf8proc.h>

namespace {

using namespace tintwright;

void Check(bool holds, const char* what) { fuzz::Check(holds, "formats", what); }

// What a reader takes from a line: a run of text with the colour (or palette code) written
// before it, or none where the text is left plain. A format that writes a colour for each letter
// gives a run for each letter, with the plain letters after it, if any, in the same run where
// the format writes them bare; one that writes a code only where the colour changes, a run for
// each change.
struct Run {
  std::string text;
  std::optional<Components> colour;
  int code = -1;
  bool operator==(const Run&) const = default;
};

// Walks through one line of markup; stops the run where the markup is not as the format says.
class Cursor {
 public:
  Cursor(std::string_view text, std::string_view format) : rest_(text), format_(format) {}

  void Fail(const char* what) const {
    std::fprintf(stderr, "formats: %.*s: %s at \"%.*s\"\n", static_cast<int>(format_.size()), format_.data(), what,
                 static_cast<int>(std::min<std::size_t>(rest_.size(), 60)), rest_.data());
    std::abort();
  }
  void Expect(bool holds, const char* what) const {
    if (!holds) Fail(what);
  }
  bool AtEnd() const { return rest_.empty(); }
  bool At(std::string_view literal) const { return rest_.starts_with(literal); }
  char Peek() const { return rest_.empty() ? '\0' : rest_.front(); }
  char Take() {
    Expect(!rest_.empty(), "the markup ends early");
    const char ch = rest_.front();
    rest_.remove_prefix(1);
    return ch;
  }
  void Literal(std::string_view literal) {
    Expect(At(literal), "not the markup the format writes");
    rest_.remove_prefix(literal.size());
  }
  // The text of at least one byte before the next end (or to the end of the line, if none and
  // toEndToo), which is left to read.
  std::string_view Until(std::string_view end, bool toEndToo = false) {
    std::size_t at = rest_.size() < 1 ? std::string_view::npos : rest_.find(end, 1);
    if (at == std::string_view::npos && toEndToo) at = rest_.size();
    Expect(at != std::string_view::npos && at > 0, "a letter without its end");
    const std::string_view text = rest_.substr(0, at);
    rest_.remove_prefix(at);
    return text;
  }
  Components Hex(bool upper) {
    std::uint8_t channels[3] = {};
    for (std::uint8_t& channel : channels) {
      for (int digit = 0; digit < 2; ++digit)
        channel = static_cast<std::uint8_t>(channel * 16 + HexDigit(Take(), upper));
    }
    return {channels[0], channels[1], channels[2]};
  }
  // Each hex digit behind its code: c1 c2 ... in &x&r&r&g&g&b&b.
  Components CodedHex(std::string_view code) {
    std::uint8_t channels[3] = {};
    for (std::uint8_t& channel : channels) {
      for (int digit = 0; digit < 2; ++digit) {
        Literal(code);
        channel = static_cast<std::uint8_t>(channel * 16 + HexDigit(Take(), false));
      }
    }
    return {channels[0], channels[1], channels[2]};
  }
  unsigned Decimal() {
    Expect(Peek() >= '0' && Peek() <= '9', "a number expected");
    unsigned value = 0;
    int digits = 0;
    while (Peek() >= '0' && Peek() <= '9' && digits++ < 4) value = value * 10 + static_cast<unsigned>(Take() - '0');
    Expect(value <= 255, "a number past 255");
    return value;
  }

 private:
  int HexDigit(char ch, bool upper) const {
    const std::string_view digits = upper ? "0123456789ABCDEF" : "0123456789abcdef";
    const std::size_t at = digits.find(ch);
    Expect(at != std::string_view::npos, "not a hex digit of the format's case");
    return static_cast<int>(at);
  }

  std::string_view rest_;
  std::string_view format_;
};

// Writes the texts of the decorations d holds, in the table's order (or the reverse).
std::string Each(Decorations d, const std::array<std::string_view, 5>& texts, bool reversed = false) {
  std::string out;
  for (std::size_t k = 0; k < texts.size(); ++k) {
    const std::size_t i = reversed ? texts.size() - 1 - k : k;
    if (d.Has(static_cast<Decoration>(1 << i))) out += texts[i];
  }
  return out;
}

// --- A small JSON reader: values as the grammar of JSON has them, strings decoded to UTF-8.
struct Json {
  enum class Type { Null, Bool, Number, String, Array, Object } type = Type::Null;
  bool truth = false;
  std::string text;
  std::vector<Json> items;        // an array's, or an object's values
  std::vector<std::string> keys;  // an object's, one for each of its items
};

void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | c >> 6);
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | c >> 12);
    out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | c >> 18);
    out += static_cast<char>(0x80 | (c >> 12 & 0x3F));
    out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

void SkipBlanks(Cursor& in) {
  while (in.Peek() == ' ' || in.Peek() == '\t' || in.Peek() == '\n' || in.Peek() == '\r') in.Take();
}

unsigned FourHex(Cursor& in) {
  unsigned value = 0;
  for (int i = 0; i < 4; ++i) {
    const char ch = in.Take();
    const std::string_view digits = "0123456789abcdef";
    const std::size_t at = digits.find(static_cast<char>(ch >= 'A' && ch <= 'F' ? ch | 0x20 : ch));
    in.Expect(at != std::string_view::npos, "a \\u escape without four hex digits");
    value = value * 16 + static_cast<unsigned>(at);
  }
  return value;
}

std::string JsonString(Cursor& in) {
  in.Literal("\"");
  std::string out;
  while (true) {
    const char ch = in.Take();
    if (ch == '"') return out;
    in.Expect(static_cast<unsigned char>(ch) >= 0x20, "a raw control character in a JSON string");
    if (ch != '\\') {
      out += ch;
      continue;
    }
    const char escaped = in.Take();
    const std::string_view from = "\"\\/bfnrt", to = "\"\\/\b\f\n\r\t";
    if (const std::size_t at = from.find(escaped); at != std::string_view::npos) {
      out += to[at];
      continue;
    }
    in.Expect(escaped == 'u', "an escape JSON does not have");
    char32_t unit = FourHex(in);
    if (unit >= 0xD800 && unit < 0xDC00) {
      in.Literal("\\u");
      const unsigned low = FourHex(in);
      in.Expect(low >= 0xDC00 && low < 0xE000, "a lone surrogate");
      unit = 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
    }
    in.Expect(unit < 0xDC00 || unit >= 0xE000, "a lone surrogate");
    AppendUtf8(out, unit);
  }
}

Json JsonValue(Cursor& in, int depth = 0) {
  in.Expect(depth < 8, "JSON nested deeper than the format writes it");
  SkipBlanks(in);
  Json value;
  if (in.At("\"")) {
    value.type = Json::Type::String;
    value.text = JsonString(in);
  } else if (in.At("[") || in.At("{")) {
    const bool object = in.Take() == '{';
    value.type = object ? Json::Type::Object : Json::Type::Array;
    SkipBlanks(in);
    if (!in.At(object ? "}" : "]")) {
      while (true) {
        SkipBlanks(in);
        if (object) {
          std::string key = JsonString(in);
          SkipBlanks(in);
          in.Literal(":");
          value.keys.push_back(std::move(key));
          value.items.push_back(JsonValue(in, depth + 1));
        } else {
          value.items.push_back(JsonValue(in, depth + 1));
        }
        SkipBlanks(in);
        if (!in.At(",")) break;
        in.Take();
      }
    }
    in.Literal(object ? "}" : "]");
  } else if (in.At("true") || in.At("false")) {
    value.type = Json::Type::Bool;
    value.truth = in.At("true");
    in.Literal(value.truth ? "true" : "false");
  } else {
    in.Literal("null");
  }
  SkipBlanks(in);
  return value;
}

// The members of a letter's object: its text key, its colour and a true for each decoration;
// a letter left plain has only its text.
std::vector<Run> JsonLetters(const std::vector<Json>& items, Cursor& in, std::string_view textKey, bool upper,
                             Decorations d, const std::array<std::string_view, 5>& names) {
  std::vector<Run> letters;
  for (const Json& item : items) {
    in.Expect(item.type == Json::Type::Object, "a letter that is not an object");
    Run letter{};
    bool text = false;
    Decorations seen;
    for (std::size_t m = 0; m < item.keys.size(); ++m) {
      const std::string& key = item.keys[m];
      const Json& value = item.items[m];
      if (key == textKey && value.type == Json::Type::String && !text) {
        letter.text = value.text;
        text = true;
      } else if (key == "color" && value.type == Json::Type::String && !letter.colour) {
        Cursor hex(value.text, "a colour");
        hex.Literal("#");
        letter.colour = hex.Hex(upper);
        hex.Expect(hex.AtEnd(), "a colour with more than six digits");
      } else {
        std::size_t i = 0;
        while (i < names.size() && (names[i].empty() || names[i] != key)) ++i;
        in.Expect(i < names.size() && value.type == Json::Type::Bool && value.truth,
                  "a member the format does not write");
        seen.Add(static_cast<Decoration>(1 << i));
      }
    }
    in.Expect(text && seen == d, "a letter without its text, or with other decorations than asked");
    letters.push_back(letter);
  }
  return letters;
}

// --- Letters as terminals (and HTML) must get them: controls drawn, Discord's backtick runs broken.
std::string TerminalSafe(std::string_view letter) {
  std::string out;
  for (std::size_t i = 0; i < letter.size(); ++i) {
    const auto byte = static_cast<unsigned char>(letter[i]);
    if ((byte < 0x20 && byte != '\t') || byte == 0x7F) {
      AppendUtf8(out, byte == 0x7F ? 0x2421 : 0x2400 + byte);
    } else if (byte == 0xC2 && i + 1 < letter.size() && static_cast<unsigned char>(letter[i + 1]) <= 0x9F) {
      AppendUtf8(out, 0xFFFD);
      ++i;
    } else {
      out += static_cast<char>(byte);
    }
  }
  return out;
}

// No control character but TAB and ESC, and each ESC starts an SGR sequence: ESC [ digits and
// semicolons m.
void CheckTerminalSafe(Cursor& in, std::string_view line) {
  for (std::size_t i = 0; i < line.size(); ++i) {
    const auto byte = static_cast<unsigned char>(line[i]);
    if (byte == 0x1B) {
      in.Expect(i + 1 < line.size() && line[i + 1] == '[', "an ESC that starts no SGR sequence");
      i += 2;
      while (i < line.size() && ((line[i] >= '0' && line[i] <= '9') || line[i] == ';')) ++i;
      in.Expect(i < line.size() && line[i] == 'm', "an ESC that starts no SGR sequence");
      continue;
    }
    in.Expect(!((byte < 0x20 && byte != '\t') || byte == 0x7F), "a raw control byte for the terminal");
    in.Expect(!(byte == 0xC2 && i + 1 < line.size() && static_cast<unsigned char>(line[i + 1]) <= 0x9F),
              "a raw C1 control for the terminal");
  }
  in.Expect(line.empty() || line.ends_with("\x1b[0m"), "a line that does not end reset");
}

// The colour a 256-colour terminal shows for a code of its cube or its greys.
Components Colour256(int index) {
  const std::uint8_t levels[6] = {0, 95, 135, 175, 215, 255};
  if (index >= 232) {
    const auto grey = static_cast<std::uint8_t>(8 + 10 * (index - 232));
    return {grey, grey, grey};
  }
  return {levels[(index - 16) / 36], levels[(index - 16) / 6 % 6], levels[(index - 16) % 6]};
}

// The nearest of the 256-colour palette's cube and greys, every entry tried, the lower index on
// a tie.
int NearestOf256(Components c) {
  int best = -1, bestDistance = 0;
  for (int index = 16; index < 256; ++index) {
    const Components entry = Colour256(index);
    const int rgb[3] = {entry.red, entry.green, entry.blue};
    const int distance = (c.red - rgb[0]) * (c.red - rgb[0]) + (c.green - rgb[1]) * (c.green - rgb[1]) +
                         (c.blue - rgb[2]) * (c.blue - rgb[2]);
    if (best < 0 || distance < bestDistance) best = index, bestDistance = distance;
  }
  return best;
}

// The 16 standard colours as xterm paints them by default, as ansi16 writes them.
constexpr Components kStandard16[16] = {{0, 0, 0},       {205, 0, 0},   {0, 205, 0},   {205, 205, 0},
                                        {0, 0, 238},     {205, 0, 205}, {0, 205, 205}, {229, 229, 229},
                                        {127, 127, 127}, {255, 0, 0},   {0, 255, 0},   {255, 255, 0},
                                        {92, 92, 255},   {255, 0, 255}, {0, 255, 255}, {255, 255, 255}};

// The nearest of them, every one tried, the lower index on a tie.
int NearestOf16(Components c) {
  int best = -1, bestDistance = 0;
  for (int index = 0; index < 16; ++index) {
    const Components e = kStandard16[index];
    const int distance = (c.red - e.red) * (c.red - e.red) + (c.green - e.green) * (c.green - e.green) +
                         (c.blue - e.blue) * (c.blue - e.blue);
    if (best < 0 || distance < bestDistance) best = index, bestDistance = distance;
  }
  return best;
}

// --- One reader per format. Each reads the line into runs (see Run).

// Text left plain: white space only, so it holds no byte that starts the format's markup.
Run PlainRun(Cursor& in, std::string_view markupStart) { return {std::string(in.Until(markupStart, true)), {}, -1}; }

std::vector<Run> ReadTagged(Cursor& in, Decorations d, std::string_view open, bool upper, std::string_view openEnd,
                            std::string_view close, const std::array<std::string_view, 5>& lineOpen,
                            const std::array<std::string_view, 5>& lineClose) {
  std::vector<Run> runs;
  in.Literal(Each(d, lineOpen));
  const std::string lineEnd = Each(d, lineClose, true);
  while (!in.AtEnd() && (lineEnd.empty() || !in.At(lineEnd))) {
    if (!in.At(open)) {
      runs.push_back(PlainRun(in, open.substr(0, 1)));
      continue;
    }
    in.Literal(open);
    Run letter{};
    letter.colour = in.Hex(upper);
    in.Literal(openEnd);
    letter.text = in.Until(close);
    in.Literal(close);
    runs.push_back(letter);
  }
  in.Literal(lineEnd);
  return runs;
}

// The black or white text a highlighted span writes: the one with the higher WCAG 2 contrast
// ratio, from the relative luminance in long double, black on a tie.
Components TextOn(Components c) {
  const auto linear = [](std::uint8_t channel) {
    const long double v = channel / 255.0L;
    return v <= 0.03928L ? v / 12.92L : std::pow((v + 0.055L) / 1.055L, 2.4L);
  };
  const long double l = 0.2126L * linear(c.red) + 0.7152L * linear(c.green) + 0.0722L * linear(c.blue);
  return (l + 0.05L) / 0.05L >= 1.05L / (l + 0.05L) ? Components{0, 0, 0} : Components{255, 255, 255};
}

std::vector<Run> ReadSpan(Cursor& in, Decorations d, bool highlight) {
  std::string style = Each(d, {";font-weight:bold", ";font-style:italic"});
  if (d.Has(Decoration::Underline) || d.Has(Decoration::Strikethrough)) {
    style += ";text-decoration:";
    style += d.Has(Decoration::Underline) ? (d.Has(Decoration::Strikethrough) ? "underline line-through" : "underline")
                                          : "line-through";
  }
  std::vector<Run> runs;
  while (!in.AtEnd()) {
    Run run{};
    bool spanned = false;
    if (in.At("<span style=\"color:#") || in.At("<span style=\"background-color:#")) {
      spanned = true;
      in.Literal(highlight ? "<span style=\"background-color:#" : "<span style=\"color:#");
      run.colour = in.Hex(true);
      if (highlight) {
        in.Literal(";color:#");
        in.Expect(in.Hex(true) == TextOn(*run.colour), "text in the colour of lower contrast");
      }
      in.Literal(style + "\">");
    } else if (in.At("<span")) {
      // A plain letter keeps the decorations, in a span of their own.
      spanned = true;
      in.Literal("<span style=\"" + style.substr(1) + "\">");
    } else {
      in.Expect(style.empty(), "a plain letter without the line's decorations");
    }
    while (!in.AtEnd() && !in.At("<")) {
      const char ch = in.Take();
      in.Expect(ch != '>' && ch != '"', "a raw > or \" from the text");
      if (ch != '&') {
        run.text += ch;
        continue;
      }
      static constexpr std::pair<std::string_view, char> kEntities[] = {
          {"amp;", '&'}, {"lt;", '<'}, {"gt;", '>'}, {"quot;", '"'}};
      bool known = false;
      for (const auto& [name, byte] : kEntities) {
        if (!known && in.At(name)) {
          in.Literal(name);
          run.text += byte;
          known = true;
        }
      }
      in.Expect(known, "a raw & from the text");
    }
    in.Expect(!run.text.empty(), "markup the format does not write, or a span without a letter");
    if (spanned) in.Literal("</span>");
    if (!runs.empty() && !run.colour && !runs.back().colour && !style.empty()) {
      runs.back().text += run.text;  // plain letters, each in its own span, read as one run
    } else {
      runs.push_back(run);
    }
  }
  return runs;
}

// Plain text on a terminal runs to the next SGR sequence, which the line's reset is at the end.
Run PlainTerminalRun(Cursor& in) {
  in.Expect(in.Peek() != '\x1b', "an SGR sequence the format does not write here");
  return {std::string(in.Until("\x1b")), {}, -1};
}

// How an SGR format writes a colour: 24-bit, an index of 256, or one of the 16 standard colours.
enum class SgrColours { Rgb, Palette, Standard };

std::vector<Run> ReadSgr(Cursor& in, Decorations d, SgrColours kind, bool highlight) {
  std::vector<Run> runs;
  const bool palette = kind == SgrColours::Palette;
  const std::string decorations = "\x1b[" + Each(d, {"1;", "3;", "4;", "9;"});
  const std::string sgr = kind == SgrColours::Standard ? decorations
                                                       : decorations + (highlight ? (palette ? "48;5;" : "48;2;")
                                                                                  : (palette ? "38;5;" : "38;2;"));
  const std::string plain = decorations + (highlight ? "49m" : "39m");
  while (!in.AtEnd() && !in.At("\x1b[0m")) {
    if (!in.At(sgr) || in.At(plain)) {
      // Plain letters: the terminal's own colour after a coloured one, or at the line's start
      // where there are decorations to put on.
      const bool first = runs.empty();
      if (in.At(plain)) {
        in.Expect(first || runs.back().colour || runs.back().code >= 0, "ESC[39m between two plain letters");
        in.Literal(plain);
      } else {
        in.Expect(first ? d.Empty() : !runs.back().colour && runs.back().code < 0, "a plain letter without ESC[39m");
      }
      runs.push_back(PlainTerminalRun(in));
      continue;
    }
    in.Literal(sgr);
    Run letter{};
    if (kind == SgrColours::Standard) {
      // 30-37 and the bright 90-97, ten more behind the letters: read back as 0-15.
      const int code = static_cast<int>(in.Decimal()) - (highlight ? 10 : 0);
      in.Expect((code >= 30 && code <= 37) || (code >= 90 && code <= 97), "a code of no standard colour");
      letter.code = code < 90 ? code - 30 : code - 90 + 8;
    } else if (palette) {
      letter.code = static_cast<int>(in.Decimal());
    } else {
      const auto red = static_cast<std::uint8_t>(in.Decimal());
      in.Literal(";");
      const auto green = static_cast<std::uint8_t>(in.Decimal());
      in.Literal(";");
      letter.colour = Components{red, green, static_cast<std::uint8_t>(in.Decimal())};
    }
    in.Literal("m");
    letter.text = in.Until("\x1b");
    runs.push_back(letter);
  }
  if (!runs.empty()) in.Literal("\x1b[0m");
  return runs;
}

std::vector<Run> ReadMinecraftCodes(Cursor& in, Decorations d, bool section, bool everyDigit) {
  const std::string code = section ? "\u00a7" : "&";
  const std::string start = everyDigit ? code + "x" + code : "&#";
  const std::string decorations = Each(d, {"l", "o", "n", "m", "k"});
  std::vector<Run> runs;
  while (!in.AtEnd()) {
    if (!in.At(start)) {
      if (runs.empty()) {
        for (const char decoration : decorations) in.Literal(code + decoration);
      }
      runs.push_back(PlainRun(in, start));
      continue;
    }
    Run letter{};
    if (everyDigit) {
      in.Literal(code + "x");
      letter.colour = in.CodedHex(code);
    } else {
      in.Literal("&#");
      letter.colour = in.Hex(false);
    }
    for (const char decoration : decorations) in.Literal(code + decoration);
    letter.text = in.Until(start, true);
    runs.push_back(letter);
  }
  return runs;
}

// The formats of a palette's codes: the sign and a code character before each run, Java's
// decorations after every colour code, Bedrock's once at the line's start.
std::vector<Run> ReadPaletteCodes(Cursor& in, Decorations d, std::string_view sign,
                                  std::span<const PaletteColour> palette, bool decorationsOnce) {
  const std::string decorations = Each(d, {"l", "o", "n", "m", "k"});
  const auto putDecorations = [&] {
    for (const char decoration : decorations) in.Literal(std::string(sign) + decoration);
  };
  const auto atCode = [&] {
    for (const PaletteColour& entry : palette) {
      if (in.At(std::string(sign) + entry.code)) return true;
    }
    return false;
  };
  if (decorationsOnce && !in.AtEnd()) putDecorations();
  std::vector<Run> runs;
  while (!in.AtEnd()) {
    Run run{};
    if (atCode()) {
      in.Literal(sign);
      run.code = in.Take();
      if (!decorationsOnce) putDecorations();
    } else if (!decorationsOnce) {
      in.Expect(runs.empty(), "text after a run without a code before it");
      putDecorations();
    }
    while (!in.AtEnd() && !atCode()) run.text += in.Take();
    in.Expect(!run.text.empty(), "a colour code without a letter");
    runs.push_back(run);
  }
  return runs;
}

std::vector<Run> ReadMiniMessage(Cursor& in, Decorations d) {
  in.Literal(Each(d, {"<bold>", "<italic>", "<underlined>", "<strikethrough>", "<obfuscated>"}));
  std::vector<Run> runs;
  while (!in.AtEnd()) {
    Run run{};
    if (in.At("<#")) {
      in.Literal("<#");
      run.colour = in.Hex(false);
      in.Literal(">");
    }
    while (!in.AtEnd() && !in.At("<")) {
      char ch = in.Take();
      if (ch == '\\') {
        ch = in.Take();
        in.Expect(ch == '\\' || ch == '<', "a backslash before what needs none");
      }
      run.text += ch;
    }
    in.Expect(!run.text.empty(), "markup the format does not write, or a colour without a letter");
    runs.push_back(run);
  }
  return runs;
}

// Discord writes a colour code only where the nearest of its colours changes, so each run holds
// the letters of one code.
std::vector<Run> ReadDiscord(Cursor& in, Decorations d) {
  const std::string sgr = "\x1b[0;" + Each(d, {"1;", "", "4;"});
  std::vector<Run> runs;
  while (!in.AtEnd() && !in.At("\x1b[0m")) {
    if (!in.At(sgr) || (runs.empty() && !d.Empty() && in.At(sgr.substr(0, sgr.size() - 1) + "m"))) {
      if (runs.empty() && !d.Empty()) in.Literal(sgr.substr(0, sgr.size() - 1) + "m");
      runs.push_back(PlainTerminalRun(in));
      continue;
    }
    in.Literal(sgr);
    Run run{};
    run.code = static_cast<int>(in.Decimal());
    in.Literal("m");
    run.text = in.Until("\x1b");
    runs.push_back(run);
  }
  if (!runs.empty()) in.Literal("\x1b[0m");
  return runs;
}

// --- What the runs must be.

// How a format writes a letter left plain: as an item of its own (JSON), bare between the
// coloured letters' tags, or bare after the colour code before it, whose run it joins.
enum class PlainShape { Item, BetweenTags, AfterCode };

using ColourList = std::span<const std::optional<Components>>;

std::vector<Run> ExpectedRuns(PlainShape shape, std::span<const std::string_view> letters, ColourList colours,
                              bool terminal) {
  std::vector<Run> runs;
  for (std::size_t i = 0; i < letters.size(); ++i) {
    const std::string text = terminal ? TerminalSafe(letters[i]) : std::string(letters[i]);
    const bool joins = !colours[i] && !runs.empty() &&
                       (shape == PlainShape::AfterCode || (shape == PlainShape::BetweenTags && !runs.back().colour));
    if (joins) {
      runs.back().text += text;
    } else {
      runs.push_back({text, colours[i], -1});
    }
  }
  return runs;
}

// The runs of a format that writes a code only where the colour shown changes: a coloured letter
// joins the run before it where that run shows the same colour (or palette code), unless the
// letter before it ends with a code's sign (& or the section sign), which the & and section-sign
// formats write bare; a plain letter is as shape says.
std::vector<Run> ChangingRuns(PlainShape shape, std::span<const std::string_view> letters, ColourList colours,
                              const OutputFormat& format) {
  const bool signs = format.escape == LetterEscape::None;
  std::vector<Run> runs;
  for (std::size_t i = 0; i < letters.size(); ++i) {
    Run run{std::string(letters[i]), colours[i], -1};
    if (colours[i] && !format.palette.empty()) {
      int best = -1, bestDistance = 0;
      for (const PaletteColour& entry : format.palette) {
        const Components e = entry.colour, c = *colours[i];
        const int distance = (c.red - e.red) * (c.red - e.red) + (c.green - e.green) * (c.green - e.green) +
                             (c.blue - e.blue) * (c.blue - e.blue);
        if (best < 0 || distance < bestDistance) best = entry.code, bestDistance = distance;
      }
      run.code = best;
      run.colour.reset();
    }
    const bool afterSign = signs && i > 0 && (letters[i - 1].ends_with('&') || letters[i - 1].ends_with("\u00a7"));
    // A CR takes its code, so that one before the line's end is read back as a letter.
    const bool ownCode = afterSign || letters[i] == "\r";
    const bool joins =
        !runs.empty() && (colours[i] ? !ownCode && (runs.back().colour || runs.back().code >= 0) &&
                                           runs.back().colour == run.colour && runs.back().code == run.code
                                     : shape == PlainShape::AfterCode);
    if (joins) {
      runs.back().text += run.text;
    } else {
      runs.push_back(run);
    }
  }
  return runs;
}

// Discord's runs: a new one at each change of nearest colour, plain letters joining the run
// they follow, letters drawn safe for the terminal, and a zero-width space before any backtick
// that would be a third in a row within a run.
std::vector<Run> DiscordRuns(std::span<const std::string_view> letters, ColourList colours) {
  std::vector<Run> runs;
  int backticks = 0;
  for (std::size_t i = 0; i < letters.size(); ++i) {
    const int code = colours[i] ? NearestDiscordColour(*colours[i]) : -1;
    if (runs.empty() || (colours[i] && runs.back().code != code)) {
      runs.push_back({{}, {}, code});
      backticks = 0;
    }
    for (const char byte : letters[i]) {
      backticks = byte == '`' ? backticks + 1 : 0;
      if (backticks == 3) {
        runs.back().text += "\u200b";
        backticks = 1;
      }
    }
    runs.back().text += TerminalSafe(letters[i]);
  }
  return runs;
}

// minimessage-gradient: the decorations' tags, one gradient tag with the stops, the letters
// escaped as minimessage escapes them, its closing tag.
std::vector<Run> ReadGradientTag(Cursor& in, Decorations d, std::span<const ColourStop> stops) {
  in.Literal(Each(d, {"<bold>", "<italic>", "<underlined>", "<strikethrough>", "<obfuscated>"}));
  in.Literal("<gradient");
  for (const ColourStop& stop : stops) {
    in.Literal(":#");
    in.Expect(in.Hex(false) == ComponentsOf(stop.colour), "a stop of another colour");
  }
  in.Literal(">");
  Run run{};
  while (!in.AtEnd() && !in.At("</gradient>")) {
    char ch = in.Take();
    if (ch == '\\') {
      ch = in.Take();
      in.Expect(ch == '\\' || ch == '<', "a backslash before what needs none");
    } else {
      in.Expect(ch != '<', "a tag inside the gradient");
    }
    run.text += ch;
  }
  in.Literal("</gradient>");
  return {run};
}

void CheckLine(const OutputFormat& format, Paint paint, std::span<const ColourStop> stops, std::string_view line,
               std::span<const std::string_view> letters, ColourList colours) {
  const Decorations d = paint.decorations;
  Cursor in(line, format.name);
  const std::string_view name = format.name;
  if (letters.empty()) {
    in.Expect(line == format.emptyLine, "an empty line that is not the format's");
    return;
  }
  std::vector<Run> read;
  std::vector<Run> expected;
  if (name == "font") {
    read = ReadTagged(in, d, "<font color=", true, ">", "</font>", {"<b>", "<i>", "<u>", "<s>"},
                      {"</b>", "</i>", "</u>", "</s>"});
    expected = ExpectedRuns(PlainShape::BetweenTags, letters, colours, false);
  } else if (name == "span") {
    read = ReadSpan(in, d, paint.highlight);
    expected = ExpectedRuns(PlainShape::BetweenTags, letters, colours, true);  // HTML allows no controls
  } else if (name == "bbcode") {
    read = ReadTagged(in, d, "[color=#", true, "]", "[/color]", {"[b]", "[i]", "[u]", "[s]"},
                      {"[/b]", "[/i]", "[/u]", "[/s]"});
    expected = ExpectedRuns(PlainShape::BetweenTags, letters, colours, false);
  } else if (name == "ansi" || name == "ansi256" || name == "ansi16") {
    CheckTerminalSafe(in, line);
    const SgrColours kind = name == "ansi"      ? SgrColours::Rgb
                            : name == "ansi256" ? SgrColours::Palette
                                                : SgrColours::Standard;
    read = ReadSgr(in, d, kind, paint.highlight);
    expected = ExpectedRuns(PlainShape::BetweenTags, letters, colours, true);
    if (kind != SgrColours::Rgb) {
      for (Run& run : expected) {
        run.code = !run.colour                   ? -1
                   : kind == SgrColours::Palette ? NearestOf256(*run.colour)
                                                 : NearestOf16(*run.colour);
        run.colour.reset();
      }
    }
  } else if (name == "plain") {
    // The letters alone, drawn safe for the terminal, whatever their colours.
    for (const std::string_view letter : letters) in.Literal(TerminalSafe(letter));
  } else if (name == "json" || name == "mc-json") {
    const bool mc = name == "mc-json";
    const Json value = JsonValue(in);
    in.Expect(value.type == Json::Type::Array, "JSON that is not an array");
    std::vector<Json> items = value.items;
    if (mc) {
      in.Expect(!items.empty() && items[0].type == Json::Type::String && items[0].text.empty(),
                "mc-json without its \"\"");
      items.erase(items.begin());
    }
    read =
        mc ? JsonLetters(items, in, "text", false, d, {"bold", "italic", "underlined", "strikethrough", "obfuscated"})
           : JsonLetters(items, in, "letter", true, d, {"bold", "italic", "underline", "strikethrough", ""});
    expected = mc ? ChangingRuns(PlainShape::Item, letters, colours, format)
                  : ExpectedRuns(PlainShape::Item, letters, colours, false);
  } else if (name == "mc-hex" || name == "mc-x" || name == "mc-section") {
    read = ReadMinecraftCodes(in, d, name == "mc-section", name != "mc-hex");
    expected = ChangingRuns(PlainShape::AfterCode, letters, colours, format);
  } else if (name == "mc-legacy" || name == "mc-legacy-section" || name == "mc-bedrock") {
    read = ReadPaletteCodes(in, d, name == "mc-legacy" ? "&" : "\u00a7", format.palette, name == "mc-bedrock");
    expected = ChangingRuns(PlainShape::AfterCode, letters, colours, format);
  } else if (name == "minimessage") {
    read = ReadMiniMessage(in, d);
    expected = ChangingRuns(PlainShape::AfterCode, letters, colours, format);
  } else if (name == "discord") {
    CheckTerminalSafe(in, line);
    read = ReadDiscord(in, d);
    expected = DiscordRuns(letters, colours);
  } else if (name == "minimessage-gradient") {
    // The colours are the reader's: the text alone is read back here.
    read = ReadGradientTag(in, d, stops);
    std::string text;
    for (const std::string_view letter : letters) text += letter;
    expected = {{text, {}, -1}};
  } else {
    in.Fail("a format this file has no reader for");
  }
  in.Expect(in.AtEnd(), "more after the line's end");
  in.Expect(read.size() == expected.size(), "not a run of text for each colour written and each text left plain");
  for (std::size_t i = 0; i < read.size(); ++i) {
    in.Expect(read[i].text == expected[i].text, "a letter read back otherwise");
    in.Expect(read[i].colour.has_value() == expected[i].colour.has_value(),
              "a letter coloured or left plain otherwise");
    in.Expect(read[i].colour == expected[i].colour && read[i].code == expected[i].code, "a letter in another colour");
  }
}

// --- The colours the letters must have, from the ramp alone.

// Unicode's White_Space code points.
bool IsWhiteSpaceCode(char32_t c) {
  static constexpr std::pair<char32_t, char32_t> kRanges[] = {
      {0x09, 0x0D},     {0x20, 0x20},     {0x85, 0x85},     {0xA0, 0xA0},     {0x1680, 0x1680},
      {0x2000, 0x200A}, {0x2028, 0x2029}, {0x202F, 0x202F}, {0x205F, 0x205F}, {0x3000, 0x3000}};
  for (const auto& [first, last] : kRanges) {
    if (c >= first && c <= last) return true;
  }
  return false;
}

// Whether a letter of well-formed UTF-8 is white space in every code point, none of them a
// control but TAB: the letters --skip-spaces leaves plain.
bool IsSpaceLetter(std::string_view letter) {
  for (std::size_t i = 0; i < letter.size();) {
    const auto lead = static_cast<unsigned char>(letter[i]);
    const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    char32_t code = length == 1 ? lead : lead & (0x7F >> length);
    for (std::size_t k = 1; k < length; ++k) code = code << 6 | (static_cast<unsigned char>(letter[i + k]) & 0x3F);
    if (!IsWhiteSpaceCode(code) || ((code < 0x20 || code == 0x85) && code != '\t')) return false;
    i += length;
  }
  return !letter.empty();
}

// The columns a terminal gives a letter, as the tool promises them: a TAB to the next multiple
// of 8; two for a letter whose first code point is wide in utf8proc's data, for a flag (two
// regional indicators), and for an Extended_Pictographic code point or a keycap's 0-9 # * with
// U+FE0F right after it; one for any other.
std::uint64_t ColumnAfter(std::uint64_t column, std::string_view letter) {
  if (letter == "\t") return column - column % 8 + 8;
  std::vector<char32_t> codes;
  for (std::size_t i = 0; i < letter.size() && codes.size() < 2;) {
    utf8proc_int32_t code = 0;
    const utf8proc_ssize_t length = utf8proc_iterate(reinterpret_cast<const utf8proc_uint8_t*>(letter.data() + i),
                                                     static_cast<utf8proc_ssize_t>(letter.size() - i), &code);
    if (length <= 0) break;
    codes.push_back(static_cast<char32_t>(code));
    i += static_cast<std::size_t>(length);
  }
  if (codes.empty()) return column + 1;
  const char32_t first = codes[0];
  const auto regional = [](char32_t c) { return c >= 0x1F1E6 && c <= 0x1F1FF; };
  bool wide = utf8proc_charwidth(static_cast<utf8proc_int32_t>(first)) == 2;
  if (codes.size() == 2) {
    wide = wide || (regional(first) && regional(codes[1]));
    const bool pictographic = utf8proc_get_property(static_cast<utf8proc_int32_t>(first))->boundclass ==
                              UTF8PROC_BOUNDCLASS_EXTENDED_PICTOGRAPHIC;
    const bool keycap = (first >= U'0' && first <= U'9') || first == U'#' || first == U'*';
    wide = wide || (codes[1] == 0xFE0F && (pictographic || keycap));
  }
  return column + (wide ? 2 : 1);
}

// How the colours fall on a line, as the options promise.
struct Shape {
  bool skipSpaces = false;
  std::size_t width = 0, repeat = 0, group = 1;
  long long shift = 0;
  unsigned long long line = 0;
};

// With spaces skipped they take no colour and no step. Places count columns with a width or a
// repeat, else coloured letters. Runs are place / group. With a repeat R the run of place +
// shift line is folded: j = run mod (2R - 2), 2R - 2 - j past R - 1, over a ramp of R; with a
// width W, run k takes colour k of a ramp of ceil(W / group) and later runs the last stop's;
// without, the ramp runs over the coloured letters' runs.
std::vector<std::optional<Components>> ExpectedColours(const Gradient& gradient,
                                                       std::span<const std::string_view> letters, const Shape& shape) {
  std::vector<bool> plain;
  std::size_t coloured = 0;
  for (const std::string_view letter : letters) {
    plain.push_back(shape.skipSpaces && IsSpaceLetter(letter));
    coloured += !plain.back();
  }
  const bool columns = shape.width != 0 || shape.repeat != 0;
  const std::size_t places = shape.width != 0 ? shape.width : std::min(coloured, MaxLettersLimit);
  const std::size_t rampLength = shape.repeat != 0 ? shape.repeat : (places + shape.group - 1) / shape.group;
  const std::vector<Components> ramp = LetterColours(gradient, std::max<std::size_t>(rampLength, 1));
  const Components last = ComponentsOf(gradient.stops.back().colour);
  std::vector<std::optional<Components>> colours(letters.size());
  std::uint64_t column = 0;
  std::size_t step = 0;
  for (std::size_t i = 0; i < letters.size(); ++i) {
    const std::uint64_t place = columns ? column : step;
    column = ColumnAfter(column, letters[i]);
    if (plain[i]) continue;
    ++step;
    std::size_t entry;
    if (shape.repeat != 0) {
      const long long period = 2 * static_cast<long long>(shape.repeat) - 2;
      const long long at = static_cast<long long>(place) + shape.shift * static_cast<long long>(shape.line);
      const long long group = static_cast<long long>(shape.group);
      const long long run = at >= 0 ? at / group : -((-at + group - 1) / group);
      const long long j = (run % period + period) % period;
      entry = static_cast<std::size_t>(j < static_cast<long long>(shape.repeat) ? j : period - j);
    } else {
      entry = static_cast<std::size_t>(place / shape.group);
    }
    colours[i] = entry < rampLength ? ramp[entry] : last;
  }
  return colours;
}

// What a reader of a gradient tag shows, by MiniMessage's rule, in float as the rule has it.
std::vector<std::optional<Components>> GradientTagModel(std::span<const ColourStop> stops,
                                                        std::span<const std::string_view> letters) {
  std::vector<std::size_t> firsts;  // each letter's first code point
  std::size_t n = 0;
  for (const std::string_view letter : letters) {
    firsts.push_back(n);
    for (const char byte : letter) n += (static_cast<unsigned char>(byte) & 0xC0) != 0x80;
  }
  const std::size_t count = stops.size();
  const double m = n == 1 ? 0.0 : double(count - 1) / double(n - 1);
  std::vector<std::optional<Components>> colours;
  for (const std::size_t i : firsts) {
    const double x = double(i) * m;
    const Components a = ComponentsOf(stops[static_cast<std::size_t>(std::floor(x)) % count].colour);
    const Components b = ComponentsOf(stops[static_cast<std::size_t>(std::ceil(x)) % count].colour);
    const float t = float(x) - float(std::floor(x));
    std::uint8_t mixed[3];
    const int from[3] = {a.red, a.green, a.blue}, to[3] = {b.red, b.green, b.blue};
    for (int k = 0; k < 3; ++k) {
      const float product = t * float(to[k] - from[k]);
      const float sum = float(from[k]) + product;
      mixed[k] = static_cast<std::uint8_t>(std::floor(double(sum) + 0.5));  // exact: a float plus a half
    }
    colours.push_back(Components{mixed[0], mixed[1], mixed[2]});
  }
  return colours;
}

// The letters as a format shows them, as the reader reads them back.
std::string ShownText(const OutputFormat& format, std::span<const std::string_view> letters) {
  std::string text;
  for (const std::string_view letter : letters) {
    const bool drawn = format.family == CodeFamily::Terminal || format.escape == LetterEscape::Html;
    text += drawn ? TerminalSafe(letter) : std::string(letter);
  }
  return text;
}

// --- Lines in motion.

// A YAML double-quoted scalar's inside read back, each escape as YAML 1.2 has it; no character
// left raw that a YAML document may not hold, or that a YAML 1.1 reader takes for a line break
// or a byte-order mark, and no quote left raw.
std::string ReadYamlQuoted(std::string_view quoted) {
  Cursor in(quoted, "a YAML scalar");
  std::string out;
  while (!in.AtEnd()) {
    const char ch = in.Take();
    const auto byte = static_cast<unsigned char>(ch);
    if (ch == '"') in.Fail("a raw quote in a YAML scalar");
    if (ch != '\\') {
      in.Expect(byte == '\t' || (byte >= 0x20 && byte != 0x7F), "a raw control character in a YAML scalar");
      out += ch;
      continue;
    }
    const char escaped = in.Take();
    const std::string_view from = "0abtnvfre \"/\\NLP";
    const char32_t to[] = {0, 7, 8, 9, 10, 11, 12, 13, 0x1B, ' ', '"', '/', '\\', 0x85, 0x2028, 0x2029};
    if (const std::size_t at = from.find(escaped); at != std::string_view::npos) {
      AppendUtf8(out, to[at]);
      continue;
    }
    const int digits = escaped == 'x' ? 2 : escaped == 'u' ? 4 : escaped == 'U' ? 8 : 0;
    in.Expect(digits != 0, "an escape YAML does not have");
    char32_t code = 0;
    for (int k = 0; k < digits; ++k) {
      const char digit = in.Take();
      const std::string_view hex = "0123456789ABCDEF";
      const std::size_t value = hex.find(static_cast<char>(digit >= 'a' && digit <= 'f' ? digit - 'a' + 'A' : digit));
      in.Expect(value != std::string_view::npos, "an escape without its hex digits");
      code = code * 16 + static_cast<char32_t>(value);
    }
    AppendUtf8(out, code);
  }
  return out;
}

// Whether text's raw characters are all ones YAML 1.1 and 1.2 both read as themselves inside a
// double-quoted scalar.
bool RawForYaml(std::string_view quoted) {
  for (std::size_t i = 0; i < quoted.size();) {
    const DecodedCodePoint decoded = DecodeCodePoint(quoted.substr(i));
    const char32_t c = decoded.codePoint;
    if ((c >= 0x80 && c < 0xA0) || c == 0x2028 || c == 0x2029 || c == 0xFEFF || c == 0xFFFE || c == 0xFFFF)
      return false;
    i += decoded.length;
  }
  return true;
}

// text quoted for YAML and for JSON, each read back to text.
void CheckQuoted(std::string_view text) {
  const std::string yaml = QuotedLine(text, LineQuote::Yaml);
  Check(yaml.size() >= 2 && yaml.front() == '"' && yaml.back() == '"', "a YAML scalar without its quotes");
  const std::string_view inside = std::string_view(yaml).substr(1, yaml.size() - 2);
  Check(RawForYaml(inside), "a character left raw that YAML 1.1 does not read as itself");
  Check(ReadYamlQuoted(inside) == text, "a YAML scalar that reads back otherwise");
  const std::string json = QuotedLine(text, LineQuote::Json);
  Cursor in(json, "a JSON string");
  Check(JsonString(in) == text && in.AtEnd(), "a JSON string that reads back otherwise");
}

// Lets FrameWriter write a frame into a string, each piece into exactly the room it asks for.
struct TextSink {
  std::string& text;
  std::unique_ptr<char[]> room;
  std::size_t size = 0;
  char* Room(std::size_t bound) {
    room = std::make_unique<char[]>(bound);
    size = bound;
    return room.get();
  }
  void Done(char* begin, char* end, bool) {
    Check(end >= begin && end <= room.get() + size, "a frame longer than the room it asks for");
    text.append(begin, end);
  }
};

// The frames of a line in motion against the loop model: the still line's colours c over its
// coloured letters (or the width's ramp), the loop up them and back, letter i of frame f at
// loop[(i + f) mod P], loop[(i - f) mod P] or loop[f mod P]. Each frame read back by the
// format's reader, written from the cycle's pieces as letter by letter, and quoted; frame 0 of
// left and right is the still line where the line has no more letters than colours.
void CheckFrames(const MarkupOptions& options, std::span<const std::string_view> letters, unsigned long long line,
                 const std::string& stillLine, Motion motion, bool everyFrame) {
  // The loop runs up the ramp the line's colours come from and back: over the coloured letters'
  // runs, a width's, or a fold's own R colours. Each letter stands on it at its run, which with a
  // fold is its place on the fold (its column moved on by the shift), unfolded.
  const bool columns = options.width != 0 || options.repeat != 0;
  const std::size_t group = options.group;
  std::size_t coloured = 0;
  for (const std::string_view letter : letters) coloured += options.skipSpaces && IsSpaceLetter(letter) ? 0 : 1;
  const std::size_t runs = ((options.width != 0 ? options.width : coloured) + group - 1) / group;
  const std::size_t rampLength = options.repeat != 0 ? options.repeat : runs;
  const std::vector<Components> c =
      rampLength == 0 ? std::vector<Components>() : LetterColours(options.gradient, rampLength);
  std::vector<std::optional<std::size_t>> places;
  bool frameZeroStill = true;
  std::uint64_t column = 0;
  std::size_t step = 0;
  for (const std::string_view letter : letters) {
    const std::uint64_t place = columns ? column : step;
    column = ColumnAfter(column, letter);
    if (options.skipSpaces && IsSpaceLetter(letter)) {
      places.emplace_back();
      continue;
    }
    ++step;
    if (options.repeat != 0) {
      const long long period = 2 * static_cast<long long>(options.repeat) - 2;
      const long long at = static_cast<long long>(place) + options.shift * static_cast<long long>(line);
      const long long g = static_cast<long long>(group);
      const long long run = at >= 0 ? at / g : -((-at + g - 1) / g);
      places.emplace_back(static_cast<std::size_t>((run % period + period) % period));
    } else {
      places.emplace_back(static_cast<std::size_t>(place / group));
      frameZeroStill = frameZeroStill && place / group < rampLength;
    }
  }
  std::vector<Components> loopModel = c;
  for (std::size_t k = c.size(); k + 2 < 2 * c.size(); ++k) loopModel.push_back(c[2 * c.size() - 2 - k]);
  const std::size_t period = std::max<std::size_t>(loopModel.size(), 1);

  MarkupWriter writer(options);
  const LineLoop loop = LoopOf(writer, letters, motion, line);
  Check(loop.Frames() == period, "a loop of another period than the model's");
  FrameWriter frames(writer, letters, loop);
  MarkupWriter byLetter(options);
  for (std::size_t f = 0; f < period; ++f) {
    if (!everyFrame && f > 1 && f + 1 < period) continue;
    std::vector<std::optional<Components>> expected;
    for (const auto& place : places) {
      if (!place) {
        expected.emplace_back();
        continue;
      }
      const std::size_t i = *place;
      const std::size_t k = motion == Motion::Left    ? (i + f) % period
                            : motion == Motion::Right ? (i % period + period - f % period) % period
                                                      : f % period;
      expected.emplace_back(loopModel[k]);
    }
    std::string frame;
    TextSink sink{frame, nullptr};
    frames.Write(f, sink);
    CheckLine(options.format, options.PaintOf(), options.gradient.stops, frame, letters, expected);
    std::string letterByLetter;
    byLetter.BeginColoured();
    TextSink other{letterByLetter, nullptr};
    char* begin = other.Room(byLetter.PartBound(letters));
    other.Done(begin, byLetter.WriteColoured(begin, letters, expected), false);
    begin = other.Room(MarkupWriter::kEndBound);
    other.Done(begin, byLetter.EndParts(begin), true);
    Check(frame == letterByLetter, "a frame from the cycle's pieces is not the frame written letter by letter");
    if (f == 0 && motion != Motion::Whole && frameZeroStill) {
      Check(frame == stillLine, "frame 0 is not the still line");
    }
    if (f < 4) CheckQuoted(frame);
  }
}

// The tool's own TAB animation of the text's lines, read back line by line to the frames
// --animate writes for them, and its quoted lines to the lines unquoted.
std::string RunOn(const std::vector<std::string>& given, const std::string& text) {
  int in[2];
  if (pipe(in) != 0) std::abort();
  const std::string fed = text.substr(0, 60000);  // what a pipe takes without a reader
  if (write(in[1], fed.data(), fed.size()) != static_cast<ssize_t>(fed.size())) std::abort();
  close(in[1]);
  const std::vector<std::string_view> args(given.begin(), given.end());
  std::string out, said;
  OutputWriter output(out), errors(said);
  RunTool(args, in[0], output, errors);
  close(in[0]);
  return out;
}

std::vector<std::string> OutputLines(const std::string& out) {
  std::vector<std::string> lines;
  for (std::size_t at = 0; at < out.size();) {
    const std::size_t end = out.find('\n', at);
    Check(end != std::string::npos, "output that does not end with a line feed");
    lines.push_back(out.substr(at, end - at));
    at = end + 1;
  }
  return lines;
}

void CheckToolFrames(const Gradient& gradient, Decorations decorations, bool skipSpaces, std::size_t width,
                     Motion motion, const std::string& text) {
  std::vector<std::string> args;
  std::string colours;
  for (const ColourStop& stop : gradient.stops) {
    char hex[8];
    const Components c = ComponentsOf(stop.colour);
    std::snprintf(hex, sizeof hex, "#%02X%02X%02X", c.red, c.green, c.blue);
    colours += (colours.empty() ? "" : ",") + std::string(hex);
  }
  args.push_back("--colours=" + colours);
  args.push_back("--space=" + std::string(NameOf(gradient.space)));
  if (HasHue(gradient.space)) args.push_back("--hue=" + std::string(NameOf(gradient.hue)));
  for (const DecorationInfo& info : DecorationTable()) {
    if (decorations.Has(info.decoration)) args.push_back("--" + std::string(info.name));
  }
  if (skipSpaces) args.emplace_back("--skip-spaces");
  if (width != 0) args.push_back("--width=" + std::to_string(width));
  args.push_back("--animate=" + std::string(NameOf(motion)));
  std::vector<std::string> mcHex = args;
  mcHex.emplace_back("--format=mc-x");
  mcHex.emplace_back("--placeholders");  // as --yaml keeps them unless told otherwise
  const std::vector<std::string> frames = OutputLines(RunOn(mcHex, text));
  std::vector<std::string> yaml = mcHex;
  yaml.emplace_back("--yaml=fuzz");
  const std::vector<std::string> animation = OutputLines(RunOn(yaml, text));
  // Each line's head, then its frames, which together are the frames --animate writes.
  std::size_t frame = 0;
  unsigned long long number = 0;
  for (std::size_t i = 0; i < animation.size(); ++i) {
    if (!animation[i].starts_with("  - ")) {
      ++number;
      const std::string name = "\"fuzz" + (number > 1 ? "-" + std::to_string(number) : std::string()) + "\":";
      Check(animation[i] == name && i + 2 < animation.size() && animation[i + 1] == "  change-interval: 100" &&
                animation[i + 2] == "  texts:",
            "a TAB animation without its head");
      i += 2;
      continue;
    }
    const std::string_view quoted = std::string_view(animation[i]).substr(4);
    Check(quoted.size() >= 2 && quoted.front() == '"' && quoted.back() == '"', "a frame without its quotes");
    Check(frame < frames.size() && ReadYamlQuoted(quoted.substr(1, quoted.size() - 2)) == frames[frame++],
          "a TAB animation's frame that reads back otherwise");
  }
  Check(frame == frames.size(), "a TAB animation without every frame");
  // The narrowest width whose loop makes the first line's frames too many: the line is refused
  // before anything of it is written. (A longer first line keeps the width, whose ramp the
  // tool works out, small enough for the fuzzer's pace.)
  const std::string first = text.substr(0, text.find('\n'));
  const std::size_t count = SplitLetters(first, kEveryLetter, true).size();
  const std::size_t wide = kMostFrameLetters / std::max<std::size_t>(count, 1) / 2 + 2;
  if (count >= 400 && wide <= MaxLettersLimit && count * LoopPeriod(wide) > kMostFrameLetters) {
    std::vector<std::string> refused = mcHex;
    refused.push_back("--width=" + std::to_string(wide));
    Check(RunOn(refused, first + "\n").empty(), "a line whose frames are too many, written");
  }
  // Quoted, in a format of the web.
  std::vector<std::string> span = args;
  span.emplace_back("--format=span");
  const std::vector<std::string> plain = OutputLines(RunOn(span, text));
  span.emplace_back("--quote=json");
  const std::vector<std::string> quoted = OutputLines(RunOn(span, text));
  Check(quoted.size() == plain.size(), "quoted lines that are not the lines");
  for (std::size_t i = 0; i < quoted.size(); ++i) {
    Cursor in(quoted[i], "a JSON string");
    Check(JsonString(in) == plain[i] && in.AtEnd(), "a quoted line that reads back otherwise");
  }
}

}  // namespace

// A line fitted to most units: at most most units long, the line its group writes, and no
// smaller group from the options' own fits; where none fits, no group up to the line's places
// does. Checked against a search over every group, on the line's first letters.
void CheckFit(const MarkupOptions& options, std::span<const std::string_view> letters, std::uint64_t line,
              std::uint8_t share) {
  const auto written = [&](std::size_t group) {
    MarkupOptions grouped = options;
    grouped.group = group;
    MarkupWriter writer(grouped);
    std::string markup;
    writer.AppendLine(markup, letters, line);
    return markup;
  };
  const std::size_t most = 1 + LineLength(written(options.group), options.format) * (1 + share % 8) / 9;
  LineFitter fitter(options, most);
  const LineFitter::Found found = fitter.GroupOf(letters);
  const std::optional<LineFitter::Fitted> fitted = fitter.Fit(letters, line);
  if (found.known) {
    Check(found.group == (fitted ? std::optional(fitted->group) : std::nullopt),
          "a line's group found without writing it is not the group its fit finds");
  }
  std::size_t places = 0;
  for (const std::string_view letter : letters) places += options.skipSpaces && IsWhiteSpace(letter) ? 0 : 1;
  const std::size_t last = fitted ? fitted->group : std::max(options.group, places);
  for (std::size_t group = options.group; group < last; ++group) {
    Check(LineLength(written(group), options.format) > most, "a fit passes over a smaller group that fits");
  }
  if (!fitted) {
    Check(LineLength(written(last), options.format) > most, "a line refused by a fit fits in one run");
    return;
  }
  Check(fitted->markup == written(fitted->group), "a fitted line is not the line its group writes");
  Check(fitted->length == LineLength(fitted->markup, options.format) && fitted->length <= most,
        "a fitted line passes its fit");
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::FuzzInput input(data, size);
  Gradient gradient;
  gradient.stops.clear();
  const std::size_t stopCount = 2 + input.Byte() % 7;
  for (std::size_t j = 0; j < stopCount; ++j) {
    const std::uint8_t r = input.Byte(), g = input.Byte(), b = input.Byte();
    gradient.stops.push_back({PreviewColor({r, g, b}), {}});
  }
  const std::uint8_t mode = input.Byte();
  gradient.space = static_cast<ColourSpace>(mode % 4);
  gradient.hue = static_cast<HueMode>(mode / 4 % 4);
  Shape shape;
  shape.skipSpaces = (mode & 0x10) != 0;
  shape.width = (mode & 0x20) != 0 ? 1 + input.Byte() % 64 : 0;
  bool highlight = false;
  bool placeholders = false;
  if ((mode & 0x40) != 0) {
    // A fold (in place of the width), a shift over it, runs, a highlight, the line's number,
    // placeholders kept whole.
    const std::uint8_t shapeBits = input.Byte();
    if ((shapeBits & 1) != 0) {
      shape.repeat = 2 + input.Byte() % 40;
      shape.width = 0;
      if ((shapeBits & 2) != 0) shape.shift = static_cast<std::int8_t>(input.Byte());
    }
    if ((shapeBits & 4) != 0) shape.group = 1 + input.Byte() % 8;
    highlight = (shapeBits & 8) != 0;
    placeholders = (shapeBits & 32) != 0;
    shape.line = (shapeBits & 16) != 0 ? input.Byte() * 997u : input.Byte() % 4u;
  }
  // Mostly bounds near the line's letters, now and then the whole range or every letter.
  const std::uint8_t boundKind = input.Byte() % 8;
  const std::size_t bound = boundKind == 0   ? 1 + input.Below(MaxLettersLimit)
                            : boundKind == 1 ? kEveryLetter
                                             : 1 + input.Below(64);
  const std::uint8_t decorationBits = input.Byte();
  const std::size_t partSize = 1 + decorationBits / 32;
  const std::string text = fuzz::ValidUtf8(input.Rest());

  const std::vector<std::string_view> letters = SplitLetters(text, bound, placeholders);
  const std::vector<std::string_view> prefix(letters.begin(),
                                             letters.begin() + static_cast<std::ptrdiff_t>(letters.size() / 2));
  const std::vector<std::optional<Components>> shaped = ExpectedColours(gradient, letters, shape);
  // In motion, the first few letters: their frames grow with their square.
  const Motion motion = static_cast<Motion>(1 + (mode >> 6) % 3);
  const std::vector<std::string_view> moving(
      letters.begin(), letters.begin() + static_cast<std::ptrdiff_t>(std::min<std::size_t>(letters.size(), 24)));
  for (const OutputFormat& format : OutputFormats()) {
    const bool tag = !format.gradientOpen.empty();
    MarkupOptions options;
    options.gradient = gradient;
    options.format = format;
    options.decorations = Decorations::FromBits(decorationBits & format.decorations.Bits());
    options.maxLetters = bound;
    options.placeholders = placeholders;
    if (tag) {
      options.gradient.space = ColourSpace::Srgb;  // the reader mixes its own colours
    } else {
      options.skipSpaces = shape.skipSpaces;
      options.width = shape.width;
      options.repeat = shape.repeat;
      options.shift = shape.shift;
      options.group = shape.group;
      options.highlight = highlight && format.highlights;
    }
    const std::vector<std::optional<Components>> colours = tag ? GradientTagModel(gradient.stops, letters) : shaped;
    MarkupWriter writer(options);
    Check(writer.LetterColoursOf(letters, shape.line) == colours,
          "letters coloured otherwise than the places and the ramp give, or spaces not left plain");
    const bool whole = writer.WritesWhole(letters);
    const std::string line = whole ? fuzz::WrittenLine(writer, letters, "formats")
                                   : fuzz::WrittenInParts(writer, letters, partSize, shape.line, "formats");
    CheckLine(format, options.PaintOf(), options.gradient.stops, line, letters, colours);
    if (whole) {
      Check(fuzz::WrittenInParts(writer, letters, partSize, shape.line, "formats") == line,
            "a line in parts is not the line written whole");
    }

    // The same writer again, after a line of another count and with its cache warm.
    const std::string shorter = fuzz::Written(writer, prefix, partSize, shape.line, "formats");
    Check(fuzz::Written(writer, letters, partSize, shape.line, "formats") == line,
          "a reused writer writes otherwise than a fresh one");
    MarkupWriter fresh(options);
    Check(fuzz::Written(fresh, prefix, partSize, shape.line, "formats") == shorter,
          "a reused writer writes otherwise than a fresh one");

    // Fitted, where the format's lines have a limit: on the first letters, which a search over
    // every group can afford.
    if (KeepsLineLength(format)) {
      const std::vector<std::string_view> first(
          letters.begin(), letters.begin() + static_cast<std::ptrdiff_t>(std::min<std::size_t>(letters.size(), 24)));
      CheckFit(options, first, shape.line, decorationBits);
    }

    // At a terminal, the line of the letters with their controls drawn, in every format: where
    // a picture stands in its control's place, no columns counted (a control takes none) and
    // no space left plain (a control may be White_Space, its picture is not).
    if (!options.skipSpaces && !options.Placing().CountsColumns()) {
      std::vector<std::string> drawn;
      for (const std::string_view letter : letters) drawn.push_back(TerminalSafe(letter));
      const std::vector<std::string_view> drawnLetters(drawn.begin(), drawn.end());
      MarkupOptions atTerminal = options;
      atTerminal.toTerminal = true;
      MarkupWriter shown(atTerminal), plain(options);
      Check(fuzz::Written(shown, letters, partSize, shape.line, "formats") ==
                fuzz::Written(plain, drawnLetters, partSize, shape.line, "formats"),
            "a line at a terminal is not the line of its letters drawn");
    }

    // Every frame in a few formats each time, the first, second and last in the others (a
    // reader's own gradient has no motion).
    if (!tag) {
      MarkupWriter still(options);
      const bool everyFrame = (static_cast<std::size_t>(&format - OutputFormats().data()) + mode) % 4 == 0;
      CheckFrames(options, moving, shape.line, fuzz::Written(still, moving, partSize, shape.line, "formats"), motion,
                  everyFrame);
    }

    if (shape.line == 0) {
      const GeneratedMarkup generated = GenerateMarkup(text, options);
      const std::string framed = format.outputOpen.empty() ? line
                                                           : std::string(format.outputOpen) + "\n" + line + "\n" +
                                                                 std::string(format.outputClose);
      Check(generated.markup == framed, "GenerateMarkup writes otherwise than the writer");
      Check(generated.letters.size() == letters.size(), "GenerateMarkup's letters are not the line's");
      for (std::size_t i = 0; i < letters.size(); ++i) {
        const LetterPaint& paint = generated.letters[i];
        Check(paint.letter == letters[i] && paint.coloured == colours[i].has_value() &&
                  (!paint.coloured || paint.components == *colours[i]),
              "GenerateMarkup's letters are not the line's");
        if (tag)
          Check(paint.previewColor == PreviewColor(*colours[i]), "a gradient tag's letter shown in another colour");
        // A highlighted letter is previewed as the destination shows it: on a 256-colour
        // terminal the background is the palette's nearest colour, and the text that reads
        // best is chosen against that, which near the even point differs from the ramp's own.
        if (options.highlight && paint.coloured) {
          const Components shown = format.name == "ansi256"  ? Colour256(NearestOf256(*colours[i]))
                                   : format.name == "ansi16" ? kStandard16[NearestOf16(*colours[i])]
                                                             : *colours[i];
          Check(paint.previewColor == PreviewColor(shown), "a highlighted letter shown in another colour");
          Check(paint.textColor == PreviewColor(TextOn(shown)), "highlighted text of the lower contrast");
        }
      }
    }

    // Read back out of its markup, a line gives the text it was written from: any text where
    // codes stand by each letter, one that holds no code of any family, nor the format's own
    // escapes, where letters stand side by side; and written again with the same settings, the
    // same line (where every letter is shown as it is: a control's picture may join the letter
    // after it).
    if (Recolours(format)) {
      const std::string shown = ShownText(format, letters);
      const bool sideBySide = LettersSideBySide(format);
      if (!sideBySide || (!HoldsCodes(shown) && StripCodes(shown, format) == shown)) {
        const std::string read = StripCodes(line, format);
        Check(read == shown, "a line read back out of its markup is not its text");
        std::string inPieces;
        CodeStripper stripper(format);
        for (std::size_t at = 0; at < line.size(); at += partSize * 3) {
          stripper.Feed(std::string_view(line).substr(at, partSize * 3), false, inPieces);
        }
        stripper.Feed({}, true, inPieces);
        Check(inPieces == read, "a line read back in pieces is not the line read whole");
        if (shown == ShownText(OutputFormats().front(), letters)) {
          const std::vector<std::string_view> again = SplitLetters(read, bound, placeholders);
          MarkupWriter recolouring(options);
          Check(fuzz::Written(recolouring, again, partSize, shape.line, "formats") == line,
                "a line recoloured is not the line first written");
        }
      }
    }
  }
  // The tool's own frames, TAB animations and quoted lines, on the first lines of the text.
  std::string lines;
  for (std::size_t at = 0, count = 0; at < text.size() && count < 3; ++count) {
    const std::size_t end = std::min(text.find('\n', at), text.size());
    lines += fuzz::ValidUtf8(text.substr(at, std::min<std::size_t>(end - at, 40))) + "\n";
    at = end + 1;
  }
  CheckToolFrames(gradient, Decorations::FromBits(decorationBits & kEveryDecoration.Bits()), shape.skipSpaces,
                  shape.width, motion, lines);

  // The window's markup, from its own ramp: each of the first 50 letters in a font tag.
  if (stopCount == 2 && gradient.space == ColourSpace::Srgb) {
    const TColor from = gradient.stops[0].colour, to = gradient.stops[1].colour;
    const std::vector<std::string_view> first = SplitLetters(text, MaxTextLength);
    std::string window;
    ColorRamp ramp;
    ramp.Start(from, to, static_cast<int>(std::max<std::size_t>(first.size(), 1)));
    for (const std::string_view letter : first) {
      const Components c = ramp.Current();
      char hex[8];
      std::snprintf(hex, sizeof hex, "%02X%02X%02X", c.red, c.green, c.blue);
      window += "<font color=" + std::string(hex) + ">" + std::string(letter) + "</font>";
      ramp.Advance();
    }
    MarkupOptions options;
    options.gradient = gradient;
    MarkupWriter writer(options);
    std::string line;
    writer.AppendLine(line, first);
    Check(line == window && GenerateMarkup(text, from, to).markup == window,
          "two stops in font over 50 letters are not the window's markup");
  }
  return 0;
}
