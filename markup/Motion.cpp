/*
 * Works out the colours of each frame of a line in motion. The constructor turns a still line into
 * a closed loop of colours and, for each coloured letter, its place along that loop. FrameColours
 * then moves those places through LoopPlace for the frame asked for and looks the colours up, so a
 * frame needs no new colours computed. A still line skips the loop and gives back its own colours.
 */
#include "markup/Motion.h"

#include <algorithm>

#include "markup/Names.h"

namespace tintwright {

namespace {

constexpr MotionName kMotions[] = {
    {"none", "a still line, one frame", Motion::None},
    {"left", "the colours move toward the line's start", Motion::Left},
    {"right", "the colours move toward the line's end", Motion::Right},
    {"whole", "the whole line turns through the colours and back", Motion::Whole},
};

}  // namespace

std::span<const MotionName> MotionNames() { return kMotions; }

std::optional<Motion> MotionNamed(std::string_view name) {
  for (const MotionName& entry : kMotions) {
    if (IsNamed(name, entry.name)) return entry.motion;
  }
  return std::nullopt;
}

std::string_view NameOf(Motion motion) {
  for (const MotionName& entry : kMotions) {
    if (entry.motion == motion) return entry.name;
  }
  return {};
}

LineLoop::LineLoop(Motion motion, std::span<const std::optional<Components>> still, std::size_t width,
                   std::span<const Components> widthRamp)
    : motion_(motion) {
  if (motion == Motion::None) {
    still_.assign(still.begin(), still.end());
    everyColoured_ = std::all_of(still.begin(), still.end(), [](const auto& c) { return c.has_value(); });
    return;
  }
  // c[0..R-1]: the width's ramp, or the coloured letters' colours in their order.
  std::vector<Components> colours;
  places_.reserve(still.size());
  for (std::size_t i = 0; i < still.size(); ++i) {
    if (!still[i]) {
      places_.emplace_back();
      everyColoured_ = false;
      continue;
    }
    // A width's ramp is indexed by position in the line, so plain letters use up places too;
    // without a width only coloured letters do. For coloured, plain, coloured the places are 0 and
    // 2 with a width, 0 and 1 without.
    places_.emplace_back(static_cast<std::uint32_t>(width != 0 ? i : colours.size()));
    if (width == 0) colours.push_back(*still[i]);
  }
  if (width != 0) colours.assign(widthRamp.begin(), widthRamp.end());
  const std::size_t count = colours.size();
  period_ = LoopPeriod(count);
  // Up the colours and back down, without repeating either end.
  loop_ = colours;
  // With 4 colours, k = 4 and 5 take colours 2 and 1, so the loop reads 0 1 2 3 2 1 and runs on
  // into 0.
  for (std::size_t k = count; k < period_ && count >= 2; ++k) loop_.push_back(colours[2 * count - 2 - k]);
}

std::size_t LineLoop::LoopPlace(std::size_t place, std::size_t frame) const {
  switch (motion_) {
    case Motion::Left: return (place + frame) % period_;
    // The period is added before the frame is taken off because the values are unsigned: with
    // period 6, place 1 in frame 2 gives (1 + 6 - 2) % 6 = 5.
    case Motion::Right: return (place % period_ + period_ - frame % period_) % period_;
    case Motion::Whole: return frame % period_;
    case Motion::None: break;
  }
  return place;
}

std::size_t LineLoop::FirstPlace(std::size_t frame) const { return LoopPlace(0, frame); }

void LineLoop::FrameColours(std::size_t frame, std::vector<std::optional<Components>>& colours) const {
  if (motion_ == Motion::None) {
    colours = still_;
    return;
  }
  colours.resize(places_.size());
  for (std::size_t i = 0; i < places_.size(); ++i) {
    colours[i] = places_[i] ? std::optional<Components>(loop_[LoopPlace(*places_[i], frame)]) : std::nullopt;
  }
}

}  // namespace tintwright
