#include "markup/line/LineFit.h"

#include <algorithm>

#include "markup/core/Letters.h"

namespace tintwright {

std::size_t NextFitGroup(std::size_t group, std::size_t places) {
  if (group >= places) return 0;
  const std::size_t runs = (places + group - 1) / group;
  // The smallest group that gives fewer runs: ceil(places / (runs - 1)).
  return runs <= 1 ? 0 : std::max(group + 1, (places + runs - 2) / (runs - 1));
}

// The next group to try. Over a short line, every group, one after another: Discord's codes
// between the letters break runs of backticks, which then need no zero-width space, so that
// two groups that give the same runs may differ by a letter. Over a longer line, a group that
// gives fewer runs over the line's places, or, with a width, over the width, whose runs the
// ramp's colours are spread over.
std::size_t LineFitter::NextGroup(std::size_t group, std::size_t places) const {
  if (std::max(places, options_.width) <= kEveryGroupUpTo)
    return group < std::max(places, options_.width) ? group + 1 : 0;
  const std::size_t overLine = NextFitGroup(group, places);
  const std::size_t overWidth = options_.width == 0 ? 0 : NextFitGroup(group, options_.width);
  if (overLine == 0 || overWidth == 0) return overLine | overWidth;
  return std::min(overLine, overWidth);
}

LineFitter::LineFitter(const MarkupOptions& options, std::size_t most) : options_(options), most_(most) {}

MarkupWriter& LineFitter::WriterOf(std::size_t group) {
  std::unique_ptr<MarkupWriter>& writer = writers_[group];
  if (!writer) {
    MarkupOptions options = options_;
    options.group = group;
    writer = std::make_unique<MarkupWriter>(options);
  }
  return *writer;
}

// The places a line's runs are made of: its columns where places count columns, else its
// coloured letters.
std::size_t LineFitter::PlacesOf(std::span<const std::string_view> letters) const {
  const LetterPlacing placing = options_.Placing();
  std::uint64_t places = 0;
  std::uint64_t column = 0;
  for (const std::string_view letter : letters) {
    // A letter's place is its first column: the places run to the last letter's.
    if (placing.CountsColumns()) {
      places = column + 1;
      column = NextColumn(column, letter);
    } else if (!placing.skipSpaces || !IsWhiteSpace(letter)) {
      ++places;
    }
  }
  return static_cast<std::size_t>(places);
}

std::optional<LineFitter::Fitted> LineFitter::Fit(std::span<const std::string_view> letters, std::uint64_t line) {
  // A format that leaves the colours to its reader writes the same line whatever the group.
  const bool grouped = options_.custom || options_.format.gradientOpen.empty();
  const std::size_t places = grouped ? PlacesOf(letters) : 0;
  shortest_ = SIZE_MAX;
  // Every format writes each letter, escaped or as it is: a line whose letters alone pass the
  // fit passes it in every colouring, and is written once, in one run, to say how long it is.
  std::size_t lettersLength = 0;
  for (const std::string_view letter : letters) lettersLength += LineLength(letter, options_.format);
  const bool hopeless = lettersLength > most_;
  for (std::size_t group = hopeless ? std::max(options_.group, places) : options_.group; group != 0;
       group = NextGroup(group, places)) {
    written_.clear();
    WriterOf(group).AppendLine(written_, letters, line);
    const std::size_t length = LineLength(written_, options_.format);
    if (length <= most_) return Fitted{written_, group, length};
    shortest_ = std::min(shortest_, length);
  }
  return std::nullopt;
}

}  // namespace tintwright
