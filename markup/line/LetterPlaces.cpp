/*
 * Measures a letter's columns and maps a place on a line to an entry of the colour ramp. With a
 * repeat R, places go round a fold of group * (2R - 2): PhaseOf turns the line number into an
 * offset, RunAt adds it to the place, and EntryAt mirrors the way back. EntryWalker keeps the same
 * position step by step and must agree with EntryAt. The divisions need a group of at least 1 and
 * a repeat of 0 or at least 2.
 */
#include "markup/line/LetterPlaces.h"

#include <utf8proc.h>

#include <algorithm>

#include "markup/core/Letters.h"

namespace tintwright {

namespace {

bool IsRegionalIndicator(char32_t c) { return c >= 0x1F1E6 && c <= 0x1F1FF; }
bool IsKeycapBase(char32_t c) { return (c >= U'0' && c <= U'9') || c == U'#' || c == U'*'; }
bool IsExtendedPictographic(char32_t c) {
  return utf8proc_get_property(static_cast<utf8proc_int32_t>(c))->boundclass ==
         UTF8PROC_BOUNDCLASS_EXTENDED_PICTOGRAPHIC;
}

// (a b) mod m for a, b < m < 2^35 (a fold's period in places is at most 100,000 (2 100,000 - 2)),
// whose product may pass 64 bits: b in two halves, each product below 2^53.
std::uint64_t MultiplyModulo(std::uint64_t a, std::uint64_t b, std::uint64_t m) {
  const std::uint64_t high = a * (b >> 18) % m;
  // high is below 2^35, so shifted it stays below 2^53, and the whole sum below 2^54.
  return ((high << 18) + a * (b & 0x3FFFF)) % m;
}

}  // namespace

std::size_t LetterColumns(std::string_view letter) {
  if (letter.empty()) return 1;
  const DecodedCodePoint first = DecodeCodePoint(letter);
  if (utf8proc_charwidth(static_cast<utf8proc_int32_t>(first.codePoint)) == 2) return 2;
  if (first.length >= letter.size()) return 1;
  const DecodedCodePoint second = DecodeCodePoint(letter.substr(first.length));
  if (IsRegionalIndicator(first.codePoint) && IsRegionalIndicator(second.codePoint)) return 2;
  const bool emojiAsked = second.codePoint == 0xFE0F;
  if (emojiAsked && (IsKeycapBase(first.codePoint) || IsExtendedPictographic(first.codePoint))) return 2;
  return 1;
}

std::size_t LetterPlacing::RampLength(std::size_t colouredLetters, std::size_t rampMost) const {
  if (repeat != 0) return repeat;
  const std::size_t places = width != 0 ? width : std::min(colouredLetters, rampMost);
  // Rounds up, so a short last run gets its own entry: 10 places in groups of 3 need 4. Adding the
  // remainder test, not group - 1, avoids overflow with a huge group.
  return places / group + (places % group != 0 ? 1 : 0);
}

std::uint64_t LetterPlacing::PhaseOf(std::uint64_t line) const {
  if (repeat == 0 || shift == 0) return 0;
  // The fold's period in places: 2R - 2 runs of group places each.
  const std::uint64_t period = static_cast<std::uint64_t>(group) * (2 * repeat - 2);
  const std::uint64_t step = shift >= 0 ? static_cast<std::uint64_t>(shift) % period
                                        : (period - static_cast<std::uint64_t>(-shift) % period) % period;
  return MultiplyModulo(step, line % period, period);
}

std::uint64_t LetterPlacing::RunAt(std::uint64_t phase, std::uint64_t place) const {
  if (repeat == 0) return place / group;
  const std::uint64_t period = static_cast<std::uint64_t>(group) * (2 * repeat - 2);
  // Reducing place first keeps the sum below two periods, so it cannot wrap around.
  return (place % period + phase) % period / group;
}

std::size_t LetterPlacing::EntryAt(std::uint64_t phase, std::uint64_t place) const {
  const std::uint64_t run = RunAt(phase, place);
  if (repeat == 0) return static_cast<std::size_t>(std::min<std::uint64_t>(run, SIZE_MAX - 1));
  // With repeat 4, runs 0 to 5 give entries 0 1 2 3 2 1: neither end is shown twice in a row.
  return static_cast<std::size_t>(run < repeat ? run : 2 * repeat - 2 - run);
}

EntryWalker::EntryWalker(const LetterPlacing& placing, std::uint64_t phase)
    : phase_(phase),
      group_(placing.group),
      repeat_(placing.repeat),
      period_(placing.repeat != 0 ? 2 * placing.repeat - 2 : 0),
      plain_(period_ == 0 && group_ == 1) {
  Jump(0);
}

void EntryWalker::Jump(std::uint64_t place) {
  place_ = place;
  if (place == 0 && phase_ == 0) {
    run_ = within_ = 0;
  } else if (period_ == 0) {
    run_ = place / group_;
    within_ = place % group_;
  } else {
    // period_ counts runs while the phase counts places, so the period is multiplied by group_
    // before the two are combined.
    const std::uint64_t at = (place % (group_ * period_) + phase_) % (group_ * period_);
    run_ = at / group_;
    within_ = at % group_;
  }
}

}  // namespace tintwright
