#pragma once

#include <algorithm>
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "markup/frames/Motion.h"
#include "markup/frames/QuotedLines.h"
#include "markup/line/GenerateMarkup.h"
#include "markup/line/MarkupWriter.h"

namespace tintwright {

// The time between two frames, in milliseconds, for TAB, a terminal and the page alike.
inline constexpr std::size_t kDefaultDelay = 100;

// How each line's markup goes out: as it is, or as the frames of its motion, one a line; as an
// entry of TAB's animations.yml; in quotes.
struct FrameOptions {
  Motion motion = Motion::None;
  std::string yamlName;               // not empty: each line an animation, NAME, NAME-2, NAME-3...
  std::size_t delay = kDefaultDelay;  // the animation's change-interval, a terminal's pause
  LineQuote quote = LineQuote::None;  // each line of output in quotes
  std::string textName;               // what a notice calls a text given whole, in its reader's words
  bool motd = false;                  // the first two lines one line motd=..., quoted as properties
  std::size_t fit = 0;                // each line in its finest colouring that fits in this many units; 0: as it is
  std::string fitName;                // what a notice calls the setting that asks for it
  // The screen the output is shown on, for --recolour in place: its columns and rows.
  std::size_t screenColumns = 80, screenRows = 24;
};

// The loop of line number line (from 0) of letters in motion, over the colours writer gives it
// still.
LineLoop LoopOf(MarkupWriter& writer, std::span<const std::string_view> letters, Motion motion, std::uint64_t line = 0);

// Writes the frames of one line in motion, each as writer writes a line whose letters have
// those colours: where every letter is coloured, from each colour's pieces worked out once for
// all the frames; otherwise letter by letter, in bounded room. Frame 0 of a still line is the
// line. The writer and the letters outlive it.
class FrameWriter {
 public:
  FrameWriter(MarkupWriter& writer, std::span<const std::string_view> letters, const LineLoop& loop);

  std::size_t Frames() const { return loop_.Frames(); }
  // Writes frame (0 .. Frames()-1) through sink, which gives room with char* Room(size) and
  // takes what was written there with Done(begin, end, endsFrame): room once or several
  // times, the frame's last piece ending it. No line feed is written.
  template <typename Sink>
  void Write(std::size_t frame, Sink& sink);

 private:
  // Letters written in one go where a frame is written letter by letter.
  static constexpr std::size_t kPartLetters = 4096;
  // The most colours a cycle's pieces are worked out for: past them, letter by letter.
  static constexpr std::size_t kMostCycleColours = 1 << 16;

  MarkupWriter& writer_;
  std::span<const std::string_view> letters_;
  const LineLoop& loop_;
  bool cycle_ = false;
  std::size_t bound_ = 0;
  std::vector<std::optional<Components>> colours_;
};

template <typename Sink>
void FrameWriter::Write(std::size_t frame, Sink& sink) {
  if (cycle_) {
    char* begin = sink.Room(bound_);
    sink.Done(begin, writer_.WriteCycle(begin, letters_, loop_.FirstPlace(frame)), true);
    return;
  }
  loop_.FrameColours(frame, colours_);
  writer_.BeginColoured();
  for (std::size_t done = 0; done < letters_.size(); done += kPartLetters) {
    const std::size_t count = std::min(kPartLetters, letters_.size() - done);
    const auto part = letters_.subspan(done, count);
    char* begin = sink.Room(writer_.PartBound(part));
    sink.Done(begin, writer_.WriteColoured(begin, part, std::span(colours_).subspan(done, count)), false);
  }
  char* begin = sink.Room(MarkupWriter::kEndBound);
  sink.Done(begin, writer_.EndParts(begin), true);
}

}  // namespace tintwright
