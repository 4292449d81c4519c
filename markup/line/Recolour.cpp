#include "markup/line/Recolour.h"

#include <algorithm>
#include <initializer_list>
#include <iterator>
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
      if (std::find(stop.begin(), stop.end(), c) != stop.end() || c == '\n' || c == '\r') return false;
      ++at_;
    }
    return false;
  }
  // One byte of set, letters in any case.
  bool OneOf(std::string_view set) {
    if (!Has() || std::find(set.begin(), set.end(), Lower(text_[at_])) == set.end()) return false;
    ++at_;
    return true;
  }
  // The run of bytes that are in set.
  void While(std::string_view set) {
    while (Has() && std::find(set.begin(), set.end(), text_[at_]) != set.end()) ++at_;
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
  bool opens = false;    // a code that colours or decorates what follows
};

// Tries each way a code may be read; the first that reads one wins.
class Alternatives {
 public:
  explicit Alternatives(std::string_view text) : text_(text) {}
  CodeReader Start() const { return CodeReader(text_); }
  // Call with a reader and whether it read a code, and whether that code opens.
  bool Try(const CodeReader& reader, bool read, bool opens = false, char replacement = 0) {
    if (read && !found_) found_ = Found{Found::Kind::Code, reader.At(), replacement, opens};
    ranOut_ = ranOut_ || (!read && reader.RanOut());
    return read;
  }
  // Whether a code has been read, so that no other way need be tried.
  bool Read() const { return found_.has_value(); }
  Found Result(bool lineEnds) const {
    if (found_) return *found_;
    return {ranOut_ && !lineEnds ? Found::Kind::More : Found::Kind::Text, 1, 0, false};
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
// after a colon, then >. opens: it is an opening tag, but <reset>.
bool ReadMiniMessageTag(CodeReader& r, bool& opens) {
  if (!r.Literal("<")) return false;
  const bool closing = r.Literal("/");
  const std::string name = r.Name();
  opens = !closing && name != "reset";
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
// of the code characters codes; every one but r opens.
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

// ESC [, parameters, m; every one but a reset opens. Read byte by byte, as CodeReader would:
// the commonest code of all, in every terminal colouriser's output.
Found FindSgr(std::string_view text, bool lineEnds) {
  const std::size_t end = std::min(text.size(), kMostCodeBytes);
  std::size_t at = 1;
  if (at < end && text[at] == '[') {
    for (++at; at < end && ((text[at] >= '0' && text[at] <= '9') || text[at] == ';' || text[at] == ':');) ++at;
    if (at < end && text[at] == 'm') {
      const std::string_view parameters = text.substr(2, at - 2);
      return {Found::Kind::Code, at + 1, 0, parameters != "" && parameters != "0"};
    }
  }
  // Cut short by the bytes' end, not by a byte that is no part of it: more may follow.
  return {at >= text.size() && !lineEnds ? Found::Kind::More : Found::Kind::Text, 1, 0, false};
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

// What starts with <: the tool's HTML tags and MiniMessage's.
Found FindTag(std::string_view text, bool lineEnds) {
  Alternatives ways(text);
  for (const auto& [tag, opens] : {std::pair{std::string_view("<b>"), true},
                                   {"<i>", true},
                                   {"<u>", true},
                                   {"<s>", true},
                                   {"</b>", false},
                                   {"</i>", false},
                                   {"</u>", false},
                                   {"</s>", false},
                                   {"</font>", false},
                                   {"</span>", false}}) {
    CodeReader r = ways.Start();
    ways.Try(r, r.Literal(tag, true), opens);
  }
  if (!ways.Read()) {
    CodeReader r = ways.Start();
    ways.Try(r, r.Literal("<font color=", true) && r.Until('>', "<"), true);
  }
  {
    CodeReader r = ways.Start();
    ways.Try(r, r.Literal("<span style=\"", true) && r.Until('"', "<>") && r.Literal(">"), true);
  }
  if (!ways.Read()) {
    CodeReader r = ways.Start();
    bool opens = false;
    const bool read = ReadMiniMessageTag(r, opens);
    ways.Try(r, read, opens);
  }
  return ways.Result(lineEnds);
}

Found FindBBCode(std::string_view text, bool lineEnds) {
  Alternatives ways(text);
  for (const auto& [tag, opens] : {std::pair{std::string_view("[b]"), true},
                                   {"[i]", true},
                                   {"[u]", true},
                                   {"[s]", true},
                                   {"[/b]", false},
                                   {"[/i]", false},
                                   {"[/u]", false},
                                   {"[/s]", false},
                                   {"[/color]", false}}) {
    CodeReader r = ways.Start();
    ways.Try(r, r.Literal(tag, true), opens);
  }
  CodeReader r = ways.Start();
  ways.Try(r, r.Literal("[color=", true) && r.Until(']', "["), true);
  return ways.Result(lineEnds);
}

// The character references that stand in HTML for letters, and the letter each is in span, or
// 0 for one span does not write.
constexpr std::pair<std::string_view, char> kEntities[] = {{"&amp;", '&'},  {"&lt;", '<'}, {"&gt;", '>'},
                                                           {"&quot;", '"'}, {"&apos;", 0}, {"&nbsp;", 0}};

// & or the section sign and a code. An & that starts one of the character references is none:
// with entities (span) it is read back as its letter, else it stays, so that HTML's text keeps
// its &lt; and &amp; (whose &l and &a would be Minecraft's codes).
Found FindLegacy(std::string_view text, bool lineEnds, std::string_view sign, bool entities, std::string_view codes) {
  // Each reference's name starts with a lower-case letter, none of the codes written most.
  if (sign == "&" && (text.size() < 2 || (text[1] >= 'a' && text[1] <= 'z'))) {
    for (const auto& [entity, character] : kEntities) {
      CodeReader r(text);
      if (r.Literal(entity)) {
        if (entities && character != 0) return {Found::Kind::Code, r.At(), character, false};
        return {};
      }
      if (r.RanOut() && !lineEnds) return {Found::Kind::More, 1, 0, false};
    }
  }
  Alternatives ways(text);
  CodeReader r = ways.Start();
  const bool read = ReadLegacyCode(r, sign, codes);
  ways.Try(r, read, read && Lower(text[r.At() - 1]) != 'r');
  return ways.Result(lineEnds);
}

// MiniMessage's escapes of its own letters.
Found FindEscaped(std::string_view text, bool lineEnds) {
  Alternatives ways(text);
  for (const char escaped : {'<', '\\'}) {
    CodeReader r = ways.Start();
    ways.Try(r, r.Literal("\\") && r.Literal(std::string_view(&escaped, 1)), false, escaped);
  }
  return ways.Result(lineEnds);
}

}  // namespace

bool IsFrameLine(std::string_view line, const OutputFormat& format) {
  return !format.outputOpen.empty() && (line == format.outputOpen || line == format.outputClose);
}

CodeStripper::CodeStripper(LetterEscape escape, std::span<const PaletteColour> palette) : escape_(escape) {
  // The colours of a palette beyond the 16 (Bedrock's) are codes too, in its own format alone.
  for (const PaletteColour& entry : palette) {
    if (codes_.find(entry.code) == std::string::npos) codes_ += entry.code;
  }
  for (const char byte : {'\x1b', '<', '[', '&', kSectionSign[0]}) starts_[static_cast<unsigned char>(byte)] = true;
  if (escape == LetterEscape::MiniMessage) starts_['\\'] = true;
  if (escape == LetterEscape::Discord) starts_[static_cast<unsigned char>(kZeroWidthSpace[0])] = true;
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
    if (next > pos) opened_ = false;
    if (next == text.size()) return;
    const std::string_view rest = text.substr(next);
    Found found;
    switch (rest.front()) {
      case '\x1b':
        found = FindSgr(rest, lineEnds);
        break;
      case '<':
        found = FindTag(rest, lineEnds);
        break;
      case '[':
        found = FindBBCode(rest, lineEnds);
        break;
      case '&':
        found = FindLegacy(rest, lineEnds, "&", escape_ == LetterEscape::Html, codes_);
        break;
      case '\\':
        found = FindEscaped(rest, lineEnds);
        break;
      default:
        if (rest.front() == kSectionSign[0]) {
          found = FindLegacy(rest, lineEnds, kSectionSign, false, codes_);
        } else {  // the lead byte of U+200B, read only in discord
          found = FindZeroWidthSpace(rest, lineEnds, recent_[0] == '`' && recent_[1] == '`');
        }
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
    opened_ = found.kind == Found::Kind::Code && found.opens;
    take(rest.substr(0, found.length));
    pos = next + found.length;
  }
}

std::string StripCodes(std::string_view line, const OutputFormat& format, bool carriageReturn) {
  std::string out;
  CodeStripper stripper(format);
  stripper.Feed(line, true, out);
  if (carriageReturn && stripper.Opened()) out += '\r';
  return out;
}

bool HoldsCodes(std::string_view text) {
  std::string out;
  CodeStripper(LetterEscape::None).Feed(text, true, out);
  if (out != text) return true;
  // A character reference that a colour's code may cut after its first letter: what is left of
  // it is then one of Minecraft's codes.
  return std::any_of(std::begin(kEntities), std::end(kEntities), [text](const auto& entity) {
    std::string left;
    CodeStripper(LetterEscape::None).Feed(entity.first.substr(0, 2), true, left);
    return left.empty() && text.find(entity.first) != std::string_view::npos;
  });
}

}  // namespace tintwright
