// A terminal program's output recoloured in place, fed in random pieces: whatever the bytes,
// the cursor the recolouring follows stays on the screen after every piece, what is sent on
// holds no sequence but the colours written and the layout kept (and no control character
// but TAB, CR, BS and LF), and the pieces give what the whole input gives.
// Input: byte 0 the screen's columns, byte 1 its rows, byte 2 the format and the shapes, byte 3
// the pieces' seed; then the stream.

#include <cstdint>
#include <random>
#include <string>
#include <string_view>

#include "fuzz/FuzzSupport.h"
#include "markup/frames/InPlace.h"
#include "markup/frames/LineOutput.h"

namespace {

using namespace tintwright;
constexpr const char* kTarget = "in place";

void Check(bool holds, const char* what) { fuzz::Check(holds, kTarget, what); }

bool Digits(std::string_view params, bool semicolons) {
  return params.find_first_not_of(semicolons ? "0123456789;" : "0123456789") == std::string_view::npos;
}

// Whether an erase's parameter is 0, 1 or 2 (or none): not the scrollback's 3.
bool ErasesOnScreen(std::string_view params) {
  while (params.size() > 1 && params.front() == '0') params.remove_prefix(1);
  return Digits(params, false) && (params.empty() || (params.size() == 1 && params.front() <= '2'));
}

// Whether each ESC of out starts a colour code or a layout sequence, told here apart from the
// reader's own table, and each control character is one that only moves the cursor.
void CheckSent(std::string_view out) {
  for (std::size_t i = 0; i < out.size(); ++i) {
    const auto byte = static_cast<unsigned char>(out[i]);
    Check(byte >= 0x20 || byte == 0x1B || byte == '\t' || byte == '\r' || byte == '\b' || byte == '\n',
          "a control character sent");
    Check(byte != 0x7F && !(byte == 0xC2 && i + 1 < out.size() && static_cast<unsigned char>(out[i + 1]) < 0xA0 &&
                            static_cast<unsigned char>(out[i + 1]) >= 0x80),
          "DEL or a C1 control sent");
    if (byte != 0x1B) continue;
    Check(i + 1 < out.size(), "an ESC alone at the end");
    if (out[i + 1] == '7' || out[i + 1] == '8') continue;
    Check(out[i + 1] == '[', "an escape other than CSI sent");
    std::size_t end = i + 2;
    while (end < out.size() && !(out[end] >= 0x40 && out[end] <= 0x7E)) ++end;
    Check(end < out.size(), "a CSI cut short");
    const std::string_view params = out.substr(i + 2, end - i - 2);
    const char final = out[end];
    const std::string_view moves = "ABCDEFGd";
    const bool kept =
        (final == 'm' && Digits(params, true)) ||
        (moves.find(final) != std::string_view::npos && Digits(params, false)) ||
        ((final == 'H' || final == 'f') && Digits(params, true) && params.find(';') == params.rfind(';')) ||
        ((final == 'J' || final == 'K') && ErasesOnScreen(params)) ||
        ((final == 's' || final == 'u') && params.empty()) ||
        ((final == 'h' || final == 'l') && (params == "?25" || params == "?7"));
    Check(kept, "a sequence sent that acts beyond the layout");
    i = end;
  }
}

std::string Recoloured(const MarkupOptions& options, ScreenSize screen, std::string_view stream, unsigned seed) {
  std::string out;
  StringSink sink(out);
  MarkupWriter writer(options);
  InPlaceRecolourer reader(writer, sink, screen);
  std::minstd_rand random(seed);
  const auto onScreen = [&] {
    const Cursor& c = reader.CursorNow();
    Check(c.row >= c.top && c.row < c.top + std::max<std::size_t>(screen.rows, 1) &&
              c.column <= std::max<std::size_t>(screen.columns, 2),
          "the cursor left the screen");
  };
  for (std::size_t at = 0; seed != 0 && at < stream.size();) {
    const std::size_t piece = std::min<std::size_t>(1 + random() % 9, stream.size() - at);
    reader.Feed(stream.substr(at, piece), false);
    onScreen();
    at += piece;
  }
  reader.Feed(seed != 0 ? std::string_view() : stream, true);
  onScreen();
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::FuzzInput input(data, size);
  const std::size_t columns = input.Byte() % 90;
  const ScreenSize screen{columns, std::size_t{input.Byte()} % 40};
  const std::uint8_t shapes = input.Byte();
  const unsigned seed = input.Byte() | 1u;
  MarkupOptions options;
  options.format = *OutputFormatNamed(shapes & 1 ? "ansi256" : "ansi");
  options.maxLetters = kEveryLetter;
  options.recolour = true;
  options.highlight = (shapes & 2) != 0;
  options.skipSpaces = (shapes & 4) != 0;
  if (shapes & 8) options.repeat = 2 + shapes % 7, options.shift = (shapes >> 4) % 5 - 2;
  if (shapes & 16 && options.repeat == 0) options.width = 1 + shapes % 13;
  const std::string_view stream = input.Rest();
  const std::string whole = Recoloured(options, screen, stream, 0);
  CheckSent(whole);
  Check(Recoloured(options, screen, stream, seed) == whole, "the pieces give another output than the whole");
  return 0;
}
