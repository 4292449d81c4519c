/*
 * Redraws a block of lines over its own rows on a terminal, and holds input back until it has
 * ended or proved too big for one block. PlayBlock builds the still text and a loop for each line
 * with letters, then alternates WriteFrame and Draw with Screen::Wait, whose answer decides
 * whether to go on, settle after a resize, suspend or stop. Measure has to run before Draw,
 * because rows_ tells Draw how far up the block begins. BlockGate works apart from this, on bytes
 * not yet split into lines.
 */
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
  // Cuts text back from the room asked for to what was written; Room's pointer holds only until
  // text is next resized.
  void Done(char*, char* end, bool) { text.resize(static_cast<std::size_t>(end - text.data())); }
};

}  // namespace

std::size_t RowsOf(std::span<const std::string_view> letters, std::size_t columns) {
  std::size_t row = 0, column = 0;  // column == columns: at the right edge, the next letter wraps
  for (const std::string_view letter : letters) {
    if (letter == "\t") {
      // A tab does not wrap: from column 9 of 12 the next stop, 16, is cut to 11, and at the right
      // edge it moves nothing. The test also keeps columns - 1 from underflowing when columns is
      // 0.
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

bool LinePlayer::Play(std::span<const std::string_view> letters, std::uint64_t line) {
  const PlayedLine played{letters, line};
  return PlayBlock({&played, 1});
}

bool LinePlayer::Measure(Screen::Size size) {
  rows_ = 0;
  for (const Moving& line : moving_) rows_ += RowsOf(line.letters, size.columns);
  return size.columns != 0 && rows_ <= size.rows;
}

void LinePlayer::WriteFrame(std::string& text, std::size_t frame) {
  text.clear();
  for (const Moving& line : moving_) {
    // The line feed goes only between lines, so the cursor ends on the block's last row, from
    // which Draw counts upwards.
    if (&line != moving_.data()) text += "\n";
    if (!line.loop) continue;
    FrameWriter frames(writer_, line.letters, *line.loop);
    line_.clear();
    TextSink sink{line_};
    // With loops of 12 and 8 frames, frame 10 of the block is frame 2 of the shorter one.
    frames.Write(frame % frames.Frames(), sink);
    text += line_;
  }
}

bool LinePlayer::Draw(std::string_view text) {
  out_.Write("\r");
  // A block of one row sends no move, since terminals take a count of 0 as 1.
  if (drawn_ && rows_ > 1) out_.Write("\x1b[" + std::to_string(rows_ - 1) + "A");
  if (clear_) out_.Write("\x1b[J");
  clear_ = false;
  out_.Write(text);
  drawn_ = true;
  return out_.Flush() && !out_.Stopped();
}

bool LinePlayer::PlayBlock(std::span<const PlayedLine> lines) {
  std::string still;
  moving_.clear();
  std::size_t frames = 1;
  bool anyLetters = false;
  for (const PlayedLine& line : lines) {
    if (!moving_.empty()) still += "\n";
    writer_.AppendLine(still, line.letters, line.number);
    Moving& moving = moving_.emplace_back();
    moving.letters = line.letters;
    if (line.letters.empty()) continue;
    anyLetters = true;
    moving.loop.emplace(LoopOf(writer_, line.letters, motion_, line.number));
    frames = std::max(frames, moving.loop->Frames());
  }
  // Decided before the cursor is hidden or signals are caught, so this way out has nothing to
  // undo.
  if (!anyLetters || !Measure(screen_.WindowSize())) {
    out_.Write(still);
    out_.Write("\n");
    return out_.Flush() && !out_.Stopped();
  }
  drawn_ = clear_ = false;
  screen_.CatchPlaySignals(true);
  out_.Write(kHideCursor);
  bool going = true, settling = false, standing = false;
  std::string frame;
  // Each line takes the next frame of its own loop each time: lines of one period, the most
  // often, move in step, and a shorter loop simply comes round again sooner.
  const std::size_t total = rounds_ * frames;
  for (std::size_t f = 0; going;) {
    if (!settling) {
      // With 0 rounds this ends the loop at once, going still true, and only the still lines are
      // drawn.
      if (f == total) break;
      WriteFrame(frame, f++);
      if (!(going = Draw(frame))) break;
    }
    // Another resize while settling starts the longer wait over.
    switch (screen_.Wait(settling ? kSettleMilliseconds : delay_)) {
      case Screen::Wake::Time:
        if (settling) {
          settling = false;
          clear_ = true;
          // Taller than before, the block may reach above the screen's top, where a terminal
          // that reflows it puts its first rows, out of the cursor's reach.
          const std::size_t before = rows_;
          // Measure overwrites rows_, hence the copy in before. Growth counts only while drawn_
          // holds: after a suspend the block starts afresh at the cursor.
          standing = !Measure(screen_.WindowSize()) || (drawn_ && rows_ > before);
          going = !standing;
        }
        break;
      case Screen::Wake::Stop:
        going = false;
        break;
      case Screen::Wake::Suspend:
        // Left as found while stopped; drawn afresh where the cursor is after the shell's lines.
        out_.Write(kShowCursor);
        out_.Write("\x1b[0m");
        // Flushed before suspending, or these sequences would sit in the buffer while the process
        // is stopped.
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
        settling = true;
        break;
    }
  }
  // Out of reach now: the block stays as the last frame drew it, once.
  if (standing)
    going = true;
  else if (going)
    going = Draw(still);
  screen_.CatchPlaySignals(false);
  if (!going) return false;
  out_.Write("\n");
  out_.Write(kShowCursor);
  return out_.Flush() && !out_.Stopped();
}

std::size_t BlockGate::Feed(std::string_view bytes, bool atEnd) {
  if (!holding_) {
    Pass(bytes, atEnd);
    return bytes.size();
  }
  held_.append(bytes);
  lines_ += static_cast<std::size_t>(std::count(bytes.begin(), bytes.end(), '\n'));
  const bool lastLineOpen = !held_.empty() && held_.back() != '\n';
  // An unfinished last line counts too: 1000 line feeds are still held, but one more byte after
  // them lets everything go.
  if (held_.size() > kMostBytes || lines_ + (lastLineOpen ? 1 : 0) > kMostLines) {
    LetGo();
    // LetGo passes the held bytes on as not the end, so the end is told separately.
    if (atEnd) Pass({}, true);
  } else if (atEnd) {
    holding_ = false;
    output_.Block(held_);
    held_ = {};
  }
  return bytes.size();
}

void BlockGate::LetGo() {
  if (!holding_) return;
  holding_ = false;
  const std::string held = std::move(held_);
  held_ = {};
  Pass(held, false);
}

void BlockGate::Pass(std::string_view bytes, bool atEnd) {
  if (cut_.empty()) {
    // What the input did not take, such as the first byte of a split character, waits in cut_ to
    // lead the next call's bytes.
    cut_.assign(bytes.substr(output_.Input().Feed(bytes, atEnd)));
    return;
  }
  const std::string joined = cut_ + std::string(bytes);
  cut_.assign(std::string_view(joined).substr(output_.Input().Feed(joined, atEnd)));
}

}  // namespace tintwright
