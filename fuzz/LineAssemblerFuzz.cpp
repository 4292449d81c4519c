// The tool's line assembler fed in random chunks, against a reference that splits the whole
// input at once: one line per LF, a CR before an LF dropped, letters as the engine splits them,
// lines that are not UTF-8 or hold too many bytes refused with their number.
// Input: byte 0 the letter count, byte 1 the byte bound, byte 2 the chunks' seed; then the text.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "cli/LineAssembler.h"
#include "markup/Letters.h"

namespace {

using namespace tintwright;

struct Line {
  unsigned long long number;
  LineVerdict verdict;
  std::vector<std::string> letters;
  bool operator==(const Line&) const = default;
};

void Check(bool holds, const char* what) {
  if (!holds) {
    std::fprintf(stderr, "line assembler: %s\n", what);
    std::abort();
  }
}

std::vector<Line> Reference(std::string_view input, std::size_t maxLetters, std::size_t maxBytes) {
  std::vector<Line> lines;
  while (!input.empty()) {
    const std::size_t newline = input.find('\n');
    std::string_view content = input.substr(0, newline);
    if (newline != std::string_view::npos && !content.empty() && content.back() == '\r') content.remove_suffix(1);
    input.remove_prefix(newline == std::string_view::npos ? input.size() : newline + 1);
    Line line{lines.size() + 1, LineVerdict::Coloured, {}};
    if (!IsValidUtf8(content)) {
      line.verdict = LineVerdict::NotUtf8;
    } else if (LetterPrefixLength(content, maxLetters) > maxBytes) {
      line.verdict = LineVerdict::TooLong;
    } else {
      for (std::string_view letter : SplitLetters(content, maxLetters)) line.letters.emplace_back(letter);
    }
    lines.push_back(line);
  }
  return lines;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 3) return 0;
  const std::size_t maxLetters = 1 + data[0] % 12;
  const std::size_t maxBytes = 1 + data[1] % 40;
  std::uint32_t seed = data[2] | 0x100u;
  const std::string_view input(reinterpret_cast<const char*>(data + 3), size - 3);

  std::vector<Line> got;
  LineAssembler assembler(maxLetters, maxBytes, [&](const AssembledLine& line) {
    Check(line.verdict == LineVerdict::Coloured || line.letters.empty(), "letters handed over for a refused line");
    Line copy{line.number, line.verdict, {}};
    for (std::string_view letter : line.letters) copy.letters.emplace_back(letter);
    got.push_back(copy);
  });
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
  Check(got == Reference(input, maxLetters, maxBytes), "lines differ from the reference");
  return 0;
}
