#include "markup/MarkupWriter.h"

#include <algorithm>
#include <cassert>
#include <cstring>
#include <utility>

#include "markup/ColourStops.h"
#include "markup/WebColour.h"

namespace tintwright {

namespace {

// Rendered colours kept for all letter counts together; past this the cache starts afresh.
constexpr std::size_t kCacheBudget = std::size_t{16} << 20;

// Pieces of markup are copied in strides of this many bytes, which the compiler turns into a
// few moves; a stride reads and writes up to this many bytes past a piece's end, which the
// rendered text and every line's room leave spare.
constexpr std::size_t kCopyStride = 32;

char* Put(char* p, const char* bytes, std::size_t size) {
  std::memcpy(p, bytes, size);
  return p + size;
}

template <std::size_t N>
char* Put(char* p, const char (&literal)[N]) {
  return Put(p, literal, N - 1);
}

char* PutInStrides(char* p, const char* from, std::size_t size) {
  for (std::size_t done = 0; done < size; done += kCopyStride) std::memcpy(p + done, from + done, kCopyStride);
  return p + size;
}

// Each byte of a letter becomes at most this many.
constexpr std::size_t kMostEscapedBytes = 6;  // "&quot;", "\u001f"

char* PutHtmlEscaped(char* p, std::string_view letter) {
  for (char ch : letter) {
    switch (ch) {
      case '&': p = Put(p, "&amp;"); break;
      case '<': p = Put(p, "&lt;"); break;
      case '>': p = Put(p, "&gt;"); break;
      case '"': p = Put(p, "&quot;"); break;
      default: *p++ = ch;
    }
  }
  return p;
}

char* PutJsonEscaped(char* p, std::string_view letter) {
  for (char ch : letter) {
    const auto byte = static_cast<unsigned char>(ch);
    if (ch == '"' || ch == '\\') {
      *p++ = '\\';
      *p++ = ch;
    } else if (byte < 0x20) {
      static constexpr char kShort[] = "btnvfr";  // \b \t \n, no \v in JSON, \f \r
      if (byte >= 8 && byte <= 13 && byte != 11) {
        *p++ = '\\';
        *p++ = kShort[byte - 8];
      } else {
        p = Put(p, "\\u00");
        *p++ = kHexDigits[byte >> 4];
        *p++ = kHexDigits[byte & 15];
      }
    } else {
      *p++ = ch;
    }
  }
  return p;
}

template <LetterEscape escape>
char* PutLetters(char* p, const char* text, const std::uint32_t* starts, std::span<const std::string_view> letters) {
  p = PutInStrides(p, text, starts[1]);
  for (const std::string_view letter : letters) {
    if constexpr (escape == LetterEscape::Html) {
      p = PutHtmlEscaped(p, letter);
    } else if constexpr (escape == LetterEscape::Json) {
      p = PutJsonEscaped(p, letter);
    } else if (letter.size() == 1) {
      *p++ = letter.front();
    } else {
      p = Put(p, letter.data(), letter.size());
    }
    ++starts;
    p = PutInStrides(p, text + starts[0], starts[1] - starts[0]);
  }
  return p;
}

}  // namespace

MarkupWriter::MarkupWriter(MarkupOptions options) : options_(std::move(options)) {
  assert(options_.gradient.stops.size() >= 2);
  assert(options_.maxLetters >= 1 && options_.maxLetters <= MaxLettersLimit);
}

const MarkupWriter::Rendered& MarkupWriter::RenderedFor(std::size_t letterCount) {
  if (last_ != nullptr && lastCount_ == letterCount) return *last_;
  lastCount_ = letterCount;
  if (const auto found = cache_.find(letterCount); found != cache_.end()) return *(last_ = &found->second);
  const OutputFormat& format = options_.format;
  Rendered rendered;
  rendered.colours = LetterColours(options_.gradient, letterCount);
  rendered.starts.reserve(letterCount + 2);
  std::string& text = rendered.text;
  text.reserve((letterCount + 1) * kCopyStride);  // most formats' pieces fit a stride
  // Each piece is put together here and appended in one go.
  std::vector<char> piece(2 * kMostColourBytes + std::max({format.lineOpen.size(), format.separator.size(),
                                                            format.lineClose.size()}));
  const auto putText = [](char* p, std::string_view bytes) { return std::copy(bytes.begin(), bytes.end(), p); };
  for (std::size_t i = 0; i <= letterCount; ++i) {
    char* p = piece.data();
    if (i == 0) {
      p = putText(p, format.lineOpen);
    } else {
      if (format.putAfter) p = format.putAfter(p, rendered.colours[i - 1]);
      p = putText(p, i == letterCount ? format.lineClose : format.separator);
    }
    if (i < letterCount && format.putBefore) p = format.putBefore(p, rendered.colours[i]);
    rendered.starts.push_back(static_cast<std::uint32_t>(text.size()));
    text.append(piece.data(), p);
  }
  rendered.starts.push_back(static_cast<std::uint32_t>(text.size()));
  text.append(kCopyStride, '\0');
  const std::size_t bytes = text.capacity() + letterCount * (sizeof(std::uint32_t) + sizeof(Components));
  if (cachedBytes_ + bytes > kCacheBudget) {
    cache_.clear();
    last_ = nullptr;
    cachedBytes_ = 0;
  }
  cachedBytes_ += bytes;
  return *(last_ = &cache_.emplace(letterCount, std::move(rendered)).first->second);
}

std::size_t MarkupWriter::LineBound(std::span<const std::string_view> letters) {
  if (letters.empty()) return options_.format.emptyLine.size();
  std::size_t letterBytes = 0;
  for (const std::string_view letter : letters) letterBytes += letter.size();
  const std::size_t perByte = options_.format.escape == LetterEscape::None ? 1 : kMostEscapedBytes;
  return RenderedFor(letters.size()).starts.back() + letterBytes * perByte + kCopyStride;
}

char* MarkupWriter::WriteLine(char* out, std::span<const std::string_view> letters) {
  assert(letters.size() <= options_.maxLetters);
  if (letters.empty()) return std::copy(options_.format.emptyLine.begin(), options_.format.emptyLine.end(), out);
  const Rendered& rendered = RenderedFor(letters.size());
  const char* text = rendered.text.data();
  const std::uint32_t* starts = rendered.starts.data();
  switch (options_.format.escape) {
    case LetterEscape::None: return PutLetters<LetterEscape::None>(out, text, starts, letters);
    case LetterEscape::Html: return PutLetters<LetterEscape::Html>(out, text, starts, letters);
    case LetterEscape::Json: return PutLetters<LetterEscape::Json>(out, text, starts, letters);
  }
  return out;
}

void MarkupWriter::AppendLine(std::string& out, std::span<const std::string_view> letters) {
  const std::size_t old = out.size();
  out.resize(old + LineBound(letters));
  out.resize(static_cast<std::size_t>(WriteLine(out.data() + old, letters) - out.data()));
}

}  // namespace tintwright
