#pragma once

#include <cstddef>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "markup/Letters.h"

namespace tintwright {

// The most bytes the first maxLetters letters of a line may take: 1 MiB, room for a few
// letters of thousands of combining marks at any count, plus 256 bytes per letter, ten times
// the longest emoji sequence.
inline constexpr std::size_t kHeldMebibytes = 1;
inline constexpr std::size_t kHeldBytesPerLetter = 256;
constexpr std::size_t MaxHeldBytes(std::size_t maxLetters) {
  return (kHeldMebibytes << 20) + kHeldBytesPerLetter * maxLetters;
}

enum class LineVerdict {
  Coloured,  // its letters are handed over
  NotUtf8,   // somewhere in the line, before or after its first letters
  TooLong,   // valid, but its first letters take more than the bound
};

struct AssembledLine {
  unsigned long long number = 0;  // from 1
  LineVerdict verdict = LineVerdict::Coloured;
  std::span<const std::string_view> letters;  // the first maxLetters letters; only when Coloured
};

// Cuts a stream of bytes into lines and each line into letters, holding no more of a line than
// its first maxLetters letters. A line ends at LF; a CR just before the LF belongs to the line's
// end, any other CR is a letter (so is one that ends the input). A last line without a newline
// is still a line; an empty input has no lines. Does not read or write anything itself.
class LineAssembler {
 public:
  using OnLine = std::function<void(const AssembledLine&)>;

  LineAssembler(std::size_t maxLetters, std::size_t maxHeldBytes, OnLine onLine);

  // Consumes bytes, calling onLine for each line they finish, and returns how many it used:
  // all of them, except for the start of a code point cut by their end, which the caller hands
  // in again in front of the next bytes. With atEnd the input ends after bytes.
  std::size_t Feed(std::string_view bytes, bool atEnd);

 private:
  // Holds the ASCII letters at the start of bytes, up to a CR or LF, the line's letter count or
  // its byte bound; returns how many bytes it took.
  std::size_t TakeAsciiLetters(std::string_view bytes);
  void AddCodePoint(char32_t codePoint, std::string_view bytes);
  void EndLine();

  std::size_t maxLetters_;
  std::size_t maxHeldBytes_;
  OnLine onLine_;
  std::string held_;                   // the bytes of the line's first letters
  std::vector<std::size_t> starts_;    // where each of them begins in held_
  std::vector<std::string_view> letters_;
  LetterBoundaries boundaries_;
  unsigned long long lineNumber_ = 0;
  bool notUtf8_ = false;
  bool tooLong_ = false;
  bool lineHasBytes_ = false;
  bool pendingCarriageReturn_ = false;
};

}  // namespace tintwright
