#include "markup/line/MarkupWriter.h"

#include <algorithm>
#include <cassert>
#include <cstring>
#include <utility>

#include "markup/colour/ColourStops.h"
#include "markup/colour/WebColour.h"
#include "markup/core/Letters.h"

namespace tintwright {

namespace {

// Whether --skip-spaces leaves a letter plain: white space, but a control character other than
// TAB (CR, VT, FF, NEL). Those show as pictures where the format draws them, and a CR written
// bare before the line's end would be read back as part of it; coloured, each comes back as
// the letter it was.
bool IsSkippedSpaceLetter(std::string_view letter) {
  // A control is a letter alone, but for CR LF.
  return letter != "\r\n" && letter != "\u0085" && IsWhiteSpaceLetter(letter);
}
inline bool IsSkippedSpace(std::string_view letter) {
  if (letter.size() != 1) return IsSkippedSpaceLetter(letter);
  return letter.front() == ' ' || letter.front() == '\t';
}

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

// Whether a letter ends with the sign that opens a Minecraft code, & or the section sign: a
// letter right after it would read as the code's character.
bool EndsWithSign(std::string_view letter) { return letter.ends_with('&') || letter.ends_with("\u00a7"); }

// Each byte of a letter becomes at most this many.
constexpr std::size_t kMostEscapedBytes = 6;  // "&quot;", "\u001f"

// Whether a byte of UTF-8 is a control character that a terminal would act on: C0 but TAB, DEL.
bool IsActingByte(unsigned char byte) { return (byte < 0x20 && byte != '\t') || byte == 0x7F; }

// The bytes of the control character at letter[i] that a terminal would act on (an acting byte,
// or a C1 control: U+0080 to U+009F, two bytes), or 0 where none starts.
std::size_t ControlAt(std::string_view letter, std::size_t i) {
  const auto byte = static_cast<unsigned char>(letter[i]);
  if (IsActingByte(byte)) return 1;
  if (byte != 0xC2 || i + 1 == letter.size()) return 0;
  return (static_cast<unsigned char>(letter[i + 1]) & 0xE0) == 0x80 ? 2 : 0;
}

// The control character starting with byte drawn: the Control Pictures, U+2400 + code, DEL at
// U+2421; a C1 control as U+FFFD, since no picture stands for one.
char* PutPicture(char* p, unsigned char byte) {
  if (!IsActingByte(byte)) return Put(p, "\ufffd");
  p = Put(p, "\u2400");
  p[-1] = static_cast<char>(byte == 0x7F ? 0xA1 : 0x80 + byte);
  return p;
}

// The bytes the HTML escape must look at: & < > ", a control but TAB, and 0xC2, which may open
// a C1 control. A table, since most letters are one byte that needs nothing.
constexpr auto kHtmlLooksAt = [] {
  std::array<bool, 256> looks{};
  for (std::size_t byte = 0; byte < 0x20; ++byte) looks[byte] = byte != '\t';
  for (const unsigned char byte : {'&', '<', '>', '"', '\x7f', '\xc2'}) looks[byte] = true;
  return looks;
}();

// HTML allows no control characters in text but TAB and the line ends, which never stand in a
// letter: they are drawn, as on a terminal.
char* PutHtmlEscaped(char* p, std::string_view letter) {
  for (std::size_t i = 0; i < letter.size(); ++i) {
    const char ch = letter[i];
    if (!kHtmlLooksAt[static_cast<unsigned char>(ch)]) {
      *p++ = ch;
      continue;
    }
    switch (ch) {
      case '&':
        p = Put(p, "&amp;");
        break;
      case '<':
        p = Put(p, "&lt;");
        break;
      case '>':
        p = Put(p, "&gt;");
        break;
      case '"':
        p = Put(p, "&quot;");
        break;
      default:
        if (const std::size_t size = ControlAt(letter, i); size != 0) {
          p = PutPicture(p, static_cast<unsigned char>(ch));
          i += size - 1;
        } else {
          *p++ = ch;
        }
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

char* PutMiniMessageEscaped(char* p, std::string_view letter) {
  for (char ch : letter) {
    if (ch == '\\' || ch == '<') *p++ = '\\';
    *p++ = ch;
  }
  return p;
}

// Writes letter with each control character drawn rather than sent. backticks counts the
// backticks just written in a row, for a format that must not write three (null: no limit).
char* PutTerminalSafe(char* p, std::string_view letter, int* backticks) {
  for (std::size_t i = 0; i < letter.size(); ++i) {
    const auto byte = static_cast<unsigned char>(letter[i]);
    if (backticks != nullptr) {
      if (byte != '`') {
        *backticks = 0;
      } else if (++*backticks == 3) {
        p = Put(p, "\u200b");
        *backticks = 1;
      }
    }
    if (const std::size_t size = ControlAt(letter, i); size != 0) {
      p = PutPicture(p, byte);
      i += size - 1;
    } else {
      *p++ = static_cast<char>(byte);
    }
  }
  return p;
}

// A letter escaped as escape asks, for every escape but Discord's, which counts backticks.
template <LetterEscape escape>
char* PutLetterAs(char* p, std::string_view letter) {
  static_assert(escape != LetterEscape::Discord);
  if constexpr (escape == LetterEscape::Html) {
    return PutHtmlEscaped(p, letter);
  } else if constexpr (escape == LetterEscape::Json) {
    return PutJsonEscaped(p, letter);
  } else if constexpr (escape == LetterEscape::MiniMessage) {
    return PutMiniMessageEscaped(p, letter);
  } else if (letter.size() == 1 && (escape == LetterEscape::None || !IsActingByte(letter.front()))) {
    *p++ = letter.front();
    return p;
  } else if constexpr (escape == LetterEscape::Terminal) {
    return PutTerminalSafe(p, letter, nullptr);
  } else {
    return Put(p, letter.data(), letter.size());
  }
}

// Writes the letters with the pieces of text between them. piece(i) is text[starts[i] ..
// starts[i + 1]); each letter is written slots times, each time followed by the next piece.
template <LetterEscape escape>
char* PutLetters(char* p, const char* text, const std::uint32_t* starts, std::size_t slots,
                 std::span<const std::string_view> letters) {
  p = PutInStrides(p, text, starts[1]);
  int backticks = 0;
  for (const std::string_view letter : letters) {
    for (std::size_t slot = 0; slot < slots; ++slot) {
      if constexpr (escape == LetterEscape::Discord) {
        if (letter.size() == 1 && !IsActingByte(letter.front()) && letter.front() != '`') {
          *p++ = letter.front();
          backticks = 0;
        } else {
          if (starts[1] != starts[0]) backticks = 0;  // the colour code before it broke the run
          p = PutTerminalSafe(p, letter, &backticks);
        }
      } else {
        p = PutLetterAs<escape>(p, letter);
      }
      ++starts;
      p = PutInStrides(p, text + starts[0], starts[1] - starts[0]);
    }
  }
  return p;
}

// As PutLetters, one place a letter, in a format whose letter after one that ends with a code's
// sign takes the piece of forced in place of the piece of text, with its code in full. Every
// letter holds a byte at least.
template <LetterEscape escape>
char* PutSignedLetters(char* p, const char* text, const std::uint32_t* starts, const char* forced,
                       const std::uint32_t* forcedStarts, std::span<const std::string_view> letters) {
  p = PutInStrides(p, text, starts[1]);
  for (std::size_t i = 1; i <= letters.size(); ++i) {
    const std::string_view letter = letters[i - 1];
    p = PutLetterAs<escape>(p, letter);
    const char last = letter.back();
    if ((last == '&' || last == '\xa7') && EndsWithSign(letter)) [[unlikely]] {
      p = PutInStrides(p, forced + forcedStarts[i], forcedStarts[i + 1] - forcedStarts[i]);
    } else {
      p = PutInStrides(p, text + starts[i], starts[i + 1] - starts[i]);
    }
  }
  return p;
}

template <LetterEscape escape>
char* PutLine(char* p, const char* text, const std::uint32_t* starts, std::size_t slots,
              std::span<const std::string_view> letters) {
  // One place for each letter is the rule; the compiler then drops the inner loop.
  return slots == 1 ? PutLetters<escape>(p, text, starts, 1, letters)
                    : PutLetters<escape>(p, text, starts, slots, letters);
}

// The letters of a line whose colours come round a cycle: the first letter takes colour k of
// it, each next one the colour step (0 or 1) on. open, between and close hold each colour's
// pieces: before a line's first letter, between a letter of it and the next letter's colour,
// after a line's last letter.
template <LetterEscape escape, typename Piece>
char* PutCycle(char* p, const char* text, const Piece* open, const Piece* between, const Piece* close,
               std::size_t period, std::size_t k, std::size_t step, std::span<const std::string_view> letters) {
  p = PutInStrides(p, text + open[k].start, open[k].size);
  p = PutLetterAs<escape>(p, letters.front());
  for (const std::string_view letter : letters.subspan(1)) {
    p = PutInStrides(p, text + between[k].start, between[k].size);
    k += step;
    if (k == period) k = 0;
    p = PutLetterAs<escape>(p, letter);
  }
  return PutInStrides(p, text + close[k].start, close[k].size);
}

// One letter escaped as escape asks, for lines written letter by letter.
char* PutEscaped(char* p, std::string_view letter, LetterEscape escape, int* backticks) {
  switch (escape) {
    case LetterEscape::None:
      return Put(p, letter.data(), letter.size());
    case LetterEscape::Html:
      return PutHtmlEscaped(p, letter);
    case LetterEscape::Json:
      return PutJsonEscaped(p, letter);
    case LetterEscape::MiniMessage:
      return PutMiniMessageEscaped(p, letter);
    case LetterEscape::Terminal:
      return PutTerminalSafe(p, letter, nullptr);
    case LetterEscape::Discord:
      return PutTerminalSafe(p, letter, backticks);
  }
  return p;
}

// One letter with its control characters drawn, as for a terminal, and the bytes between them
// escaped as escape asks: a picture is nothing any escape changes.
char* PutDrawnEscaped(char* p, std::string_view letter, LetterEscape escape) {
  std::size_t from = 0;
  for (std::size_t i = 0; i < letter.size(); ++i) {
    const std::size_t size = ControlAt(letter, i);
    if (size == 0) continue;
    p = PutEscaped(p, letter.substr(from, i - from), escape, nullptr);
    p = PutPicture(p, static_cast<unsigned char>(letter[i]));
    i += size - 1;
    from = i + 1;
  }
  return PutEscaped(p, letter.substr(from), escape, nullptr);
}

}  // namespace

MarkupWriter::MarkupWriter(MarkupOptions options)
    : options_(std::move(options)), placing_(options_.Placing()), paint_(options_.PaintOf()) {
  assert(options_.gradient.stops.size() >= 2);
  assert(options_.maxLetters == kEveryLetter || (options_.maxLetters >= 1 && options_.maxLetters <= MaxLettersLimit));
  assert(options_.width <= MaxLettersLimit && options_.repeat <= MaxLettersLimit && options_.repeat != 1);
  assert(options_.group >= 1 && options_.group <= MaxLettersLimit);
  assert(options_.custom ? options_.decorations.Empty() : options_.format.decorations.Covers(options_.decorations));
  assert(!options_.highlight || (!options_.custom && options_.format.highlights));
  if (options_.custom) letterSlots_ = options_.custom->letterSlots;
  tail_ = {true, ComponentsOf(options_.gradient.stops.back().colour)};
  const OutputFormat& format = options_.format;
  escape_ = options_.custom ? LetterEscape::None : format.escape;
  if (options_.toTerminal && escape_ == LetterEscape::None) escape_ = LetterEscape::Terminal;
  // At a terminal, JSON and MiniMessage letters are written one by one, drawn and then escaped:
  // a terminal shows text far slower than that.
  drawn_ = options_.toTerminal && (escape_ == LetterEscape::Json || escape_ == LetterEscape::MiniMessage);
  joins_ = !options_.custom && format.codesOnChange;
  crTakesCode_ = joins_ && escape_ != LetterEscape::Discord && !options_.toTerminal;
  // At a terminal the letters of runs are written one by one: it shows them far slower.
  fromEntryPieces_ = !options_.custom && format.escape != LetterEscape::Discord && !drawn_ &&
                     !(joins_ && escape_ == LetterEscape::Terminal);
  signs_ = joins_ && format.family == CodeFamily::Minecraft && format.escape == LetterEscape::None;
  if (joins_ && format.putBefore) {
    char sample[kMostColourBytes];
    const Components colour;
    codeOutlastsPlain_ = format.putBefore(sample, colour, &colour, paint_) == sample;
  }
  if (options_.custom) return;
  char buffer[kMostColourBytes];
  const auto text = [&buffer](char* end) { return std::string(buffer, end); };
  if (format.putLineOpen) lineOpen_ = text(format.putLineOpen(buffer, paint_));
  if (format.putLineClose) lineClose_ = text(format.putLineClose(buffer, paint_));
  if (!format.gradientOpen.empty()) {
    // The stops as the reader takes them: #rrggbb each, after a colon.
    lineOpen_.append(format.gradientOpen);
    for (const ColourStop& stop : options_.gradient.stops) {
      lineOpen_.append(":#").append(LowerHexOf(stop.colour));
    }
    lineOpen_.append(">");
    lineClose_.insert(0, format.gradientClose);
  }
  separator_ = format.separator;
  if (format.putPlainClose) plainClose_ = text(format.putPlainClose(buffer, paint_));
  if (format.putPlainOpen) {
    for (const PlainAfter after : {PlainAfter::LineStart, PlainAfter::Coloured, PlainAfter::Plain}) {
      plainOpen_[static_cast<std::size_t>(after)] = text(format.putPlainOpen(buffer, after, paint_));
    }
  }
  plainToPlain_ = plainClose_ + separator_ + plainOpen_[static_cast<std::size_t>(PlainAfter::Plain)];
  toPlain_ = separator_ + plainOpen_[static_cast<std::size_t>(PlainAfter::Coloured)];
  fromPlain_ = plainClose_ + separator_;
}

char* MarkupWriter::PutBetween(char* p, const LetterState* before, const LetterState* after,
                               const Components* active) const {
  const OutputFormat& format = options_.format;
  const CustomFormat* custom = options_.custom ? &*options_.custom : nullptr;
  const auto put = [&p](std::string_view text) { p = std::copy(text.begin(), text.end(), p); };
  if (joins_ && before != nullptr && after != nullptr && before->coloured && after->coloured && active != nullptr &&
      (format.shown ? format.shown(before->colour) == format.shown(after->colour) : before->colour == after->colour))
    return p;
  if (before == nullptr) {
    put(lineOpen_);
  } else if (!before->coloured) {
    put(plainClose_);
  } else if (custom) {
    if (letterSlots_ > 0) p = custom->PutBetweenSlots(p, letterSlots_, before->colour);
  } else if (format.putAfter) {
    p = format.putAfter(p, before->colour, paint_);
  }
  if (before != nullptr && after != nullptr) put(separator_);
  if (after == nullptr) {
    put(lineClose_);
  } else if (!after->coloured) {
    const PlainAfter kind = before == nullptr  ? PlainAfter::LineStart
                            : before->coloured ? PlainAfter::Coloured
                                               : PlainAfter::Plain;
    put(plainOpen_[static_cast<std::size_t>(kind)]);
  } else if (custom) {
    p = custom->PutBetweenSlots(p, 0, after->colour);
  } else if (format.putBefore) {
    p = format.putBefore(p, after->colour, active, paint_);
  }
  return p;
}

// Each piece is put together in a buffer and appended in one go; starts gets where each begins.
void MarkupWriter::RenderPieces(Rendered& rendered) const {
  const std::span<const Components> colours = rendered.colours;
  const std::size_t letterCount = colours.size();
  std::string& text = rendered.text;
  text.reserve((letterCount * letterSlots_ + 1) * kCopyStride);  // most formats' pieces fit a stride
  std::vector<char> buffer(3 * kMostColourBytes + lineOpen_.size());
  const auto append = [&text, &buffer](char* end) { text.append(buffer.data(), end); };
  const auto mark = [&rendered, &text] { rendered.starts.push_back(static_cast<std::uint32_t>(text.size())); };
  rendered.starts.push_back(0);
  LetterState before, after;
  for (std::size_t i = 0; i <= letterCount; ++i) {
    if (i < letterCount) after = {true, colours[i]};
    append(PutBetween(buffer.data(), i > 0 ? &before : nullptr, i < letterCount ? &after : nullptr,
                      i > 0 ? &colours[i - 1] : nullptr));
    if (i == letterCount) break;
    // The letter's places, with a custom format's text between them.
    for (std::size_t slot = 0; slot < letterSlots_; ++slot) {
      if (slot > 0) append(options_.custom->PutBetweenSlots(buffer.data(), slot, colours[i]));
      mark();
    }
    before = after;
  }
  mark();
  text.append(kCopyStride, '\0');
  if (!signs_) return;
  // The same pieces, none of them left out for a colour the letter before has.
  rendered.forcedStarts.push_back(0);
  for (std::size_t i = 0; i <= letterCount; ++i) {
    const LetterState here{true, i < letterCount ? colours[i] : Components{}};
    const LetterState before{true, i > 0 ? colours[i - 1] : Components{}};
    char* const end = PutBetween(buffer.data(), i > 0 ? &before : nullptr, i < letterCount ? &here : nullptr, nullptr);
    rendered.forcedText.append(buffer.data(), end);
    rendered.forcedStarts.push_back(static_cast<std::uint32_t>(rendered.forcedText.size()));
  }
  rendered.forcedText.append(kCopyStride, '\0');
}

void MarkupWriter::Keep(std::size_t bytes) {
  if (cachedBytes_ + bytes > kCacheBudget) {
    cache_.clear();
    ramps_.clear();
    entryPieces_.clear();
    last_ = nullptr;
    lastPieces_ = nullptr;
    cachedBytes_ = 0;
  }
  cachedBytes_ += bytes;
}

MarkupWriter::Ramp MarkupWriter::RampOf(std::size_t length) {
  if (const auto found = ramps_.find(length); found != ramps_.end()) return found->second;
  auto ramp = std::make_shared<const std::vector<Components>>(
      LetterColours(options_.gradient, std::max<std::size_t>(length, 1)));
  Keep(length * sizeof(Components));
  return ramps_.emplace(length, std::move(ramp)).first->second;
}

const MarkupWriter::EntryPieces& MarkupWriter::EntryPiecesFor(std::size_t rampLength) {
  if (lastPieces_ != nullptr && lastPiecesLength_ == rampLength) return *lastPieces_;
  lastPiecesLength_ = rampLength;
  if (const auto found = entryPieces_.find(rampLength); found != entryPieces_.end())
    return *(lastPieces_ = &found->second);
  EntryPieces pieces;
  const Ramp ramp = RampOf(rampLength);
  pieces.colours.assign(ramp->begin(), ramp->begin() + static_cast<std::ptrdiff_t>(rampLength));
  pieces.colours.push_back(tail_.colour);
  const OutputFormat& format = options_.format;
  if (joins_) {
    for (const Components colour : pieces.colours) pieces.shown.push_back(format.shown ? format.shown(colour) : colour);
    pieces.sameAsBefore.push_back(false);
    for (std::size_t e = 1; e < pieces.shown.size(); ++e)
      pieces.sameAsBefore.push_back(pieces.shown[e - 1] == pieces.shown[e]);
  }
  char buffer[kMostColourBytes];
  pieces.separatorSize = static_cast<std::uint32_t>(separator_.size());
  const auto add = [&pieces](std::string_view after, std::string_view between, std::string_view before) {
    pieces.entries.push_back({static_cast<std::uint32_t>(pieces.text.size()), static_cast<std::uint16_t>(after.size()),
                              static_cast<std::uint16_t>(before.size())});
    pieces.text.append(after).append(between).append(before);
  };
  std::string after;
  for (const Components colour : pieces.colours) {
    char* const end = format.putBefore ? format.putBefore(buffer, colour, nullptr, paint_) : buffer;
    add(after, separator_, std::string_view(buffer, static_cast<std::size_t>(end - buffer)));
    after.assign(buffer, format.putAfter ? format.putAfter(buffer, colour, paint_) : buffer);
  }
  add(after, {}, {});
  pieces.text.append(kCopyStride, '\0');
  // Kept for the ramp once it is made, before the cache may start afresh and drop the ramp.
  Keep(pieces.text.capacity() + pieces.colours.size() * (sizeof(Components) + sizeof(EntryText)));
  return *(lastPieces_ = &entryPieces_.emplace(rampLength, std::move(pieces)).first->second);
}

const MarkupWriter::Rendered& MarkupWriter::RenderedFor(std::size_t letterCount) {
  if (last_ != nullptr && lastCount_ == letterCount) return *last_;
  lastCount_ = letterCount;
  if (const auto found = cache_.find(letterCount); found != cache_.end()) return *(last_ = &found->second);
  Rendered rendered;
  // Place i of the line is letter i: no letter is left plain, and each takes one column.
  const std::size_t length = placing_.RampLength(letterCount, MaxLettersLimit);
  const Ramp ramp = RampOf(length);
  rendered.colours.reserve(letterCount);
  for (std::size_t i = 0; i < letterCount; ++i) {
    const std::size_t entry = placing_.EntryAt(0, i);
    rendered.colours.push_back(entry < length ? (*ramp)[entry] : tail_.colour);
  }
  RenderPieces(rendered);
  Keep(rendered.text.capacity() + rendered.forcedText.capacity() +
       (rendered.starts.size() + rendered.forcedStarts.size()) * sizeof(std::uint32_t) +
       letterCount * sizeof(Components));
  return *(last_ = &cache_.emplace(letterCount, std::move(rendered)).first->second);
}

bool MarkupWriter::AnySignBefore(std::span<const std::string_view> letters) const {
  if (!signs_ || letters.empty()) return false;
  // The last byte alone first: a line seldom holds either sign.
  bool may = false;
  for (const std::string_view letter : letters.first(letters.size() - 1))
    may |= letter.ends_with('&') || letter.ends_with('\xa7');
  if (!may) return false;
  for (const std::string_view letter : letters.first(letters.size() - 1)) {
    if (EndsWithSign(letter)) return true;
  }
  return false;
}

bool MarkupWriter::AnyCarriageReturn(std::span<const std::string_view> letters) const {
  return crTakesCode_ && std::find(letters.begin(), letters.end(), std::string_view("\r")) != letters.end();
}

bool MarkupWriter::WritesWhole(std::span<const std::string_view> letters) const {
  if (drawn_ || options_.skipSpaces || letters.size() > MaxLettersLimit || !placing_.SameOnEveryLine()) return false;
  if (AnyCarriageReturn(letters)) return false;
  // At a terminal a line with a sign is written letter by letter.
  if (escape_ == LetterEscape::Terminal && AnySignBefore(letters)) return false;
  if (!placing_.CountsColumns()) return true;
  // Where every letter takes one column, its place is its count.
  std::uint64_t column = 0;
  for (const std::string_view letter : letters) {
    const std::uint64_t next = NextColumn(column, letter);
    if (next != column + 1) return false;
    column = next;
  }
  return true;
}

std::size_t MarkupWriter::LineBound(std::span<const std::string_view> letters) {
  if (letters.empty()) return options_.format.emptyLine.size();
  std::size_t letterBytes = 0;
  for (const std::string_view letter : letters) letterBytes += letter.size();
  const std::size_t perByte = escape_ == LetterEscape::None ? 1 : kMostEscapedBytes;
  const Rendered& rendered = RenderedFor(letters.size());
  // A piece with its code in full is never shorter than the piece it stands for.
  const std::size_t pieces = signs_ ? rendered.forcedStarts.back() : rendered.starts.back();
  return pieces + letterBytes * perByte * letterSlots_ + kCopyStride;
}

char* MarkupWriter::WriteLine(char* out, std::span<const std::string_view> letters) {
  assert(letters.size() <= options_.maxLetters && WritesWhole(letters));
  if (letters.empty()) return std::copy(options_.format.emptyLine.begin(), options_.format.emptyLine.end(), out);
  const Rendered& rendered = RenderedFor(letters.size());
  const char* text = rendered.text.data();
  const std::uint32_t* starts = rendered.starts.data();
  const std::size_t slots = letterSlots_;
  if (signs_) {
    const char* forced = rendered.forcedText.data();
    const std::uint32_t* forcedStarts = rendered.forcedStarts.data();
    if (escape_ == LetterEscape::None)
      return PutSignedLetters<LetterEscape::None>(out, text, starts, forced, forcedStarts, letters);
  }
  switch (escape_) {
    case LetterEscape::None:
      return PutLine<LetterEscape::None>(out, text, starts, slots, letters);
    case LetterEscape::Html:
      return PutLine<LetterEscape::Html>(out, text, starts, slots, letters);
    case LetterEscape::Json:
      return PutLine<LetterEscape::Json>(out, text, starts, slots, letters);
    case LetterEscape::MiniMessage:
      return PutLine<LetterEscape::MiniMessage>(out, text, starts, slots, letters);
    case LetterEscape::Terminal:
      return PutLine<LetterEscape::Terminal>(out, text, starts, slots, letters);
    case LetterEscape::Discord:
      return PutLine<LetterEscape::Discord>(out, text, starts, slots, letters);
  }
  return out;
}

void MarkupWriter::BeginParts(std::span<const std::string_view> rampLetters, std::uint64_t line) {
  std::size_t coloured = 0;
  if (!placing_.CountsColumns()) {
    coloured = std::min(rampLetters.size(), MaxLettersLimit);
    if (options_.skipSpaces) {
      std::size_t spaces = 0;
      for (std::size_t i = 0; i < coloured; ++i) spaces += IsSkippedSpace(rampLetters[i]) ? 1 : 0;
      coloured -= spaces;
    }
  }
  // Set field by field: a line of a few letters is as common as a long one.
  parts_.rampLength = placing_.RampLength(coloured, MaxLettersLimit);
  if (fromEntryPieces_) {
    parts_.pieces = &EntryPiecesFor(parts_.rampLength);
  } else {
    parts_.ramp = RampOf(parts_.rampLength);
  }
  parts_.entries.emplace(placing_, placing_.PhaseOf(line));
  parts_.column = 0;
  parts_.coloured = 0;
  parts_.started = false;
  parts_.previous = kPlain;
  parts_.activeEntry = kPlain;
  parts_.active.reset();
  parts_.backticks = 0;
  parts_.afterSign = false;
}

std::size_t MarkupWriter::NextEntry(std::string_view letter) {
  const bool plain = options_.skipSpaces && IsSkippedSpace(letter);
  std::uint64_t place = parts_.coloured;
  if (placing_.CountsColumns()) {
    place = parts_.column;
    parts_.column = NextColumn(parts_.column, letter);
  }
  if (plain) return kPlain;
  ++parts_.coloured;
  return std::min(parts_.entries->EntryAt(place), parts_.rampLength);
}

MarkupWriter::LetterState MarkupWriter::StateOf(std::size_t entry) const {
  if (entry == kPlain) return {};
  if (parts_.pieces != nullptr) return {true, parts_.pieces->colours[entry]};
  return entry < parts_.rampLength ? LetterState{true, (*parts_.ramp)[entry]} : tail_;
}

char* MarkupWriter::PutLetter(char* p, std::string_view letter, const LetterState& state) {
  if (drawn_) return PutDrawnEscaped(p, letter, escape_);
  if (!options_.custom || !state.coloured) return PutEscaped(p, letter, escape_, &parts_.backticks);
  for (std::size_t slot = 0; slot < letterSlots_; ++slot) {
    if (slot > 0) p = options_.custom->PutBetweenSlots(p, slot, state.colour);
    p = PutEscaped(p, letter, escape_, nullptr);
  }
  return p;
}

// Each letter between the pieces kept for its entry and the one before. The line's state is
// kept in locals while the letters are written, since every byte written might otherwise be
// taken to change it.
template <LetterEscape kEscape, bool kJoins>
char* MarkupWriter::WriteFromPieces(char* p, std::span<const std::string_view> letters) {
  const EntryPieces& pieces = *parts_.pieces;
  const char* const text = pieces.text.data();
  const bool skipSpaces = options_.skipSpaces, columns = placing_.CountsColumns();
  const std::size_t rampLength = parts_.rampLength;
  EntryWalker entries = *parts_.entries;
  std::uint64_t column = parts_.column;
  std::size_t coloured = parts_.coloured, previous = parts_.previous, active = parts_.activeEntry;
  bool started = parts_.started, afterSign = parts_.afterSign;
  const auto put = [&p](const std::string& piece) { p = std::copy(piece.begin(), piece.end(), p); };
  const auto copy = [&p, text](Piece piece) { p = PutInStrides(p, text + piece.at, piece.size); };
  const auto putLetter = [&](std::string_view letter) {
    if constexpr (kJoins) {
      // Runs take the escape as it stands (none, JSON's or MiniMessage's), in one copy of this
      // function for the three; a letter that none of them escapes goes as it is.
      const auto byte = static_cast<unsigned char>(letter.size() == 1 ? letter.front() : '\0');
      if (byte >= 0x20 && byte < 0x7F && byte != '"' && byte != '\\' && byte != '<') {
        *p++ = letter.front();
      } else {
        p = PutEscaped(p, letter, escape_, nullptr);
      }
    } else if (letter.size() == 1 && (kEscape == LetterEscape::None || kEscape == LetterEscape::Terminal) &&
               (kEscape == LetterEscape::None || !IsActingByte(letter.front()))) {
      *p++ = letter.front();
    } else {
      p = PutEscaped(p, letter, kEscape, nullptr);
    }
  };
  // Where each coloured letter's entry is its count, a run of coloured letters steps through
  // the entries one by one: each of its letters after the first is one piece and the letter.
  const bool counted = !columns && entries.EachPlaceItsEntry();
  for (std::size_t i = 0; i < letters.size(); ++i) {
    const std::string_view letter = letters[i];
    // As NextEntry.
    const std::uint64_t place = columns ? column : coloured;
    if (columns) column = NextColumn(column, letter);
    std::size_t entry = kPlain;
    if (!skipSpaces || !IsSkippedSpace(letter)) {
      ++coloured;
      entry = std::min(entries.EntryAt(place), rampLength);
    }
    if constexpr (kJoins) {
      // The code the letter before left on stands for this letter too.
      const bool stands = entry != kPlain && active != kPlain && !afterSign && !(crTakesCode_ && letter == "\r") &&
                          (previous != kPlain || codeOutlastsPlain_) &&
                          (active == entry || pieces.shown[active] == pieces.shown[entry]);
      afterSign = signs_ && (letter.ends_with('&') || letter.ends_with('\xa7')) && EndsWithSign(letter);
      if (entry != kPlain) active = entry;
      if (stands) {
        if (previous == kPlain) put(fromPlain_);
        putLetter(letter);
        previous = entry;
        continue;
      }
    }
    if (!started) {
      put(lineOpen_);
      if (entry == kPlain)
        put(plainOpen_[static_cast<std::size_t>(PlainAfter::LineStart)]);
      else
        copy(pieces.Before(entry));
      started = true;
    } else if (entry == kPlain) {
      if (previous == kPlain) {
        put(plainToPlain_);
      } else {
        copy(pieces.After(previous));
        put(toPlain_);
      }
    } else if (previous == kPlain) {
      put(fromPlain_);
      copy(pieces.Before(entry));
    } else if (entry == previous + 1) {
      copy(pieces.Up(entry));
    } else {
      copy(pieces.After(previous));
      put(separator_);
      copy(pieces.Before(entry));
    }
    putLetter(letter);
    previous = entry;
    if (!counted || entry == kPlain) continue;
    for (; i + 1 < letters.size() && coloured < rampLength; ++i) {
      const std::string_view next = letters[i + 1];
      if (skipSpaces && IsSkippedSpace(next)) break;
      if constexpr (kJoins) {
        if (afterSign || (crTakesCode_ && next == "\r") || !pieces.sameAsBefore[coloured]) copy(pieces.Up(coloured));
        afterSign = signs_ && (next.ends_with('&') || next.ends_with('\xa7')) && EndsWithSign(next);
        active = coloured;
      } else {
        copy(pieces.Up(coloured));
      }
      putLetter(next);
      previous = coloured++;
    }
  }
  *parts_.entries = entries;
  parts_.column = column;
  parts_.coloured = coloured;
  parts_.previous = previous;
  parts_.activeEntry = active;
  parts_.afterSign = afterSign;
  parts_.started = started;
  return p;
}

char* MarkupWriter::WritePiecesAs(char* p, std::span<const std::string_view> letters) {
  if (joins_) return WriteFromPieces<LetterEscape::None, true>(p, letters);
  switch (escape_) {
    case LetterEscape::None:
      return WriteFromPieces<LetterEscape::None, false>(p, letters);
    case LetterEscape::Html:
      return WriteFromPieces<LetterEscape::Html, false>(p, letters);
    case LetterEscape::Json:
      return WriteFromPieces<LetterEscape::Json, false>(p, letters);
    case LetterEscape::MiniMessage:
      return WriteFromPieces<LetterEscape::MiniMessage, false>(p, letters);
    case LetterEscape::Terminal:
      return WriteFromPieces<LetterEscape::Terminal, false>(p, letters);
    case LetterEscape::Discord:
      break;  // its codes depend on the letters before: never from pieces
  }
  return p;
}

char* MarkupWriter::WritePart(char* p, std::span<const std::string_view> letters) {
  if (parts_.pieces != nullptr) return WritePiecesAs(p, letters);
  if (!tailPieceReady_) {
    char buffer[3 * kMostColourBytes];
    tailPiece_.assign(buffer, PutBetween(buffer, &tail_, &tail_, &tail_.colour));
    tailPieceReady_ = true;
  }
  for (const std::string_view letter : letters) {
    const std::size_t entry = NextEntry(letter);
    const LetterState state = StateOf(entry);
    const bool forced = crTakesCode_ && letter == "\r";
    const bool bothTail = parts_.started && entry == parts_.rampLength && parts_.previous == parts_.rampLength &&
                          !parts_.afterSign && !forced;
    char* const pieceStart = p;
    if (bothTail) {
      p = std::copy(tailPiece_.begin(), tailPiece_.end(), p);
    } else {
      const LetterState previous = StateOf(parts_.previous);
      p = PutBetween(p, parts_.started ? &previous : nullptr, &state, forced ? nullptr : ActiveInParts());
    }
    if (p != pieceStart) parts_.backticks = 0;  // a colour code breaks a run of backticks
    p = PutLetter(p, letter, state);
    parts_.afterSign = signs_ && EndsWithSign(letter);
    parts_.started = true;
    parts_.previous = entry;
    if (state.coloured) parts_.active = state.colour;
  }
  return p;
}

void MarkupWriter::BeginColoured() {
  parts_ = {};
  parts_.givenColours = true;
}

char* MarkupWriter::WriteColoured(char* p, std::span<const std::string_view> letters,
                                  std::span<const std::optional<Components>> colours) {
  assert(parts_.givenColours && letters.size() == colours.size());
  for (std::size_t i = 0; i < letters.size(); ++i) {
    const LetterState state = colours[i] ? LetterState{true, *colours[i]} : LetterState{};
    char* const pieceStart = p;
    p = PutBetween(p, parts_.started ? &parts_.previousGiven : nullptr, &state,
                   crTakesCode_ && letters[i] == "\r" ? nullptr : ActiveInParts());
    if (p != pieceStart) parts_.backticks = 0;  // a colour code breaks a run of backticks
    p = PutLetter(p, letters[i], state);
    parts_.afterSign = signs_ && EndsWithSign(letters[i]);
    parts_.started = true;
    parts_.previousGiven = state;
    if (state.coloured) parts_.active = state.colour;
  }
  return p;
}

bool MarkupWriter::WritesCycles(std::span<const std::string_view> letters) const {
  return !drawn_ && (options_.custom ? letterSlots_ == 1 : escape_ != LetterEscape::Discord) &&
         !AnySignBefore(letters) && !AnyCarriageReturn(letters);
}

void MarkupWriter::SetCycle(std::span<const Components> cycle, std::size_t step) {
  assert(!drawn_ && !cycle.empty() && step <= 1);
  Cycle& c = cycle_;
  // Lines of one length in one motion have the same cycle: its pieces are kept.
  if (c.step == step && std::equal(cycle.begin(), cycle.end(), c.colours.begin(), c.colours.end())) return;
  c.colours.assign(cycle.begin(), cycle.end());
  c.text.clear();
  c.open.clear();
  c.between.clear();
  c.close.clear();
  c.period = cycle.size();
  c.step = step;
  c.mostOpenClose = c.mostBetween = 0;
  // Room for a line's opening, which may carry its decorations, beside a letter's pieces.
  std::vector<char> room(3 * kMostColourBytes + lineOpen_.size());
  char* const buffer = room.data();
  const auto add = [&c, buffer](std::vector<CyclePieceAt>& into, char* end) {
    const auto size = static_cast<std::uint32_t>(end - buffer);
    into.push_back({static_cast<std::uint32_t>(c.text.size()), size});
    c.text.append(buffer, end);
    return std::size_t{size};
  };
  for (std::size_t k = 0; k < cycle.size(); ++k) {
    const LetterState here{true, cycle[k]};
    const LetterState next{true, cycle[step == 0 || k + 1 == cycle.size() ? (step == 0 ? k : 0) : k + 1]};
    const std::size_t open = add(c.open, PutBetween(buffer, nullptr, &here, nullptr));
    const std::size_t close = add(c.close, PutBetween(buffer, &here, nullptr, nullptr));
    c.mostOpenClose = std::max(c.mostOpenClose, open + close);
    c.mostBetween = std::max(c.mostBetween, add(c.between, PutBetween(buffer, &here, &next, &here.colour)));
  }
  c.text.append(kCopyStride, '\0');
}

std::size_t MarkupWriter::CycleBound(std::span<const std::string_view> letters) const {
  if (letters.empty()) return options_.format.emptyLine.size();
  std::size_t letterBytes = 0;
  for (const std::string_view letter : letters) letterBytes += letter.size();
  const std::size_t perByte = escape_ == LetterEscape::None ? 1 : kMostEscapedBytes;
  return cycle_.mostOpenClose + (letters.size() - 1) * cycle_.mostBetween + letterBytes * perByte + kCopyStride;
}

char* MarkupWriter::WriteCycle(char* out, std::span<const std::string_view> letters, std::size_t first) {
  if (letters.empty()) return std::copy(options_.format.emptyLine.begin(), options_.format.emptyLine.end(), out);
  const Cycle& c = cycle_;
  const char* text = c.text.data();
  const auto put = [&]<LetterEscape escape>() {
    return PutCycle<escape>(out, text, c.open.data(), c.between.data(), c.close.data(), c.period, first, c.step,
                            letters);
  };
  switch (escape_) {
    case LetterEscape::None:
      return put.template operator()<LetterEscape::None>();
    case LetterEscape::Html:
      return put.template operator()<LetterEscape::Html>();
    case LetterEscape::Json:
      return put.template operator()<LetterEscape::Json>();
    case LetterEscape::MiniMessage:
      return put.template operator()<LetterEscape::MiniMessage>();
    case LetterEscape::Terminal:
      return put.template operator()<LetterEscape::Terminal>();
    case LetterEscape::Discord:
      break;
  }
  assert(false);
  return out;
}

std::size_t MarkupWriter::PartBound(std::span<const std::string_view> letters) const {
  std::size_t letterBytes = 0;
  for (const std::string_view letter : letters) letterBytes += letter.size();
  const std::size_t perByte = escape_ == LetterEscape::None ? 1 : kMostEscapedBytes;
  return lineOpen_.size() + letters.size() * 2 * kMostColourBytes +
         letterBytes * perByte * std::max<std::size_t>(letterSlots_, 1);
}

char* MarkupWriter::EndParts(char* p) {
  if (!parts_.started) return std::copy(options_.format.emptyLine.begin(), options_.format.emptyLine.end(), p);
  parts_.started = false;
  if (parts_.givenColours) return PutBetween(p, &parts_.previousGiven, nullptr, nullptr);
  if (parts_.pieces != nullptr) {
    if (parts_.previous == kPlain) {
      p = std::copy(plainClose_.begin(), plainClose_.end(), p);
    } else {
      const Piece after = parts_.pieces->After(parts_.previous);
      p = std::copy_n(parts_.pieces->text.data() + after.at, after.size, p);
    }
    return std::copy(lineClose_.begin(), lineClose_.end(), p);
  }
  const LetterState previous = StateOf(parts_.previous);
  return PutBetween(p, &previous, nullptr, nullptr);
}

void MarkupWriter::AppendLine(std::string& out, std::span<const std::string_view> letters, std::uint64_t line) {
  assert(letters.size() <= options_.maxLetters);
  const std::size_t old = out.size();
  if (WritesWhole(letters)) {
    out.resize(old + LineBound(letters));
    out.resize(static_cast<std::size_t>(WriteLine(out.data() + old, letters) - out.data()));
    return;
  }
  BeginParts(letters.first(std::min(letters.size(), MaxLettersLimit)), line);
  out.resize(old + PartBound(letters) + kEndBound);
  char* end = WritePart(out.data() + old, letters);
  out.resize(static_cast<std::size_t>(EndParts(end) - out.data()));
}

std::vector<std::optional<Components>> MarkupWriter::LetterColoursOf(std::span<const std::string_view> letters,
                                                                     std::uint64_t line) {
  std::vector<std::optional<Components>> colours;
  colours.reserve(letters.size());
  if (!options_.custom && !options_.format.gradientOpen.empty()) {
    std::vector<TColor> stops;
    for (const ColourStop& stop : options_.gradient.stops) stops.push_back(stop.colour);
    for (const Components c : GradientTagColours(stops, letters)) colours.emplace_back(c);
    return colours;
  }
  if (WritesWhole(letters)) {
    for (const Components c : RenderedFor(letters.size()).colours) colours.emplace_back(c);
    return colours;
  }
  BeginParts(letters.first(std::min(letters.size(), MaxLettersLimit)), line);
  for (const std::string_view letter : letters) {
    const LetterState state = StateOf(NextEntry(letter));
    colours.push_back(state.coloured ? std::optional<Components>(state.colour) : std::nullopt);
  }
  parts_ = {};
  return colours;
}

MarkupWriter::MotionPlaces MarkupWriter::MotionPlacesOf(std::span<const std::string_view> letters, std::uint64_t line) {
  std::size_t coloured = 0;
  if (!placing_.CountsColumns()) {
    const std::size_t counted = std::min(letters.size(), MaxLettersLimit);
    for (std::size_t i = 0; i < counted; ++i) coloured += options_.skipSpaces && IsSkippedSpace(letters[i]) ? 0 : 1;
  }
  MotionPlaces motion;
  // A line without a letter to colour has no colours to move.
  if (const std::size_t length = placing_.RampLength(coloured, MaxLettersLimit); length != 0) {
    const Ramp ramp = RampOf(length);
    motion.colours.assign(ramp->begin(), ramp->end());
  }
  const std::uint64_t phase = placing_.PhaseOf(line);
  std::uint64_t column = 0, count = 0;
  for (const std::string_view letter : letters) {
    const std::uint64_t place = placing_.CountsColumns() ? column : count;
    column = NextColumn(column, letter);
    if (options_.skipSpaces && IsSkippedSpace(letter)) {
      motion.places.emplace_back();
      continue;
    }
    ++count;
    motion.places.emplace_back(placing_.RunAt(phase, place));
  }
  return motion;
}

}  // namespace tintwright
