/*
 * Gathers a line's still colours and motion places into its loop, then settles once, at
 * construction, whether frames come from prepared colour pieces or letter by letter.
 */
#include "markup/frames/GenerateFrames.h"

#include <optional>

#include "markup/line/MarkupWriter.h"

namespace tintwright {

LineLoop LoopOf(MarkupWriter& writer, std::span<const std::string_view> letters, Motion motion, std::uint64_t line) {
  const std::vector<std::optional<Components>> still = writer.LetterColoursOf(letters, line);
  if (motion == Motion::None) return LineLoop(motion, still, {}, {});
  const MarkupWriter::MotionPlaces places = writer.MotionPlacesOf(letters, line);
  return LineLoop(motion, still, places.places, places.colours);
}

FrameWriter::FrameWriter(MarkupWriter& writer, std::span<const std::string_view> letters, const LineLoop& loop)
    : writer_(writer), letters_(letters), loop_(loop) {
  // A loop of 65536 colours still qualifies; 65537, or one uncoloured letter, sends every frame
  // letter by letter.
  cycle_ = !letters.empty() && loop.GetMotion() != Motion::None && loop.EveryLetterColoured() &&
           writer.WritesCycles(letters) && loop.Loop().size() <= kMostCycleColours;
  // Otherwise bound_ stays 0 unread, as Write then asks for room part by part.
  if (cycle_) {
    writer_.SetCycle(loop.Loop(), loop.Step());
    bound_ = writer_.CycleBound(letters);
  }
}

}  // namespace tintwright
