#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "cli/OutputWriter.h"
#include "cli/Screen.h"
#include "markup/frames/LineAssembler.h"
#include "markup/frames/LineOutput.h"
#include "markup/frames/Motion.h"
#include "markup/line/MarkupWriter.h"

namespace tintwright {

// Plays lines in place on a terminal: a line, or a block of lines one under the other, frame
// after frame over the same rows, however many rows each wraps over, every line of a block
// moving at once, then as it is without motion, the cursor hidden meanwhile. The frames are the
// writer's, as --animate writes them.
//
// The cursor waits at the block's end, where a terminal that reflows its lines when resized
// keeps it, and the rows are counted again at the new width; but a terminal may put the first
// rows of a block that grows taller above the screen's top, so that a block that takes more
// rows than before stops where it stands. A terminal may also reflow before it tells of its new
// size, and a window dragged to a new size changes again and again: once it changes, no frame
// is drawn until its size has stayed the same for a while.
class LinePlayer final : public LinePlay {
 public:
  LinePlayer(MarkupWriter& writer, OutputWriter& out, Screen& screen, Motion motion, std::size_t delay,
             std::size_t rounds);

  // Plays a line, line its number from 0, as a block of one.
  bool Play(std::span<const std::string_view> letters, std::uint64_t line) override;
  // Plays the lines, then leaves them still with the cursor on the next line. A block taller
  // than the screen is written once, still; one that takes more rows once the window shrinks
  // stops where it stands, as the last frame drew it. False when the run must stop: a stop
  // signal came or a write failed.
  bool PlayBlock(std::span<const PlayedLine> lines) override;

  static constexpr std::string_view kHideCursor = "\x1b[?25l";
  static constexpr std::string_view kShowCursor = "\x1b[?25h";
  // How long a window's size must stay the same before frames are drawn again: more than a
  // terminal multiplexer takes to pass on a change that came soon after another.
  static constexpr std::size_t kSettleMilliseconds = 500;

 private:
  // A line of the block: its letters and its loop.
  struct Moving {
    std::span<const std::string_view> letters;
    std::optional<LineLoop> loop;  // none for a line without letters
  };

  // The rows the block takes at the screen's width; false where that is 0 or the block is
  // taller than the screen.
  bool Measure(Screen::Size size);
  // Frame number frame of the whole block, its lines one under the other, each line on its
  // frame within its own loop.
  void WriteFrame(std::string& text, std::size_t frame);
  // Writes text over the block's rows, or from the cursor where nothing of the block is on the
  // screen there, and sends it.
  bool Draw(std::string_view text);

  MarkupWriter& writer_;
  OutputWriter& out_;
  Screen& screen_;
  Motion motion_;
  std::size_t delay_;
  std::size_t rounds_;
  std::vector<Moving> moving_;
  std::string line_;      // one line's frame
  std::size_t rows_ = 1;  // the rows the block takes at the screen's width
  bool drawn_ = false;    // the block is on the screen, the cursor at its end
  bool clear_ = false;    // the screen changed size: what stood below the block may be stale
};

// The rows a terminal of columns columns takes to show letters written from its first column,
// each letter as wide as LetterColumns says, a tab to the next multiple of 8, a letter that
// does not fit on a row going on the next.
std::size_t RowsOf(std::span<const std::string_view> letters, std::size_t columns);

// Holds lines of input back until the input ends, to be played as one block, while they are no
// more than a block holds; past that, or once told to let go, it hands them on as they come.
class BlockGate final : public ByteSink {
 public:
  static constexpr std::size_t kMostLines = 1000;
  static constexpr std::size_t kMostBytes = std::size_t{1} << 20;

  explicit BlockGate(LineOutput& output) : output_(output) {}
  // Takes every byte: a code point cut at the end is kept here for the next bytes.
  std::size_t Feed(std::string_view bytes, bool atEnd) override;
  // What is held goes on as lines, and so does everything after it.
  void LetGo();
  bool Holding() const { return holding_; }
  bool HoldsAny() const { return !held_.empty(); }

 private:
  void Pass(std::string_view bytes, bool atEnd);

  LineOutput& output_;
  std::string held_;
  std::size_t lines_ = 0;  // the line feeds held
  bool holding_ = true;
  std::string cut_;
};

}  // namespace tintwright
