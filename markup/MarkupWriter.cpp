/*
 * Writes letters with colour codes around them, in a built-in or a custom format. PutBetween
 * produces the codes for each change from one letter to the next, and there are three ways to use
 * it. Whole lines take pieces cached by letter count; lines written in parts carry their state in
 * parts_ from BeginParts or BeginColoured to EndParts; cycles reuse the pieces that SetCycle
 * prepared. The writing methods fill a buffer that the caller has sized with the matching bound
 * method and return the end of what they wrote. AppendLine picks between the first two ways.
 */
#include "markup/MarkupWriter.h"

#include <algorithm>
#include <cassert>
#include <cstring>
#include <utility>

#include "markup/ColourStops.h"
#include "markup/Letters.h"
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

// N counts the literal's closing NUL, which must not reach the markup, hence N - 1.
template <std::size_t N>
char* Put(char* p, const char (&literal)[N]) {
  return Put(p, literal, N - 1);
}

// The result advances by size alone, so the next write covers the surplus: a piece of 40 bytes
// copies 64 and returns p + 40. A size of 0 copies nothing.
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
    // Where char is signed, bytes from 0x80 up would be negative and pass the test for control
    // characters below; as unsigned they are copied unchanged, which keeps UTF-8 letters whole.
    const auto byte = static_cast<unsigned char>(ch);
    if (ch == '"' || ch == '\\') {
      *p++ = '\\';
      *p++ = ch;
    } else if (byte < 0x20) {
      static constexpr char kShort[] = "btnvfr";  // \b \t \n, no \v in JSON, \f \r
      // Byte 10 takes kShort[2], the n. Byte 11 has a place in the string just to keep the index
      // simple and goes the long way, like the other control characters.
      if (byte >= 8 && byte <= 13 && byte != 11) {
        *p++ = '\\';
        *p++ = kShort[byte - 8];
      } else {
        // Two hexadecimal digits complete the four that JSON wants, as the byte is below 0x20:
        // 0x1F gives the digits at 1 and 15.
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
    // A backslash needs one of its own, or it would escape whatever follows it in the output.
    if (ch == '\\' || ch == '<') *p++ = '\\';
    *p++ = ch;
  }
  return p;
}

// Whether a byte of UTF-8 is a control character that a terminal would act on: C0 but TAB, DEL.
bool IsActingByte(unsigned char byte) { return (byte < 0x20 && byte != '\t') || byte == 0x7F; }

// Writes letter with each control character drawn rather than sent. backticks counts the
// backticks just written in a row, for a format that must not write three (null: no limit).
char* PutTerminalSafe(char* p, std::string_view letter, int* backticks) {
  for (std::size_t i = 0; i < letter.size(); ++i) {
    const auto byte = static_cast<unsigned char>(letter[i]);
    if (backticks != nullptr) {
      if (byte != '`') {
        *backticks = 0;
      } else if (++*backticks == 3) {
        // A zero-width space splits the run before its third backtick. The count restarts at 1,
        // not 0, because that backtick is still written below: four in a row come out as two, the
        // space, and two.
        p = Put(p, "\u200b");
        *backticks = 1;
      }
    }
    if (IsActingByte(byte)) {
      p = Put(p, "\u2400");  // the Control Pictures, U+2400 + code, DEL at U+2421
      // The picture just written is the bytes E2 90 80, and its last byte is replaced to choose
      // the right one. ESC, 0x1B, gives 0x9B and so U+241B.
      p[-1] = static_cast<char>(byte == 0x7F ? 0xA1 : 0x80 + byte);
    } else if (byte == 0xC2 && i + 1 < letter.size() && (static_cast<unsigned char>(letter[i + 1]) & 0xE0) == 0x80) {
      p = Put(p, "\ufffd");  // a C1 control: U+0080 to U+009F
      // The control character takes two bytes in UTF-8, so its second byte is skipped along with
      // the first.
      ++i;
    } else {
      *p++ = static_cast<char>(byte);
    }
  }
  return p;
}

// A letter escaped as escape asks, for every escape but Discord's, which counts backticks.
template <LetterEscape escape>
char* PutLetterAs(char* p, std::string_view letter) {
  // Discord's escape depends on the letters before, and this function has nowhere to keep a count.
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
  // starts[0] is 0, so starts[1] is also the size of the first piece. For n letters the table
  // holds n * slots + 2 offsets, and the loop below ends on the last two.
  p = PutInStrides(p, text, starts[1]);
  int backticks = 0;
  for (const std::string_view letter : letters) {
    for (std::size_t slot = 0; slot < slots; ++slot) {
      if constexpr (escape == LetterEscape::Discord) {
        if (letter.size() == 1 && !IsActingByte(letter.front()) && letter.front() != '`') {
          *p++ = letter.front();
          backticks = 0;
        } else {
          // At this point starts still frames the piece written just before this letter; if that
          // piece is empty, backticks on either side of it are neighbours in the output.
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

template <LetterEscape escape>
char* PutLine(char* p, const char* text, const std::uint32_t* starts, std::size_t slots,
              std::span<const std::string_view> letters) {
  // One place for each letter is the rule; the compiler then drops the inner loop.
  return slots == 1 ? PutLetters<escape>(p, text, starts, 1, letters) : PutLetters<escape>(p, text, starts, slots, letters);
}

// The letters of a line whose colours come round a cycle: the first letter takes colour k of
// it, each next one the colour step (0 or 1) on. open, between and close hold each colour's
// pieces: before a line's first letter, between a letter of it and the next letter's colour,
// after a line's last letter.
template <LetterEscape escape, typename Piece>
char* PutCycle(char* p, const char* text, const Piece* open, const Piece* between, const Piece* close,
               std::size_t period, std::size_t k, std::size_t step, std::span<const std::string_view> letters) {
  // letters must not be empty and k must be below period, since both are used here without a test.
  p = PutInStrides(p, text + open[k].start, open[k].size);
  p = PutLetterAs<escape>(p, letters.front());
  for (const std::string_view letter : letters.subspan(1)) {
    // This piece leaves colour k and enters the next one, so it is copied before k moves.
    p = PutInStrides(p, text + between[k].start, between[k].size);
    k += step;
    // One comparison is enough to wrap because step is at most 1: with a period of 3, k runs 0, 1,
    // 2, 0.
    if (k == period) k = 0;
    p = PutLetterAs<escape>(p, letter);
  }
  return PutInStrides(p, text + close[k].start, close[k].size);
}

// One letter escaped as escape asks, for lines written letter by letter.
char* PutEscaped(char* p, std::string_view letter, LetterEscape escape, int* backticks) {
  // backticks is used for Discord alone, so callers with another escape may pass null.
  switch (escape) {
    case LetterEscape::None: return Put(p, letter.data(), letter.size());
    case LetterEscape::Html: return PutHtmlEscaped(p, letter);
    case LetterEscape::Json: return PutJsonEscaped(p, letter);
    case LetterEscape::MiniMessage: return PutMiniMessageEscaped(p, letter);
    case LetterEscape::Terminal: return PutTerminalSafe(p, letter, nullptr);
    case LetterEscape::Discord: return PutTerminalSafe(p, letter, backticks);
  }
  return p;
}

}  // namespace

MarkupWriter::MarkupWriter(MarkupOptions options) : options_(std::move(options)) {
  assert(options_.gradient.stops.size() >= 2);
  assert(options_.maxLetters == kEveryLetter || (options_.maxLetters >= 1 && options_.maxLetters <= MaxLettersLimit));
  assert(options_.width <= MaxLettersLimit);
  assert(options_.custom ? options_.decorations.Empty() : options_.format.decorations.Covers(options_.decorations));
  if (options_.custom) letterSlots_ = options_.custom->letterSlots;
  // Letters past the end of a ramp share this state, so they keep the last stop's colour.
  tail_ = {true, ComponentsOf(options_.gradient.stops.back().colour)};
}

// Writes what stands between two letters: the end of before, the separator, then the start of
// after. A null before means the line opens here, a null after that it closes here. active is the
// colour last set on the line, or null, and is handed to the format's putBefore.
char* MarkupWriter::PutBetween(char* p, const LetterState* before, const LetterState* after,
                               const Components* active) const {
  const OutputFormat& format = options_.format;
  const Decorations decorations = options_.decorations;
  const CustomFormat* custom = options_.custom ? &*options_.custom : nullptr;
  const auto put = [&p](std::string_view text) { p = std::copy(text.begin(), text.end(), p); };
  if (before == nullptr) {
    if (!custom && format.putLineOpen) p = format.putLineOpen(p, decorations);
  } else if (!before->coloured) {
    if (!custom) put(format.plainClose);
  } else if (custom) {
    // The text after the last slot has index letterSlots_. With no slots that would be index 0,
    // the text already written ahead of the letter, so it would appear twice.
    if (letterSlots_ > 0) p = custom->PutBetweenSlots(p, letterSlots_, before->colour);
  } else if (format.putAfter) {
    p = format.putAfter(p, before->colour, decorations);
  }
  if (before != nullptr && after != nullptr && !custom) put(format.separator);
  if (after == nullptr) {
    if (!custom && format.putLineClose) p = format.putLineClose(p, decorations);
  } else if (!after->coloured) {
    if (!custom) put(format.plainOpen);
  } else if (custom) {
    p = custom->PutBetweenSlots(p, 0, after->colour);
  } else if (format.putBefore) {
    p = format.putBefore(p, after->colour, active, decorations);
  }
  return p;
}

// Each piece is put together in a buffer and appended in one go; starts gets where each begins.
void MarkupWriter::RenderPieces(Rendered& rendered) const {
  // n letters have n + 1 places for codes, counting both ends of the line, so the loop runs
  // through i == letterCount. Each mark ends one piece and begins the next, at the very spot where
  // PutLetters will insert a letter.
  const std::span<const Components> colours = rendered.colours;
  const std::size_t letterCount = colours.size();
  std::string& text = rendered.text;
  text.reserve((letterCount * letterSlots_ + 1) * kCopyStride);  // most formats' pieces fit a stride
  char buffer[3 * kMostColourBytes];
  const auto append = [&text, &buffer](char* end) { text.append(buffer, end); };
  const auto mark = [&rendered, &text] { rendered.starts.push_back(static_cast<std::uint32_t>(text.size())); };
  rendered.starts.push_back(0);
  LetterState before, after;
  for (std::size_t i = 0; i <= letterCount; ++i) {
    if (i < letterCount) after = {true, colours[i]};
    append(PutBetween(buffer, i > 0 ? &before : nullptr, i < letterCount ? &after : nullptr,
                      i > 0 ? &colours[i - 1] : nullptr));
    if (i == letterCount) break;
    // The letter's places, with a custom format's text between them.
    for (std::size_t slot = 0; slot < letterSlots_; ++slot) {
      if (slot > 0) append(options_.custom->PutBetweenSlots(buffer, slot, colours[i]));
      mark();
    }
    before = after;
  }
  mark();
  // Lets PutInStrides read past the last piece. The final mark came first, so starts.back() is the
  // size without this padding.
  text.append(kCopyStride, '\0');
}

// Makes room for bytes about to be stored and must be called before the entry goes in, or the
// entry would be cleared with the rest. The budget is 16 * 1048576 = 16777216 bytes; a single
// larger entry is still kept. last_ points into cache_ and has to be reset with it.
void MarkupWriter::Keep(std::size_t bytes) {
  if (cachedBytes_ + bytes > kCacheBudget) {
    cache_.clear();
    ramps_.clear();
    last_ = nullptr;
    cachedBytes_ = 0;
  }
  cachedBytes_ += bytes;
}

// Returns a shared pointer, so a ramp in use, such as the one in parts_, outlives a clearing of
// ramps_ by Keep.
MarkupWriter::Ramp MarkupWriter::RampOf(std::size_t length) {
  if (const auto found = ramps_.find(length); found != ramps_.end()) return found->second;
  auto ramp = std::make_shared<const std::vector<Components>>(LetterColours(options_.gradient, length));
  Keep(length * sizeof(Components));
  return ramps_.emplace(length, std::move(ramp)).first->second;
}

// The reference points into the cache and holds until a later call makes Keep clear it, so callers
// use it at once. last_ spares the lookup when lines of the same length follow each other.
const MarkupWriter::Rendered& MarkupWriter::RenderedFor(std::size_t letterCount) {
  if (last_ != nullptr && lastCount_ == letterCount) return *last_;
  lastCount_ = letterCount;
  if (const auto found = cache_.find(letterCount); found != cache_.end()) return *(last_ = &found->second);
  Rendered rendered;
  if (options_.width == 0) {
    rendered.colours = *RampOf(letterCount);
  } else {
    // Letter k takes colour k of the width's ramp, and those past it the last stop's.
    const Ramp ramp = RampOf(options_.width);
    // Everything starts in the last stop's colour and the ramp is laid over the front. A width of
    // 3 and 5 letters give three ramp colours and two of the last stop; 2 letters take the first
    // two of the ramp.
    rendered.colours.assign(letterCount, tail_.colour);
    std::copy_n(ramp->begin(), std::min(letterCount, ramp->size()), rendered.colours.begin());
  }
  RenderPieces(rendered);
  // The capacity is counted, not the size, because the reserved room is memory the cache really
  // holds.
  Keep(rendered.text.capacity() + rendered.starts.size() * sizeof(std::uint32_t) + letterCount * sizeof(Components));
  return *(last_ = &cache_.emplace(letterCount, std::move(rendered)).first->second);
}

// Pieces are cached by letter count alone. With skipSpaces the colours also depend on which
// letters are spaces, so such lines are written letter by letter.
bool MarkupWriter::WritesWhole(std::span<const std::string_view> letters) const {
  return !options_.skipSpaces && letters.size() <= MaxLettersLimit;
}

std::size_t MarkupWriter::LineBound(std::span<const std::string_view> letters) {
  if (letters.empty()) return options_.format.emptyLine.size();
  std::size_t letterBytes = 0;
  for (const std::string_view letter : letters) letterBytes += letter.size();
  const std::size_t perByte = options_.format.escape == LetterEscape::None || options_.custom ? 1 : kMostEscapedBytes;
  // starts.back() is the size of all pieces together, and the stride covers the overrun of the
  // last copy. With 260 bytes of pieces, 10 one-byte letters, one slot and an escape, this is 260
  // + 60 + 32 = 352.
  return RenderedFor(letters.size()).starts.back() + letterBytes * perByte * letterSlots_ + kCopyStride;
}

// out needs LineBound(letters) bytes even when the line turns out shorter, because strides write
// past its end.
char* MarkupWriter::WriteLine(char* out, std::span<const std::string_view> letters) {
  assert(letters.size() <= options_.maxLetters && WritesWhole(letters));
  if (letters.empty()) return std::copy(options_.format.emptyLine.begin(), options_.format.emptyLine.end(), out);
  const Rendered& rendered = RenderedFor(letters.size());
  const char* text = rendered.text.data();
  const std::uint32_t* starts = rendered.starts.data();
  const std::size_t slots = letterSlots_;
  // The escape is chosen once for the line, so the loop over the letters is compiled separately
  // for each. A custom format's letters are written unescaped.
  switch (options_.custom ? LetterEscape::None : options_.format.escape) {
    case LetterEscape::None: return PutLine<LetterEscape::None>(out, text, starts, slots, letters);
    case LetterEscape::Html: return PutLine<LetterEscape::Html>(out, text, starts, slots, letters);
    case LetterEscape::Json: return PutLine<LetterEscape::Json>(out, text, starts, slots, letters);
    case LetterEscape::MiniMessage: return PutLine<LetterEscape::MiniMessage>(out, text, starts, slots, letters);
    case LetterEscape::Terminal: return PutLine<LetterEscape::Terminal>(out, text, starts, slots, letters);
    case LetterEscape::Discord: return PutLine<LetterEscape::Discord>(out, text, starts, slots, letters);
  }
  return out;
}

// rampLetters sets the length of the ramp and may be more than the first part written. A fixed
// width overrides it.
void MarkupWriter::BeginParts(std::span<const std::string_view> rampLetters) {
  std::size_t length = options_.width;
  if (length == 0) {
    length = std::min(rampLetters.size(), MaxLettersLimit);
    if (options_.skipSpaces) {
      // Counts the letters that NextState will step on, so the ramp ends on the last coloured one:
      // "a b" gets a ramp of 2, not 3.
      length = static_cast<std::size_t>(std::count_if(rampLetters.begin(), rampLetters.begin() + length,
                                                       [](std::string_view letter) { return !IsWhiteSpace(letter); }));
    }
  }
  parts_ = {};
  parts_.ramp = RampOf(length);
}

// Moves the counters in parts_, so it must be called once for each letter, in order; a second call
// for the same letter would shift the colours after it.
MarkupWriter::LetterState MarkupWriter::NextState(std::string_view letter) {
  const std::size_t column = parts_.letters++;
  if (options_.skipSpaces && IsWhiteSpace(letter)) return {};
  // Columns count every letter, so that they line up; otherwise only coloured letters step.
  const std::size_t at = options_.width != 0 ? column : parts_.steps++;
  return at < parts_.ramp->size() ? LetterState{true, (*parts_.ramp)[at]} : tail_;
}

char* MarkupWriter::PutLetter(char* p, std::string_view letter, const LetterState& state) {
  const LetterEscape escape = options_.custom ? LetterEscape::None : options_.format.escape;
  // An uncoloured letter is written once even in a custom format, as the slots belong to the text
  // around a coloured one.
  if (!options_.custom || !state.coloured) return PutEscaped(p, letter, escape, &parts_.backticks);
  for (std::size_t slot = 0; slot < letterSlots_; ++slot) {
    if (slot > 0) p = options_.custom->PutBetweenSlots(p, slot, state.colour);
    p = PutEscaped(p, letter, escape, nullptr);
  }
  return p;
}

char* MarkupWriter::WritePart(char* p, std::span<const std::string_view> letters) {
  if (!tailPieceReady_) {
    char buffer[3 * kMostColourBytes];
    // Between two letters of the last stop's colour the codes are the same each time, so they are
    // made once and then copied for the long tail of a line.
    tailPiece_.assign(buffer, PutBetween(buffer, &tail_, &tail_, &tail_.colour));
    tailPieceReady_ = true;
  }
  for (const std::string_view letter : letters) p = PutNext(p, letter, NextState(letter));
  return p;
}

char* MarkupWriter::PutNext(char* p, std::string_view letter, const LetterState& state) {
  const std::optional<LetterState>& previous = parts_.previous;
  // Colours are compared, not positions. As previous is coloured, active equals its colour too, so
  // tailPiece_ is exactly what PutBetween would write.
  const bool bothTail = tailPieceReady_ && previous && previous->coloured && state.coloured &&
                        previous->colour == tail_.colour && state.colour == tail_.colour;
  char* const pieceStart = p;
  if (bothTail) {
    p = std::copy(tailPiece_.begin(), tailPiece_.end(), p);
  } else {
    p = PutBetween(p, previous ? &*previous : nullptr, &state, parts_.active ? &*parts_.active : nullptr);
  }
  if (p != pieceStart) parts_.backticks = 0;  // a colour code breaks a run of backticks
  p = PutLetter(p, letter, state);
  parts_.previous = state;
  // Not cleared by an uncoloured letter: after a red letter and a plain space, previous is the
  // space but active is still red.
  if (state.coloured) parts_.active = state.colour;
  return p;
}

// Clears the state without choosing a ramp, since WriteColoured is given its colours and never
// calls NextState. EndParts closes such a line as well.
void MarkupWriter::BeginColoured() { parts_ = {}; }

char* MarkupWriter::WriteColoured(char* p, std::span<const std::string_view> letters,
                                  std::span<const std::optional<Components>> colours) {
  assert(letters.size() == colours.size());
  for (std::size_t i = 0; i < letters.size(); ++i) {
    p = PutNext(p, letters[i], colours[i] ? LetterState{true, *colours[i]} : LetterState{});
  }
  return p;
}

// PutCycle writes each letter once and keeps no state between letters, which rules out custom
// formats with another number of slots and Discord's count of backticks.
bool MarkupWriter::WritesCycles() const {
  return options_.custom ? letterSlots_ == 1 : options_.format.escape != LetterEscape::Discord;
}

void MarkupWriter::SetCycle(std::span<const Components> cycle, std::size_t step) {
  assert(WritesCycles() && !cycle.empty() && step <= 1);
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
  char buffer[3 * kMostColourBytes];
  const auto add = [&c, &buffer](std::vector<CyclePieceAt>& into, char* end) {
    const auto size = static_cast<std::uint32_t>(end - buffer);
    into.push_back({static_cast<std::uint32_t>(c.text.size()), size});
    c.text.append(buffer, end);
    return std::size_t{size};
  };
  for (std::size_t k = 0; k < cycle.size(); ++k) {
    const LetterState here{true, cycle[k]};
    // With step 0 the next letter has the same colour. With step 1 the last colour is followed by
    // the first: in a cycle of 3, colour 2 leads to colour 0.
    const LetterState next{true, cycle[step == 0 || k + 1 == cycle.size() ? (step == 0 ? k : 0) : k + 1]};
    // The offsets in each list are taken from text's size before the piece is appended, so they
    // stay right when text grows and moves.
    const std::size_t open = add(c.open, PutBetween(buffer, nullptr, &here, nullptr));
    const std::size_t close = add(c.close, PutBetween(buffer, &here, nullptr, nullptr));
    c.mostOpenClose = std::max(c.mostOpenClose, open + close);
    c.mostBetween = std::max(c.mostBetween, add(c.between, PutBetween(buffer, &here, &next, &here.colour)));
  }
  // Spare bytes for the stride that reads past the last piece.
  c.text.append(kCopyStride, '\0');
}

std::size_t MarkupWriter::CycleBound(std::span<const std::string_view> letters) const {
  if (letters.empty()) return options_.format.emptyLine.size();
  std::size_t letterBytes = 0;
  for (const std::string_view letter : letters) letterBytes += letter.size();
  const std::size_t perByte = options_.format.escape == LetterEscape::None || options_.custom ? 1 : kMostEscapedBytes;
  // n letters have n - 1 gaps between them. Letters count once, without slots, as a cycle writes
  // each of them a single time.
  return cycle_.mostOpenClose + (letters.size() - 1) * cycle_.mostBetween + letterBytes * perByte + kCopyStride;
}

// SetCycle must have run before, and first must be below the cycle's length; it is the colour of
// the line's first letter, so moving it from frame to frame moves the colours along.
char* MarkupWriter::WriteCycle(char* out, std::span<const std::string_view> letters, std::size_t first) {
  if (letters.empty()) return std::copy(options_.format.emptyLine.begin(), options_.format.emptyLine.end(), out);
  const Cycle& c = cycle_;
  const char* text = c.text.data();
  const auto put = [&]<LetterEscape escape>() {
    return PutCycle<escape>(out, text, c.open.data(), c.between.data(), c.close.data(), c.period, first, c.step, letters);
  };
  switch (options_.custom ? LetterEscape::None : options_.format.escape) {
    case LetterEscape::None: return put.template operator()<LetterEscape::None>();
    case LetterEscape::Html: return put.template operator()<LetterEscape::Html>();
    case LetterEscape::Json: return put.template operator()<LetterEscape::Json>();
    case LetterEscape::MiniMessage: return put.template operator()<LetterEscape::MiniMessage>();
    case LetterEscape::Terminal: return put.template operator()<LetterEscape::Terminal>();
    // WritesCycles excludes this escape, so it ends at the assertion; with assertions off nothing
    // is written and out comes back unchanged.
    case LetterEscape::Discord: break;
  }
  assert(false);
  return out;
}

std::size_t MarkupWriter::PartBound(std::span<const std::string_view> letters) const {
  std::size_t letterBytes = 0;
  for (const std::string_view letter : letters) letterBytes += letter.size();
  const std::size_t perByte = options_.format.escape == LetterEscape::None || options_.custom ? 1 : kMostEscapedBytes;
  // Without slots an uncoloured letter is still written once, hence the 1 at least.
  return letters.size() * 2 * kMostColourBytes + letterBytes * perByte * std::max<std::size_t>(letterSlots_, 1);
}

char* MarkupWriter::EndParts(char* p) {
  // No previous letter means that nothing was written since the state was cleared, so the line is
  // an empty one.
  if (!parts_.previous) return std::copy(options_.format.emptyLine.begin(), options_.format.emptyLine.end(), p);
  p = PutBetween(p, &*parts_.previous, nullptr, nullptr);
  // Also lets go of the ramp, so the next line has to begin with BeginParts or BeginColoured.
  parts_ = {};
  return p;
}

void MarkupWriter::AppendLine(std::string& out, std::span<const std::string_view> letters) {
  assert(letters.size() <= options_.maxLetters);
  const std::size_t old = out.size();
  if (WritesWhole(letters)) {
    // Grows the string to the upper bound, writes in place and cuts it back to the real end: 100
    // old bytes with a bound of 352 and 300 written end at 400. LineBound renders the pieces, and
    // WriteLine then finds them through last_.
    out.resize(old + LineBound(letters));
    out.resize(static_cast<std::size_t>(WriteLine(out.data() + old, letters) - out.data()));
    return;
  }
  BeginParts(letters.first(std::min(letters.size(), MaxLettersLimit)));
  // PartBound covers the letters; kEndBound is added for what EndParts writes.
  out.resize(old + PartBound(letters) + kEndBound);
  char* end = WritePart(out.data() + old, letters);
  out.resize(static_cast<std::size_t>(EndParts(end) - out.data()));
}

// Takes the same branch and the same ramp as AppendLine, so the colours agree with the markup
// written for these letters.
std::vector<std::optional<Components>> MarkupWriter::LetterColoursOf(std::span<const std::string_view> letters) {
  std::vector<std::optional<Components>> colours;
  colours.reserve(letters.size());
  if (WritesWhole(letters)) {
    for (const Components c : RenderedFor(letters.size()).colours) colours.emplace_back(c);
    return colours;
  }
  BeginParts(letters.first(std::min(letters.size(), MaxLettersLimit)));
  for (const std::string_view letter : letters) {
    const LetterState state = NextState(letter);
    colours.push_back(state.coloured ? std::optional<Components>(state.colour) : std::nullopt);
  }
  // This walk used the same state as a line in parts, so calling it between BeginParts and
  // EndParts would lose that line's place.
  parts_ = {};
  return colours;
}

}  // namespace tintwright
