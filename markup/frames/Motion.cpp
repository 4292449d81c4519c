/*
 * Turns a run of colours into a cyclic loop and works out which colour each letter takes in a
 * given frame. The constructor does the work that frames share, building the loop and reducing
 * each letter's place modulo its period. A frame is then one lookup per coloured letter through
 * LoopPlace and changes nothing in the object, so frames can be asked for in whatever order. A
 * still line bypasses the loop and hands back its colours as given.
 */
#include "markup/frames/Motion.h"

#include <algorithm>

#include "markup/core/Names.h"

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
  return ValueNamed<MotionName>(kMotions, &MotionName::motion, name);
}

std::string_view NameOf(Motion motion) { return NameHolding<MotionName>(kMotions, &MotionName::motion, motion); }

LineLoop::LineLoop(Motion motion, std::span<const std::optional<Components>> still,
                   std::span<const std::optional<std::uint64_t>> places, std::span<const Components> colours)
    : motion_(motion) {
  // Places and colours go unread here: period_ stays 1 and loop_ empty.
  if (motion == Motion::None) {
    still_.assign(still.begin(), still.end());
    everyColoured_ = std::all_of(still.begin(), still.end(), [](const auto& c) { return c.has_value(); });
    return;
  }
  const std::size_t count = colours.size();
  period_ = LoopPeriod(count);
  // Every letter coloured, standing on places one after another from the first's: the frames'
  // cycle holds.
  start_ = places.empty() || !places[0] ? 0 : static_cast<std::size_t>(*places[0] % period_);
  places_.reserve(places.size());
  for (std::size_t i = 0; i < places.size(); ++i) {
    // Compared modulo the period, so a run that wraps still counts: with period 6 and a first
    // place of 5, a second place of 6 becomes 0, which is (5 + 1) % 6.
    if (!places[i] || *places[i] % period_ != (start_ + i) % period_) everyColoured_ = false;
    places_.emplace_back(places[i] ? std::optional<std::uint32_t>(static_cast<std::uint32_t>(*places[i] % period_))
                                   : std::nullopt);
  }
  // Up the colours and back down, without repeating either end.
  loop_.assign(colours.begin(), colours.end());
  // Four colours give period 6, so k = 4 and 5 append colours[2] and colours[1]. With no colours
  // the period is still 1, and the test of count keeps the index from wrapping below zero.
  for (std::size_t k = count; k < period_ && count >= 2; ++k) loop_.push_back(colours[2 * count - 2 - k]);
}

std::size_t LineLoop::LoopPlace(std::size_t place, std::size_t frame) const {
  switch (motion_) {
    case Motion::Left:
      return (place + frame) % period_;
    case Motion::Right:
      // The period is added before the subtraction because the type is unsigned: place 1 in frame
      // 3 of 6 gives (1 + 6 - 3) % 6 = 4.
      return (place % period_ + period_ - frame % period_) % period_;
    case Motion::Whole:
      return frame % period_;
    case Motion::None:
      break;
  }
  return place;
}

std::size_t LineLoop::FirstPlace(std::size_t frame) const { return LoopPlace(start_, frame); }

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
