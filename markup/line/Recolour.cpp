#include "markup/line/Recolour.h"

#include <algorithm>
#include <initializer_list>
#include <optional>
#include <utility>

namespace tintwright {

namespace {

constexpr std::string_view kSectionSign = "\u00a7";
constexpr std::string_view kZeroWidthSpace = "\u200b";

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
bool IsHexDigit(char c) { return (c >= '0' && c <= '9') || (Lower(c) >= 'a' && Lower(c) <= 'f'); }

// Reads one candidate code from the start of text, which may end before the code does.
class CodeReader {
 public:
  explicit CodeReader(std::string_view text) : text_(text) {}

  std::size_t At() const { return at_; }
  bool RanOut() const { return ranOut_; }

  // Whether literal comes next (letters in any case with anyCase).
  bool Literal(std::string_view literal, bool anyCase = false) {
    for (const char c : literal) {
      if (!Has()) return false;
      const char got = text_[at_];
      if (!(got == c || (anyCase && Lower(got) == Lower(c)))) return false;
      ++at_;
    }
    return true;
  }
  bool HexDigits(std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
      if (!Has() || !IsHexDigit(text_[at_])) return false;
      ++at_;
    }
    return true;
  }
  // Any bytes but those of stop and a line break, up to end, which is taken too.
  bool Until(char end, std::string_view stop) {
    while (Has()) {
      const char c = text_[at_];
      if (c == end) {
        ++at_;
        return true;
      }
      if (stop.find(c) != std::string_view::npos || c == '\n' || c == '\r') return false;
      ++at_;
    }
    return false;
  }
  // One byte of set, letters in any case.
  bool OneOf(std::string_view set) {
    if (!Has() || set.find(Lower(text_[at_])) == std::string_view::npos) return false;
    ++at_;
    return true;
  }
  // The run of bytes that are in set.
  void While(std::string_view set) {
    while (Has() && set.find(text_[at_]) != std::string_view::npos) ++at_;
  }
  // The run of bytes that are ASCII letters, digits, '_' or '#' (a MiniMessage tag's name), in lower case.
  std::string Name() {
    std::string name;
    while (Has()) {
      const char c = Lower(text_[at_]);
      if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '#')) break;
      name += c;
      ++at_;
    }
    return name;
  }

 private:
  // Whether a byte is there to read; past the end of text, the code may still go on.
  bool Has() {
    if (at_ < text_.size() && at_ < kMostCodeBytes) return true;
    ranOut_ = ranOut_ || at_ >= text_.size();
    return false;
  }

  std::string_view text_;
  std::size_t at_ = 0;
  bool ranOut_ = false;
};

// What stands at the start of some text: a code of some length, a letter to keep, or not yet
// known until more comes.
struct Found {
  enum class Kind { Code, Text, More } kind = Kind::Text;
  std::size_t length = 1;
  char replacement = 0;  // a code that stands for this character, when not 0
};

// Tries each way a code may be read; the first that reads one wins.
class Alternatives {
 public:
  explicit Alternatives(std::string_view text) : text_(text) {}
  CodeReader Start() const { return CodeReader(text_); }
  // Call with a reader and whether it read a code.
  bool Try(const CodeReader& reader, bool read, char replacement = 0) {
    if (read && !found_) found_ = Found{Found::Kind::Code, reader.At(), replacement};
    ranOut_ = ranOut_ || (!read && reader.RanOut());
    return read;
  }
  Found Result(bool lineEnds) const {
    if (found_) return *found_;
    return {ranOut_ && !lineEnds ? Found::Kind::More : Found::Kind::Text, 1, 0};
  }

 private:
  std::string_view text_;
  std::optional<Found> found_;
  bool ranOut_ = false;
};

constexpr std::string_view kMiniMessageNames[] = {"color",
                                                  "colour",
                                                  "c",
                                                  "gradient",
                                                  "rainbow",
                                                  "bold",
                                                  "b",
                                                  "italic",
                                                  "i",
                                                  "em",
                                                  "underlined",
                                                  "u",
                                                  "strikethrough",
                                                  "st",
                                                  "obfuscated",
                                                  "obf",
                                                  "reset",
                                                  "black",
                                                  "dark_blue",
                                                  "dark_green",
                                                  "dark_aqua",
                                                  "dark_red",
                                                  "dark_purple",
                                                  "gold",
                                                  "gray",
                                                  "grey",
                                                  "dark_gray",
                                                  "dark_grey",
                                                  "blue",
                                                  "green",
                                                  "aqua",
                                                  "red",
                                                  "light_purple",
                                                  "yellow",
                                                  "white"};

// MiniMessage's tag: < then / for a closing one, a name of the list or #rrggbb, any arguments
// after a colon, then >.
bool ReadMiniMessageTag(CodeReader& r) {
  if (!r.Literal("<")) return false;
  r.Literal("/");
  const std::string name = r.Name();
  bool known = name.size() == 7 && name[0] == '#';
  for (std::size_t i = 1; known && i < 7; ++i) known = IsHexDigit(name[i]);
  for (const std::string_view listed : kMiniMessageNames) known = known || name == listed;
  if (!known) return false;
  CodeReader colon = r;
  if (colon.Literal(":")) {
    r = colon;
    return r.Until('>', "<");
  }
  return r.Literal(">");
}

// & or the section sign, then #rrggbb, x and six digits each behind the sign again, or one
// of the code characters codes.
bool ReadLegacyCode(CodeReader& r, std::string_view sign, std::string_view codes) {
  if (!r.Literal(sign)) return false;
  const CodeReader afterSign = r;
  if (r.Literal("#")) return r.HexDigits(6);
  r = afterSign;
  if (r.Literal("x", true)) {
    for (int i = 0; i < 6; ++i) {
      if (!r.Literal(sign) || !r.HexDigits(1)) return false;
    }
    return true;
  }
  r = afterSign;
  return r.OneOf(codes);
}

Found FindTerminalCode(std::string_view text, bool lineEnds) {
  Alternatives ways(text);
  CodeReader r = ways.Start();
  const bool read = r.Literal("\x1b[") && (r.While("0123456789;:"), r.Literal("m"));
  ways.Try(r, read);
  return ways.Result(lineEnds);
}

// Discord's U+200B between backticks: two before it (between), one after it.
Found FindZeroWidthSpace(std::string_view text, bool lineEnds, bool between) {
  Alternatives ways(text);
  CodeReader r = ways.Start();
  bool read = between && r.Literal(kZeroWidthSpace);
  if (read) {
    CodeReader after = r;
    read = after.Literal("`");
    if (!read) ways.Try(after, false);
  }
  ways.Try(r, read);
  return ways.Result(lineEnds);
}

Found FindWebCode(std::string_view text, bool lineEnds, bool entities) {
  Alternatives ways(text);
  for (const std::string_view tag : {"<b>", "</b>", "<i>", "</i>", "<u>", "</u>", "<s>", "</s>", "</font>", "</span>",
                                     "[b]", "[/b]", "[i]", "[/i]", "[u]", "[/u]", "[s]", "[/s]", "[/color]"}) {
    CodeReader r = ways.Start();
    ways.Try(r, r.Literal(tag, true));
  }
  {
    CodeReader r = ways.Start();
    ways.Try(r, r.Literal("<font color=", true) && r.Until('>', "<"));
  }
  {
    CodeReader r = ways.Start();
    ways.Try(r, r.Literal("<span style=\"", true) && r.Until('"', "<>") && r.Literal(">"));
  }
  {
    CodeReader r = ways.Start();
    ways.Try(r, r.Literal("[color=", true) && r.Until(']', "["));
  }
  if (entities) {
    for (const auto& [entity, character] :
         {std::pair{std::string_view("&amp;"), '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}}) {
      CodeReader r = ways.Start();
      ways.Try(r, r.Literal(entity), character);
    }
  }
  return ways.Result(lineEnds);
}

Found FindMinecraftCode(std::string_view text, bool lineEnds, bool escapes, std::string_view codes) {
  Alternatives ways(text);
  for (const std::string_view sign : {std::string_view("&"), kSectionSign}) {
    CodeReader r = ways.Start();
    ways.Try(r, ReadLegacyCode(r, sign, codes));
  }
  {
    CodeReader r = ways.Start();
    ways.Try(r, ReadMiniMessageTag(r));
  }
  if (escapes) {
    for (const char escaped : {'<', '\\'}) {
      CodeReader r = ways.Start();
      ways.Try(r, r.Literal("\\") && r.Literal(std::string(1, escaped)), escaped);
    }
  }
  return ways.Result(lineEnds);
}

}  // namespace

bool IsFrameLine(std::string_view line, const OutputFormat& format) {
  return !format.outputOpen.empty() && (line == format.outputOpen || line == format.outputClose);
}

CodeStripper::CodeStripper(const OutputFormat& format) : family_(format.family), escape_(format.escape) {
  const auto mark = [this](std::initializer_list<unsigned char> bytes) {
    for (const unsigned char byte : bytes) starts_[byte] = true;
  };
  switch (format.family) {
    case CodeFamily::None:
      break;
    case CodeFamily::Terminal:
      mark({0x1B});
      if (format.escape == LetterEscape::Discord) mark({static_cast<unsigned char>(kZeroWidthSpace[0])});
      break;
    case CodeFamily::Web:
      mark({'<', '['});
      if (format.escape == LetterEscape::Html) mark({'&'});
      break;
    case CodeFamily::Minecraft:
      mark({'&', '<', static_cast<unsigned char>(kSectionSign[0])});
      if (format.escape == LetterEscape::MiniMessage) mark({'\\'});
      // The colours of a palette beyond the 16 (Bedrock's) are codes too.
      for (const PaletteColour& entry : format.palette) {
        if (codes_.find(entry.code) == std::string::npos) codes_ += entry.code;
      }
      break;
  }
}

void CodeStripper::Feed(std::string_view bytes, bool lineEnds, std::string& out) {
  if (held_.empty()) return Strip(bytes, lineEnds, out);
  std::string text = std::move(held_);
  held_.clear();
  text.append(bytes);
  Strip(text, lineEnds, out);
}

void CodeStripper::Strip(std::string_view text, bool lineEnds, std::string& out) {
  const auto take = [this](std::string_view bytes) {
    for (const char c : bytes) recent_[0] = recent_[1], recent_[1] = c;
  };
  std::size_t pos = 0;
  while (pos < text.size()) {
    std::size_t next = pos;
    while (next < text.size() && !starts_[static_cast<unsigned char>(text[next])]) ++next;
    out.append(text.substr(pos, next - pos));
    take(text.substr(pos, next - pos));
    if (next == text.size()) return;
    const std::string_view rest = text.substr(next);
    Found found;
    switch (family_) {
      case CodeFamily::Terminal:
        if (rest.front() == kZeroWidthSpace[0]) {
          found = FindZeroWidthSpace(rest, lineEnds, recent_[0] == '`' && recent_[1] == '`');
        } else {
          found = FindTerminalCode(rest, lineEnds);
        }
        break;
      case CodeFamily::Web:
        found = FindWebCode(rest, lineEnds, escape_ == LetterEscape::Html);
        break;
      case CodeFamily::Minecraft:
        found = FindMinecraftCode(rest, lineEnds, escape_ == LetterEscape::MiniMessage, codes_);
        break;
      case CodeFamily::None:
        break;
    }
    if (found.kind == Found::Kind::More) {
      held_.assign(rest);
      return;
    }
    if (found.kind == Found::Kind::Text) {
      out += rest.front();
    } else if (found.replacement != 0) {
      out += found.replacement;
    }
    take(rest.substr(0, found.length));
    pos = next + found.length;
  }
}

std::string StripCodes(std::string_view line, const OutputFormat& format) {
  std::string out;
  CodeStripper stripper(format);
  stripper.Feed(line, true, out);
  return out;
}

}  // namespace tintwright
