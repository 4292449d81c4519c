#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "markup/line/LengthMeter.h"
#include "markup/line/MarkupWriter.h"

namespace tintwright {

// The most units --fit takes for a line.
inline constexpr std::size_t kMostFit = 1000000;

// The finest colouring of a line whose markup fits in a number of units: the smallest group,
// from the options' own, with which the line's length (LineLength) is at most that number.
//
// A line of up to kEveryGroupUpTo places is tried with every group in turn. Over a longer one,
// trying every group would write it as many times as it has letters; but a group's colours run
// over the runs of the line's places (ceil(places / group) of them; with a width, the ramp
// over ceil(width / group)), so that groups giving the same numbers of runs give the same
// colours run by run, and the same codes between them: only the smallest group of each is
// tried, from the most runs to one. Length is not always smaller with a larger group (two runs
// may round to one colour), so none is skipped by halving.
inline constexpr std::size_t kEveryGroupUpTo = 1024;

class LineFitter {
 public:
  LineFitter(const MarkupOptions& options, std::size_t most);

  struct Fitted {
    std::string_view markup;  // the line written with group, valid until the next Fit
    std::size_t group = 1;
    std::size_t length = 0;
  };
  // The line of letters, line its number from 0, written with the finest group that fits;
  // none where it fits with none.
  std::optional<Fitted> Fit(std::span<const std::string_view> letters, std::uint64_t line);
  // After a Fit that found none: the line's length with the group that wrote it shortest.
  std::size_t Shortest() const { return shortest_; }

  // The group that fits a line whose length is known without writing it: a whole line whose
  // letters the format writes as they are, whose length is theirs and the pieces' of its
  // count. Not known for any other line, which Fit writes to measure; known, none where no
  // group fits (Shortest then says how long it is).
  struct Found {
    bool known = false;
    std::optional<std::size_t> group;
  };
  Found GroupOf(std::span<const std::string_view> letters);
  // The writer of a group's lines.
  MarkupWriter& WriterOf(std::size_t group);

 private:
  // Writes the line with group into the room; returns its length.
  std::size_t Write(std::size_t group, std::span<const std::string_view> letters, std::uint64_t line);
  void Room(std::size_t size);
  std::optional<Fitted> FitByCount(std::span<const std::string_view> letters);
  struct CountFit;
  CountFit& CountOf(std::size_t count);
  // The first group tried whose pieces with lettersLength fit, its pieces worked out as needed.
  std::optional<std::size_t> FirstFitting(CountFit& known, std::size_t count, std::size_t lettersLength);
  std::size_t PiecesOf(CountFit& known, std::size_t count, std::size_t group, std::size_t i);
  std::size_t PlacesOf(std::span<const std::string_view> letters) const;
  std::size_t NextGroup(std::size_t group, std::size_t places) const;

  MarkupOptions options_;
  std::size_t most_;
  // The writers of the groups tried last, the oldest first: each keeps what it worked out for
  // the counts it wrote, so a few are kept, not one for every group tried.
  std::vector<std::pair<std::size_t, std::unique_ptr<MarkupWriter>>> writers_;
  static constexpr std::size_t kMostWritersKept = 16;
  std::unique_ptr<char[]> room_;
  std::size_t roomSize_ = 0;
  std::size_t written_ = 0;
  std::string inParts_;  // a line written in parts, before it is copied into the room
  // For each letter count: the pieces' length with each group tried so far, in the order tried,
  // and the group the last line of that count took.
  struct CountFit {
    std::vector<std::size_t> pieces;
    std::size_t guess = 0;
  };
  std::vector<std::pair<std::size_t, CountFit>> counts_;  // the counts met last, the oldest first
  static constexpr std::size_t kMostCountsKept = 64;
  std::size_t shortest_ = 0;
};

// The groups Fit tries, in order, for a line of places places from group first: the smallest
// of each number of runs, down to one run.
std::size_t NextFitGroup(std::size_t group, std::size_t places);

}  // namespace tintwright
