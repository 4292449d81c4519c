// The engine's entry points for the page, compiled to WebAssembly together with markup/ and
// utf8proc. The page hands UTF-8 bytes in and reads results out of the module's memory;
// nothing is kept between calls except what the page holds a handle to. Every name, list and
// rule the page offers is the engine's: the page only shows them.

#include <emscripten/emscripten.h>
#include <utf8proc.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "markup/ColourSpace.h"
#include "markup/ColourStops.h"
#include "markup/CustomFormat.h"
#include "markup/Decorations.h"
#include "markup/GenerateMarkup.h"
#include "markup/Letters.h"
#include "markup/OutputFormat.h"
#include "markup/Presets.h"
#include "markup/TextLimits.h"
#include "markup/WebColour.h"

using namespace tintwright;

namespace {

// The page's text box holds a whole line, up to the tool's bound in letters. Its bounds in
// bytes keep the browser's work on the heaviest text it lets in near its work on 100,000 plain
// letters: laying out a letter's marks grows faster than their number, and one letter of a
// few hundred thousand marks brings the page down.
constexpr TextLimits kPageLimits{MaxLettersLimit, std::size_t{1} << 20, 256};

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

std::uint32_t AddressOf(const void* p) { return static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(p)); }

// A stop as the page holds it: its colour and its place in hundredths of a percent, or
// kNoPosition.
constexpr std::uint32_t kNoPosition = 0xFFFFFFFF;
// A letter's preview colour where it has none (a space left plain): no TColor is this.
constexpr TColor kNoColour = 0xFFFFFFFF;
struct PageStop {
  TColor colour;
  std::uint32_t position;
};

PageStop PageStopOf(const ColourStop& stop) { return {stop.colour, stop.position.value_or(kNoPosition)}; }
ColourStop ColourStopOf(const PageStop& stop) {
  return {stop.colour, stop.position == kNoPosition ? std::nullopt : std::optional<std::uint32_t>(stop.position)};
}

// "#RRGGBB", then " P%" for a stop with a position, P with at most two decimals: as
// ParseColourStops reads it back.
std::string StopText(const ColourStop& stop) {
  std::string text = "#" + HexOf(stop.colour);
  if (!stop.position) return text;
  text += ' ' + std::to_string(*stop.position / 100);
  if (const std::uint32_t hundredths = *stop.position % 100; hundredths != 0) {
    text += '.';
    text += static_cast<char>('0' + hundredths / 10);
    if (hundredths % 10 != 0) text += static_cast<char>('0' + hundredths % 10);
  }
  return text + '%';
}

// The name the page's Format menu gives the custom format, after the table's formats.
constexpr std::string_view kCustomName = "custom";

// The lines of what the page may offer, each "kind<TAB>field<TAB>...", in the engine's order:
// the formats with their descriptions and the decorations each shows (split by commas), the
// custom format, the presets with their stops, the colour spaces with their descriptions and
// whether they have a hue, the hue modes, the decorations with their labels, the stops and
// preview background the window starts with, and "skip-spaces", for spaces left plain.
std::string Catalogue() {
  std::string lines;
  const auto line = [&lines](std::initializer_list<std::string_view> fields) {
    std::string joined;
    for (const std::string_view field : fields) joined.append(joined.empty() ? "" : "\t").append(field);
    lines.append(joined).append("\n");
  };
  for (const OutputFormat& format : OutputFormats()) {
    std::string shown;
    for (const DecorationInfo& info : DecorationTable()) {
      if (format.decorations.Has(info.decoration)) shown.append(shown.empty() ? "" : ",").append(info.name);
    }
    line({"format", format.name, format.description, shown});
  }
  line({"custom", kCustomName, "your own text for each letter, with {letter}, {rrggbb} and the like", ""});
  for (const Preset& preset : Presets()) line({"preset", preset.name, preset.stops});
  for (const ColourSpaceName& space : ColourSpaceNames()) {
    line({"space", space.name, space.description, HasHue(space.space) ? "1" : "0"});
  }
  for (const HueModeName& mode : HueModeNames()) line({"hue", mode.name, mode.description});
  for (const DecorationInfo& info : DecorationTable()) line({"decoration", info.name, info.description});
  std::string stops;
  for (const ColourStop& stop : Gradient{}.stops) stops.append(stops.empty() ? "" : ",").append(StopText(stop));
  line({"stops", stops});
  line({"background", "#" + HexOf(clLightYellow)});
  line({"skip-spaces"});
  return lines;
}

// The request's fields, in the order the page writes them.
enum Field { kText, kStops, kFormat, kCustom, kDecorations, kSpace, kHue, kSkipSpaces, kFieldCount };
struct Slice {
  const char* data;
  std::uint32_t size;
  std::string_view View() const { return {data, size}; }
};

// One result, kept until the page releases it: the markup with each letter's length in the
// page's string and preview colour, or why there is none.
struct PageMarkup {
  std::string markup;
  std::vector<std::uint32_t> letterUnits;
  std::vector<TColor> letterColours;  // 0x00BBGGRR
  std::string error;
};

// Where the page finds a PageMarkup's parts: seven 32-bit words it reads in place, rather
// than asking part by part.
struct PageView {
  std::uint32_t markup;
  std::uint32_t markupSize;
  std::uint32_t letterCount;
  std::uint32_t letterUnits;
  std::uint32_t letterColours;
  std::uint32_t error;
  std::uint32_t errorSize;
};

// The options a request asks for, or why they cannot be had.
std::string ReadOptions(const Slice* fields, MarkupOptions& options) {
  ParsedStops parsed = ParseColourStops(fields[kStops].View());
  if (!parsed.error.empty()) return parsed.error;
  if (parsed.stops.size() < 2) return "two or more colours are needed";
  options.gradient.stops = std::move(parsed.stops);
  if (fields[kFormat].View() == kCustomName) {
    ParsedCustomFormat custom = ParseCustomFormat(fields[kCustom].View());
    if (!custom.format) return custom.error;
    options.custom = std::move(custom.format);
  } else {
    const std::optional<OutputFormat> format = OutputFormatNamed(fields[kFormat].View());
    if (!format) return "no format named \"" + std::string(fields[kFormat].View()) + "\"";
    options.format = *format;
  }
  if (!fields[kSpace].View().empty()) {
    const std::optional<ColourSpace> space = ColourSpaceNamed(fields[kSpace].View());
    if (!space) return "no colour space named \"" + std::string(fields[kSpace].View()) + "\"";
    options.gradient.space = *space;
  }
  if (!fields[kHue].View().empty()) {
    const std::optional<HueMode> hue = HueModeNamed(fields[kHue].View());
    if (!hue) return "no hue mode named \"" + std::string(fields[kHue].View()) + "\"";
    options.gradient.hue = *hue;
  }
  // Decorations by name, separated by commas; those the format cannot show are refused.
  for (std::string_view names = fields[kDecorations].View(); !names.empty();) {
    const std::size_t comma = names.find(',');
    const std::string_view name = names.substr(0, comma);
    const std::optional<Decoration> decoration = DecorationNamed(name);
    if (!decoration) return "no decoration named \"" + std::string(name) + "\"";
    options.decorations.Add(*decoration);
    names = comma == std::string_view::npos ? std::string_view{} : names.substr(comma + 1);
  }
  if (options.custom && !options.decorations.Empty()) return "a custom format shows no decorations";
  if (!options.custom) {
    if (std::string error = UnshownDecorationError(options.format, options.decorations); !error.empty()) return error;
  }
  options.skipSpaces = !fields[kSkipSpaces].View().empty();
  options.maxLetters = kPageLimits.maxLetters;
  return {};
}

PageMarkup* Generate(const Slice* fields) {
  auto* page = new PageMarkup;
  MarkupOptions options;
  page->error = ReadOptions(fields, options);
  if (!page->error.empty()) return page;
  GeneratedMarkup generated = GenerateMarkup(fields[kText].View(), options);
  page->markup = std::move(generated.markup);
  page->letterUnits.reserve(generated.letters.size());
  page->letterColours.reserve(generated.letters.size());
  for (const LetterPaint& paint : generated.letters) {
    page->letterUnits.push_back(Utf16Length(paint.letter));
    page->letterColours.push_back(paint.coloured ? paint.previewColor : kNoColour);
  }
  return page;
}

}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE std::size_t tw_max_letters() { return kPageLimits.maxLetters; }
EMSCRIPTEN_KEEPALIVE std::size_t tw_max_bytes() { return kPageLimits.maxBytes; }
EMSCRIPTEN_KEEPALIVE std::size_t tw_max_letter_bytes() { return kPageLimits.maxLetterBytes; }

// Whether text keeps within the text box's limits.
EMSCRIPTEN_KEEPALIVE bool tw_fits(const char* text, std::size_t size) { return FitsLimits({text, size}, kPageLimits); }

// Which limit text passes first: 0 none, 1 the letters, 2 a letter's bytes, 3 the bytes.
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

EMSCRIPTEN_KEEPALIVE const char* tw_catalogue() {
  static const std::string catalogue = Catalogue();
  return catalogue.c_str();
}

// A list of stops as the tool takes it: the address of three words, the stop count, where the
// stops lie (a colour and a position each) and the error, empty when the list was taken.
// Valid until the next call.
EMSCRIPTEN_KEEPALIVE const std::uint32_t* tw_parse_stops(const char* text, std::size_t size) {
  static std::vector<PageStop> stops;
  static std::string error;
  static std::uint32_t result[3];
  ParsedStops parsed = ParseColourStops({text, size});
  stops.clear();
  for (const ColourStop& stop : parsed.stops) stops.push_back(PageStopOf(stop));
  error = std::move(parsed.error);
  result[0] = static_cast<std::uint32_t>(stops.size());
  result[1] = AddressOf(stops.data());
  result[2] = AddressOf(error.c_str());
  return result;
}

// count stops written as the tool takes them, "#RRGGBB[ P%],...". Valid until the next call.
EMSCRIPTEN_KEEPALIVE const char* tw_stops_text(const PageStop* stops, std::size_t count) {
  static std::string text;
  text.clear();
  for (std::size_t i = 0; i < count; ++i) text.append(i == 0 ? "" : ",").append(StopText(ColourStopOf(stops[i])));
  return text.c_str();
}

// Turns count stops round in place: the last first, each where its mirror image stands.
EMSCRIPTEN_KEEPALIVE void tw_reverse_stops(PageStop* stops, std::size_t count) {
  std::reverse(stops, stops + count);
  for (std::size_t i = 0; i < count; ++i) {
    if (stops[i].position != kNoPosition) stops[i].position = kWholeLine - stops[i].position;
  }
}

EMSCRIPTEN_KEEPALIVE TColor tw_new_stop_colour(TColor before, TColor after) { return NewStopColour(before, after); }

// The markup of the request's fieldCount fields (well-formed UTF-8 each, in the order of
// Field). Fills *view and returns the handle to release with tw_release.
EMSCRIPTEN_KEEPALIVE PageMarkup* tw_generate(const Slice* fields, std::size_t fieldCount, PageView* view) {
  static const Slice kEmpty{"", 0};
  Slice all[kFieldCount];
  for (std::size_t i = 0; i < kFieldCount; ++i) all[i] = i < fieldCount ? fields[i] : kEmpty;
  PageMarkup* page = Generate(all);
  *view = {AddressOf(page->markup.data()),        static_cast<std::uint32_t>(page->markup.size()),
           static_cast<std::uint32_t>(page->letterUnits.size()), AddressOf(page->letterUnits.data()),
           AddressOf(page->letterColours.data()), AddressOf(page->error.data()),
           static_cast<std::uint32_t>(page->error.size())};
  return page;
}

EMSCRIPTEN_KEEPALIVE void tw_release(PageMarkup* page) { delete page; }

EMSCRIPTEN_KEEPALIVE const char* tw_utf8proc_version() { return utf8proc_version(); }
EMSCRIPTEN_KEEPALIVE const char* tw_unicode_version() { return utf8proc_unicode_version(); }

}  // extern "C"
