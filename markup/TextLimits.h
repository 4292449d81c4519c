#pragma once

#include <cstddef>
#include <string_view>

#include "markup/GenerateMarkup.h"

namespace tintwright {

// What a text box for the engine may hold: at most maxLetters letters as the engine counts
// them and at most maxBytes bytes of UTF-8. The window's text box and the page's keep to the
// same limits through these functions. Line breaks are the boxes' own business.
struct TextLimits {
  std::size_t maxLetters;
  std::size_t maxBytes;
};

// The text boxes' bound in bytes of UTF-8, beside their 50 letters: room for 20 two-byte
// combining marks on each of 50 Cyrillic letters, and small enough that OK on the heaviest
// text it lets in stays close to OK on 50 plain letters. The heaviest is one letter with all
// its bytes in accents: laying out a letter's marks grows faster than their number.
inline constexpr std::size_t MaxTextBytes = MaxTextLength * (2 + 20 * 2);
inline constexpr TextLimits kTextBoxLimits{MaxTextLength, MaxTextBytes};

// Whether the UTF-8 text keeps within limits.
bool FitsLimits(std::string_view text, TextLimits limits);

// How many bytes from the start of inserted can go between before and after with the whole
// still within limits: whole letters only, as many as fit; a letter that does not fit is left
// out with all that follows it. insertedWhole is false when inserted is only the start of
// what goes in, so that its last letter may go on past its end and is not taken.
std::size_t FittingPrefix(std::string_view before, std::string_view inserted, std::string_view after,
                          bool insertedWhole, TextLimits limits);

}  // namespace tintwright
