// The tool's line assembler fed in random chunks, against a reference that splits the whole
// input at once: one line per LF, a CR before an LF dropped, letters as the engine splits them
// once U+FFFD stands for each ill-formed sequence, lines that are not UTF-8 said so and lines that
// hold too many bytes refused, with their number. With whole lines, a line past its first
// letters comes in parts, joined here: the reference has every letter of it, or those before a
// letter too long found once parts were handed over.
// With --recolour, the same chunks through the reader in front of the assembler, in a format
// the seed picks, against each line read whole: every family's codes out, the format's frame
// lines dropped, a CR before an LF that of the line's end but after a code that opens.
// With placeholders, each is one letter, as the splitter finds them in the whole line.
// Input: byte 0 the letter count and (its top bit) whole lines, byte 1 the byte bound and (its
// top bit) placeholders, byte 2 the chunks' seed; then the text.

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "markup/core/Letters.h"
#include "markup/frames/LineAssembler.h"
#include "markup/frames/Recolourer.h"
#include "markup/line/Recolour.h"

namespace {

using namespace tintwright;

constexpr std::size_t kEvery = static_cast<std::size_t>(-1);

struct Line {
  unsigned long long number;
  LineVerdict verdict;
  std::vector<std::string> letters;
  bool inParts = false;
  bool operator==(const Line&) const = default;
};

void Check(bool holds, const char* what) {
  if (!holds) {
    std::fprintf(stderr, "line assembler: %s\n", what);
    std::abort();
  }
}

// A line of whole lines: past its first maxLetters letters it is handed over in parts, and a
// letter of more than maxBytes found then ends its letters there.
// The bytes the first maxLetters letters of text take.
std::size_t PrefixLength(std::string_view text, std::size_t maxLetters, bool placeholders) {
  std::size_t length = 0;
  for (const std::string_view letter : SplitLetters(text, maxLetters, placeholders)) length += letter.size();
  return length;
}

Line WholeLine(unsigned long long number, std::string_view content, std::size_t maxLetters, std::size_t maxBytes,
               bool placeholders) {
  const std::string replaced = WithReplacementCharacters(content);
  Line line{number, IsValidUtf8(content) ? LineVerdict::Coloured : LineVerdict::NotUtf8, {}};
  const std::vector<std::string_view> letters = SplitLetters(replaced, kEvery, placeholders);
  if (PrefixLength(replaced, maxLetters, placeholders) > maxBytes) {
    line.verdict = LineVerdict::TooLong;
    return line;
  }
  line.inParts = letters.size() > maxLetters;
  for (std::size_t i = 0; i < letters.size(); ++i) {
    if (i >= maxLetters && letters[i].size() > maxBytes) {
      line.verdict = LineVerdict::TooLong;
      return line;
    }
    line.letters.emplace_back(letters[i]);
  }
  return line;
}

std::vector<Line> Reference(std::string_view input, std::size_t maxLetters, std::size_t maxBytes, bool wholeLines,
                            bool placeholders) {
  std::vector<Line> lines;
  while (!input.empty()) {
    const std::size_t newline = input.find('\n');
    std::string_view content = input.substr(0, newline);
    if (newline != std::string_view::npos && !content.empty() && content.back() == '\r') content.remove_suffix(1);
    input.remove_prefix(newline == std::string_view::npos ? input.size() : newline + 1);
    if (wholeLines) {
      lines.push_back(WholeLine(lines.size() + 1, content, maxLetters, maxBytes, placeholders));
      continue;
    }
    const std::string replaced = WithReplacementCharacters(content);
    Line line{lines.size() + 1, IsValidUtf8(content) ? LineVerdict::Coloured : LineVerdict::NotUtf8, {}};
    if (PrefixLength(replaced, maxLetters, placeholders) > maxBytes) {
      line.verdict = LineVerdict::TooLong;
    } else {
      for (std::string_view letter : SplitLetters(replaced, maxLetters, placeholders))
        line.letters.emplace_back(letter);
    }
    lines.push_back(line);
  }
  return lines;
}

// The input's lines read whole, as the page reads them, with their codes out.
std::vector<std::string> RecolouredReference(std::string_view input, const OutputFormat& format) {
  std::vector<std::string> lines;
  while (!input.empty()) {
    const std::size_t newline = input.find('\n');
    std::string_view content = input.substr(0, newline);
    const bool carriageReturn = newline != std::string_view::npos && content.ends_with('\r');
    if (carriageReturn) content.remove_suffix(1);
    input.remove_prefix(newline == std::string_view::npos ? input.size() : newline + 1);
    if (!IsFrameLine(content, format)) lines.push_back(StripCodes(content, format, carriageReturn));
  }
  return lines;
}

void CheckRecoloured(std::string_view input, std::uint32_t seed) {
  std::vector<const OutputFormat*> formats;
  for (const OutputFormat& format : OutputFormats()) {
    if (Recolours(format)) formats.push_back(&format);
  }
  const OutputFormat& format = *formats[seed % formats.size()];
  constexpr std::size_t kLetters = 1 << 12;
  std::vector<Line> got;
  LineAssembler assembler(kLetters, MaxHeldBytes(kLetters), [&got](const AssembledLine& line) {
    got.push_back({line.number, line.verdict, {}});
    for (std::string_view letter : line.letters) got.back().letters.emplace_back(letter);
  });
  Recolourer recolourer(format, assembler);
  for (std::size_t pos = 0; pos < input.size();) {
    seed ^= seed << 13, seed ^= seed >> 17, seed ^= seed << 5;
    const std::size_t chunk = 1 + seed % 9;
    Check(recolourer.Feed(input.substr(pos, chunk), false) == std::min(chunk, input.size() - pos),
          "recolouring kept bytes back");
    pos += chunk;
  }
  recolourer.Feed({}, true);
  const std::vector<std::string> reference = RecolouredReference(input, format);
  Check(got.size() == reference.size(), "recoloured lines other than the lines read whole");
  for (std::size_t i = 0; i < got.size(); ++i) {
    Check(got[i].number == i + 1, "recoloured lines numbered otherwise");
    std::string text;
    for (const std::string& letter : got[i].letters) text += letter;
    if (got[i].verdict == LineVerdict::Coloured) {
      Check(text == reference[i], "a recoloured line other than the line read whole");
    } else {
      Check(got[i].verdict != LineVerdict::NotUtf8 || !IsValidUtf8(reference[i]), "a recoloured line refused");
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 3) return 0;
  const std::size_t maxLetters = 1 + (data[0] & 0x7F) % 12;
  const bool wholeLines = (data[0] & 0x80) != 0;
  const std::size_t maxBytes = 1 + (data[1] & 0x7F) % 40;
  const bool placeholders = (data[1] & 0x80) != 0;
  std::uint32_t seed = data[2] | 0x100u;
  const std::string_view input(reinterpret_cast<const char*>(data + 3), size - 3);

  std::vector<Line> got;
  bool inLine = false;  // parts of a line came, its Last not yet
  const auto onLine = [&](const AssembledLine& line) {
    const bool first = line.part == LinePart::Whole || line.part == LinePart::First;
    Check(first != inLine, "a part out of order");
    Check(line.verdict != LineVerdict::TooLong || line.letters.empty() || line.part == LinePart::Last,
          "letters handed over for a line too long");
    Check(line.part != LinePart::First || line.letters.size() == maxLetters,
          "a first part of other than the first letters");
    if (first) got.push_back({line.number, line.verdict, {}, line.part == LinePart::First});
    Check(got.back().number == line.number, "a part of another line");
    got.back().verdict = line.verdict;
    for (std::string_view letter : line.letters) got.back().letters.emplace_back(letter);
    inLine = line.part == LinePart::First || line.part == LinePart::More;
  };
  LineAssembler assembler(maxLetters, maxBytes, onLine, wholeLines, placeholders);
  std::string pending;
  for (std::size_t pos = 0; pos < input.size();) {
    seed ^= seed << 13, seed ^= seed >> 17, seed ^= seed << 5;
    const std::size_t chunk = 1 + seed % 9;
    pending.append(input.substr(pos, chunk));
    pos += chunk;
    pending.erase(0, assembler.Feed(pending, false));
    Check(pending.size() < 4, "kept more than the start of one code point");
  }
  assembler.Feed(pending, true);
  Check(!inLine, "a line in parts never ended");
  Check(got == Reference(input, maxLetters, maxBytes, wholeLines, placeholders), "lines differ from the reference");
  CheckRecoloured(input, data[2] | 0x100u);
  return 0;
}
