#pragma once

// What every fuzz target needs: a check that stops the run with a message, and a reader that
// takes an input's bytes apart into the choices a target makes, never reading past the end.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <span>
#include <string>
#include <string_view>

namespace tintwright::fuzz {

// Stops the run, so that libFuzzer keeps the input, when holds is false.
inline void Check(bool holds, const char* target, const char* what) {
  if (!holds) {
    std::fprintf(stderr, "%s: %s\n", target, what);
    std::abort();
  }
}

class FuzzInput {
 public:
  FuzzInput(const std::uint8_t* data, std::size_t size) : rest_(reinterpret_cast<const char*>(data), size) {}

  bool Empty() const { return rest_.empty(); }
  // The next byte, 0 once the input is used up.
  std::uint8_t Byte() {
    if (rest_.empty()) return 0;
    const auto byte = static_cast<std::uint8_t>(rest_.front());
    rest_.remove_prefix(1);
    return byte;
  }
  // A number from the next two bytes, below below (which is not 0).
  std::size_t Below(std::size_t below) {
    const std::size_t low = Byte();
    return (low | std::size_t{Byte()} << 8) % below;
  }
  // The bytes up to the next NUL, which is taken too, or to the end.
  std::string_view Word() {
    const std::size_t nul = rest_.find('\0');
    const std::string_view word = rest_.substr(0, nul);
    rest_.remove_prefix(nul == std::string_view::npos ? rest_.size() : nul + 1);
    return word;
  }
  std::string_view Rest() {
    const std::string_view rest = rest_;
    rest_ = {};
    return rest;
  }

 private:
  std::string_view rest_;
};

// Whether text is one line that a terminal shows as it is: well-formed UTF-8 without a control
// character (C0, DEL or C1). Messages must quote what they name into such a line.
inline bool IsPlainLine(std::string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    if (lead < 0x20 || lead == 0x7F) return false;
    std::size_t length = lead < 0x80                   ? 1
                         : lead >= 0xC2 && lead < 0xE0 ? 2
                         : lead >= 0xE0 && lead < 0xF0 ? 3
                         : lead >= 0xF0 && lead < 0xF5 ? 4
                                                       : 0;
    if (length == 0 || i + length > text.size()) return false;
    char32_t code = length == 1 ? lead : lead & (0x7F >> length);
    for (std::size_t k = 1; k < length; ++k) {
      const auto next = static_cast<unsigned char>(text[i + k]);
      if ((next & 0xC0) != 0x80) return false;
      code = code << 6 | (next & 0x3F);
    }
    const char32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
    if (code < least[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return false;
    if (code >= 0x80 && code <= 0x9F) return false;
    i += length;
  }
  return true;
}

// What writer writes for a line of letters, written into exactly the room it asks for, so that
// the sanitizer sees any byte written past it.
template <typename Writer>
std::string WrittenLine(Writer& writer, std::span<const std::string_view> letters, const char* target) {
  const std::size_t bound = writer.LineBound(letters);
  const auto room = std::make_unique<char[]>(bound);
  const char* end = writer.WriteLine(room.get(), letters);
  Check(end >= room.get() && end <= room.get() + bound, target, "a line longer than the room it asks for");
  return std::string(room.get(), static_cast<std::size_t>(end - room.get()));
}

// The same line written in parts of partSize letters, each into exactly the room it asks for.
template <typename Writer>
std::string WrittenInParts(Writer& writer, std::span<const std::string_view> letters, std::size_t partSize,
                           std::uint64_t lineNumber, const char* target) {
  writer.BeginParts(letters, lineNumber);
  std::string line;
  const auto put = [&line, target](std::size_t bound, const auto& write) {
    const auto room = std::make_unique<char[]>(bound);
    const char* end = write(room.get());
    Check(end >= room.get() && end <= room.get() + bound, target, "a part longer than the room it asks for");
    line.append(room.get(), static_cast<std::size_t>(end - room.get()));
  };
  for (std::size_t done = 0; done < letters.size(); done += partSize) {
    const std::span<const std::string_view> part = letters.subspan(done, std::min(partSize, letters.size() - done));
    put(writer.PartBound(part), [&](char* out) { return writer.WritePart(out, part); });
  }
  put(Writer::kEndBound, [&](char* out) { return writer.EndParts(out); });
  return line;
}

// The line as the writer writes it: whole where it can, in parts otherwise.
template <typename Writer>
std::string Written(Writer& writer, std::span<const std::string_view> letters, std::size_t partSize, std::uint64_t line,
                    const char* target) {
  return writer.WritesWhole(letters) ? WrittenLine(writer, letters, target)
                                     : WrittenInParts(writer, letters, partSize, line, target);
}

// text with every ill-formed byte of UTF-8 replaced by U+FFFD, so that any input gives valid text.
inline std::string ValidUtf8(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    std::size_t length = lead < 0x80                   ? 1
                         : lead >= 0xC2 && lead < 0xE0 ? 2
                         : lead >= 0xE0 && lead < 0xF0 ? 3
                         : lead >= 0xF0 && lead < 0xF5 ? 4
                                                       : 0;
    bool good = length != 0 && i + length <= text.size();
    char32_t code = lead & (0x7F >> length);
    for (std::size_t k = 1; good && k < length; ++k) {
      const auto next = static_cast<unsigned char>(text[i + k]);
      good = (next & 0xC0) == 0x80;
      code = code << 6 | (next & 0x3F);
    }
    const char32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
    good = good && code >= least[length] && code <= 0x10FFFF && !(code >= 0xD800 && code <= 0xDFFF);
    if (good) {
      out.append(text.substr(i, length));
      i += length;
    } else {
      out.append("\xEF\xBF\xBD");
      ++i;
    }
  }
  return out;
}

}  // namespace tintwright::fuzz
