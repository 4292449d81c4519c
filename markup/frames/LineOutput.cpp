#include "markup/frames/LineOutput.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "markup/core/Letters.h"
#include "markup/line/LengthMeter.h"
#include "markup/line/Recolour.h"

namespace tintwright {

namespace {

// Letters written in one go when a line is written in parts: as many as the reader hands over.
constexpr std::size_t kPartLetters = LineAssembler::kPartLetters;

// What is said of a line in motion that cannot be written: where names the line.
std::string TooManyFrames(const std::string& where) {
  return where + ": its frames would hold more than " + std::to_string(kMostFrameLetters) +
         " letters; nothing is written for it";
}
std::string TooLongForFrames(const std::string& where) {
  return where + " has more than " + std::to_string(MaxLettersLimit) +
         " letters, the most a line in motion takes; nothing is written for it";
}

// What is said of a line or a text that is not valid UTF-8, after its name.
std::string NotUtf8Said() { return " is not valid UTF-8; each ill-formed sequence is written as U+FFFD"; }

}  // namespace

std::size_t HeldLetters(const MarkupOptions& options) {
  return options.maxLetters == kEveryLetter ? MaxLettersLimit : options.maxLetters;
}

LineOutput::LineOutput(const MarkupOptions& options, const FrameOptions& frames, LineSink& out, OnNotice onNotice)
    : markup_(options),
      frames_(frames),
      out_(out),
      onNotice_(std::move(onNotice)),
      inFrames_(frames.motion != Motion::None || !frames.yamlName.empty()) {
  if (!options.custom) {
    open_ = options.format.outputOpen;
    close_ = options.format.outputClose;
    limit_ = options.format.messageLimit;
    // Lines that go into a file (quoted, or as TAB's frames) are no chat lines; fitted ones
    // are kept to the fit asked for.
    if (frames.fit == 0 && frames.yamlName.empty() && frames.quote == LineQuote::None)
      lineLimit_ = options.format.lineLimit;
    if (frames.fit != 0) fitter_ = std::make_unique<LineFitter>(options, frames.fit);
  }
  quote_ = frames.yamlName.empty() ? frames.quote : LineQuote::Yaml;
  if (!frames.yamlName.empty()) linePrefix_ = kTabFrameStart;
}

// A block's letters, copied out of the reader's buffer line by line: each line's letters are
// its lengths in order, over bytes held together.
struct LineOutput::HeldBlock {
  std::string bytes;
  std::vector<std::size_t> lengths;
  struct Line {
    std::uint64_t number;
    std::size_t letters;  // how many of lengths are its letters
  };
  std::vector<Line> lines;
};

LineOutput::~LineOutput() = default;

void LineOutput::Notice(std::uint64_t line, LineNoticeKind kind, std::string sentence) {
  LineNotice notice{line, kind, std::move(sentence)};
  if (notice.Refused()) anyRefused_ = true;
  out_.Flush();  // what came before it first, where both go to one terminal
  if (onNotice_) onNotice_(notice);
}

void LineOutput::NotUtf8(std::uint64_t line) {
  Notice(line, LineNoticeKind::NotUtf8, "line " + std::to_string(line) + NotUtf8Said());
}

void LineOutput::Text(std::string_view text) {
  const MarkupOptions& options = Options();
  std::string replaced;
  noticeLine_ = 0;
  lineWarned_ = false;
  if (!IsValidUtf8(text)) {
    Notice(0, LineNoticeKind::NotUtf8, frames_.textName + NotUtf8Said());
    replaced = WithReplacementCharacters(text);
    text = replaced;
  }
  const std::string recoloured = options.recolour ? StripCodes(text, options.format) : std::string();
  const std::vector<std::string_view> letters =
      SplitLetters(options.recolour ? recoloured : text, options.maxLetters, options.placeholders);
  if (player_ != nullptr && letters.size() <= MaxLettersLimit) {
    player_->Play(letters, 0);
  } else if (InFrames() && player_ == nullptr) {
    if (letters.size() > MaxLettersLimit) {
      Notice(0, LineNoticeKind::TooLongForFrames, TooLongForFrames(frames_.textName));
    } else if (!Frames(letters, 1)) {
      Notice(0, LineNoticeKind::TooManyFrames, TooManyFrames(frames_.textName));
    }
  } else {
    if (letters.size() > MaxLettersLimit) SayLong(0, frames_.textName);
    Line(letters, 0);
  }
}

ByteSink& LineOutput::Input() {
  const MarkupOptions& options = Options();
  // A terminal program's output, its lines written as they stand on the screen.
  if (options.recolour && !options.custom && RecoloursInPlace(options.format) && !InFrames() && player_ == nullptr &&
      quote_ == LineQuote::None && options.maxLetters == kEveryLetter) {
    if (!inPlace_)
      inPlace_ = std::make_unique<InPlaceRecolourer>(markup_, out_,
                                                     ScreenSize{frames_.screenColumns, frames_.screenRows}, this);
    return *inPlace_;
  }
  if (!lines_) {
    const std::size_t held = HeldLetters(options);
    lines_ = std::make_unique<LineAssembler>(
        held, MaxHeldBytes(held), [this](const AssembledLine& line) { Take(line); }, options.maxLetters == kEveryLetter,
        options.placeholders);
    // With --recolour, each line's codes are taken out before it is cut into letters.
    if (options.recolour) recolourer_.emplace(options.format, *lines_);
  }
  return recolourer_ ? static_cast<ByteSink&>(*recolourer_) : *lines_;
}

void LineOutput::End() {
  if (motdLines_ > 0) out_.Write("\n");
  if (started_ && !close_.empty()) FrameLine(close_);
}

void LineOutput::Restart() {
  lines_.reset();
  recolourer_.reset();
  characters_ = 0;
  started_ = warned_ = saidLong_ = anyRefused_ = stopping_ = false;
}

void LineOutput::Block(std::string_view text) {
  if (player_ == nullptr) return Lines(text);
  held_ = std::make_unique<HeldBlock>();
  Input().Feed(text, true);
  PlayHeld();
}

void LineOutput::Hold(const AssembledLine& line) {
  if (line.verdict != LineVerdict::Coloured) return Refuse(line);
  HeldBlock& held = *held_;
  held.lines.push_back({line.number - 1, line.letters.size()});
  for (const std::string_view letter : line.letters) {
    held.bytes.append(letter);
    held.lengths.push_back(letter.size());
  }
}

// The lines held, played as a block, or one by one where there is only one.
void LineOutput::PlayHeld() {
  if (!held_) return;
  const std::unique_ptr<HeldBlock> held = std::move(held_);
  std::vector<std::string_view> letters;
  letters.reserve(held->lengths.size());
  for (std::size_t at = 0; const std::size_t length : held->lengths) {
    letters.emplace_back(held->bytes.data() + at, length);
    at += length;
  }
  std::vector<PlayedLine> lines;
  for (std::size_t first = 0; const HeldBlock::Line& line : held->lines) {
    lines.push_back({std::span(letters).subspan(first, line.letters), line.number});
    first += line.letters;
  }
  if (stopping_ || lines.empty()) return;
  stopping_ = !(lines.size() == 1 ? player_->Play(lines[0].letters, lines[0].number) : player_->PlayBlock(lines));
}

void LineOutput::Take(const AssembledLine& line) {
  if (stopping_) return;
  if (frames_.motd && line.number > 2) {
    if (line.part == LinePart::Whole || line.part == LinePart::First) {
      Notice(line.number, LineNoticeKind::PastMotd,
             "line " + std::to_string(line.number) + ": a MOTD has two lines; nothing is written for it");
    }
    return;
  }
  if (line.part == LinePart::Whole || line.part == LinePart::First) {
    noticeLine_ = line.number;
    lineWarned_ = false;
  }
  // A line too long to be held whole cannot be tried in each colouring.
  if (fitter_ && !InFrames() && player_ == nullptr && line.part != LinePart::Whole) {
    if (line.part != LinePart::First) return;
    Notice(line.number, LineNoticeKind::NoFit,
           Where() + " has more than " + std::to_string(HeldLetters(Options())) + " letters, more than " +
               frames_.fitName + " tries in each colouring; it is written empty");
    return Line({}, line.number - 1);
  }
  if (held_) {
    if (line.part == LinePart::Whole) return Hold(line);
    // Too long to play whole: what came before it plays, as a block if it is one.
    PlayHeld();
    if (stopping_) return;
  }
  if (player_ != nullptr && line.part == LinePart::Whole) return Play(line);
  if (InFrames() && player_ == nullptr) return LineFrames(line);
  switch (line.part) {
    case LinePart::Whole:
      if (line.verdict != LineVerdict::Coloured) Refuse(line);
      Line(line.letters, line.number - 1);
      break;
    case LinePart::First:
      SayLong(line.number, "line " + std::to_string(line.number));
      BeginParts(line.letters, line.number - 1);
      Part(line.letters);
      break;
    case LinePart::More:
      Part(line.letters);
      break;
    case LinePart::Last:
      Part(line.letters);
      EndParts();
      if (line.verdict != LineVerdict::Coloured) Refuse(line);
      break;
  }
}

// A line played in place: only whole lines, which a screen can hold; a longer one is written
// once, still, as it comes.
void LineOutput::Play(const AssembledLine& line) {
  if (line.verdict != LineVerdict::Coloured) Refuse(line);
  if (line.verdict == LineVerdict::TooLong) return;
  stopping_ = !player_->Play(line.letters, line.number - 1);
}

// A line as its frames: a line refused, or longer than a line in motion may be, gives none.
void LineOutput::LineFrames(const AssembledLine& line) {
  const std::string where = "line " + std::to_string(line.number);
  switch (line.part) {
    case LinePart::Whole:
      if (line.verdict != LineVerdict::Coloured) Refuse(line);
      if (line.verdict != LineVerdict::TooLong && !Frames(line.letters, line.number)) {
        Notice(line.number, LineNoticeKind::TooManyFrames, TooManyFrames(where));
      }
      break;
    case LinePart::First:
      Notice(line.number, LineNoticeKind::TooLongForFrames, TooLongForFrames(where));
      break;
    case LinePart::More:
    case LinePart::Last:
      break;
  }
}

// Says why a line is refused: one not valid UTF-8 is written all the same; one too long is
// written empty where whole, and where in parts ends where its fault was found, what came
// before written.
void LineOutput::Refuse(const AssembledLine& line) {
  const std::string where = "line " + std::to_string(line.number) + ": ";
  const std::size_t held = HeldLetters(Options());
  const std::string past = "past its first " + std::to_string(held) + " letters";
  const std::string bytes = std::to_string(MaxHeldBytes(held)) + " bytes";
  const LineNoticeKind kind = LineNoticeKind::TooManyBytes;
  if (line.verdict == LineVerdict::NotUtf8) {
    Notice(line.number, LineNoticeKind::NotUtf8, "line " + std::to_string(line.number) + NotUtf8Said());
  } else if (line.part == LinePart::Last) {
    Notice(line.number, kind,
           where + "a letter " + past + " takes more than " + bytes + "; its markup ends before that");
  } else if (Options().maxLetters == kEveryLetter) {
    Notice(line.number, kind, where + "its first " + std::to_string(held) + " letters take more than " + bytes);
  } else {
    Notice(line.number, kind,
           where + "the letters to colour (at most " + std::to_string(held) + ") take more than " + bytes);
  }
}

void LineOutput::Line(std::span<const std::string_view> letters, std::uint64_t line) {
  if (fitter_) return FitLine(letters, line);
  if (!markup_.WritesWhole(letters)) {
    BeginParts(letters.first(std::min(letters.size(), MaxLettersLimit)), line);
    Part(letters);
    EndParts();
    return;
  }
  Start();
  StartLine();
  char* begin = Room(markup_.LineBound(letters));
  Done(begin, markup_.WriteLine(begin, letters), true);
}

// A line in its finest colouring that fits, or, where none does, refused and written empty.
void LineOutput::FitLine(std::span<const std::string_view> letters, std::uint64_t line) {
  // Where the group is known without writing the line, it is written once, in place.
  const LineFitter::Found found = fitter_->GroupOf(letters);
  if (found.group) {
    Start();
    StartLine();
    MarkupWriter& writer = fitter_->WriterOf(*found.group);
    char* begin = Room(writer.LineBound(letters));
    return Done(begin, writer.WriteLine(begin, letters), true);
  }
  const std::optional<LineFitter::Fitted> fitted = found.known ? std::nullopt : fitter_->Fit(letters, line);
  const std::string_view empty = Options().format.emptyLine;
  if (!fitted) {
    const bool units = Options().format.lineLimit != 0;
    Notice(noticeLine_, LineNoticeKind::NoFit,
           Where() + " takes " + std::to_string(fitter_->Shortest()) + (units ? " UTF-16 units" : " characters") +
               " in its shortest colouring, more than " + frames_.fitName + " " + std::to_string(frames_.fit) +
               "; it is written empty");
  }
  const std::string_view markup = fitted ? fitted->markup : empty;
  Start();
  StartLine();
  char* begin = Room(markup.size());
  Done(begin, std::copy(markup.begin(), markup.end(), begin), true);
}

// The line being written, as a notice names it.
std::string LineOutput::Where() const {
  return noticeLine_ == 0 ? frames_.textName : "line " + std::to_string(noticeLine_);
}

// Says once a line, of its first frame that passes it, that a line passed the most units a line
// takes where it goes; for the first kMostLinesNamed such lines.
void LineOutput::LineEnded() {
  const std::size_t length = std::exchange(lineLength_, 0);
  if (length <= lineLimit_ || lineWarned_) return;
  lineWarned_ = true;
  std::string sentence = Where() + " takes " + std::to_string(length) + " UTF-16 units, more than the " +
                         std::to_string(lineLimit_) + " a line takes in " +
                         std::string(Options().format.lineLimitPlace) + "; " + frames_.fitName + " " +
                         std::to_string(lineLimit_) + " writes it in the finest colouring that fits, if one does";
  if (++linesNamed_ == kMostLinesNamed) {
    sentence += "; lines after it are not counted";
    lineLimit_ = 0;
  }
  Notice(noticeLine_, LineNoticeKind::LineLimit, std::move(sentence));
}

// A line in parts, in bounded room however long: the letters its ramp runs over, then each
// next run of its letters (those first ones included), then its end.
void LineOutput::BeginParts(std::span<const std::string_view> rampLetters, std::uint64_t line) {
  Start();
  StartLine();
  markup_.BeginParts(rampLetters, line);
}

void LineOutput::Part(std::span<const std::string_view> letters) {
  for (std::size_t done = 0; done < letters.size(); done += kPartLetters) {
    const std::span<const std::string_view> part = letters.subspan(done, std::min(kPartLetters, letters.size() - done));
    char* begin = Room(markup_.PartBound(part));
    Done(begin, markup_.WritePart(begin, part), false);
  }
}

void LineOutput::EndParts() {
  char* begin = Room(MarkupWriter::kEndBound);
  Done(begin, markup_.EndParts(begin), true);
}

// A whole line's frames, one a line, under the animation's head for TAB: that of the line
// numbered number. False, with nothing written, where they would hold too many letters.
bool LineOutput::Frames(std::span<const std::string_view> letters, unsigned long long number) {
  const LineLoop loop = LoopOf(markup_, letters, frames_.motion, number - 1);
  if (letters.size() * loop.Frames() > kMostFrameLetters) return false;
  Start();
  if (!frames_.yamlName.empty()) {
    const std::string name = frames_.yamlName + (number > 1 ? "-" + std::to_string(number) : "");
    const std::string head = TabAnimationHead(name, frames_.delay);
    out_.Write(head);
    Count(head);
  }
  if (frames_.motion == Motion::None) {
    Line(letters, number - 1);
    return true;
  }
  FrameWriter writer(markup_, letters, loop);
  for (std::size_t f = 0; f < writer.Frames() && !out_.Halted(); ++f) {
    StartLine();
    writer.Write(f, *this);
  }
  return true;
}

// Says once a run that a line (where names it) has more letters than a ramp runs over.
void LineOutput::SayLong(std::uint64_t line, std::string_view where) {
  if (saidLong_ || Options().width != 0) return;
  saidLong_ = true;
  Notice(line, LineNoticeKind::LongLine,
         std::string(where) + " has more than " + std::to_string(MaxLettersLimit) +
             " letters: the colours run over the first " + std::to_string(MaxLettersLimit) +
             ", and the letters past them take the last stop's colour");
}

// A room of its own for markup to be quoted: the output's room takes it once it is quoted.
char* LineOutput::QuoteRoom(std::size_t size) {
  if (scratchSize_ < size) {
    scratch_ = std::make_unique<char[]>(size);
    scratchSize_ = size;
  }
  return scratch_.get();
}

void LineOutput::QuotedDone(char* begin, char* end, bool endsLine) {
  const std::string_view markup(begin, static_cast<std::size_t>(end - begin));
  begin = out_.Reserve(markup.size() * kMostQuotedBytes + 2);
  end = PutQuotedText(begin, markup, quote_, valueStart_);
  valueStart_ = valueStart_ && markup.empty();
  if (endsLine && InQuotes(quote_)) *end++ = '"';
  if (endsLine && !frames_.motd) *end++ = '\n';
  Count({begin, static_cast<std::size_t>(end - begin)});
  out_.Commit(end);
}

void LineOutput::Start() {
  if (started_) return;
  started_ = true;
  if (!open_.empty()) FrameLine(open_);
}

// What comes before each line of output's markup: a TAB frame's dash, and the opening quote.
void LineOutput::StartLine() {
  if (quote_ == LineQuote::None) return;
  valueStart_ = true;
  const std::string start = frames_.motd       ? std::string(motdLines_++ == 0 ? kMotdKey : kMotdLineBreak)
                            : InQuotes(quote_) ? std::string(linePrefix_) + "\""
                                               : std::string();
  out_.Write(start);
  Count(start);
}

void LineOutput::FrameLine(std::string_view line) {
  out_.Write(line);
  out_.Write("\n");
  Count(line);
  Count("\n");
}

void LineOutput::CountTowardsLimit(std::string_view written) {
  for (const char byte : written) characters_ += (static_cast<unsigned char>(byte) & 0xC0) != 0x80;
  if (characters_ > limit_ + 1) {  // the line feed that ends the output is not the message's
    warned_ = true;
    Notice(0, LineNoticeKind::MessageLimit, MessageLimitPassed(Options().format));
  }
}

}  // namespace tintwright
