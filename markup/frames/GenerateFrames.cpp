#include "markup/frames/GenerateFrames.h"

#include <algorithm>
#include <optional>

#include "markup/core/Letters.h"
#include "markup/line/MarkupWriter.h"
#include "markup/colour/WebColour.h"

namespace tintwright {

LineLoop LoopOf(MarkupWriter& writer, std::span<const std::string_view> letters, Motion motion, std::uint64_t line) {
  const std::vector<std::optional<Components>> still = writer.LetterColoursOf(letters, line);
  if (motion == Motion::None) return LineLoop(motion, still, {}, {});
  const MarkupWriter::MotionPlaces places = writer.MotionPlacesOf(letters, line);
  return LineLoop(motion, still, places.places, places.colours);
}

FrameWriter::FrameWriter(MarkupWriter& writer, std::span<const std::string_view> letters, const LineLoop& loop)
    : writer_(writer), letters_(letters), loop_(loop) {
  cycle_ = !letters.empty() && loop.GetMotion() != Motion::None && loop.EveryLetterColoured() &&
           writer.WritesCycles() && loop.Loop().size() <= kMostCycleColours;
  if (cycle_) {
    writer_.SetCycle(loop.Loop(), loop.Step());
    bound_ = writer_.CycleBound(letters);
  }
}

namespace {

LineLoop LoopOfText(std::string_view text, const MarkupOptions& options, Motion motion) {
  MarkupWriter writer(options);
  return LoopOf(writer, SplitLetters(text, options.maxLetters), motion);
}

}  // namespace

GeneratedFrames::GeneratedFrames(std::string_view text, const MarkupOptions& options, Motion motion)
    : options_(options), loop_(LoopOfText(text, options, motion)) {
  ForEachLetter(text, options.maxLetters, [this](std::string_view letter) { letters_.emplace_back(letter); });
}

std::vector<LetterPaint> GeneratedFrames::Frame(std::size_t frame) const {
  std::vector<std::optional<Components>> colours;
  loop_.FrameColours(frame, colours);
  const auto shown = options_.custom ? nullptr : options_.format.shown;
  std::vector<LetterPaint> paints;
  paints.reserve(letters_.size());
  for (std::size_t i = 0; i < letters_.size(); ++i) {
    const Components c = colours[i].value_or(Components{});
    paints.push_back({std::string(letters_[i]), c, PreviewColor(shown ? shown(c) : c), colours[i].has_value()});
  }
  return paints;
}

}  // namespace tintwright
