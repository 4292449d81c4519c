#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "markup/line/MarkupOptions.h"

namespace tintwright {

// Writes lines of letters as markup for one set of options. Each letter's colour is the ramp
// entry its place gives (LetterPlacing::EntryOf, from its line's number and its place on the
// line). Where the colours depend on nothing but a line's letter count (no spaces left plain, no
// shift, and places that count columns only over letters one column wide), each count's
// colours, and the text of the colour around each letter, are worked out once and kept for the
// next line of that count; other lines are written letter by letter, from the text around each
// ramp entry, kept too. Does not split text into letters: the caller hands in each line's
// letters. A format's frame around all lines (OutputFormat::outputOpen) is the caller's to write.
class MarkupWriter {
 public:
  explicit MarkupWriter(MarkupOptions options);

  const MarkupOptions& Options() const { return options_; }

  // Appends the markup of a line made of letters (at most Options().maxLetters of them, any
  // number with kEveryLetter), line its number from 0; a line without letters gives the format's
  // empty line ("[]" in JSON, nothing otherwise).
  void AppendLine(std::string& out, std::span<const std::string_view> letters, std::uint64_t line = 0);

  // Whether WriteLine writes such a line, whatever its number: every letter coloured, no more
  // than the ramp holds, its colours depending on its letter count alone. Any other line is
  // written in parts.
  bool WritesWhole(std::span<const std::string_view> letters) const;
  // The line written at out, which has room for LineBound(letters) bytes (a little more than
  // the markup takes); returns the end of the markup. Precondition: WritesWhole(letters).
  char* WriteLine(char* out, std::span<const std::string_view> letters);
  std::size_t LineBound(std::span<const std::string_view> letters);

  // A line in parts, however long, in bounded room: BeginParts with the letters its ramp runs
  // over (all its letters, or its first MaxLettersLimit where it has more) and the line's number,
  // then WritePart for each next run of its letters, those first ones included, then EndParts.
  // Each writes at out, which has room for PartBound(letters), or kEndBound, bytes, and returns
  // the end.
  void BeginParts(std::span<const std::string_view> rampLetters, std::uint64_t line = 0);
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
  // WritesCycles(letters): a format whose pieces do not depend on the letters before them.
  bool WritesCycles(std::span<const std::string_view> letters) const;
  void SetCycle(std::span<const Components> cycle, std::size_t step);
  std::size_t CycleBound(std::span<const std::string_view> letters) const;
  char* WriteCycle(char* out, std::span<const std::string_view> letters, std::size_t first);

  // The colour of each letter of a line of letterCount letters, none of them left plain.
  std::span<const Components> Colours(std::size_t letterCount) { return RenderedFor(letterCount).colours; }
  // What a motion moves round on line number line made of these letters: the colours its loop
  // runs up and back over (the ramp: with --repeat, the fold's own), and where each letter
  // stands on that loop, its run (none for a letter left plain): unfolded round the fold with
  // --repeat, so that the motion moves the very colours the line shows still.
  struct MotionPlaces {
    std::vector<Components> colours;
    std::vector<std::optional<std::uint64_t>> places;
  };
  MotionPlaces MotionPlacesOf(std::span<const std::string_view> letters, std::uint64_t line);

  // The colour of each letter of line number line made of these letters, none for a letter left
  // plain; for a format that leaves the colours to its reader, the colour the reader shows.
  std::vector<std::optional<Components>> LetterColoursOf(std::span<const std::string_view> letters,
                                                         std::uint64_t line = 0);

 private:
  // What a letter is written with: its colour, or none (a space left plain).
  struct LetterState {
    bool coloured = false;
    Components colour;
  };
  // A letter's ramp entry, or this for a letter left plain.
  static constexpr std::size_t kPlain = static_cast<std::size_t>(-1);

  // A line of n letters, each written in s places (s is 1 but in a custom format), is n s + 1
  // pieces of text with a letter between each two: the first piece opens the line and the first
  // letter's colour, each next one closes a letter's colour and opens the next one's, the last
  // closes the line. All of a count's pieces are kept in one string; piece i is
  // text[starts[i] .. starts[i + 1]).
  struct Rendered {
    std::vector<Components> colours;
    std::string text;  // and spare bytes after them, so that a piece can be copied in strides
    std::vector<std::uint32_t> starts;
    // Where signs_: the same pieces with every code in full, for the letter after a sign.
    std::string forcedText;
    std::vector<std::uint32_t> forcedStarts;
  };
  // A ramp's colours, the last stop's after them (the entry at the ramp's length), and the text
  // around a letter of each, for lines written letter by letter. Entry e keeps one piece of
  // text: what closes entry e - 1's letter, the separator, and what opens its own letter, so
  // that the step from one entry to the next, the most common, is one copy; what closes the
  // last entry's letter stands in a piece after them all.
  struct Piece {
    std::uint32_t at;
    std::uint32_t size;
  };
  struct EntryText {
    std::uint32_t at;
    std::uint16_t afterSize;   // what closes the entry before
    std::uint16_t beforeSize;  // what opens this one, after the separator
  };
  struct EntryPieces {
    std::vector<Components> colours;
    std::vector<Components> shown;   // as the format shows each, where codes stand only at changes
    std::vector<char> sameAsBefore;  // whether entry e shows as entry e - 1 does
    std::string text;                // with spare bytes, as Rendered's
    std::vector<EntryText> entries;
    std::uint32_t separatorSize = 0;

    Piece Before(std::size_t e) const {
      return {entries[e].at + entries[e].afterSize + separatorSize, entries[e].beforeSize};
    }
    Piece After(std::size_t e) const { return {entries[e + 1].at, entries[e + 1].afterSize}; }
    Piece Up(std::size_t e) const {
      return {entries[e].at, entries[e].afterSize + separatorSize + entries[e].beforeSize};
    }
  };
  const Rendered& RenderedFor(std::size_t letterCount);
  void RenderPieces(Rendered& rendered) const;
  using Ramp = std::shared_ptr<const std::vector<Components>>;
  Ramp RampOf(std::size_t length);
  const EntryPieces& EntryPiecesFor(std::size_t rampLength);
  void Keep(std::size_t bytes);

  // The text between two letters of a line: before null at the line's start, after null at its
  // end; active is the colour of the last coloured letter before after, if any.
  char* PutBetween(char* out, const LetterState* before, const LetterState* after, const Components* active) const;
  // A letter in each of its places, escaped as the format escapes letters.
  char* PutLetter(char* out, std::string_view letter, const LetterState& state);
  // The next letter's ramp entry (kPlain for a plain one), its place moved on past it.
  std::size_t NextEntry(std::string_view letter);
  LetterState StateOf(std::size_t entry) const;
  template <LetterEscape kEscape, bool kJoins>
  char* WriteFromPieces(char* out, std::span<const std::string_view> letters);
  char* WritePiecesAs(char* out, std::span<const std::string_view> letters);

  MarkupOptions options_;
  // How letters are escaped: the format's, but none in a custom format, and at a terminal with
  // every control character drawn (drawn_: by PutLetter alone, ahead of the format's escape).
  LetterEscape escape_ = LetterEscape::None;
  bool drawn_ = false;
  LetterPlacing placing_;
  Paint paint_;
  std::size_t letterSlots_ = 1;  // the places each letter is written in
  LetterState tail_;             // letters past the ramp: the last stop's colour
  // The pieces that never change: what opens and closes a line, stands between two letters, and
  // opens (after the line's start, a coloured and a plain letter) and closes a plain letter.
  std::string lineOpen_, lineClose_, separator_, plainClose_, plainToPlain_;
  std::string toPlain_, fromPlain_;  // the separator and a plain letter's opening; its closing and the separator
  std::array<std::string, 3> plainOpen_;
  // Lines written letter by letter take their pieces from EntryPieces, unless the format's
  // text before a letter depends on the letters before it (or it is a custom format).
  bool fromEntryPieces_ = false;
  // Letters of one colour shown stand together under one code (OutputFormat::codesOnChange);
  // signs_: but the letter after a code's sign (& or the section sign) takes its code again, so
  // that the two never read as a code.
  bool joins_ = false, signs_ = false;
  // Where joins_ and a CR is written as itself: a CR among the letters takes its code even where
  // the colour does not change, so that a CR that ends a line's letters is never read back as
  // the end of a CRLF line.
  bool crTakesCode_ = false;
  bool AnyCarriageReturn(std::span<const std::string_view> letters) const;
  // Whether a letter left plain leaves the code before it on (as the & formats write it bare),
  // so that a letter of the same colour after it needs none.
  bool codeOutlastsPlain_ = false;
  bool AnySignBefore(std::span<const std::string_view> letters) const;
  std::unordered_map<std::size_t, Rendered> cache_;
  std::unordered_map<std::size_t, Ramp> ramps_;
  std::unordered_map<std::size_t, EntryPieces> entryPieces_;
  const EntryPieces* lastPieces_ = nullptr;  // those most recently asked for, and their ramp's length
  std::size_t lastPiecesLength_ = 0;
  const Rendered* last_ = nullptr;  // the count most recently asked for, which the next line often has
  std::size_t lastCount_ = 0;
  std::size_t cachedBytes_ = 0;

  // The line being written in parts.
  struct Parts {
    Ramp ramp;
    const EntryPieces* pieces = nullptr;
    std::size_t rampLength = 0;
    std::optional<EntryWalker> entries;  // from the line's number
    std::uint64_t column = 0;            // where the next letter starts
    std::size_t coloured = 0;            // coloured letters so far
    bool started = false;
    std::size_t previous = kPlain;     // the entry of the letter before, if started
    std::size_t activeEntry = kPlain;  // that of the last coloured letter, written from pieces
    bool givenColours = false;         // BeginColoured: each letter's colour is given, not placed
    LetterState previousGiven;         // then the letter before's
    std::optional<Components> active;
    int backticks = 0;
    bool afterSign = false;  // the letter before ends with a code's sign
  } parts_;
  // The colour the next letter's code may leave out, as PutBetween's active: none after a sign.
  const Components* ActiveInParts() const { return parts_.active && !parts_.afterSign ? &*parts_.active : nullptr; }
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
