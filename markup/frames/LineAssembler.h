#pragma once

#include <cstddef>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "markup/core/Letters.h"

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
  NotUtf8,   // its letters are handed over, U+FFFD standing for each ill-formed sequence (in its
             // first letters or past them)
  TooLong,   // its first letters (or one letter past them) take more than the bound
};

// Which of a line's letters an AssembledLine hands over.
enum class LinePart {
  Whole,  // the line
  First,  // the first maxLetters letters of a line that goes on
  More,   // the next letters of that line
  Last,   // the rest of it, and its end
};

struct AssembledLine {
  unsigned long long number = 0;  // from 1
  LineVerdict verdict = LineVerdict::Coloured;
  // The line's letters, or those of its part. A Whole line too long hands over none; a Last
  // part too long for what came after its earlier parts hands over those before the fault.
  std::span<const std::string_view> letters;
  LinePart part = LinePart::Whole;
};

// Takes a stream of bytes as they come.
class ByteSink {
 public:
  virtual ~ByteSink() = default;
  // Consumes bytes and returns how many it used: all of them, except for the start of a code
  // point cut by their end, which the caller hands in again in front of the next bytes. With
  // atEnd the input ends after bytes.
  virtual std::size_t Feed(std::string_view bytes, bool atEnd) = 0;
};

// Cuts a stream of bytes into lines and each line into letters, holding no more of a line than
// its first maxLetters letters, which may take maxHeldBytes together. Past them, the rest of the
// line is only checked, or, with wholeLines, handed over in parts of a few thousand letters, the
// line's first maxLetters letters first, each letter past them taking at most maxHeldBytes. A line ends at LF; a CR
// just before the LF belongs to the line's end, any other CR is a letter (so is one that ends the input). A last line
// without a newline is still a line; an empty input has no lines. With placeholders, each placeholder is one
// letter (PlaceholderGrouping). Does not read or write anything itself.
class LineAssembler : public ByteSink {
 public:
  using OnLine = std::function<void(const AssembledLine&)>;

  LineAssembler(std::size_t maxLetters, std::size_t maxHeldBytes, OnLine onLine, bool wholeLines = false,
                bool placeholders = false);

  // Consumes bytes, calling onLine for each line (or part of one) they finish, and returns how
  // many it used: all of them, except for the start of a code point cut by their end, which
  // the caller hands in again in front of the next bytes. With atEnd the input ends after bytes.
  std::size_t Feed(std::string_view bytes, bool atEnd) override;

  // The letters and bytes a part past a line's first letters holds at most before it is handed
  // over; each letter of it may take up to maxHeldBytes.
  static constexpr std::size_t kPartLetters = 4096;
  static constexpr std::size_t kPartBytes = std::size_t{1} << 16;

 private:
  // Whether held letters must be handed over before another letter starts.
  bool Full() const;
  // Whether the rest of the line is only checked, nothing more of it held.
  // A placeholder still open may yet join the letters after its opening sign into one.
  bool Dropping() const {
    const std::size_t open = grouping_.Open();
    return tooLong_ || (!wholeLines_ && starts_.size() > maxLetters_ + (open > 0 ? open - 1 : 0));
  }
  // Holds the ASCII letters at the start of bytes, up to a CR or LF, the line's letter count or
  // its byte bound; returns how many bytes it took.
  std::size_t TakeAsciiLetters(std::string_view bytes);
  void AddCodePoint(char32_t codePoint, std::string_view bytes);
  // Hands over the letters held so far as a part of the line.
  void HandOver();
  void CollectLetters(std::size_t count);
  void EndLine();

  std::size_t maxLetters_;
  std::size_t maxHeldBytes_;
  OnLine onLine_;
  bool wholeLines_;
  bool placeholders_;
  PlaceholderGrouping grouping_;
  std::string held_;                 // the bytes of the letters held
  std::vector<std::size_t> starts_;  // where each of them begins in held_
  std::vector<std::string_view> letters_;
  LetterBoundaries boundaries_;
  unsigned long long lineNumber_ = 0;
  bool inParts_ = false;  // the line's first letters have been handed over
  bool notUtf8_ = false;
  bool tooLong_ = false;
  bool lineHasBytes_ = false;
  bool pendingCarriageReturn_ = false;
};

}  // namespace tintwright
