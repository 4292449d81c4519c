#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

#include "cli/OutputWriter.h"
#include "cli/Screen.h"
#include "markup/frames/LineOutput.h"
#include "markup/frames/Motion.h"
#include "markup/line/MarkupWriter.h"

namespace tintwright {

// Plays lines in place on a terminal: each line's frames one after another over the same rows,
// however many rows it wraps over, then the line as it is without motion, the cursor hidden
// meanwhile. The frames are the writer's, as --animate writes them.
class LinePlayer final : public LinePlay {
 public:
  LinePlayer(MarkupWriter& writer, OutputWriter& out, Screen& screen, Motion motion, std::size_t delay,
             std::size_t rounds);

  // Plays a line, line its number from 0, then leaves it still with the cursor on the next line;
  // a line taller than the screen is written once, still. False when the run must stop: a stop
  // signal came or a write failed.
  bool Play(std::span<const std::string_view> letters, std::uint64_t line) override;

  static constexpr std::string_view kHideCursor = "\x1b[?25l";
  static constexpr std::string_view kShowCursor = "\x1b[?25h";

 private:
  // Writes text over the line's rows, or from the cursor where nothing of the line is on the
  // screen there, and sends it.
  bool Draw(std::string_view text);

  MarkupWriter& writer_;
  OutputWriter& out_;
  Screen& screen_;
  Motion motion_;
  std::size_t delay_;
  std::size_t rounds_;
  std::size_t rows_ = 1;  // the rows the line takes at the screen's width
  bool drawn_ = false;    // the line is on the screen, the cursor at its end
  bool clear_ = false;    // the screen changed size: what stood below the line may be stale
};

// The rows a terminal of columns columns takes to show letters written from its first column,
// each letter as wide as LetterColumns says, a tab to the next multiple of 8, a letter that
// does not fit on a row going on the next.
std::size_t RowsOf(std::span<const std::string_view> letters, std::size_t columns);

}  // namespace tintwright
