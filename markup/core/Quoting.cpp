/*
 * Quotes text in the plainer of two forms: single quotes where NeedsEscapes finds nothing to
 * escape, else $'...', for which Quoted decodes the text again and chooses how to write each code
 * point.
 */
#include "markup/core/Quoting.h"

#include "markup/core/Letters.h"

namespace tintwright {

namespace {

bool IsControl(char32_t codePoint) { return codePoint < 0x20 || (codePoint >= 0x7F && codePoint <= 0x9F); }

bool NeedsEscapes(std::string_view text) {
  for (std::size_t pos = 0; pos < text.size();) {
    const DecodedCodePoint decoded = DecodeCodePoint(text.substr(pos));
    // A backslash alone asks for no escapes, since plain single quotes keep it as it is.
    if (!decoded.valid || IsControl(decoded.codePoint) || decoded.codePoint == U'\'') return true;
    pos += decoded.length;
  }
  return false;
}

// Writes all three digits even for small values, so that a digit following in the text is not read
// as part of the escape.
void AppendOctal(std::string& out, unsigned char byte) {
  out += '\\';
  out += static_cast<char>('0' + (byte >> 6));
  out += static_cast<char>('0' + ((byte >> 3) & 7));
  out += static_cast<char>('0' + (byte & 7));
}

}  // namespace

std::string Quoted(std::string_view text) {
  if (!NeedsEscapes(text)) return "'" + std::string(text) + "'";
  std::string out = "$'";
  for (std::size_t pos = 0; pos < text.size();) {
    const DecodedCodePoint decoded = DecodeCodePoint(text.substr(pos));
    const std::string_view bytes = text.substr(pos, decoded.length);
    pos += decoded.length;
    static constexpr std::string_view kShort = "abtnvfr";  // \a is 7, \r is 13
    if (!decoded.valid || (IsControl(decoded.codePoint) && decoded.codePoint >= 0x7F)) {
      // An octal escape holds one byte, so U+0085, C2 85 in UTF-8, becomes \302\205.
      for (const char byte : bytes) AppendOctal(out, static_cast<unsigned char>(byte));
    } else if (decoded.codePoint >= 7 && decoded.codePoint <= 13) {
      out += '\\';
      out += kShort[decoded.codePoint - 7];
    } else if (decoded.codePoint < 0x20) {
      AppendOctal(out, static_cast<unsigned char>(decoded.codePoint));
    } else if (decoded.codePoint == U'\'' || decoded.codePoint == U'\\') {
      out += '\\';
      out += static_cast<char>(decoded.codePoint);
    } else {
      out += bytes;
    }
  }
  return out + "'";
}

}  // namespace tintwright
