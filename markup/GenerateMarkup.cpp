#include "markup/GenerateMarkup.h"

#include <array>

#include "markup/Letters.h"
#include "markup/MarkupWriter.h"
#include "markup/WebColour.h"

namespace tintwright {

void AppendLetterFragment(std::string& out, std::string_view letter, Components components) {
  char colour[6];
  PutHex(colour, components);
  out.append(kFontOpen).append(colour, 6).append(1, '>').append(letter).append(kFontClose);
}

std::string LetterFragment(std::string_view letter, Components components) {
  std::string fragment;
  fragment.reserve(kFragmentOverhead + letter.size());
  AppendLetterFragment(fragment, letter, components);
  return fragment;
}

GeneratedMarkup GenerateMarkup(std::string_view text, const MarkupOptions& options) {
  const std::vector<std::string_view> letters = SplitLetters(text, options.maxLetters);
  MarkupWriter writer(options);
  GeneratedMarkup result;
  const OutputFormat& format = options.format;
  const bool framed = !options.custom && !format.outputOpen.empty();
  if (framed) result.markup.append(format.outputOpen).append("\n");
  writer.AppendLine(result.markup, letters);
  if (framed) result.markup.append("\n").append(format.outputClose);
  const std::vector<std::optional<Components>> colours = writer.LetterColoursOf(letters);
  result.letters.reserve(letters.size());
  const auto shown = options.custom ? nullptr : format.shown;
  for (std::size_t i = 0; i < letters.size(); ++i) {
    const Components c = colours[i].value_or(Components{});
    result.letters.push_back({std::string(letters[i]), c, PreviewColor(shown ? shown(c) : c), colours[i].has_value()});
  }
  return result;
}

GeneratedMarkup GenerateMarkup(std::string_view text, TColor startColor, TColor endColor) {
  MarkupOptions options;
  options.gradient = GradientThrough(std::array{startColor, endColor});
  return GenerateMarkup(text, options);
}

}  // namespace tintwright
