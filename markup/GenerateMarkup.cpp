#include "markup/GenerateMarkup.h"

#include "markup/ColorRamp.h"
#include "markup/Letters.h"

namespace tintwright {

void AppendLetterFragment(std::string& out, std::string_view letter, Components components) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  const char color[6] = {kDigits[components.red >> 4],   kDigits[components.red & 15],
                         kDigits[components.green >> 4], kDigits[components.green & 15],
                         kDigits[components.blue >> 4],  kDigits[components.blue & 15]};
  out.append("<font color=", 12).append(color, 6).append(1, '>').append(letter).append("</font>", 7);
}

std::string LetterFragment(std::string_view letter, Components components) {
  std::string fragment;
  fragment.reserve(kFragmentOverhead + letter.size());
  AppendLetterFragment(fragment, letter, components);
  return fragment;
}

GeneratedMarkup GenerateMarkup(std::string_view text, TColor startColor, TColor endColor) {
  GeneratedMarkup result;
  const std::vector<std::string_view> letters = SplitLetters(text, MaxTextLength);
  if (letters.empty()) return result;

  ColorRamp ramp;
  ramp.Start(startColor, endColor, static_cast<int>(letters.size()));
  std::size_t letterBytes = 0;
  for (std::string_view letter : letters) letterBytes += letter.size();
  result.markup.reserve(kFragmentOverhead * letters.size() + letterBytes);
  result.letters.reserve(letters.size());
  for (std::string_view letter : letters) {
    const Components components = ramp.Current();
    AppendLetterFragment(result.markup, letter, components);
    result.letters.push_back({std::string(letter), components, PreviewColor(components)});
    ramp.Advance();
  }
  return result;
}

}  // namespace tintwright
