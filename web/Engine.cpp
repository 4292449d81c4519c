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
#include "markup/TextLimits.h"
#include "markup/WebColour.h"

using namespace tintwright;

namespace {

constexpr TextLimits kPageLimits = kTextBoxLimits;

// How many UTF-16 units the page's string takes for well-formed UTF-8: one per code point,
// two for a code point above U+FFFF. The page cuts its own string with these lengths.
std::uint32_t Utf16Length(std::string_view utf8) {
  std::uint32_t units = 0;
  for (const char c : utf8) {
    const auto byte = static_cast<unsigned char>(c);
    units += ((byte & 0xC0) != 0x80 ? 1 : 0) + (byte >= 0xF0 ? 1 : 0);
  }
  return units;
}

// One OK's result, kept until the page releases it.
struct PageMarkup {
  std::string markup;
  std::vector<std::uint32_t> letterUnits;  // each letter's length in the page's string
  std::vector<TColor> letterColours;       // each letter's preview colour, 0x00BBGGRR
};

// Where the page finds a PageMarkup's parts: five 32-bit words it reads in place, rather than
// asking part by part.
struct PageView {
  std::uint32_t markup;
  std::uint32_t markupSize;
  std::uint32_t letterCount;
  std::uint32_t letterUnits;
  std::uint32_t letterColours;
};

std::uint32_t AddressOf(const void* p) { return static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(p)); }

}  // namespace

extern "C" {

// The page's text box holds what the window's does.
EMSCRIPTEN_KEEPALIVE std::size_t tw_max_letters() { return kPageLimits.maxLetters; }
EMSCRIPTEN_KEEPALIVE std::size_t tw_max_bytes() { return kPageLimits.maxBytes; }

// Whether text keeps within the text box's limits.
EMSCRIPTEN_KEEPALIVE bool tw_fits(const char* text, std::size_t size) { return FitsLimits({text, size}, kPageLimits); }

// Which limit text passes first: 0 none, 1 the letters, 2 the bytes.
EMSCRIPTEN_KEEPALIVE int tw_limit_passed(const char* text, std::size_t size) {
  return static_cast<int>(FirstLimitPassed({text, size}, kPageLimits));
}

// text holds three pieces one after the other: what stands before a change, what the change
// inserts and what stands after it. Returns how many UTF-16 units from the start of the
// inserted piece can go in, as FittingPrefix finds them.
EMSCRIPTEN_KEEPALIVE std::uint32_t tw_fitting_prefix(const char* text, std::size_t beforeSize, std::size_t insertedSize,
                                                     std::size_t afterSize, bool insertedWhole) {
  const std::string_view inserted{text + beforeSize, insertedSize};
  const std::size_t kept = FittingPrefix({text, beforeSize}, inserted, {text + beforeSize + insertedSize, afterSize},
                                         insertedWhole, kPageLimits);
  return Utf16Length(inserted.substr(0, kept));
}

// The lines of a text the page hands over in pieces of UTF-16, as a paste's are counted.
EMSCRIPTEN_KEEPALIVE LineCounter* tw_line_counter() { return new LineCounter; }
EMSCRIPTEN_KEEPALIVE void tw_count_lines(LineCounter* counter, const char16_t* units, std::size_t count) {
  counter->Add({units, count});
}
EMSCRIPTEN_KEEPALIVE std::size_t tw_first_line_length(const LineCounter* counter) { return counter->FirstLineLength(); }
EMSCRIPTEN_KEEPALIVE std::size_t tw_lines(const LineCounter* counter) { return counter->Lines(); }
EMSCRIPTEN_KEEPALIVE void tw_line_counter_release(LineCounter* counter) { delete counter; }

// What the page offers, one line for each entry, its fields separated by tabs, the kind first:
// "format", then each format's name and one-line description, in the table's order.
EMSCRIPTEN_KEEPALIVE const char* tw_catalogue() {
  static const std::string catalogue = [] {
    std::string lines;
    for (const OutputFormat& format : OutputFormats()) {
      lines.append("format\t").append(format.name).append("\t").append(format.description).append("\n");
    }
    return lines;
  }();
  return catalogue.c_str();
}

// The colour midway between two, each channel rounded half up: where a new colour stop starts.
EMSCRIPTEN_KEEPALIVE TColor tw_midway_colour(TColor a, TColor b) {
  const auto midway = [](unsigned x, unsigned y) { return (x + y + 1) / 2; };
  return midway(RedOf(a), RedOf(b)) | midway(GreenOf(a), GreenOf(b)) << 8 | midway(BlueOf(a), BlueOf(b)) << 16;
}

// The colour text names ("#RRGGBB", "RRGGBB" or "#RGB") as a TColor, or 0xFFFFFFFF, which no
// TColor is, for none.
EMSCRIPTEN_KEEPALIVE std::uint32_t tw_parse_colour(const char* text, std::size_t size) {
  return ParseWebColour({text, size}).value_or(0xFFFFFFFF);
}

// The markup of text (well-formed UTF-8) in the format named formatName, its colours running
// through the stopCount colours at stops. Fills *view and returns the handle to release with
// tw_release; null for an unknown format or fewer than two stops.
EMSCRIPTEN_KEEPALIVE PageMarkup* tw_generate(const char* text, std::size_t size, const TColor* stops,
                                             std::size_t stopCount, const char* formatName,
                                             std::size_t formatNameSize, PageView* view) {
  const std::optional<OutputFormat> format = OutputFormatNamed({formatName, formatNameSize});
  if (stopCount < 2 || !format) return nullptr;
  MarkupOptions options;
  options.gradient = GradientThrough({stops, stopCount});
  options.format = *format;
  GeneratedMarkup generated = GenerateMarkup({text, size}, options);
  auto* page = new PageMarkup{std::move(generated.markup), {}, {}};
  page->letterUnits.reserve(generated.letters.size());
  page->letterColours.reserve(generated.letters.size());
  for (const LetterPaint& paint : generated.letters) {
    page->letterUnits.push_back(Utf16Length(paint.letter));
    page->letterColours.push_back(paint.previewColor);
  }
  *view = {AddressOf(page->markup.data()), static_cast<std::uint32_t>(page->markup.size()),
           static_cast<std::uint32_t>(page->letterUnits.size()), AddressOf(page->letterUnits.data()),
           AddressOf(page->letterColours.data())};
  return page;
}

EMSCRIPTEN_KEEPALIVE void tw_release(PageMarkup* page) { delete page; }

EMSCRIPTEN_KEEPALIVE const char* tw_utf8proc_version() { return utf8proc_version(); }
EMSCRIPTEN_KEEPALIVE const char* tw_unicode_version() { return utf8proc_unicode_version(); }

}  // extern "C"
