#include "cli/Play.h"

#include <algorithm>
#include <vector>

#include "markup/core/Letters.h"
#include "markup/frames/GenerateFrames.h"
#include "markup/line/LetterPlaces.h"

namespace tintwright {

namespace {

constexpr std::size_t kTabStop = 8;

// Lets FrameWriter write a frame into a string.
struct TextSink {
  std::string& text;
  char* Room(std::size_t size) {
    const std::size_t old = text.size();
    text.resize(old + size);
    return text.data() + old;
  }
  void Done(char*, char* end, bool) { text.resize(static_cast<std::size_t>(end - text.data())); }
};

}  // namespace

std::size_t RowsOf(std::span<const std::string_view> letters, std::size_t columns) {
  std::size_t row = 0, column = 0;  // column == columns: at the right edge, the next letter wraps
  for (const std::string_view letter : letters) {
    if (letter == "\t") {
      if (column < columns) column = std::min((column / kTabStop + 1) * kTabStop, columns - 1);
      continue;
    }
    const std::size_t width = LetterColumns(letter);
    if (column + width > columns) {
      ++row;
      column = 0;
    }
    column += width;
  }
  return row + 1;
}

LinePlayer::LinePlayer(MarkupWriter& writer, OutputWriter& out, Screen& screen, Motion motion, std::size_t delay,
                       std::size_t rounds)
    : writer_(writer), out_(out), screen_(screen), motion_(motion), delay_(delay), rounds_(rounds) {}

bool LinePlayer::Draw(std::string_view text) {
  if (drawn_) {
    out_.Write("\r");
    if (rows_ > 1) out_.Write("\x1b[" + std::to_string(rows_ - 1) + "A");
  } else {
    out_.Write("\r");
  }
  if (clear_) out_.Write("\x1b[J");
  clear_ = false;
  out_.Write(text);
  drawn_ = true;
  return out_.Flush() && !out_.Stopped();
}

bool LinePlayer::Play(std::span<const std::string_view> letters, std::uint64_t line) {
  std::string still;
  writer_.AppendLine(still, letters, line);
  Screen::Size size = screen_.WindowSize();
  rows_ = RowsOf(letters, size.columns);
  if (letters.empty() || size.columns == 0 || rows_ > size.rows) {
    out_.Write(still);
    out_.Write("\n");
    return out_.Flush() && !out_.Stopped();
  }
  const LineLoop loop = LoopOf(writer_, letters, motion_, line);
  FrameWriter frames(writer_, letters, loop);
  drawn_ = clear_ = false;
  screen_.CatchPlaySignals(true);
  out_.Write(kHideCursor);
  bool going = true;
  std::string frame;
  for (std::size_t round = 0; going && round < rounds_; ++round) {
    for (std::size_t f = 0; going && f < frames.Frames(); ++f) {
      frame.clear();
      TextSink sink{frame};
      frames.Write(f, sink);
      going = Draw(frame);
      switch (going ? screen_.Wait(delay_) : Screen::Wake::Stop) {
        case Screen::Wake::Time:
          break;
        case Screen::Wake::Stop:
          going = false;
          break;
        case Screen::Wake::Suspend:
          // Left as found while stopped; drawn afresh where the cursor is after the shell's lines.
          out_.Write(kShowCursor);
          out_.Write("\x1b[0m");
          if (!out_.Flush() || out_.Stopped()) {
            going = false;
            break;
          }
          screen_.Suspend();
          out_.Write(kHideCursor);
          drawn_ = false;
          break;
        case Screen::Wake::Continued:
          out_.Write(kHideCursor);
          break;
        case Screen::Wake::Resized:
          size = screen_.WindowSize();
          rows_ = RowsOf(letters, size.columns);
          clear_ = true;
          // Too tall now to go back over: the line is left still below.
          if (size.columns == 0 || rows_ > size.rows) {
            drawn_ = false;
            out_.Write("\n");
            round = rounds_;
            f = frames.Frames();
          }
          break;
      }
    }
  }
  if (going) going = Draw(still);
  screen_.CatchPlaySignals(false);
  if (!going) return false;
  out_.Write("\n");
  out_.Write(kShowCursor);
  return out_.Flush() && !out_.Stopped();
}

}  // namespace tintwright
