#include "markup/line/TextLimits.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "markup/core/Letters.h"

namespace tintwright {

namespace {

// Where the first letter of text of more than maxLetterBytes bytes begins, if there is one.
std::optional<std::size_t> HeavyLetterStart(std::string_view text, std::size_t maxLetterBytes) {
  if (text.size() <= maxLetterBytes) return std::nullopt;
  std::optional<std::size_t> start;
  ForEachLetter(text, std::numeric_limits<std::size_t>::max(), [&](std::string_view letter) {
    if (!start && letter.size() > maxLetterBytes) start = static_cast<std::size_t>(letter.data() - text.data());
  });
  return start;
}

// Where the last letter of text begins: no text that follows can move that boundary, since
// whether a letter starts at a code point depends only on that code point and those before it.
std::size_t LastLetterStart(std::string_view text) {
  std::size_t start = 0;
  ForEachLetter(text, std::numeric_limits<std::size_t>::max(),
                [&](std::string_view letter) { start = static_cast<std::size_t>(letter.data() - text.data()); });
  return start;
}

}  // namespace

bool FitsLimits(std::string_view text, TextLimits limits) {
  return text.size() <= limits.maxBytes && CountLetters(text, limits.maxLetters + 1) <= limits.maxLetters &&
         !HeavyLetterStart(text, limits.maxLetterBytes);
}

std::size_t FittingPrefix(std::string_view before, std::string_view inserted, std::string_view after,
                          bool insertedWhole, TextLimits limits) {
  if (before.size() + after.size() > limits.maxBytes) return 0;
  const std::size_t room = limits.maxBytes - before.size() - after.size();
  // Where letters end inside inserted in the text as it will stand, not in inserted alone:
  // the letter before it may take in its first code points, and a lone regional indicator
  // before it pairs with its first one and shifts the pairing of all the others. The first
  // and the last may merge with the text around them, so two more than the limit are worth
  // trying.
  LetterBoundaries boundaries;
  for (std::size_t pos = LastLetterStart(before); pos < before.size();) {
    const DecodedCodePoint decoded = DecodeCodePoint(before.substr(pos));
    boundaries.StartsLetter(decoded.codePoint);
    pos += decoded.length;
  }
  std::vector<std::size_t> ends;
  std::size_t pos = 0;
  while (pos < inserted.size() && ends.size() < limits.maxLetters + 2) {
    const DecodedCodePoint decoded = DecodeCodePoint(inserted.substr(pos));
    if (boundaries.StartsLetter(decoded.codePoint) && pos != 0) ends.push_back(pos);
    pos += decoded.length;
  }
  if (pos == inserted.size() && pos != 0 && insertedWhole) ends.push_back(pos);
  // A letter too heavy in one candidate rules out every longer one that reaches its start.
  std::size_t most = room;
  std::string whole;
  for (auto keep = ends.rbegin(); keep != ends.rend(); ++keep) {
    if (*keep > most) continue;
    whole.assign(before).append(inserted.substr(0, *keep)).append(after);
    if (CountLetters(whole, limits.maxLetters + 1) > limits.maxLetters) continue;
    const std::optional<std::size_t> heavy = HeavyLetterStart(whole, limits.maxLetterBytes);
    if (!heavy) return *keep;
    // One that begins before inserted or after what is kept of it stays whatever is cut.
    if (*heavy < before.size() || *heavy >= before.size() + *keep) return 0;
    most = *heavy - before.size();
  }
  return 0;
}

LimitPassed FirstLimitPassed(std::string_view text, TextLimits limits) {
  if (CountLetters(text, limits.maxLetters + 1) > limits.maxLetters) return LimitPassed::Letters;
  if (HeavyLetterStart(text, limits.maxLetterBytes)) return LimitPassed::LetterBytes;
  return text.size() > limits.maxBytes ? LimitPassed::Bytes : LimitPassed::None;
}

bool HoldsLineBreak(std::string_view text) {
  for (std::size_t pos = 0; pos < text.size();) {
    const DecodedCodePoint decoded = DecodeCodePoint(text.substr(pos));
    if (IsLineBreak(decoded.codePoint)) return true;
    pos += std::max<std::size_t>(decoded.length, 1);
  }
  return false;
}

std::size_t FirstLineLength(std::u16string_view text) {
  return static_cast<std::size_t>(std::find_if(text.begin(), text.end(), IsLineBreak) - text.begin());
}

void LineCounter::Add(std::u16string_view piece) {
  for (const char16_t unit : piece) {
    const bool joinsReturn = afterReturn_ && unit == u'\n';
    afterReturn_ = unit == u'\r';
    if (joinsReturn) continue;
    if (IsLineBreak(unit)) {
      ++breaks_;
      lineOpen_ = false;
    } else {
      if (breaks_ == 0) ++firstLineLength_;
      lineOpen_ = true;
    }
  }
}

}  // namespace tintwright
