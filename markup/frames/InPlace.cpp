#include "markup/frames/InPlace.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <utility>

#include "markup/frames/LineOutput.h"
#include "markup/line/Recolour.h"

namespace tintwright {

namespace {

// The most a line holds before it is written in part: as many letters and bytes as the
// ordinary path colours a line over, and room for many layout sequences among them.
constexpr std::size_t kMostKeptBytes = std::size_t{1} << 16;

// A CSI's numeric parameter index (from 0), given as digits between semicolons; or dflt where
// it is empty. Large numbers stop at a bound well past any screen.
std::size_t Parameter(std::string_view params, std::size_t index, std::size_t dflt) {
  std::size_t value = 0;
  bool any = false;
  for (const char c : params) {
    if (c == ';') {
      if (index-- == 0) break;
      continue;
    }
    if (index == 0) value = std::min<std::size_t>(value * 10 + static_cast<std::size_t>(c - '0'), 1 << 24), any = true;
  }
  return any ? value : dflt;
}
// The same for a count or a position, where 0 stands for 1.
std::size_t Count(std::string_view params, std::size_t index) {
  return std::max<std::size_t>(Parameter(params, index, 1), 1);
}

// Whether the eight bytes at p are all digits, ';' or ':', as SGR's parameters are: no byte
// below '0' (which would borrow), none above ';' (which would reach the top bit), none with its
// top bit set.
bool EightParameterBytes(const char* p) {
  std::uint64_t v;
  std::memcpy(&v, p, 8);
  constexpr std::uint64_t kEach = 0x0101010101010101;
  return (((v - '0' * kEach) | (v + (0x80 - ';' - 1) * kEach) | v) & (0x80 * kEach)) == 0;
}

// The bytes that are letters of their own, one column each: a table, since every byte of a
// line's text is asked. A terminal program's text holds no other family's codes: its & and <
// are its letters (a file named R&D, a&&b in code).
constexpr std::array<bool, 256> kPlainBytes = [] {
  std::array<bool, 256> plain{};
  for (unsigned byte = 0x20; byte < 0x7F; ++byte) plain[byte] = true;
  return plain;
}();

}  // namespace

Sequence ReadSequence(std::string_view s) {
  if (s.size() < 2) return {SequenceKind::More, 1};
  if (s[1] == '7' || s[1] == '8') return {SequenceKind::Layout, 2};
  if (s[1] != '[') return {};
  std::size_t i = 2;
  const auto within = [&](char low, char high) {
    return i < s.size() && i < kMostCodeBytes && s[i] >= low && s[i] <= high;
  };
  while (within(0x30, 0x3F)) ++i;
  const std::string_view params = s.substr(2, i - 2);
  const std::size_t paramsEnd = i;
  while (within(0x20, 0x2F)) ++i;
  if (i == s.size() && i < kMostCodeBytes) return {SequenceKind::More, 1};
  if (i >= kMostCodeBytes || s[i] < 0x40 || s[i] > 0x7E || i != paramsEnd) return {};
  const char final = s[i];
  const auto is = [&](bool layout) { return layout ? Sequence{SequenceKind::Layout, i + 1} : Sequence{}; };
  if (!params.empty() && params.front() >= '<')  // a private mode: only the cursor's and the wrap's
    return is((params == "?25" || params == "?7") && (final == 'h' || final == 'l'));
  if (final == 'm') return {SequenceKind::Colour, i + 1};
  if (params.find_first_not_of("0123456789;") != std::string_view::npos) return {};
  const auto semicolons = static_cast<std::size_t>(std::count(params.begin(), params.end(), ';'));
  switch (final) {
    case 'A':
    case 'B':
    case 'C':
    case 'D':
    case 'E':
    case 'F':
    case 'G':
    case 'd':
      return is(semicolons == 0);
    case 'H':
    case 'f':
      return is(semicolons <= 1);
    case 'J':
    case 'K':  // erase, in the display or the line; not the scrollback (3)
      return is(semicolons == 0 && Parameter(params, 0, 0) <= 2);
    case 's':
    case 'u':
      return is(params.empty());
    default:
      return {};
  }
}

InPlaceRecolourer::InPlaceRecolourer(MarkupWriter& writer, LineSink& out, ScreenSize screen, LineOutput* notices)
    : writer_(writer),
      out_(out),
      screen_{std::max<std::size_t>(screen.columns, 2), std::max<std::size_t>(screen.rows, 1)},
      notices_(notices),
      placing_(writer.Options().Placing()),
      tail_(ComponentsOf(writer.Options().gradient.stops.back().colour)) {
  if (placing_.CountsColumns())
    ramp_ = LetterColours(writer.Options().gradient, std::max<std::size_t>(placing_.RampLength(0, MaxLettersLimit), 1));
}

std::size_t InPlaceRecolourer::Feed(std::string_view bytes, bool atEnd) {
  if (held_.empty()) {
    Take(bytes, atEnd);
  } else {
    std::string joined = std::move(held_);
    held_.clear();
    Take(joined.append(bytes), atEnd);
  }
  if (atEnd) {
    ended_ = true;
    if (lineHasBytes_) EndLine();
    out_.Write(LeaveAsFound());
  }
  return bytes.size();
}

std::string InPlaceRecolourer::LeaveAsFound() const {
  return std::string(restored_ ? "\x1b[0m" : "") + (hidden_ ? "\x1b[?25h" : "") + (noWrap_ ? "\x1b[?7h" : "");
}

void InPlaceRecolourer::Take(std::string_view in, bool atEnd) {
  constexpr std::size_t kMostBytes = MaxHeldBytes(MaxLettersLimit);
  for (std::size_t pos = 0; pos < in.size();) {
    if (starts_.size() >= MaxLettersLimit || text_.size() >= kMostBytes || keptText_.size() >= kMostKeptBytes)
      Write(false);
    lineHasBytes_ = true;
    const auto byte = static_cast<unsigned char>(in[pos]);
    if (byte >= 0x20 && byte < 0x7F && boundaries_.AtAsciiBoundary()) {
      // A run of ASCII letters, each its own; the last may still take a mark.
      std::size_t end = pos;
      while (end < in.size() && kPlainBytes[static_cast<unsigned char>(in[end])]) ++end;
      // The letter before, a plain one most often, placed with them.
      std::size_t first = text_.size();
      if (open_ && *open_ + 1 == first && static_cast<unsigned char>(text_.back() - 0x20) < 0x5F)
        first = *open_;
      else
        EndLetter();
      text_.append(in.data() + pos, end - pos);
      // Each but the last placed at once: one column each.
      Cursor& c = cursor_;
      for (std::size_t at = first; at + 1 < text_.size(); ++at) {
        if (c.column == screen_.columns) {
          displaced_ = true;
          if (noWrap_)
            --c.column;
          else
            NewLine();
        }
        Placed(at, c.column++);
      }
      open_ = text_.size() - 1;
      pos = end;
      boundaries_.TakeAsciiLetters(static_cast<unsigned char>(text_.back()));
      continue;
    }
    const std::string_view rest = in.substr(pos);
    if (byte == 0x1B) {
      // SGR, the most common by far, skipped at once.
      std::size_t sgr = 2;
      const std::size_t most = std::min(rest.size(), kMostCodeBytes);
      while (sgr + 8 <= most && EightParameterBytes(rest.data() + sgr)) sgr += 8;
      while (sgr < most && static_cast<unsigned char>(rest[sgr] - '0') <= ';' - '0') ++sgr;
      if (rest.size() > 2 && rest[1] == '[' && sgr < rest.size() && rest[sgr] == 'm') {
        pos += sgr + 1;
        continue;
      }
      Sequence sequence = ReadSequence(rest);
      if (sequence.kind == SequenceKind::More && !atEnd) return void(held_.assign(rest));
      const std::string_view bytes = rest.substr(0, sequence.length);
      if (sequence.kind == SequenceKind::Layout) {
        Keep(bytes, bytes.back() == 'J' || bytes.back() == 'K');
        Layout(bytes);
      } else if (sequence.kind != SequenceKind::Colour) {
        AddCodePoint(0x1B, bytes.substr(0, 1));
        sequence.length = 1;
      }
      pos += sequence.length;
    } else if (byte == '\r' || byte == '\b') {
      if (byte == '\r' && rest.size() == 1 && !atEnd) return void(held_.assign(rest));
      ++pos;
      if (byte == '\r' && rest.size() > 1 && rest[1] == '\n') continue;  // the line's end, as a line's CR LF is
      Keep(rest.substr(0, 1), false);
      cursor_.column = byte == '\r' ? 0 : std::min(cursor_.column, screen_.columns - 1);
      if (byte == '\b' && cursor_.column > 0) --cursor_.column;
    } else if (byte == '\n') {
      ++pos;
      EndLine();
      NewLine();
      lineRow_ = cursor_.row;
    } else {
      const DecodedCodePoint decoded = DecodeCodePoint(rest);
      if (decoded.valid) {
        AddCodePoint(decoded.codePoint, rest.substr(0, decoded.length));
        pos += decoded.length;
        continue;
      }
      // A code point cut by the feed's end waits for the rest of it: what starts one runs to the end.
      if (!atEnd && decoded.length == rest.size()) return void(held_.assign(rest));
      faulty_ = true;  // each maximal subpart of an ill-formed sequence stands for one U+FFFD
      AddCodePoint(0xFFFD, kReplacementCharacter);
      pos += decoded.length;
    }
  }
}

void InPlaceRecolourer::AddText(std::string_view text) {
  for (std::size_t at = 0; at < text.size();) {
    const DecodedCodePoint decoded = DecodeCodePoint(text.substr(at));
    faulty_ = faulty_ || !decoded.valid;
    AddCodePoint(decoded.valid ? decoded.codePoint : 0xFFFD,
                 decoded.valid ? text.substr(at, decoded.length) : kReplacementCharacter);
    at += decoded.length;
  }
}

void InPlaceRecolourer::AddCodePoint(char32_t codePoint, std::string_view bytes) {
  if (boundaries_.StartsLetter(codePoint) || !open_) {
    EndLetter();
    open_ = text_.size();
  }
  text_.append(bytes);
}

// Places the letter just read where the terminal puts it.
void InPlaceRecolourer::EndLetter() {
  if (!open_) return;
  const std::string_view letter(text_.data() + *open_, text_.size() - *open_);
  const std::size_t last = screen_.columns - 1;
  Cursor& c = cursor_;
  std::size_t column = c.column;
  if (letter == "\t") {  // to the next stop, but never past the last column
    column = std::min(column, last);
    c.column = (column / 8 + 1) * 8;
    if (c.column > last) c.column = last, displaced_ = true;
  } else {
    const std::size_t width = letter.size() == 1 ? 1 : std::min(LetterColumns(letter), screen_.columns);
    if (column + width > screen_.columns) {
      displaced_ = true;
      if (noWrap_) {
        column = screen_.columns - width;
      } else {
        NewLine();
        column = 0;
      }
    }
    c.column = column + width;
  }
  Placed(*open_, column);
  open_.reset();
}

void InPlaceRecolourer::Keep(std::string_view bytes, bool erase) {
  EndLetter();
  boundaries_ = LetterBoundaries{};
  kept_.push_back({starts_.size(), static_cast<std::uint32_t>(keptText_.size()),
                   static_cast<std::uint32_t>(bytes.size()), erase && writer_.Options().highlight});
  keptText_.append(bytes);
}

void InPlaceRecolourer::Layout(std::string_view s) {
  Cursor& c = cursor_;
  const std::size_t last = screen_.columns - 1;
  const auto restore = [&] {
    c.row = c.top + std::min<std::uint64_t>(saved_.row, screen_.rows - 1);
    c.column = saved_.column;
    restored_ = true;
  };
  if (s[1] == '7' || s[1] == '8') {
    if (s[1] == '7') saved_ = {c.row - c.top, c.column, 0};
    if (s[1] == '8') restore();
    return;
  }
  const char final = s.back();
  const std::string_view params = s.substr(2, s.size() - 3);
  if (params.starts_with('?')) {
    (params == "?25" ? hidden_ : noWrap_) = final == 'l';
    return;
  }
  const std::size_t n = Count(params, 0);
  const auto up = [&](std::uint64_t rows) { c.row = c.row - c.top > rows ? c.row - rows : c.top; };
  const auto row = [&](std::size_t r) { c.row = c.top + std::min<std::uint64_t>(r - 1, screen_.rows - 1); };
  switch (final) {
    case 'A':
    case 'F':
      up(n);
      break;
    case 'B':
    case 'E':
      Down(n);
      break;
    case 'C':
      c.column = std::min(std::min(c.column, last) + n, last);
      break;
    case 'D':
      c.column = std::min(c.column, last);
      c.column = c.column > n ? c.column - n : 0;
      break;
    case 'G':
      c.column = std::min(n - 1, last);
      break;
    case 'H':
    case 'f':
      row(n);
      c.column = std::min(Count(params, 1) - 1, last);
      break;
    case 'd':
      row(n);
      break;
    case 's':
      saved_ = {c.row - c.top, c.column, 0};
      break;
    case 'u':
      restore();
      break;
    default:  // an erase moves nothing
      break;
  }
  if (final == 'E' || final == 'F') c.column = 0;
  c.column = std::min(c.column, final == 'u' ? screen_.columns : last);
}

void InPlaceRecolourer::Down(std::uint64_t rows) {
  cursor_.row = std::min(cursor_.row + rows, cursor_.top + screen_.rows - 1);
  bottom_ = std::max(bottom_, cursor_.row);
}

// A line feed, or a wrap: the next row, the screen scrolled where the cursor was on its last.
void InPlaceRecolourer::NewLine() {
  Cursor& c = cursor_;
  c.column = 0;
  bottom_ = std::max(bottom_, ++c.row);
  if (bottom_ >= screen_.rows) c.top = std::max(c.top, bottom_ - screen_.rows + 1);
}

void InPlaceRecolourer::EndLine() {
  EndLetter();
  Write(true);
  if (faulty_ && notices_ != nullptr) notices_->NotUtf8(line_);
  ++line_;
  boundaries_ = LetterBoundaries{};
  lineHasBytes_ = displaced_ = overflowed_ = faulty_ = false;
}

void InPlaceRecolourer::Colour() {
  colours_.clear();
  const bool skip = placing_.skipSpaces;
  if (!placing_.CountsColumns()) {
    if (!overflowed_) return void(colours_ = writer_.LetterColoursOf(views_, lineRow_));
    for (const std::string_view letter : views_)
      colours_.push_back(skip && IsWhiteSpace(letter) ? std::nullopt : std::optional(tail_));
    return;
  }
  std::uint64_t row = 0, phase = placing_.PhaseOf(0);
  for (std::size_t i = 0; i < places_.size(); ++i) {
    if (places_[i].row != row) phase = placing_.PhaseOf(row = places_[i].row);
    const std::size_t entry = placing_.EntryAt(phase, places_[i].column);
    colours_.push_back(skip && IsWhiteSpace(views_[i]) ? std::nullopt
                                                       : std::optional(entry < ramp_.size() ? ramp_[entry] : tail_));
  }
}

// Writes the letters held and the layout among them; at the line's end, its end too. A line
// with no layout in it, whose letters all stand where the ordinary path places them, is written
// as the ordinary path writes it.
void InPlaceRecolourer::Write(bool lineEnds) {
  views_.clear();
  const std::size_t held = open_ ? *open_ : text_.size();
  for (std::size_t i = 0; i < starts_.size(); ++i)
    views_.emplace_back(text_.data() + starts_[i], (i + 1 < starts_.size() ? starts_[i + 1] : held) - starts_[i]);
  const std::span<const std::string_view> all = views_;
  // The layout after a line's last letter goes after the line's end, where the colours are
  // reset: the screen is the same, and an erase there paints none of them.
  std::size_t inner = kept_.size();
  while (lineEnds && inner > 0 && kept_[inner - 1].before == all.size()) --inner;
  // Where the letters' places are those the ordinary path gives them: their count on the line,
  // or their columns on a line that stays on its row, the ordinary path's pieces write it.
  const bool ordinary = lineEnds && !overflowed_ && !begun_ &&
                        (placing_.CountsColumns() ? inner == 0 && !displaced_
                                                  : std::none_of(kept_.begin(), kept_.begin() + inner,
                                                                 [](const Kept& k) { return k.resetFirst; }));
  const auto end = [&] { out_.Commit(writer_.EndParts(out_.Reserve(MarkupWriter::kEndBound))); };
  if (ordinary && inner == 0 && writer_.WritesWhole(all)) {
    out_.Commit(writer_.WriteLine(out_.Reserve(writer_.LineBound(all)), all));
  } else {
    if (ordinary) {
      writer_.BeginParts(all.first(std::min(all.size(), MaxLettersLimit)), lineRow_);
    } else {
      Colour();
      if (!begun_) writer_.BeginColoured();
    }
    // The letters before each kept sequence, then the sequence; the letters after the last.
    for (std::size_t k = 0, done = 0; k <= inner; ++k) {
      const std::size_t upto = k < inner ? kept_[k].before : all.size();
      for (; done < upto; done += LineAssembler::kPartLetters) {
        const auto part = all.subspan(done, std::min(LineAssembler::kPartLetters, upto - done));
        char* begin = out_.Reserve(writer_.PartBound(part));
        out_.Commit(ordinary ? writer_.WritePart(begin, part)
                             : writer_.WriteColoured(begin, part, std::span(colours_).subspan(done, part.size())));
      }
      done = upto;
      if (k == inner) break;
      if (kept_[k].resetFirst) {  // an erase paints the colour behind the letters where it erases
        end();
        writer_.BeginColoured();
      }
      out_.Write(std::string_view(keptText_).substr(kept_[k].at, kept_[k].size));
    }
    begun_ = !lineEnds;
    if (lineEnds) end();
  }
  for (std::size_t k = inner; k < kept_.size(); ++k)
    out_.Write(std::string_view(keptText_).substr(kept_[k].at, kept_[k].size));
  // A last line of layout alone keeps its cursor where the layout left it.
  if (lineEnds && (!ended_ || !all.empty() || overflowed_)) out_.Write("\n");
  const std::size_t keep = open_ ? *open_ : text_.size();
  text_.erase(0, keep);
  if (open_) open_ = 0;
  starts_.clear();
  places_.clear();
  kept_.clear();
  keptText_.clear();
  overflowed_ = !lineEnds;
}

}  // namespace tintwright
