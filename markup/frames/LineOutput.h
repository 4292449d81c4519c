#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "markup/frames/GenerateFrames.h"
#include "markup/frames/InPlace.h"
#include "markup/frames/LineAssembler.h"
#include "markup/frames/Recolourer.h"
#include "markup/line/LineFit.h"
#include "markup/line/MarkupWriter.h"

namespace tintwright {

// Where lines of output go: the tool's standard output, or a string for the page. Writing is
// in rooms reserved, so that markup is written in place, with no copy.
class LineSink {
 public:
  virtual ~LineSink() = default;
  // Room for at least size bytes, to be ended by Commit before the next call.
  virtual char* Reserve(std::size_t size) = 0;
  // Ends what was written into the room at end.
  virtual void Commit(char* end) = 0;
  virtual void Write(std::string_view bytes) = 0;
  // Hands on everything written so far, so that a message said next comes after it. False
  // once the sink has failed.
  virtual bool Flush() = 0;
  // Whether the sink takes nothing more: it failed, or was stopped.
  virtual bool Halted() const = 0;
};

// Appends lines to a string.
class StringSink final : public LineSink {
 public:
  explicit StringSink(std::string& into) : into_(into) {}
  char* Reserve(std::size_t size) override {
    const std::size_t used = into_.size();
    into_.resize(used + size);
    return into_.data() + used;
  }
  void Commit(char* end) override { into_.resize(static_cast<std::size_t>(end - into_.data())); }
  void Write(std::string_view bytes) override { into_.append(bytes); }
  bool Flush() override { return true; }
  bool Halted() const override { return false; }

 private:
  std::string& into_;
};

// What the output says of a line beside its markup: why it was refused, or, for the last two,
// what to know of a line written all the same.
enum class LineNoticeKind : unsigned char {
  NotUtf8,           // written with U+FFFD for each ill-formed sequence
  TooManyBytes,      // its letters to colour take more bytes than are held at once
  TooManyFrames,     // in motion: its frames would hold too many letters; nothing written
  TooLongForFrames,  // in motion: more letters than a line in motion takes; nothing written
  PastMotd,          // a MOTD's third line or later: nothing written
  LongLine,          // more letters than a ramp runs over: the rest take the last colour
  MessageLimit,      // the output passed the most characters one message of the format takes
  LineLimit,         // a line passed the most UTF-16 units a line of the format takes where it goes
  NoFit,             // with a fit: its markup is longer than the fit in every colouring; written empty
};

struct LineNotice {
  std::uint64_t line = 0;  // from 1; 0: the text given whole, or the output as a whole
  LineNoticeKind kind = LineNoticeKind::NotUtf8;
  std::string sentence;  // as the tool says it, after its name
  // Whether the line was refused, all or part of it: the tool then ends with status 1.
  bool Refused() const {
    return kind != LineNoticeKind::LongLine && kind != LineNoticeKind::MessageLimit &&
           kind != LineNoticeKind::LineLimit;
  }
};

// The most lines said to pass the units a line takes where it goes: past them, lines are not
// counted, so that a long input is not slowed by a sentence for each.
inline constexpr std::size_t kMostLinesNamed = 10;

// A line among lines played together: its letters and its number from 0.
struct PlayedLine {
  std::span<const std::string_view> letters;
  std::uint64_t number = 0;
};

// Plays a whole line, or lines that stand one under the other, in place rather than writing
// them: the terminal's --play.
class LinePlay {
 public:
  virtual ~LinePlay() = default;
  // Plays a line, line its number from 0. False when the run must stop.
  virtual bool Play(std::span<const std::string_view> letters, std::uint64_t line) = 0;
  // Plays lines as one block, all of them moving at once. False when the run must stop.
  virtual bool PlayBlock(std::span<const PlayedLine> lines) = 0;
};

// The letters of a line held at once: those --letters asks for, or those a ramp runs over.
std::size_t HeldLetters(const MarkupOptions& options);

// Writes lines of markup to a sink, framed as one message where the format asks for it, and
// notes once when that message passes the most characters its readers take, and each line
// that passes the most units a line takes where the format's lines go. Each line goes
// out as it is, or in quotes; with a motion, as its frames, or as a TAB animation of them; or
// it is handed to a player. A line refused is noted by its number, and written as the
// format's empty line where it goes out still, so that output lines stay aligned with input
// lines; one not valid UTF-8 is noted too, and written with U+FFFD in place of each
// ill-formed sequence. As a MOTD, the first two lines are one line of output, motd= and their
// values joined by kMotdLineBreak, and a later line is refused. With a fit, each still line is
// written in its finest colouring that fits, or refused. Every notice comes after the output
// written before it has been flushed.
class LineOutput {
 public:
  using OnNotice = std::function<void(const LineNotice&)>;

  LineOutput(const MarkupOptions& options, const FrameOptions& frames, LineSink& out, OnNotice onNotice);
  ~LineOutput();
  LineOutput(const LineOutput&) = delete;
  LineOutput& operator=(const LineOutput&) = delete;

  const MarkupOptions& Options() const { return markup_.Options(); }
  // The writer of the lines' markup, for a player to write frames with.
  MarkupWriter& Writer() { return markup_; }
  // From now on whole lines are played rather than written (null: written).
  void PlayWith(LinePlay* player) { player_ = player; }

  // One text, as one line whatever it holds.
  void Text(std::string_view text);
  // Lines of input as they come, in bytes, to be fed in pieces; the last piece at its end.
  ByteSink& Input();
  // Each line of text, as Input takes it.
  void Lines(std::string_view text) { Input().Feed(text, true); }
  // The lines of a whole input, as Lines takes them, played as one block where whole lines are
  // played: text art moves as one. A line too long to be played whole ends the block: the
  // lines before it play, and it is written as Lines would write it.
  void Block(std::string_view text);
  // Ends the output: closes the message's frame, if a line was written.
  void End();
  // Begins a new output to the same sink, as a new LineOutput would, keeping only the colours
  // the writer has worked out: many texts, each an output of its own, at the pace of lines.
  void Restart();

  bool AnyRefused() const { return anyRefused_; }
  // Notes a line of input that is not valid UTF-8, numbered from 1.
  void NotUtf8(std::uint64_t line);
  // What leaves a terminal as the input recoloured in place found it (InPlaceRecolourer).
  std::string LeaveAsFound() const { return inPlace_ ? inPlace_->LeaveAsFound() : std::string(); }

  // An assembled line, or a part of one.
  void Take(const AssembledLine& line);

  // Used by FrameWriter: room for size bytes of a line's markup (and its line feed), and what
  // was written in it.
  char* Room(std::size_t size) { return quote_ == LineQuote::None ? out_.Reserve(size + 1) : QuoteRoom(size); }
  void Done(char* begin, char* end, bool endsLine) {
    if (quote_ != LineQuote::None) return QuotedDone(begin, end, endsLine);
    if (lineLimit_ != 0) lineLength_ += LineLength({begin, static_cast<std::size_t>(end - begin)}, Options().format);
    if (endsLine) *end++ = '\n';
    Count({begin, static_cast<std::size_t>(end - begin)});
    out_.Commit(end);
    if (endsLine && lineLimit_ != 0) LineEnded();
  }

 private:
  void Start();
  void StartLine();
  void FrameLine(std::string_view line);
  // Counts the characters written where the format's message has a limit.
  void Count(std::string_view written) {
    if (limit_ != 0 && !warned_) CountTowardsLimit(written);
  }
  void CountTowardsLimit(std::string_view written);
  // Room where the markup is quoted first, and the quoted markup handed on.
  char* QuoteRoom(std::size_t size);
  void QuotedDone(char* begin, char* end, bool endsLine);
  void Notice(std::uint64_t line, LineNoticeKind kind, std::string sentence);

  void Line(std::span<const std::string_view> letters, std::uint64_t line);
  void FitLine(std::span<const std::string_view> letters, std::uint64_t line);
  void LineEnded();
  std::string Where() const;
  void BeginParts(std::span<const std::string_view> rampLetters, std::uint64_t line);
  void Part(std::span<const std::string_view> letters);
  void EndParts();
  bool Frames(std::span<const std::string_view> letters, unsigned long long number);
  void SayLong(std::uint64_t line, std::string_view where);

  void Play(const AssembledLine& line);
  void Hold(const AssembledLine& line);
  void PlayHeld();
  void LineFrames(const AssembledLine& line);
  void Refuse(const AssembledLine& line);
  bool InFrames() const { return inFrames_; }

  MarkupWriter markup_;
  FrameOptions frames_;
  LineSink& out_;
  OnNotice onNotice_;
  LinePlay* player_ = nullptr;
  struct HeldBlock;
  std::unique_ptr<HeldBlock> held_;  // the lines of a block, while it is read
  std::string_view open_, close_;
  LineQuote quote_ = LineQuote::None;
  std::string_view linePrefix_;
  bool valueStart_ = false;      // the next markup quoted as properties begins a value (or a MOTD's line)
  std::uint64_t motdLines_ = 0;  // lines of the MOTD begun
  std::unique_ptr<char[]> scratch_;
  std::size_t scratchSize_ = 0;
  std::size_t limit_ = 0;
  std::size_t characters_ = 0;
  std::unique_ptr<LineFitter> fitter_;
  std::size_t lineLimit_ = 0;     // the most units a line takes where lines go, where it is watched
  std::size_t lineLength_ = 0;    // the units of the line being written so far
  std::uint64_t noticeLine_ = 0;  // the number a notice gives the line being written: 0 the text
  bool lineWarned_ = false;       // its length was said (a line in motion has many frames)
  std::size_t linesNamed_ = 0;    // lines said to pass it, at most kMostLinesNamed
  std::unique_ptr<LineAssembler> lines_;
  std::optional<Recolourer> recolourer_;
  std::unique_ptr<InPlaceRecolourer> inPlace_;
  bool inFrames_;  // lines go out as frames (or as TAB animations), which takes each line whole
  bool started_ = false;
  bool warned_ = false;
  bool saidLong_ = false;
  bool anyRefused_ = false;
  bool stopping_ = false;  // the player was stopped: nothing more is written
};

}  // namespace tintwright
