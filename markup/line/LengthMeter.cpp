#include "markup/line/LengthMeter.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace tintwright {

namespace {

// A count as people read it: 1,234,567.
std::string Grouped(std::size_t count) {
  const std::string digits = std::to_string(count);
  std::string grouped;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    if (i != 0 && (digits.size() - i) % 3 == 0) grouped += ',';
    grouped += digits[i];
  }
  return grouped;
}

bool StartsCodePoint(char byte) { return (static_cast<unsigned char>(byte) & 0xC0) != 0x80; }

}  // namespace

// Kept out of line: each caller runs it once a line, and a copy inlined in each only makes the
// page's engine larger.
[[gnu::noinline]] std::size_t LineLength(std::string_view line, const OutputFormat& format) {
  const bool units = format.lineLimit != 0;
  std::size_t length = 0;
  std::size_t at = 0;
  // Eight bytes at a time, as fast as the markup is written: a byte continues a code point when
  // its top bits are 10, and starts one past U+FFFF when its top four are all set. The flags,
  // one in each byte's top bit, are added up by a multiplication.
  constexpr std::uint64_t kTops = 0x8080808080808080;
  constexpr std::uint64_t kOnes = 0x0101010101010101;
  const auto count = [](std::uint64_t flags) { return static_cast<std::size_t>(((flags >> 7) * kOnes) >> 56); };
  for (; at + 8 <= line.size(); at += 8) {
    std::uint64_t word;
    std::memcpy(&word, line.data() + at, 8);
    length += 8 - count(word & ~(word << 1) & kTops);
    if (units) length += count(word & (word << 1) & (word << 2) & (word << 3) & kTops);
  }
  for (; at < line.size(); ++at) {
    const auto byte = static_cast<unsigned char>(line[at]);
    length += (StartsCodePoint(line[at]) ? 1 : 0) + (units && byte >= 0xF0 ? 1 : 0);
  }
  return length;
}

std::string MessageLimitPassed(const OutputFormat& format) {
  return "the " + std::string(format.name) + " message passes " + std::to_string(format.messageLimit) +
         " characters, the most one message takes";
}

LengthMeasure MeasureMarkup(std::string_view markup, const OutputFormat& format, bool unlimited) {
  const std::size_t characters = static_cast<std::size_t>(std::count_if(markup.begin(), markup.end(), StartsCodePoint));
  LengthMeasure measure;
  measure.lines.push_back({Grouped(characters) + (characters == 1 ? " character, " : " characters, ") +
                           Grouped(markup.size()) + (markup.size() == 1 ? " byte" : " bytes") + " of UTF-8"});
  if (unlimited) return measure;
  if (format.messageLimit != 0) {
    const bool passed = characters > format.messageLimit;
    std::string text = "One ";
    text.append(format.name).append(" message: ").append(Grouped(characters)).append(" of ");
    text.append(Grouped(format.messageLimit)).append(" characters").append(passed ? ", too many" : "");
    measure.lines.push_back({text, passed});
    if (passed) measure.warning = MessageLimitPassed(format);
  }
  if (format.lineLimit != 0) {
    std::size_t longest = 0;
    for (std::size_t start = 0; start <= markup.size();) {
      const std::size_t end = std::min(markup.find('\n', start), markup.size());
      longest = std::max(longest, LineLength(markup.substr(start, end - start), format));
      start = end + 1;
    }
    const bool passed = longest > format.lineLimit;
    std::string text = "In ";
    text.append(format.lineLimitPlace).append(": ").append(Grouped(longest)).append(" of ");
    text.append(Grouped(format.lineLimit)).append(" UTF-16 units in a line").append(passed ? ", too many" : "");
    measure.lines.push_back({text.append("; signs, books and plugins keep limits of their own"), passed});
  }
  return measure;
}

}  // namespace tintwright
