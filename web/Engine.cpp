// The engine's entry points for the page, compiled to WebAssembly together with markup/ and
// utf8proc. The page hands UTF-8 bytes in and reads results out of the module's memory;
// nothing is kept between calls except what the page holds a handle to.

#include <emscripten/emscripten.h>
#include <utf8proc.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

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

// One OK's result as the page reads it: the markup, and for each letter its length in bytes
// and its preview colour (0x00BBGGRR), in arrays the page views in place rather than asking
// letter by letter.
struct PageMarkup {
  std::string markup;
  std::vector<std::uint32_t> letterSizes;
  std::vector<TColor> letterColours;
};

// The markup of text in the format named formatName, its colours running through the
// stopCount colours at stops; release it with tw_release. Null for an unknown format or fewer
// than two stops.
EMSCRIPTEN_KEEPALIVE PageMarkup* tw_generate(const char* text, std::size_t size, const TColor* stops,
                                             std::size_t stopCount, const char* formatName,
                                             std::size_t formatNameSize) {
  const std::optional<OutputFormat> format = OutputFormatNamed({formatName, formatNameSize});
  if (stopCount < 2 || !format) return nullptr;
  MarkupOptions options;
  options.stops.assign(stops, stops + stopCount);
  options.format = *format;
  GeneratedMarkup generated = GenerateMarkup({text, size}, options);
  auto* page = new PageMarkup{std::move(generated.markup), {}, {}};
  page->letterSizes.reserve(generated.letters.size());
  page->letterColours.reserve(generated.letters.size());
  for (const LetterPaint& paint : generated.letters) {
    page->letterSizes.push_back(static_cast<std::uint32_t>(paint.letter.size()));
    page->letterColours.push_back(paint.previewColor);
  }
  return page;
}

EMSCRIPTEN_KEEPALIVE void tw_release(PageMarkup* page) { delete page; }

EMSCRIPTEN_KEEPALIVE const char* tw_markup(const PageMarkup* page) { return page->markup.data(); }
EMSCRIPTEN_KEEPALIVE std::size_t tw_markup_size(const PageMarkup* page) { return page->markup.size(); }
EMSCRIPTEN_KEEPALIVE std::size_t tw_letter_count(const PageMarkup* page) { return page->letterSizes.size(); }
EMSCRIPTEN_KEEPALIVE const std::uint32_t* tw_letter_sizes(const PageMarkup* page) { return page->letterSizes.data(); }
EMSCRIPTEN_KEEPALIVE const TColor* tw_letter_colours(const PageMarkup* page) { return page->letterColours.data(); }

EMSCRIPTEN_KEEPALIVE const char* tw_utf8proc_version() { return utf8proc_version(); }
EMSCRIPTEN_KEEPALIVE const char* tw_unicode_version() { return utf8proc_unicode_version(); }

}  // extern "C"
