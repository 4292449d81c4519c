// A text box's limits: what FittingPrefix lets in between the text before and after the caret,
// and the fit check, against a model in this file that counts letters and bytes of the whole
// text as it will stand.
// - FitsLimits and FirstLimitPassed say what the model says, the letters looked at first.
// - The part let in ends where a letter ends in the text as it will stand (before it, what is
//   let in, then after it) and the whole fits the limits (unless nothing is let in).
// - No longer part that ends on such a letter boundary fits; when the part given is only the
//   start of what is inserted, its last letter, which may go on, is never taken.
// - A paste's lines counted in pieces are those counted at once.
// Input: byte 0 the letters, byte 1 the bytes, byte 2 a letter's bytes, byte 3 whether the
// inserted text is whole; then before, inserted and after, separated by NULs.

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/FuzzSupport.h"
#include "markup/core/Letters.h"
#include "markup/line/TextLimits.h"

namespace {

using namespace tintwright;

void Check(bool holds, const char* what) { fuzz::Check(holds, "text limits", what); }

// Where each letter of text ends.
std::vector<std::size_t> LetterEnds(std::string_view text) {
  std::vector<std::size_t> ends;
  for (const std::string_view letter : SplitLetters(text))
    ends.push_back(static_cast<std::size_t>(letter.end() - text.begin()));
  return ends;
}

LimitPassed ModelLimitPassed(std::string_view text, TextLimits limits) {
  std::size_t letters = 0, heaviest = 0;
  for (const std::string_view letter : SplitLetters(text)) {
    ++letters;
    heaviest = std::max(heaviest, letter.size());
  }
  if (letters > limits.maxLetters) return LimitPassed::Letters;
  if (heaviest > limits.maxLetterBytes) return LimitPassed::LetterBytes;
  return text.size() > limits.maxBytes ? LimitPassed::Bytes : LimitPassed::None;
}

bool ModelFits(std::string_view text, TextLimits limits) { return ModelLimitPassed(text, limits) == LimitPassed::None; }

std::u16string Utf16(std::string_view text) {
  std::u16string units;
  for (std::size_t pos = 0; pos < text.size();) {
    const DecodedCodePoint decoded = DecodeCodePoint(text.substr(pos));
    const char32_t c = decoded.valid ? decoded.codePoint : U'\uFFFD';
    if (c >= 0x10000) {
      units += static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
      units += static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
    } else {
      units += static_cast<char16_t>(c);
    }
    pos += decoded.length;
  }
  return units;
}

void CheckLineCounter(std::u16string_view text, std::uint8_t seed) {
  LineCounter whole, pieces;
  whole.Add(text);
  for (std::size_t pos = 0; pos < text.size();) {
    const std::size_t piece = 1 + (seed + pos) % 5;
    pieces.Add(text.substr(pos, piece));
    pos += piece;
  }
  // Lines as a text box counts them: CR LF one break, a break at the end starts no line.
  std::size_t breaks = 0, first = 0;
  bool open = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == u'\n' && i > 0 && text[i - 1] == u'\r') continue;
    if (IsLineBreak(text[i])) {
      ++breaks;
      open = false;
    } else {
      first += breaks == 0 ? 1 : 0;
      open = true;
    }
  }
  Check(pieces.Lines() == whole.Lines() && whole.Lines() == breaks + (open ? 1 : 0), "lines counted otherwise");
  Check(pieces.FirstLineLength() == first && whole.FirstLineLength() == first && FirstLineLength(text) == first,
        "the first line's length counted otherwise");
  Check(whole.SawLineBreak() == (breaks > 0), "a line break seen otherwise");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::FuzzInput input(data, size);
  const std::uint8_t letterByte = input.Byte();
  const std::uint8_t byteByte = input.Byte();
  const std::uint8_t letterBytesByte = input.Byte();
  const TextLimits limits{std::size_t{1} + letterByte % 12, std::size_t{1} + byteByte % 64,
                          letterBytesByte % 4 == 0 ? static_cast<std::size_t>(-1) : std::size_t{letterBytesByte} % 24};
  const bool insertedWhole = input.Byte() % 2 == 0;
  const std::string before = fuzz::ValidUtf8(input.Word());
  const std::string inserted = fuzz::ValidUtf8(input.Word());
  const std::string after = fuzz::ValidUtf8(input.Word());

  for (const std::string* text : {&before, &inserted, &after}) {
    Check(FirstLimitPassed(*text, limits) == ModelLimitPassed(*text, limits), "the first limit passed named otherwise");
    Check(FitsLimits(*text, limits) == ModelFits(*text, limits), "a text fits otherwise");
  }

  const std::size_t kept = FittingPrefix(before, inserted, after, insertedWhole, limits);
  Check(kept <= inserted.size(), "more let in than was inserted");
  // Where a letter may end: inside inserted where one ends in before + inserted (what comes
  // after cannot move those), and at its end if it is whole.
  std::vector<std::size_t> candidates{0};
  for (const std::size_t end : LetterEnds(before + inserted)) {
    if (end > before.size() && (end < before.size() + inserted.size() || insertedWhole))
      candidates.push_back(end - before.size());
  }
  Check(std::binary_search(candidates.begin(), candidates.end(), kept), "let in up to where no letter ends");
  if (kept > 0) Check(ModelFits(before + inserted.substr(0, kept) + after, limits), "let in more than fits");
  for (const std::size_t longer : candidates) {
    if (longer > kept)
      Check(!ModelFits(before + inserted.substr(0, longer) + after, limits), "left out whole letters that fit");
  }

  CheckLineCounter(Utf16(before + "\r\n" + inserted + after), letterByte);
  return 0;
}
