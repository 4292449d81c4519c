/*
 * Measures text for a box: letters and UTF-8 bytes against limits, and line breaks in UTF-16. The
 * limit checks keep no state; LineCounter does, so its pieces must come in text order.
 */
#include "markup/TextLimits.h"

#include <algorithm>
#include <string>
#include <vector>

#include "markup/Letters.h"

namespace tintwright {

bool FitsLimits(std::string_view text, TextLimits limits) {
  return text.size() <= limits.maxBytes && CountLetters(text, limits.maxLetters + 1) <= limits.maxLetters;
}

std::size_t FittingPrefix(std::string_view before, std::string_view inserted, std::string_view after,
                          bool insertedWhole, TextLimits limits) {
  // Checked before the subtraction below, whose unsigned result would wrap round if the
  // surrounding text alone were over the limit.
  if (before.size() + after.size() > limits.maxBytes) return 0;
  const std::size_t room = limits.maxBytes - before.size() - after.size();
  // Where the inserted letters end. The first and the last may merge with the text around
  // them, so two more than the limit are worth trying.
  std::vector<std::size_t> ends;
  std::size_t end = 0;
  ForEachLetter(inserted, limits.maxLetters + 2, [&](std::string_view letter) { ends.push_back(end += letter.size()); });
  // With more text to come, a letter ending exactly where inserted ends may still grow, so that
  // end is dropped.
  if (!insertedWhole && !ends.empty() && ends.back() == inserted.size()) ends.pop_back();
  std::string whole;
  // Longest first, so the first end whose joined text passes the count is the answer.
  for (auto keep = ends.rbegin(); keep != ends.rend(); ++keep) {
    if (*keep > room) continue;
    whole.assign(before).append(inserted.substr(0, *keep)).append(after);
    if (CountLetters(whole, limits.maxLetters + 1) <= limits.maxLetters) return *keep;
  }
  return 0;
}

LimitPassed FirstLimitPassed(std::string_view text, TextLimits limits) {
  if (CountLetters(text, limits.maxLetters + 1) > limits.maxLetters) return LimitPassed::Letters;
  return text.size() > limits.maxBytes ? LimitPassed::Bytes : LimitPassed::None;
}

std::size_t FirstLineLength(std::u16string_view text) {
  return static_cast<std::size_t>(std::find_if(text.begin(), text.end(), IsLineBreak) - text.begin());
}

void LineCounter::Add(std::u16string_view piece) {
  for (const char16_t unit : piece) {
    // CR LF is one break, even when split between two calls: the CR counts, then the LF is
    // skipped.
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
