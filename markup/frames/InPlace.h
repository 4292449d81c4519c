#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "markup/frames/LineAssembler.h"
#include "markup/line/MarkupWriter.h"
#include "markup/line/Recolour.h"

namespace tintwright {

class LineSink;
class LineOutput;

// Whether --recolour reads a format's input as a terminal stream and recolours it in place: the
// formats written for a terminal's screen (Discord's code block is none).
inline bool RecoloursInPlace(const OutputFormat& format) { return format.escape == LetterEscape::Terminal; }

// The screen the output is shown on, in cells.
struct ScreenSize {
  std::size_t columns = 80;
  std::size_t rows = 24;
};

// What a terminal sequence of the input is to the recolouring in place.
enum class SequenceKind : std::uint8_t {
  More,     // cut short: the rest is still to come
  Picture,  // acts beyond the layout: its ESC is drawn, and the rest of it is letters
  Colour,   // SGR: taken out, the letters coloured anew
  Layout,   // moves the cursor, erases, saves or restores it, shows or hides it, sets auto-wrap
};
struct Sequence {
  SequenceKind kind = SequenceKind::Picture;
  std::size_t length = 1;
};
// Reads the sequence at the start of bytes, which starts with ESC.
Sequence ReadSequence(std::string_view bytes);

// The cursor as the kept layout moves it on a screen the terminal scrolls: rows counted from the
// first row written (0), so that a row scrolled away keeps its number; the screen shows rows
// top .. top + rows - 1, top moving down once the cursor has been below the screen's last row;
// the column 0 .. columns, columns meaning the last column is written and the wrap to come.
// The run is taken to start at the screen's top left: rows above it are not the run's.
struct Cursor {
  std::uint64_t row = 0;
  std::size_t column = 0;
  std::uint64_t top = 0;
};

// Recolours a terminal program's output in place, as --recolour does in a terminal format: SGR
// is taken out, the layout sequences are kept where they stand (and CR and BS), and every other
// sequence is drawn, never sent. Each letter takes its colour as the line it stands on would
// give it: with --width or --repeat from the column where it lands on the screen, its row the
// line (for --shift); without them from its count among its input line's letters, the ramp
// spanning that line, so that a line with no layout in it comes out as the ordinary path writes
// it. A line is held until it ends, within the bounds a line is held in; a sequence or a code
// point may be cut anywhere between two feeds. Each maximal subpart of ill-formed UTF-8 is
// written as U+FFFD, and its line named once.
class InPlaceRecolourer final : public ByteSink {
 public:
  // notices: where a line not valid UTF-8 is named (none: nowhere).
  InPlaceRecolourer(MarkupWriter& writer, LineSink& out, ScreenSize screen, LineOutput* notices = nullptr);

  // Takes every byte; the rest of a sequence or a code point cut by their end is held.
  std::size_t Feed(std::string_view bytes, bool atEnd) override;
  // What leaves the terminal as the input found it, however the run ends: the colours reset
  // where a restored cursor may have brought some back, the cursor shown if the input hid it,
  // auto-wrap on if it turned it off.
  std::string LeaveAsFound() const;
  const Cursor& CursorNow() const { return cursor_; }

 private:
  // Where a letter landed, kept where colours are placed by column.
  struct Place {
    std::uint64_t row;
    std::size_t column;
  };
  struct Kept {
    std::size_t before;  // the letter it stands before
    std::uint32_t at, size;
    bool resetFirst;  // an erase where the colours are behind the letters
  };
  void Take(std::string_view bytes, bool atEnd);
  void EndLetter();
  void Placed(std::size_t at, std::size_t column) {
    starts_.push_back(static_cast<std::uint32_t>(at));
    if (!ramp_.empty()) places_.push_back({cursor_.row, column});
  }
  void AddCodePoint(char32_t codePoint, std::string_view bytes);
  void AddText(std::string_view text);
  void Keep(std::string_view bytes, bool erase);
  void Layout(std::string_view sequence);
  void Down(std::uint64_t rows);
  void NewLine();
  void EndLine();
  void Write(bool lineEnds);
  void Colour();

  MarkupWriter& writer_;
  LineSink& out_;
  ScreenSize screen_;
  LineOutput* notices_;
  LetterPlacing placing_;
  std::vector<Components> ramp_;  // with --width or --repeat: each entry's colour
  Components tail_;
  std::string held_;  // a sequence or code point cut short
  std::string text_, keptText_;
  std::vector<std::uint32_t> starts_;  // where each letter held starts in text_, which holds them alone
  std::vector<Place> places_;
  std::vector<Kept> kept_;
  std::vector<std::string_view> views_;
  std::vector<std::optional<Components>> colours_;
  std::optional<std::size_t> open_;  // where the letter being read starts in text_
  LetterBoundaries boundaries_;
  Cursor cursor_;
  Cursor saved_;
  std::uint64_t bottom_ = 0;  // the lowest row the cursor has been on
  std::uint64_t line_ = 1;
  std::uint64_t lineRow_ = 0;  // the row the line started on
  bool lineHasBytes_ = false;
  bool displaced_ = false;   // a letter of the line did not land where the ordinary path places it
  bool overflowed_ = false;  // the line was written in part before its end
  bool begun_ = false;       // the writer is in the line
  bool faulty_ = false;
  bool ended_ = false;  // the input has ended
  bool hidden_ = false, noWrap_ = false, restored_ = false;
};

}  // namespace tintwright
