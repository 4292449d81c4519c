#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>

#include "markup/colour/ColourStops.h"
#include "markup/line/CustomFormat.h"
#include "markup/line/Decorations.h"
#include "markup/line/LetterPlaces.h"
#include "markup/line/OutputFormat.h"

namespace tintwright {

// Only the first MaxTextLength letters of a text are ever coloured, unless asked otherwise.
inline constexpr std::size_t MaxTextLength = 50;
// The most letters a ramp runs over; past them, letters take the last stop's colour.
inline constexpr std::size_t MaxLettersLimit = 100000;
// As MarkupOptions::maxLetters: every letter of a line, however many.
inline constexpr std::size_t kEveryLetter = std::numeric_limits<std::size_t>::max();

struct MarkupOptions {
  Gradient gradient;  // red to blue unless asked otherwise
  OutputFormat format = DefaultOutputFormat();
  Decorations decorations = {};             // only those format.decorations holds; none with custom
  std::optional<CustomFormat> custom = {};  // when given, written in place of format
  // The letters of a line written, the rest dropped: 1 .. MaxLettersLimit, or kEveryLetter.
  std::size_t maxLetters = MaxTextLength;
  // The ramp's length whatever a line's: letter k takes its colour k, letters past it the last
  // stop's. 0: the ramp runs over each line's letters (its first MaxLettersLimit).
  std::size_t width = 0;
  // Letters that are White_Space take no colour and no step of the ramp (where places count
  // columns, they still take theirs).
  bool skipSpaces = false;
  // Each placeholder (%name%, {name}) is one letter, written whole (PlaceholderGrouping).
  bool placeholders = false;
  // The ramp's length, its colours run forth and back again and again over every letter of a
  // line: 2 .. MaxLettersLimit, or 0 for none. Places then count display columns.
  std::size_t repeat = 0;
  // With repeat: each line (0 the first) starts this many columns further along the colours.
  std::int64_t shift = 0;
  // Letters (or columns) in a run that shares one colour: 1 .. MaxLettersLimit.
  std::size_t group = 1;
  // The colours paint the letters' background; only in a format that highlights.
  bool highlight = false;
  // Each line loses the codes the format's family writes before it is coloured (Recolour.h).
  bool recolour = false;
  // The markup goes to a terminal: whatever the format, no letter sends it a control character
  // it would act on (C0 but TAB, DEL, C1); each is drawn, as LetterEscape::Terminal draws them.
  bool toTerminal = false;

  LetterPlacing Placing() const { return {width, repeat, shift, group, skipSpaces}; }
  Paint PaintOf() const { return {decorations, highlight}; }
};

}  // namespace tintwright
