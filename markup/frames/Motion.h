#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "markup/core/TColor.h"

namespace tintwright {

// How a line's colours move from one frame to the next. Each is a layer over the still line's
// colours c[0..R-1] (R the coloured letters, or the width): its loop runs c[0], c[1], ...,
// c[R-1], c[R-2], ..., c[1], of period P = 2R - 2 (1 when R is 1 or less), and in frame f the
// letter in place i (its step of the colours, or its column with a width) takes
//   left:  loop[(i + f) mod P], the colours moving toward the line's start;
//   right: loop[(i - f) mod P], toward its end;
//   whole: loop[f mod P], every letter alike.
// Places past R go on round the loop. A line without motion is its one still frame.
enum class Motion : std::uint8_t { None, Left, Right, Whole };

struct MotionName {
  std::string_view name;
  std::string_view description;  // one line
  Motion motion;
};
// Every motion, none first, in the order every list shows them.
std::span<const MotionName> MotionNames();
std::optional<Motion> MotionNamed(std::string_view name);  // in any case
std::string_view NameOf(Motion motion);

// The loop's period over colourCount colours.
constexpr std::size_t LoopPeriod(std::size_t colourCount) { return colourCount <= 1 ? 1 : 2 * colourCount - 2; }

// The most letters all the frames of one line may hold together; a line past it is refused
// before anything of it is written, so that nothing grows with its frames.
inline constexpr std::size_t kMostFrameLetters = 10'000'000;

// A line's motion, worked out once for all its frames from the colours its letters take still.
class LineLoop {
 public:
  // still: each letter's colour in the still line, none for one left plain; places: where each
  // letter stands on the loop (none for one left plain), which runs up colours and back.
  LineLoop(Motion motion, std::span<const std::optional<Components>> still,
           std::span<const std::optional<std::uint64_t>> places, std::span<const Components> colours);

  Motion GetMotion() const { return motion_; }
  // The frames a line has: P, or 1 without motion.
  std::size_t Frames() const { return motion_ == Motion::None ? 1 : period_; }
  // The loop's colours, loop[0..P-1] (none where no letter is coloured).
  std::span<const Components> Loop() const { return loop_; }
  // Whether every letter is coloured, on places one after another from the first's.
  bool EveryLetterColoured() const { return everyColoured_; }
  // The place in the loop the first letter takes in frame (0 .. Frames()-1), and how far each
  // next letter's place is on from it: 1 (left, right), 0 (whole). Only where every letter is
  // coloured: letter i then takes loop[(first + step i) mod P].
  std::size_t FirstPlace(std::size_t frame) const;
  std::size_t Step() const { return motion_ == Motion::Whole ? 0 : 1; }
  // Each letter's colour in frame, none for a letter left plain.
  void FrameColours(std::size_t frame, std::vector<std::optional<Components>>& colours) const;

 private:
  std::size_t LoopPlace(std::size_t place, std::size_t frame) const;

  Motion motion_;
  std::size_t period_ = 1;
  std::size_t start_ = 0;  // the first letter's place
  std::vector<Components> loop_;
  std::vector<std::optional<std::uint32_t>> places_;  // each letter's place, none for one left plain
  std::vector<std::optional<Components>> still_;      // without motion, the still line's colours
  bool everyColoured_ = true;
};

}  // namespace tintwright
