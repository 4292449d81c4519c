#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "markup/GenerateMarkup.h"

namespace tintwright {

// Writes lines of letters as markup for one set of options. A letter's colour depends only on
// its place and the line's letter count (or the width asked for), so each count's colours, and
// the text of the colour around each letter, are worked out once and kept for the next line of
// that count. Does not split text into letters: the caller hands in each line's letters. A
// format's frame around all lines (OutputFormat::outputOpen) is the caller's to write.
class MarkupWriter {
 public:
  explicit MarkupWriter(MarkupOptions options);

  const MarkupOptions& Options() const { return options_; }

  // Appends the markup of a line made of letters (at most Options().maxLetters of them, any
  // number with kEveryLetter); a line without letters gives the format's empty line ("[]" in
  // JSON, nothing otherwise).
  void AppendLine(std::string& out, std::span<const std::string_view> letters);

  // Whether WriteLine writes such a line: every letter coloured and no more than the ramp
  // holds. Any other line is written in parts.
  bool WritesWhole(std::span<const std::string_view> letters) const;
  // The line written at out, which has room for LineBound(letters) bytes (a little more than
  // the markup takes); returns the end of the markup. Precondition: WritesWhole(letters).
  char* WriteLine(char* out, std::span<const std::string_view> letters);
  std::size_t LineBound(std::span<const std::string_view> letters);

  // A line in parts, however long, in bounded room: BeginParts with the letters its ramp runs
  // over (all its letters, or its first MaxLettersLimit where it has more), then WritePart for
  // each next run of its letters, those first ones included, then EndParts. Each writes at out,
  // which has room for PartBound(letters), or kEndBound, bytes, and returns the end.
  void BeginParts(std::span<const std::string_view> rampLetters);
  char* WritePart(char* out, std::span<const std::string_view> letters);
  std::size_t PartBound(std::span<const std::string_view> letters) const;
  char* EndParts(char* out);
  static constexpr std::size_t kEndBound = 2 * kMostColourBytes;

  // A line whose letters' colours are given, none for a letter left plain, written letter by
  // letter in bounded room however long, as a line in parts is: BeginColoured, then
  // WriteColoured for each next run of its letters with their colours, into room for
  // PartBound(letters), then EndParts.
  void BeginColoured();
  char* WriteColoured(char* out, std::span<const std::string_view> letters,
                      std::span<const std::optional<Components>> colours);

  // Lines whose colours come round a cycle, as the frames of a line in motion do, each colour's
  // pieces worked out once for all of them: SetCycle, then WriteCycle for each such line, whose
  // every letter is coloured, the first with cycle[first] and each next one with the colour
  // step (0 or 1) on round the cycle, into room for CycleBound(letters). Only where
  // WritesCycles(): a format whose pieces do not depend on the letters before them.
  bool WritesCycles() const;
  void SetCycle(std::span<const Components> cycle, std::size_t step);
  std::size_t CycleBound(std::span<const std::string_view> letters) const;
  char* WriteCycle(char* out, std::span<const std::string_view> letters, std::size_t first);

  // The colour of each letter of a line of letterCount letters, none of them left plain.
  std::span<const Components> Colours(std::size_t letterCount) { return RenderedFor(letterCount).colours; }
  // The colour of each letter of a line of these letters, none for a letter left plain.
  std::vector<std::optional<Components>> LetterColoursOf(std::span<const std::string_view> letters);

 private:
  // What a letter is written with: its colour, or none (a space left plain).
  struct LetterState {
    bool coloured = false;
    Components colour;
  };

  // A line of n letters, each written in s places (s is 1 but in a custom format), is n s + 1
  // pieces of text with a letter between each two: the first piece opens the line and the first
  // letter's colour, each next one closes a letter's colour and opens the next one's, the last
  // closes the line. All of a count's pieces are kept in one string; piece i is
  // text[starts[i] .. starts[i + 1]).
  struct Rendered {
    std::vector<Components> colours;
    std::string text;  // and spare bytes after them, so that a piece can be copied in strides
    std::vector<std::uint32_t> starts;
  };
  const Rendered& RenderedFor(std::size_t letterCount);
  void RenderPieces(Rendered& rendered) const;
  using Ramp = std::shared_ptr<const std::vector<Components>>;
  Ramp RampOf(std::size_t length);
  void Keep(std::size_t bytes);

  // The text between two letters of a line: before null at the line's start, after null at its
  // end; active is the colour of the last coloured letter before after, if any.
  char* PutBetween(char* out, const LetterState* before, const LetterState* after, const Components* active) const;
  // A letter in each of its places, escaped as the format escapes letters.
  char* PutLetter(char* out, std::string_view letter, const LetterState& state);
  LetterState NextState(std::string_view letter);
  // The next letter of a line written letter by letter, in state, with the piece before it.
  char* PutNext(char* out, std::string_view letter, const LetterState& state);

  MarkupOptions options_;
  std::size_t letterSlots_ = 1;  // the places each letter is written in
  LetterState tail_;             // letters past the ramp: the last stop's colour
  std::unordered_map<std::size_t, Rendered> cache_;
  std::unordered_map<std::size_t, Ramp> ramps_;
  const Rendered* last_ = nullptr;  // the count most recently asked for, which the next line often has
  std::size_t lastCount_ = 0;
  std::size_t cachedBytes_ = 0;

  // The line being written in parts.
  struct Parts {
    Ramp ramp;
    std::size_t letters = 0;  // written so far
    std::size_t steps = 0;    // steps of the ramp taken so far
    std::optional<LetterState> previous;
    std::optional<Components> active;
    int backticks = 0;
  } parts_;
  std::string tailPiece_;  // between two letters past the ramp, worked out once
  bool tailPieceReady_ = false;

  // The cycle set last: for each of its colours the pieces before a line's first letter, between
  // a letter and the next, after a line's last letter, all in text (spare bytes after them).
  struct CyclePieceAt {
    std::uint32_t start, size;
  };
  struct Cycle {
    std::vector<Components> colours;
    std::string text;
    std::vector<CyclePieceAt> open, between, close;
    std::size_t period = 0;
    std::size_t step = 0;
    std::size_t mostOpenClose = 0;  // the most bytes an open and a close piece take together
    std::size_t mostBetween = 0;
  } cycle_;
};

}  // namespace tintwright
