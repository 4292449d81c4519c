#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace tintwright {

// Where each letter of a line takes its colour from: the one mapping from a letter's place on
// its line to an entry of the colour ramp. Everything that writes coloured letters asks this,
// so that a line written whole, in parts, or moved on by a later frame shows the same colours.

// The columns a terminal gives a letter: two for a wide one, one for any other. A TAB is the
// caller's to place (see NextColumn). A letter is wide when its first code point is East Asian
// Wide or Fullwidth in the Unicode data utf8proc carries (which holds every emoji shown as an
// emoji by default), or when it is an emoji shown as an emoji otherwise: a flag (two regional
// indicators), or a code point that Unicode marks Extended_Pictographic, or a keycap's 0-9, #
// or *, followed at once by U+FE0F, the request to show it as an emoji.
std::size_t LetterColumns(std::string_view letter);

// The column after a letter that starts at column: a TAB moves on to the next multiple of 8.
inline std::uint64_t NextColumn(std::uint64_t column, std::string_view letter) {
  if (letter.size() == 1) return letter.front() == '\t' ? (column / 8 + 1) * 8 : column + 1;
  return column + LetterColumns(letter);
}

// The settings that place letters on the ramp.
struct LetterPlacing {
  std::size_t width = 0;    // the ramp runs over this many columns whatever a line's length; 0: not
  std::size_t repeat = 0;   // the ramp's length, run forth and back again and again; 0: not
  std::int64_t shift = 0;   // with repeat: how much further along each line starts than the one before
  std::size_t group = 1;    // letters (or columns) in a run that shares one colour
  bool skipSpaces = false;  // white space takes no colour and no step

  // Whether places count display columns (a width or a repeat) rather than letters.
  bool CountsColumns() const { return width != 0 || repeat != 0; }
  // Whether every line's colours depend on no more than its letters' places: not on its number.
  bool SameOnEveryLine() const { return repeat == 0 || shift == 0; }

  // The ramp's length for a line whose coloured letters are colouredLetters (counted up to
  // rampMost; more take the ramp's end).
  std::size_t RampLength(std::size_t colouredLetters, std::size_t rampMost) const;

  // The ramp entry of a letter on line (0 the first) at place: its first column where places
  // count columns, or else its count among the line's coloured letters before it. An entry at or
  // past the ramp's length stands for the last stop's colour.
  //   run  = place / group, or with repeat (place + shift line) / group, the quotient floored;
  //   with repeat R, the run is folded: j = run mod (2R - 2), and 2R - 2 - j where j >= R.
  std::size_t EntryOf(std::uint64_t line, std::uint64_t place) const { return EntryAt(PhaseOf(line), place); }

  // The same in two steps, the first once a line: what the line's number adds to each place.
  std::uint64_t PhaseOf(std::uint64_t line) const;
  std::size_t EntryAt(std::uint64_t phase, std::uint64_t place) const;
  // The run of place before it is folded: with repeat R, 0 .. 2R - 3 round the fold; without,
  // place / group. A motion moves the colours along these runs.
  std::uint64_t RunAt(std::uint64_t phase, std::uint64_t place) const;
};

// Walks a line's places in order, giving each one's entry as LetterPlacing::EntryAt does, with
// no division for most places: the place within the fold's period and within its run are kept
// and moved on.
class EntryWalker {
 public:
  EntryWalker(const LetterPlacing& placing, std::uint64_t phase);
  // Whether each place is its own entry: no fold and runs of one.
  bool EachPlaceItsEntry() const { return plain_; }
  // The entry of place, which is at or after the place asked before.
  std::size_t EntryAt(std::uint64_t place) {
    if (plain_) return static_cast<std::size_t>(std::min<std::uint64_t>(place, SIZE_MAX - 1));
    if (place - place_ > kMostSteps) Jump(place);
    while (place_ != place) {  // a few places on: step by step
      ++place_;
      if (++within_ == group_) within_ = 0, Step();
    }
    return Entry();
  }

 private:
  static constexpr std::uint64_t kMostSteps = 8;  // a TAB's columns at most
  void Jump(std::uint64_t place);
  void Step() {
    if (period_ != 0 && ++run_ == period_)
      run_ = 0;
    else if (period_ == 0)
      ++run_;
  }
  std::size_t Entry() const {
    if (period_ == 0) return static_cast<std::size_t>(std::min<std::uint64_t>(run_, SIZE_MAX - 1));
    return static_cast<std::size_t>(run_ < repeat_ ? run_ : period_ - run_);
  }

  std::uint64_t phase_;
  std::uint64_t group_;
  std::uint64_t repeat_;
  std::uint64_t period_;  // runs in the fold's period, 2R - 2; 0: no fold
  bool plain_;            // no fold and runs of one: each place is its own entry
  std::uint64_t place_ = 0;
  std::uint64_t within_ = 0;  // place_'s offset within its run
  std::uint64_t run_ = 0;     // place_'s run, within the period where there is one
};

}  // namespace tintwright
