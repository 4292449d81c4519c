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
  for (auto& [kept, writer] : writers_) {
    if (kept == group) return *writer;
  }
  if (writers_.size() == kMostWritersKept) writers_.erase(writers_.begin());
  MarkupOptions options = options_;
  options.group = group;
  return *writers_.emplace_back(group, std::make_unique<MarkupWriter>(options)).second;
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

std::size_t LineFitter::Write(std::size_t group, std::span<const std::string_view> letters, std::uint64_t line) {
  MarkupWriter& writer = WriterOf(group);
  if (!writer.WritesWhole(letters)) {
    // Into a string kept from line to line, whose room is not asked of the system again.
    inParts_.clear();
    writer.AppendLine(inParts_, letters, line);
    Room(inParts_.size());
    written_ = static_cast<std::size_t>(std::copy(inParts_.begin(), inParts_.end(), room_.get()) - room_.get());
  } else {
    Room(writer.LineBound(letters));
    written_ = static_cast<std::size_t>(writer.WriteLine(room_.get(), letters) - room_.get());
  }
  return LineLength({room_.get(), written_}, options_.format);
}

void LineFitter::Room(std::size_t size) {
  if (size <= roomSize_) return;
  roomSize_ = std::max(size, 2 * roomSize_);
  room_ = std::make_unique<char[]>(roomSize_);
}

std::optional<LineFitter::Fitted> LineFitter::Fit(std::span<const std::string_view> letters, std::uint64_t line) {
  // A format that leaves the colours to its reader writes the same line whatever the group.
  const bool grouped = options_.custom || options_.format.gradientOpen.empty();
  // A letter is written the same whatever its colour, but for Discord's backticks: a code
  // between them breaks their run, which then needs no zero-width space.
  const bool sameLetters = options_.format.escape != LetterEscape::Discord ||
                           std::none_of(letters.begin(), letters.end(), [](std::string_view l) { return l == "`"; });
  if (grouped && sameLetters && WriterOf(options_.group).CodesByCount(letters)) return FitByCount(letters);
  const std::size_t places = grouped ? PlacesOf(letters) : 0;
  shortest_ = SIZE_MAX;
  // Every format writes each letter, escaped or as it is: a line whose letters alone pass the
  // fit passes it in every colouring, and is written once, in one run, to say how long it is.
  std::size_t lettersLength = 0;
  for (const std::string_view letter : letters) lettersLength += LineLength(letter, options_.format);
  const bool hopeless = lettersLength > most_;
  for (std::size_t group = hopeless ? std::max(options_.group, places) : options_.group; group != 0;
       group = NextGroup(group, places)) {
    const std::size_t length = Write(group, letters, line);
    if (length <= most_) return Fitted{{room_.get(), written_}, group, length};
    shortest_ = std::min(shortest_, length);
  }
  return std::nullopt;
}

// A line whose colours depend on its letter count alone is its letters, escaped, and the pieces
// between them, which depend on the count and the group alone: the pieces' length is worked
// out once for each count and group tried (over a line of as many plain letters), and the
// letters' from the line written with the group the last line of its count took, which most
// often fits again. A line is then written once.
std::optional<LineFitter::Fitted> LineFitter::FitByCount(std::span<const std::string_view> letters) {
  CountFit& known = CountOf(letters.size());
  std::size_t i = 0;
  for (std::size_t group = options_.group; group != 0 && group != known.guess; group = NextGroup(group, letters.size()))
    ++i;
  // The pieces first: working them out writes over the room. Those of a group tried after the
  // guess are worked out only once the guess has failed, and the line is written again.
  const std::size_t guessPieces = PiecesOf(known, letters.size(), known.guess, i);
  const std::size_t guess = known.guess;
  std::size_t length = Write(guess, letters, 0);
  const std::optional<std::size_t> group = FirstFitting(known, letters.size(), length - guessPieces);
  if (!group) return std::nullopt;
  if (*group != guess) length = Write(*group, letters, 0);
  return Fitted{{room_.get(), written_}, *group, length};
}

LineFitter::Found LineFitter::GroupOf(std::span<const std::string_view> letters) {
  const bool asTheyAre = !options_.custom && options_.format.escape == LetterEscape::None &&
                         options_.format.gradientOpen.empty() && WriterOf(options_.group).CodesByCount(letters);
  if (!asTheyAre || letters.empty()) return {};
  // The letters' own length: at once where they stand one after another, as a line's do.
  std::size_t bytes = 0;
  for (const std::string_view letter : letters) bytes += letter.size();
  std::size_t lettersLength = 0;
  if (letters.back().data() + letters.back().size() == letters.front().data() + bytes) {
    lettersLength = LineLength({letters.front().data(), bytes}, options_.format);
  } else {
    for (const std::string_view letter : letters) lettersLength += LineLength(letter, options_.format);
  }
  return {true, FirstFitting(CountOf(letters.size()), letters.size(), lettersLength)};
}

LineFitter::CountFit& LineFitter::CountOf(std::size_t count) {
  auto kept = std::find_if(counts_.begin(), counts_.end(), [count](const auto& c) { return c.first == count; });
  if (kept == counts_.end()) {
    if (counts_.size() == kMostCountsKept) counts_.erase(counts_.begin());
    kept = counts_.insert(counts_.end(), {count, CountFit{{}, options_.group}});
  }
  return kept->second;
}

std::size_t LineFitter::PiecesOf(CountFit& known, std::size_t count, std::size_t group, std::size_t i) {
  if (i == known.pieces.size()) {
    const std::vector<std::string_view> plain(count, "a");
    known.pieces.push_back(Write(group, plain, 0) - count);
  }
  return known.pieces[i];
}

std::optional<std::size_t> LineFitter::FirstFitting(CountFit& known, std::size_t count, std::size_t lettersLength) {
  shortest_ = SIZE_MAX;
  std::size_t i = 0;
  for (std::size_t group = options_.group; group != 0; group = NextGroup(group, count), ++i) {
    const std::size_t length = lettersLength + PiecesOf(known, count, group, i);
    shortest_ = std::min(shortest_, length);
    if (length > most_) continue;
    known.guess = group;
    return group;
  }
  return std::nullopt;
}

}  // namespace tintwright
