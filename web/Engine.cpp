// The engine's entry points for the page, compiled to WebAssembly together with markup/ and
// utf8proc. The page hands UTF-8 bytes in and reads results out of the module's memory;
// nothing is kept between calls except what the page holds a handle to.

#include <emscripten/emscripten.h>
#include <utf8proc.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "markup/GenerateMarkup.h"
#include "markup/Letters.h"
#include "markup/OutputFormat.h"

using namespace tintwright;

extern "C" {

// How many bytes the first maxLetters letters of text take.
EMSCRIPTEN_KEEPALIVE std::size_t tw_letter_prefix(const char* text, std::size_t size, std::size_t maxLetters) {
  return LetterPrefixLength({text, size}, maxLetters);
}

// How many letters text has, counting no further than stopAt.
EMSCRIPTEN_KEEPALIVE std::size_t tw_count_letters(const char* text, std::size_t size, std::size_t stopAt) {
  std::size_t count = 0;
  ForEachLetter({text, size}, stopAt, [&](std::string_view) { ++count; });
  return count;
}

// The markup of text in the format named formatName, its colours running through the
// stopCount colours at stops; release it with tw_release. Null for an unknown format or fewer
// than two stops.
EMSCRIPTEN_KEEPALIVE GeneratedMarkup* tw_generate(const char* text, std::size_t size, const TColor* stops,
                                                  std::size_t stopCount, const char* formatName,
                                                  std::size_t formatNameSize) {
  const std::optional<OutputFormat> format = OutputFormatNamed({formatName, formatNameSize});
  if (stopCount < 2 || !format) return nullptr;
  MarkupOptions options;
  options.stops.assign(stops, stops + stopCount);
  options.format = *format;
  return new GeneratedMarkup(GenerateMarkup({text, size}, options));
}

EMSCRIPTEN_KEEPALIVE void tw_release(GeneratedMarkup* generated) { delete generated; }

EMSCRIPTEN_KEEPALIVE const char* tw_markup(const GeneratedMarkup* generated) { return generated->markup.data(); }
EMSCRIPTEN_KEEPALIVE std::size_t tw_markup_size(const GeneratedMarkup* generated) { return generated->markup.size(); }
EMSCRIPTEN_KEEPALIVE std::size_t tw_letter_count(const GeneratedMarkup* generated) {
  return generated->letters.size();
}
EMSCRIPTEN_KEEPALIVE const char* tw_letter(const GeneratedMarkup* generated, std::size_t index) {
  return generated->letters[index].letter.data();
}
EMSCRIPTEN_KEEPALIVE std::size_t tw_letter_size(const GeneratedMarkup* generated, std::size_t index) {
  return generated->letters[index].letter.size();
}
// The letter's colour as the preview shows it, 0x00BBGGRR.
EMSCRIPTEN_KEEPALIVE TColor tw_letter_colour(const GeneratedMarkup* generated, std::size_t index) {
  return generated->letters[index].previewColor;
}

EMSCRIPTEN_KEEPALIVE const char* tw_utf8proc_version() { return utf8proc_version(); }
EMSCRIPTEN_KEEPALIVE const char* tw_unicode_version() { return utf8proc_unicode_version(); }

}  // extern "C"
