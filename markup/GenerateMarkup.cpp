/*
 * Turns text into markup together with a list of its letters and their colours for a preview.
 * GenerateMarkup takes the text as one line, GenerateLines cuts it at line feeds; both strip old
 * codes when recolouring and put the format's frame around the result. AddLine has the call's one
 * MarkupWriter write each line and then asks it for the same letters' colours.
 */
#include "markup/GenerateMarkup.h"

#include <array>

#include "markup/Letters.h"
#include "markup/MarkupWriter.h"
#include "markup/Recolour.h"
#include "markup/WebColour.h"

namespace tintwright {

void AppendLetterFragment(std::string& out, std::string_view letter, Components components) {
  char colour[6];
  PutHex(colour, components);
  out.append(kFontOpen).append(colour, 6).append(1, '>').append(letter).append(kFontClose);
}

std::string LetterFragment(std::string_view letter, Components components) {
  std::string fragment;
  // The overhead is 12 bytes of opening tag, 6 digits, 1 bracket and 7 bytes of closing tag, 26 in
  // all.
  fragment.reserve(kFragmentOverhead + letter.size());
  AppendLetterFragment(fragment, letter, components);
  return fragment;
}

namespace {

// Appends one line's markup and letters to result.
void AddLine(GeneratedMarkup& result, MarkupWriter& writer, std::string_view line, std::uint64_t number) {
  const MarkupOptions& options = writer.Options();
  const std::vector<std::string_view> letters = SplitLetters(line, options.maxLetters);
  writer.AppendLine(result.markup, letters, number);
  const std::vector<std::optional<Components>> colours = writer.LetterColoursOf(letters, number);
  // Taken before the line's letters are added, so an empty line gets the same start as the line
  // after it.
  result.lineStarts.push_back(result.letters.size());
  const auto shown = options.custom ? nullptr : options.format.shown;
  for (std::size_t i = 0; i < letters.size(); ++i) {
    const Components c = colours[i].value_or(Components{});
    LetterPaint paint{std::string(letters[i]), c, PreviewColor(shown ? shown(c) : c), colours[i].has_value(), {}};
    if (options.highlight && paint.coloured) paint.textColor = PreviewColor(TextColourOn(shown ? shown(c) : c));
    result.letters.push_back(std::move(paint));
  }
}

}  // namespace

GeneratedMarkup GenerateMarkup(std::string_view text, const MarkupOptions& options) {
  const std::string recoloured = options.recolour ? StripCodes(text, options.format) : std::string();
  MarkupWriter writer(options);
  GeneratedMarkup result;
  const OutputFormat& format = options.format;
  const bool framed = !options.custom && !format.outputOpen.empty();
  if (framed) result.markup.append(format.outputOpen).append("\n");
  AddLine(result, writer, options.recolour ? std::string_view(recoloured) : text, 0);
  if (framed) result.markup.append("\n").append(format.outputClose);
  return result;
}

GeneratedMarkup GenerateLines(std::string_view text, const MarkupOptions& options) {
  MarkupWriter writer(options);
  GeneratedMarkup result;
  const OutputFormat& format = options.format;
  const bool framed = !options.custom && !format.outputOpen.empty();
  std::uint64_t number = 0;
  for (std::size_t start = 0; start < text.size();) {
    // Without a further line feed the line runs to the end of the text. A text of "a" and one line
    // feed is one line, since start then equals the size; a second line feed adds an empty line.
    const std::size_t end = std::min(text.find('\n', start), text.size());
    std::string_view line = text.substr(start, end - start);
    start = end + 1;
    // A carriage return is dropped just before a line feed; one that ends the text stays part of
    // the line.
    if (line.ends_with('\r') && end < text.size()) line.remove_suffix(1);
    // Declared outside the if because line views its bytes until AddLine returns.
    std::string recoloured;
    if (options.recolour) {
      // Skipped before number goes up, so old frame lines leave no blank line behind.
      if (IsFrameLine(line, format)) continue;
      recoloured = StripCodes(line, format);
      line = recoloured;
    }
    if (framed && number == 0) result.markup.append(format.outputOpen).append("\n");
    if (number > 0) result.markup.append("\n");
    AddLine(result, writer, line, number++);
  }
  if (framed && number > 0) result.markup.append("\n").append(format.outputClose);
  return result;
}

GeneratedMarkup GenerateMarkup(std::string_view text, TColor startColor, TColor endColor) {
  MarkupOptions options;
  options.gradient = GradientThrough(std::array{startColor, endColor});
  return GenerateMarkup(text, options);
}

}  // namespace tintwright
