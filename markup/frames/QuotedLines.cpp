/*
 * Escapes text for YAML, JSON or properties files, and builds the head of a TAB animation.
 * PutQuotedText picks the escaper for the format; each one appends at a bare pointer and returns
 * the new end, without checking for room, so the caller must size the buffer for the worst case
 * first. QuotedLine does that for a whole text and adds the quotes, while text escaped in pieces
 * gets none from here.
 */
#include "markup/frames/QuotedLines.h"

#include <algorithm>

#include "markup/core/Letters.h"
#include "markup/core/Names.h"

namespace tintwright {

namespace {

constexpr LineQuoteName kQuotes[] = {
    {"yaml", "each line one YAML double-quoted scalar", LineQuote::Yaml},
    {"json", "each line one JSON string", LineQuote::Json},
    {"properties", "each line a value of a Java properties file", LineQuote::Properties},
};

constexpr char kHex[] = "0123456789ABCDEF";

// Writes exactly the given number of digits, highest first: 0x1F with 4 digits goes through shifts
// 12, 8, 4 and 0 and gives 001F. Higher bits of code would be dropped, so callers pick a width
// that holds it.
char* PutHexEscape(char* out, char kind, char32_t code, int digits) {
  *out++ = '\\';
  *out++ = kind;
  for (int shift = 4 * (digits - 1); shift >= 0; shift -= 4) *out++ = kHex[(code >> shift) & 15];
  return out;
}

char* PutYamlQuoted(char* out, std::string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if (byte >= 0x20 && byte < 0x7F) {
      if (byte == '"' || byte == '\\') *out++ = '\\';
      *out++ = static_cast<char>(byte);
      ++i;
      continue;
    }
    if (byte < 0x80) {                                        // the C0 controls and DEL
      static constexpr std::string_view kNamed = "0abtnvfr";  // \0 \a \b \t \n \v \f \r
      // Bytes 7 to 13 map to kNamed[1] to kNamed[7], so a tab, 9, takes index 3, 't'. NUL has
      // index 0 to itself.
      if (byte < 0x0E && (byte == 0 || byte >= 7)) {
        *out++ = '\\';
        *out++ = kNamed[byte == 0 ? 0 : byte - 6];
      } else if (byte == 0x1B) {
        *out++ = '\\';
        *out++ = 'e';
      } else {
        out = PutHexEscape(out, 'x', byte, 2);
      }
      ++i;
      continue;
    }
    const DecodedCodePoint decoded = DecodeCodePoint(text.substr(i));
    const char32_t code = decoded.codePoint;
    if (code == 0x85) {
      *out++ = '\\';
      *out++ = 'N';
    } else if (code == 0x2028 || code == 0x2029) {
      *out++ = '\\';
      *out++ = code == 0x2028 ? 'L' : 'P';
    } else if (code < 0xA0) {  // the other C1 controls
      // Two digits are enough, as codes from 0xA0 up never reach this branch.
      out = PutHexEscape(out, 'x', code, 2);
    } else if (code == 0xFEFF || code == 0xFFFE || code == 0xFFFF || !decoded.valid) {
      out = PutHexEscape(out, 'u', decoded.valid ? code : 0xFFFD, 4);
    } else {
      out = std::copy_n(text.data() + i, decoded.length, out);
    }
    i += decoded.length;
  }
  return out;
}

char* PutJsonQuoted(char* out, std::string_view text) {
  // Bytes can be taken one by one without decoding: in UTF-8 every byte of a multi-byte character
  // is 0x80 or more, so none is mistaken for a quote, a backslash or a control character, and all
  // are copied as they stand.
  for (const char ch : text) {
    const auto byte = static_cast<unsigned char>(ch);
    if (ch == '"' || ch == '\\') {
      *out++ = '\\';
      *out++ = ch;
    } else if (byte >= 0x20) {
      *out++ = ch;
    } else if (byte >= 8 && byte <= 13 && byte != 11) {
      *out++ = '\\';
      *out++ = "btnvfr"[byte - 8];  // no \v in JSON
    } else {
      out = PutHexEscape(out, 'u', byte, 4);
    }
  }
  return out;
}

char* PutPropertiesQuoted(char* out, std::string_view text, bool atStart) {
  for (std::size_t i = 0; i < text.size();) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if (byte >= 0x20 && byte < 0x7F) {
      const bool special = byte == '\\' || byte == ':' || byte == '=' || byte == '#' || byte == '!';
      // Only a space at the very start needs the backslash, since a reader skips blanks before the
      // value but keeps those inside it.
      if (special || (byte == ' ' && atStart && i == 0)) *out++ = '\\';
      *out++ = static_cast<char>(byte);
      ++i;
      continue;
    }
    const DecodedCodePoint decoded = DecodeCodePoint(text.substr(i));
    const char32_t code = decoded.valid ? decoded.codePoint : U'\uFFFD';
    // Past U+FFFF a character takes a surrogate pair: U+1F600 leaves 0xF600, whose top bits 0x3D
    // give D83D and whose low ten bits 0x200 give DE00.
    if (code >= 0x10000) {
      out = PutHexEscape(out, 'u', 0xD800 + ((code - 0x10000) >> 10), 4);
      out = PutHexEscape(out, 'u', 0xDC00 + ((code - 0x10000) & 0x3FF), 4);
    } else {
      out = PutHexEscape(out, 'u', code, 4);
    }
    i += decoded.length;
  }
  return out;
}

}  // namespace

std::span<const LineQuoteName> LineQuoteNames() { return kQuotes; }

std::optional<LineQuote> LineQuoteNamed(std::string_view name) {
  return ValueNamed<LineQuoteName>(kQuotes, &LineQuoteName::quote, name);
}

std::string_view NameOf(LineQuote quote) { return NameHolding<LineQuoteName>(kQuotes, &LineQuoteName::quote, quote); }

char* PutQuotedText(char* out, std::string_view text, LineQuote quote, bool atStart) {
  switch (quote) {
    case LineQuote::Properties:
      return PutPropertiesQuoted(out, text, atStart);
    case LineQuote::Yaml:
      return PutYamlQuoted(out, text);
    case LineQuote::Json:
      return PutJsonQuoted(out, text);
    case LineQuote::None:
      break;
  }
  return std::copy(text.begin(), text.end(), out);
}

std::string QuotedLine(std::string_view text, LineQuote quote) {
  // Sized for the worst case plus two quotes, so 3 bytes of text reserve 20. The string is cut to
  // the real length only after the last write, which keeps end valid until then.
  std::string quoted(text.size() * kMostQuotedBytes + 2, '\0');
  const bool inQuotes = InQuotes(quote);
  if (inQuotes) quoted[0] = '"';
  char* end = PutQuotedText(quoted.data() + (inQuotes ? 1 : 0), text, quote, true);
  if (inQuotes) *end++ = '"';
  quoted.resize(static_cast<std::size_t>(end - quoted.data()));
  return quoted;
}

std::string TabAnimationHead(std::string_view name, std::size_t changeInterval) {
  return QuotedLine(name, LineQuote::Yaml) + ":\n  change-interval: " + std::to_string(changeInterval) + "\n  texts:\n";
}

bool IsTabAnimationName(std::string_view name) {
  // The test for empty comes first because all_of holds for an empty name. Spelling out the ASCII
  // ranges keeps the answer independent of the locale.
  return !name.empty() && name.size() <= kMostTabNameBytes && std::all_of(name.begin(), name.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
  });
}

}  // namespace tintwright
