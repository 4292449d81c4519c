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

MarkupLetters GenerateMarkupLetters(std::string_view text, const MarkupOptions& options) {
  MarkupLetters result{{}, SplitLetters(text, options.maxLetters), {}};
  MarkupWriter writer(options);
  const OutputFormat& format = options.format;
  const bool framed = !options.custom && !format.outputOpen.empty();
  if (framed) result.markup.append(format.outputOpen).append("\n");
  writer.AppendLine(result.markup, result.letters);
  if (framed) result.markup.append("\n").append(format.outputClose);
  result.shown = writer.LetterColoursOf(result.letters);
  if (const auto shown = options.custom ? nullptr : format.shown) {
    for (std::optional<Components>& colour : result.shown) {
      if (colour) colour = shown(*colour);
    }
  }
  return result;
}

GeneratedMarkup GenerateMarkup(std::string_view text, const MarkupOptions& options) {
  // The colours themselves, for the letters' components; what a reader is shown, for the preview.
  MarkupOptions unshown = options;
  unshown.format.shown = nullptr;
  MarkupLetters generated = GenerateMarkupLetters(text, unshown);
  const auto shown = options.custom ? nullptr : options.format.shown;
  GeneratedMarkup result{std::move(generated.markup), {}};
  result.letters.reserve(generated.letters.size());
  for (std::size_t i = 0; i < generated.letters.size(); ++i) {
    const Components c = generated.shown[i].value_or(Components{});
    result.letters.push_back(
        {std::string(generated.letters[i]), c, PreviewColor(shown ? shown(c) : c), generated.shown[i].has_value()});
  }
  return result;
}

GeneratedMarkup GenerateMarkup(std::string_view text, TColor startColor, TColor endColor) {
  MarkupOptions options;
  options.gradient = GradientThrough(std::array{startColor, endColor});
  return GenerateMarkup(text, options);
}

}  // namespace tintwright
