#include "markup/MarkupWriter.h"

#include <array>
#include <cassert>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "markup/ColourStops.h"

namespace tintwright {

namespace {

// Rendered colours kept for all letter counts together; past this the cache starts afresh.
constexpr std::size_t kCacheBudget = std::size_t{16} << 20;

constexpr char kHexDigits[] = "0123456789ABCDEF";

char* Put(char* p, const char* bytes, std::size_t size) {
  std::memcpy(p, bytes, size);
  return p + size;
}

template <std::size_t N>
char* Put(char* p, const char (&literal)[N]) {
  return Put(p, literal, N - 1);
}

char* PutHex(char* p, Components c) {
  for (std::uint8_t channel : {c.red, c.green, c.blue}) {
    *p++ = kHexDigits[channel >> 4];
    *p++ = kHexDigits[channel & 15];
  }
  return p;
}

char* PutDecimal(char* p, unsigned value) {
  if (value >= 100) *p++ = static_cast<char>('0' + value / 100);
  if (value >= 10) *p++ = static_cast<char>('0' + value / 10 % 10);
  *p++ = static_cast<char>('0' + value % 10);
  return p;
}

// What one letter of the line is wrapped in. first and last mark the line's ends, where some
// formats open or close the whole line. Each writes fewer than MarkupWriter's slot of 32 bytes.
char* PutBefore(char* p, OutputFormat format, Components c, bool first) {
  switch (format) {
    case OutputFormat::Font: return Put(PutHex(Put(p, "<font color="), c), ">");
    case OutputFormat::Span: return Put(PutHex(Put(p, "<span style=\"color:#"), c), "\">");
    case OutputFormat::BBCode: return Put(PutHex(Put(p, "[color=#"), c), "]");
    case OutputFormat::Ansi:
      p = PutDecimal(Put(p, "\x1b[38;2;"), c.red);
      p = PutDecimal(Put(p, ";"), c.green);
      return Put(PutDecimal(Put(p, ";"), c.blue), "m");
    case OutputFormat::Ansi256: return Put(PutDecimal(Put(p, "\x1b[38;5;"), NearestAnsi256(c)), "m");
    case OutputFormat::Json: return first ? Put(p, "[{\"letter\":\"") : Put(p, ",{\"letter\":\"");
  }
  return p;
}

char* PutAfter(char* p, OutputFormat format, Components c, bool last) {
  switch (format) {
    case OutputFormat::Font: return Put(p, "</font>");
    case OutputFormat::Span: return Put(p, "</span>");
    case OutputFormat::BBCode: return Put(p, "[/color]");
    case OutputFormat::Ansi:
    case OutputFormat::Ansi256: return last ? Put(p, "\x1b[0m") : p;
    case OutputFormat::Json:
      p = PutHex(Put(p, "\",\"color\":\"#"), c);
      return last ? Put(p, "\"}]") : Put(p, "\"}");
  }
  return p;
}

enum class Escape { None, Html, Json };

// Each byte of a letter becomes at most this many.
constexpr std::size_t kMostEscapedBytes = 6;  // "&quot;", "\u001f"

char* PutHtmlEscaped(char* p, std::string_view letter) {
  for (char ch : letter) {
    switch (ch) {
      case '&': p = Put(p, "&amp;"); break;
      case '<': p = Put(p, "&lt;"); break;
      case '>': p = Put(p, "&gt;"); break;
      case '"': p = Put(p, "&quot;"); break;
      default: *p++ = ch;
    }
  }
  return p;
}

char* PutJsonEscaped(char* p, std::string_view letter) {
  for (char ch : letter) {
    const auto byte = static_cast<unsigned char>(ch);
    if (ch == '"' || ch == '\\') {
      *p++ = '\\';
      *p++ = ch;
    } else if (byte < 0x20) {
      static constexpr char kShort[] = "btnvfr";  // \b \t \n, no \v in JSON, \f \r
      if (byte >= 8 && byte <= 13 && byte != 11) {
        *p++ = '\\';
        *p++ = kShort[byte - 8];
      } else {
        p = Put(p, "\\u00");
        *p++ = kHexDigits[byte >> 4];
        *p++ = kHexDigits[byte & 15];
      }
    } else {
      *p++ = ch;
    }
  }
  return p;
}

Escape EscapeOf(OutputFormat format) {
  switch (format) {
    case OutputFormat::Span: return Escape::Html;
    case OutputFormat::Json: return Escape::Json;
    default: return Escape::None;
  }
}

// Writes p[0 .. kSlot) though only the wrap's size counts: the caller leaves kSlot bytes spare.
template <Escape escape, typename Wrap>
char* PutLetters(char* p, const Wrap* wraps, std::span<const std::string_view> letters) {
  for (const std::string_view letter : letters) {
    std::memcpy(p, wraps->before, Wrap::kSlot);
    p += wraps->beforeSize;
    if constexpr (escape == Escape::Html) {
      p = PutHtmlEscaped(p, letter);
    } else if constexpr (escape == Escape::Json) {
      p = PutJsonEscaped(p, letter);
    } else if (letter.size() == 1) {
      *p++ = letter.front();
    } else {
      p = Put(p, letter.data(), letter.size());
    }
    std::memcpy(p, wraps->after, Wrap::kSlot);
    p += wraps->afterSize;
    ++wraps;
  }
  return p;
}

}  // namespace

MarkupWriter::MarkupWriter(MarkupOptions options) : options_(std::move(options)) {
  assert(options_.stops.size() >= 2);
  assert(options_.maxLetters >= 1 && options_.maxLetters <= MaxLettersLimit);
}

const MarkupWriter::Rendered& MarkupWriter::RenderedFor(std::size_t letterCount) {
  if (last_ != nullptr && lastCount_ == letterCount) return *last_;
  lastCount_ = letterCount;
  if (const auto found = cache_.find(letterCount); found != cache_.end()) return *(last_ = &found->second);
  Rendered rendered;
  rendered.colours = LetterColours(options_.stops, letterCount);
  rendered.wraps.resize(letterCount);
  for (std::size_t i = 0; i < letterCount; ++i) {
    Wrap& wrap = rendered.wraps[i];
    const Components c = rendered.colours[i];
    wrap.beforeSize = static_cast<std::uint8_t>(PutBefore(wrap.before, options_.format, c, i == 0) - wrap.before);
    wrap.afterSize = static_cast<std::uint8_t>(PutAfter(wrap.after, options_.format, c, i + 1 == letterCount) - wrap.after);
    rendered.wrapBytes += wrap.beforeSize + wrap.afterSize;
  }
  const std::size_t bytes = letterCount * (sizeof(Wrap) + sizeof(Components));
  if (cachedBytes_ + bytes > kCacheBudget) {
    cache_.clear();
    last_ = nullptr;
    cachedBytes_ = 0;
  }
  cachedBytes_ += bytes;
  return *(last_ = &cache_.emplace(letterCount, std::move(rendered)).first->second);
}

std::size_t MarkupWriter::LineBound(std::span<const std::string_view> letters) {
  if (letters.empty()) return 2;
  std::size_t letterBytes = 0;
  for (const std::string_view letter : letters) letterBytes += letter.size();
  const std::size_t perByte = EscapeOf(options_.format) == Escape::None ? 1 : kMostEscapedBytes;
  return RenderedFor(letters.size()).wrapBytes + letterBytes * perByte + Wrap::kSlot;
}

char* MarkupWriter::WriteLine(char* out, std::span<const std::string_view> letters) {
  assert(letters.size() <= options_.maxLetters);
  if (letters.empty()) {
    if (options_.format != OutputFormat::Json) return out;
    *out++ = '[';
    *out++ = ']';
    return out;
  }
  const Wrap* wraps = RenderedFor(letters.size()).wraps.data();
  switch (EscapeOf(options_.format)) {
    case Escape::None: return PutLetters<Escape::None>(out, wraps, letters);
    case Escape::Html: return PutLetters<Escape::Html>(out, wraps, letters);
    case Escape::Json: return PutLetters<Escape::Json>(out, wraps, letters);
  }
  return out;
}

void MarkupWriter::AppendLine(std::string& out, std::span<const std::string_view> letters) {
  const std::size_t old = out.size();
  out.resize(old + LineBound(letters));
  out.resize(static_cast<std::size_t>(WriteLine(out.data() + old, letters) - out.data()));
}

std::uint8_t NearestAnsi256(Components c) {
  static constexpr std::array<int, 6> kCubeLevels{0, 95, 135, 175, 215, 255};
  const int channels[3] = {c.red, c.green, c.blue};
  // The cube's distance is a sum over independent channels: take each channel's nearest level,
  // the lower one on a tie, which also gives the lowest index among equally near cube colours.
  int cubeIndex = 0;
  int cubeDistance = 0;
  for (int channel : channels) {
    int best = 0;
    for (int level = 1; level < 6; ++level) {
      if (std::abs(channel - kCubeLevels[level]) < std::abs(channel - kCubeLevels[best])) best = level;
    }
    cubeIndex = cubeIndex * 6 + best;
    cubeDistance += (channel - kCubeLevels[best]) * (channel - kCubeLevels[best]);
  }
  int greyIndex = 0;
  int greyDistance = 0;
  for (int i = 0; i < 24; ++i) {
    const int grey = 8 + 10 * i;
    int distance = 0;
    for (int channel : channels) distance += (channel - grey) * (channel - grey);
    if (i == 0 || distance < greyDistance) {
      greyIndex = i;
      greyDistance = distance;
    }
  }
  return static_cast<std::uint8_t>(cubeDistance <= greyDistance ? 16 + cubeIndex : 232 + greyIndex);
}

}  // namespace tintwright
