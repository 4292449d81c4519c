#include "markup/GenerateMarkup.h"

#include <array>
#include <span>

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
  std::array<std::string_view, MaxTextLength> letters;
  std::size_t count = 0;
  std::size_t letterBytes = 0;
  ForEachLetter(text, MaxTextLength, [&](std::string_view letter) {
    letters[count++] = letter;
    letterBytes += letter.size();
  });
  if (count == 0) return result;

  ColorRamp ramp;
  ramp.Start(startColor, endColor, static_cast<int>(count));
  result.markup.reserve(kFragmentOverhead * count + letterBytes);
  result.letters.reserve(count);
  for (std::string_view letter : std::span(letters.data(), count)) {
    const Components components = ramp.Current();
    AppendLetterFragment(result.markup, letter, components);
    result.letters.push_back({std::string(letter), components, PreviewColor(components)});
    ramp.Advance();
  }
  return result;
}

}  // namespace tintwright
