/*
 * Turns UTF-8 text into coloured markup together with a record of each letter's colours.
 * GenerateMarkupLetters does the work with one MarkupWriter for the whole call: it cuts lines if
 * asked, takes codes out when recolouring, and has AddLine write each line and record its letters.
 * GenerateMarkup and GenerateLines pass that result through Painted, which copies the letters so
 * that they no longer depend on the text. The letters, colours and shown vectors run in parallel,
 * one entry a letter.
 */
#include "markup/line/GenerateMarkup.h"

#include <array>

#include "markup/colour/WebColour.h"
#include "markup/core/Letters.h"
#include "markup/line/MarkupWriter.h"
#include "markup/line/Recolour.h"

namespace tintwright {

void AppendLetterFragment(std::string& out, std::string_view letter, Components components) {
  char colour[6];
  PutHex(colour, components);
  // The six digits have no terminating zero, hence the explicit length.
  out.append(kFontOpen).append(colour, 6).append(1, '>').append(letter).append(kFontClose);
}

std::string LetterFragment(std::string_view letter, Components components) {
  std::string fragment;
  fragment.reserve(kFragmentOverhead + letter.size());
  AppendLetterFragment(fragment, letter, components);
  return fragment;
}

namespace {

// Appends one line's markup and letters to result.
void AddLine(MarkupLetters& result, MarkupWriter& writer, std::string_view line, std::uint64_t number) {
  const MarkupOptions& options = writer.Options();
  // The letters are views into line, so its bytes must outlive result: they belong to the caller's
  // text or to result.recoloured.
  const std::vector<std::string_view> letters = SplitLetters(line, options.maxLetters, options.placeholders);
  writer.AppendLine(result.markup, letters, number);
  const std::vector<std::optional<Components>> colours = writer.LetterColoursOf(letters, number);
  // Taken before the letters are added, so it is the index of the line's first letter; an empty
  // line shares its start with the next line.
  result.lineStarts.push_back(result.letters.size());
  result.letters.insert(result.letters.end(), letters.begin(), letters.end());
  // A custom format writes exact colours, so the named format's nearest-colour mapping does not
  // apply to it.
  const auto shown = options.custom ? nullptr : options.format.shown;
  for (const std::optional<Components>& colour : colours) {
    const std::optional<Components> seen = colour && shown ? shown(*colour) : colour;
    result.colours.push_back(colour);
    result.shown.push_back(seen);
    if (options.highlight) result.textColours.push_back(seen ? std::optional(TextColourOn(*seen)) : std::nullopt);
  }
}

// The line as it is coloured: with recolour, its codes taken out, kept in result.
// carriageReturn: a CR stood between the line and its LF.
std::string_view Recoloured(MarkupLetters& result, std::string_view line, const MarkupOptions& options,
                            bool carriageReturn = false) {
  if (!options.recolour) return line;
  // The deque matters: adding at its end leaves earlier strings where they are. A vector could
  // move them as it grows, and views into short strings, whose bytes may lie inside the string
  // object, would dangle.
  return result.recoloured.emplace_back(StripCodes(line, options.format, carriageReturn));
}

// The letters' paint as the window and the tool's tests take it: each letter's own bytes.
GeneratedMarkup Painted(MarkupLetters generated, const MarkupOptions& options) {
  GeneratedMarkup result{std::move(generated.markup), {}, std::move(generated.lineStarts)};
  result.letters.reserve(generated.letters.size());
  for (std::size_t i = 0; i < generated.letters.size(); ++i) {
    const std::optional<Components>& shown = generated.shown[i];
    LetterPaint paint{std::string(generated.letters[i]),
                      generated.colours[i].value_or(Components{}),
                      PreviewColor(shown.value_or(Components{})),
                      shown.has_value(),
                      {}};
    // textColours has entries only with highlight, and AddLine gives one a value exactly where
    // shown has one, so this dereference holds under the same two conditions.
    if (options.highlight && shown) paint.textColor = PreviewColor(*generated.textColours[i]);
    result.letters.push_back(std::move(paint));
  }
  return result;
}

}  // namespace

MarkupLetters GenerateMarkupLetters(std::string_view text, const MarkupOptions& options, bool lines) {
  MarkupWriter writer(options);
  MarkupLetters result;
  const OutputFormat& format = options.format;
  const bool framed = !options.custom && !format.outputOpen.empty();
  if (!lines) {
    if (framed) result.markup.append(format.outputOpen).append("\n");
    AddLine(result, writer, Recoloured(result, text, options), 0);
    if (framed) result.markup.append("\n").append(format.outputClose);
    return result;
  }
  std::uint64_t number = 0;
  for (std::size_t start = 0; start < text.size();) {
    // Without a further LF, end is the text's size and start then passes it, which ends the loop.
    // A text ending in LF gives no extra empty line: a, LF is one line.
    const std::size_t end = std::min(text.find('\n', start), text.size());
    std::string_view line = text.substr(start, end - start);
    start = end + 1;
    // A CR at the end of a last line without LF stays, as a letter.
    const bool carriageReturn = line.ends_with('\r') && end < text.size();
    if (carriageReturn) line.remove_suffix(1);
    // Skipped before number moves on, so a dropped frame line adds no separator and does not shift
    // the colours of the lines after it.
    if (options.recolour && IsFrameLine(line, format)) continue;
    // Opened at the first line kept, so input without one gives no frame at all; the closing line
    // below has the matching test.
    if (framed && number == 0) result.markup.append(format.outputOpen).append("\n");
    if (number > 0) result.markup.append("\n");
    AddLine(result, writer, Recoloured(result, line, options, carriageReturn), number++);
  }
  if (framed && number > 0) result.markup.append("\n").append(format.outputClose);
  return result;
}

GeneratedMarkup GenerateMarkup(std::string_view text, const MarkupOptions& options) {
  return Painted(GenerateMarkupLetters(text, options), options);
}

GeneratedMarkup GenerateLines(std::string_view text, const MarkupOptions& options) {
  return Painted(GenerateMarkupLetters(text, options, true), options);
}

GeneratedMarkup GenerateMarkup(std::string_view text, TColor startColor, TColor endColor) {
  MarkupOptions options;
  options.gradient = GradientThrough(std::array{startColor, endColor});
  return GenerateMarkup(text, options);
}

}  // namespace tintwright
