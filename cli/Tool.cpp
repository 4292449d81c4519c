#include "cli/Tool.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cli/LineAssembler.h"
#include "cli/LineReader.h"
#include "cli/Messages.h"
#include "cli/Options.h"
#include "cli/Play.h"
#include "cli/Recolourer.h"
#include "markup/frames/GenerateFrames.h"
#include "markup/line/LengthMeter.h"
#include "markup/core/Letters.h"
#include "markup/line/MarkupWriter.h"
#include "markup/line/Recolour.h"
#include "tintwright/Version.h"

namespace tintwright {
namespace {

// The letters of a line held at once: those --letters asks for, or those a ramp runs over.
std::size_t HeldLetters(const MarkupOptions& options) {
  return options.maxLetters == kEveryLetter ? MaxLettersLimit : options.maxLetters;
}

// Writes lines of markup, framed as one message where the format asks for it, and says once
// when that message passes the most characters its readers take. Each line goes out as it is,
// or in quotes; with a motion, as its frames, or as a TAB animation of them.
class MarkupOutput {
 public:
  MarkupOutput(const MarkupOptions& options, const FrameOptions& frames, OutputWriter& out, OutputWriter& errors)
      : markup_(options), frames_(frames), out_(out), errors_(errors) {
    if (!options.custom) {
      open_ = options.format.outputOpen;
      close_ = options.format.outputClose;
      limit_ = options.format.messageLimit;
    }
    quote_ = frames.yamlName.empty() ? frames.quote : LineQuote::Yaml;
    if (!frames.yamlName.empty()) linePrefix_ = kTabFrameStart;
  }

  const MarkupOptions& Options() const { return markup_.Options(); }
  MarkupWriter& Writer() { return markup_; }
  // Writes out what has been written so far, so that a message after it comes in its place.
  void Flush() { out_.Flush(); }
  // Says message on standard error, after what has been written so far.
  void Say(std::string_view message) {
    Flush();
    ReportError(errors_, message);
  }

  // A whole line.
  // A whole line, line its number from 0.
  void Line(std::span<const std::string_view> letters, std::uint64_t line) {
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

  // A line in parts, in bounded room however long: the letters its ramp runs over, then each
  // next run of its letters (those first ones included), then its end.
  void BeginParts(std::span<const std::string_view> rampLetters, std::uint64_t line) {
    Start();
    StartLine();
    markup_.BeginParts(rampLetters, line);
  }
  void Part(std::span<const std::string_view> letters) {
    for (std::size_t done = 0; done < letters.size(); done += kPartLetters) {
      const std::span<const std::string_view> part = letters.subspan(done, std::min(kPartLetters, letters.size() - done));
      char* begin = Room(markup_.PartBound(part));
      Done(begin, markup_.WritePart(begin, part), false);
    }
  }
  void EndParts() {
    char* begin = Room(MarkupWriter::kEndBound);
    Done(begin, markup_.EndParts(begin), true);
  }

  // A whole line's frames, one a line, under the animation's head for TAB: that of the line
  // numbered number. False, with nothing written, where they would hold too many letters.
  bool Frames(std::span<const std::string_view> letters, unsigned long long number) {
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
    for (std::size_t f = 0; f < writer.Frames() && !out_.Stopped() && !out_.Failed(); ++f) {
      StartLine();
      writer.Write(f, *this);
    }
    return true;
  }

  // Says once a run that a line (where names it) has more letters than a ramp runs over.
  void SayLong(std::string_view where) {
    if (saidLong_ || Options().width != 0) return;
    saidLong_ = true;
    Flush();
    ReportError(errors_, std::string(where) + " has more than " + std::to_string(MaxLettersLimit) + " letters: the colours run over the first " +
                std::to_string(MaxLettersLimit) + ", and the letters past them take the last stop's colour");
  }

  // Ends the frame, if a line was written.
  void End() {
    if (started_ && !close_.empty()) FrameLine(close_);
  }

  // Room for size bytes of a line's markup (and its line feed), to be handed on by Done before
  // the next: the output's own room, or a room of its own where the markup is quoted first.
  char* Room(std::size_t size) {
    if (quote_ == LineQuote::None) return out_.Reserve(size + 1);
    if (scratchSize_ < size) {
      scratch_ = std::make_unique<char[]>(size);
      scratchSize_ = size;
    }
    return scratch_.get();
  }
  // Hands on the markup written at begin .. end in Room's room; a line's last piece ends it.
  void Done(char* begin, char* end, bool endsLine) {
    if (quote_ != LineQuote::None) {
      const std::string_view markup(begin, static_cast<std::size_t>(end - begin));
      begin = out_.Reserve(markup.size() * kMostQuotedBytes + 2);
      end = PutQuotedText(begin, markup, quote_);
      if (endsLine) *end++ = '"';
    }
    if (endsLine) *end++ = '\n';
    Count({begin, static_cast<std::size_t>(end - begin)});
    out_.Commit(end);
  }

 private:
  // Letters written in one go when a line is written in parts: as many as the reader hands over.
  static constexpr std::size_t kPartLetters = LineAssembler::kPartLetters;

  void Start() {
    if (started_) return;
    started_ = true;
    if (!open_.empty()) FrameLine(open_);
  }

  // What comes before each line of output's markup: a TAB frame's dash, and the opening quote.
  void StartLine() {
    if (quote_ == LineQuote::None) return;
    const std::string start = std::string(linePrefix_) + "\"";
    out_.Write(start);
    Count(start);
  }

  void FrameLine(std::string_view line) {
    out_.Write(line);
    out_.Write("\n");
    Count(line);
    Count("\n");
  }

  void Count(std::string_view written) {
    if (limit_ == 0 || warned_) return;
    for (const char byte : written) characters_ += (static_cast<unsigned char>(byte) & 0xC0) != 0x80;
    if (characters_ > limit_ + 1) {  // the line feed that ends the output is not the message's
      warned_ = true;
      Flush();  // what passed it first, where both go to one terminal
      ReportError(errors_, MessageLimitPassed(Options().format));
    }
  }

  MarkupWriter markup_;
  FrameOptions frames_;
  OutputWriter& out_;
  OutputWriter& errors_;
  std::string_view open_, close_;
  LineQuote quote_ = LineQuote::None;
  std::string_view linePrefix_;
  std::unique_ptr<char[]> scratch_;
  std::size_t scratchSize_ = 0;
  std::size_t limit_ = 0;
  std::size_t characters_ = 0;
  bool started_ = false;
  bool warned_ = false;
  bool saidLong_ = false;
};

// Whether lines go out as frames (or as TAB animations), which takes each line whole.
bool InFrames(const FrameOptions& frames) { return frames.motion != Motion::None || !frames.yamlName.empty(); }

// What a run says of a line in motion it cannot write: where names the line.
std::string TooManyFrames(const std::string& where) {
  return where + ": its frames would hold more than " + std::to_string(kMostFrameLetters) +
         " letters; nothing is written for it";
}
std::string TooLongForFrames(const std::string& where) {
  return where + " has more than " + std::to_string(MaxLettersLimit) +
         " letters, the most a line in motion takes; nothing is written for it";
}

// Writes each assembled line's markup, or reports why a line is refused and writes the
// format's empty line in its place, so that output lines stay aligned with input lines.
class LineColourer {
 public:
  LineColourer(MarkupOutput& markup, bool inFrames, LinePlayer* player)
      : markup_(markup), inFrames_(inFrames), player_(player) {}

  void operator()(const AssembledLine& line) {
    if (stopping_) return;
    if (player_ != nullptr && line.part == LinePart::Whole) return Play(line);
    if (inFrames_ && player_ == nullptr) return Frames(line);
    switch (line.part) {
      case LinePart::Whole:
        if (line.verdict != LineVerdict::Coloured) Refuse(line);
        markup_.Line(line.letters, line.number - 1);
        break;
      case LinePart::First:
        markup_.SayLong("line " + std::to_string(line.number));
        markup_.BeginParts(line.letters, line.number - 1);
        markup_.Part(line.letters);
        break;
      case LinePart::More: markup_.Part(line.letters); break;
      case LinePart::Last:
        markup_.Part(line.letters);
        markup_.EndParts();
        if (line.verdict != LineVerdict::Coloured) Refuse(line);
        break;
    }
  }
  bool AnyRefused() const { return anyRefused_; }

 private:
  // A line played in place: only whole lines, which a screen can hold; a longer one is written
  // once, still, as it comes.
  void Play(const AssembledLine& line) {
    if (line.verdict != LineVerdict::Coloured) {
      Refuse(line);
      return;
    }
    stopping_ = !player_->Play(line.letters, line.number - 1);
  }

  // A line as its frames: a line refused, or longer than a line in motion may be, gives none.
  void Frames(const AssembledLine& line) {
    const std::string where = "line " + std::to_string(line.number);
    switch (line.part) {
      case LinePart::Whole:
        if (line.verdict != LineVerdict::Coloured) {
          Refuse(line);
        } else if (!markup_.Frames(line.letters, line.number)) {
          anyRefused_ = true;
          markup_.Say(TooManyFrames(where));
        }
        break;
      case LinePart::First:
        anyRefused_ = true;
        markup_.Say(TooLongForFrames(where));
        break;
      case LinePart::More:
      case LinePart::Last: break;
    }
  }

  // Says why a line is refused: a whole one is written empty, one in parts ends where its
  // fault was found, what came before written.
  void Refuse(const AssembledLine& line) {
    anyRefused_ = true;
    const std::string where = "line " + std::to_string(line.number) + ": ";
    const std::size_t held = HeldLetters(markup_.Options());
    const std::string past = "past its first " + std::to_string(held) + " letters";
    const std::string bytes = std::to_string(MaxHeldBytes(held)) + " bytes";
    if (line.part == LinePart::Last) {
      markup_.Say(where + (line.verdict == LineVerdict::NotUtf8 ? "not valid UTF-8 " + past
                                                                 : "a letter " + past + " takes more than " + bytes) +
                  "; its markup ends before that");
    } else if (line.verdict == LineVerdict::NotUtf8) {
      markup_.Say(where + "not valid UTF-8");
    } else if (markup_.Options().maxLetters == kEveryLetter) {
      markup_.Say(where + "its first " + std::to_string(held) + " letters take more than " + bytes);
    } else {
      markup_.Say(where + "the letters to colour (at most " + std::to_string(held) + ") take more than " + bytes);
    }
  }

  MarkupOutput& markup_;
  bool inFrames_;
  LinePlayer* player_;
  bool anyRefused_ = false;
  bool stopping_ = false;  // the player was stopped: nothing more is written
};

// What a run has beside its options: where to read, where to write, and the terminal.
struct Run {
  const ToolOptions& options;
  OutputWriter& out;
  OutputWriter& errors;
  Screen* screen;  // null: no terminal, no signals (the page)
};

// The player of a run that plays its lines, if it does.
std::unique_ptr<LinePlayer> PlayerOf(const Run& run, MarkupOutput& markup) {
  if (run.options.playRounds == 0 || run.screen == nullptr) return nullptr;
  return std::make_unique<LinePlayer>(markup.Writer(), run.out, *run.screen, run.options.frames.motion,
                                      run.options.frames.delay, run.options.playRounds);
}

int ColourText(const std::string& text, const Run& run) {
  const MarkupOptions& options = run.options.markup;
  const FrameOptions& frames = run.options.frames;
  MarkupOutput markup(options, frames, run.out, run.errors);
  if (!IsValidUtf8(text)) {
    markup.Say("TEXT is not valid UTF-8");
    if (!InFrames(frames) && run.options.playRounds == 0) markup.Line({}, 0);
    markup.End();
    return 1;
  }
  const std::string recoloured = options.recolour ? StripCodes(text, options.format) : std::string();
  const std::vector<std::string_view> letters = SplitLetters(options.recolour ? recoloured : text, options.maxLetters);
  int status = 0;
  const auto player = PlayerOf(run, markup);
  if (player && letters.size() <= MaxLettersLimit) {
    player->Play(letters, 0);
  } else if (InFrames(frames) && !player) {
    if (letters.size() > MaxLettersLimit) {
      markup.Say(TooLongForFrames("TEXT"));
      status = 1;
    } else if (!markup.Frames(letters, 1)) {
      markup.Say(TooManyFrames("TEXT"));
      status = 1;
    }
  } else {
    if (letters.size() > MaxLettersLimit) markup.SayLong("TEXT");
    markup.Line(letters, 0);
  }
  markup.End();
  return status;
}

// The lines of input: a file descriptor read as it fills, or, without one (-1), text.
int ColourLines(const Run& run, int input, std::string_view text = {}) {
  const MarkupOptions& options = run.options.markup;
  MarkupOutput markup(options, run.options.frames, run.out, run.errors);
  const auto player = PlayerOf(run, markup);
  LineColourer colourer(markup, InFrames(run.options.frames), player.get());
  const std::size_t held = HeldLetters(options);
  LineAssembler lines(held, MaxHeldBytes(held), [&colourer](const AssembledLine& line) { colourer(line); },
                      options.maxLetters == kEveryLetter);
  // With --recolour, each line's codes are taken out before it is cut into letters.
  std::optional<Recolourer> recolourer;
  if (options.recolour) recolourer.emplace(options.format, lines);
  ByteSink& sink = recolourer ? static_cast<ByteSink&>(*recolourer) : lines;
  if (input < 0) {
    sink.Feed(text, true);
    markup.End();
    return colourer.AnyRefused() ? 1 : 0;
  }
  // On the heap: its buffer is more than the page's whole stack.
  const auto reader = std::make_unique<LineReader>(input, sink);
  if (run.screen != nullptr) reader->StopOn(run.screen->StopFlag());
  // Whoever reads the output line by line gets each line before the tool waits for more input.
  while (reader->ReadSome() && !run.out.Failed() && !run.out.Stopped()) {
    if (!reader->MoreReady()) run.out.Flush();
  }
  markup.End();
  if (reader->Error() != 0 && !run.out.Failed()) {
    markup.Say(std::string("cannot read standard input: ") + std::strerror(reader->Error()));
    return 1;
  }
  return colourer.AnyRefused() ? 1 : 0;
}

// Whether a format is written for a terminal: its escape sequences must be left whole and
// reset however the run ends.
bool ForTerminal(const MarkupOptions& options) {
  return !options.custom &&
         (options.format.escape == LetterEscape::Terminal || options.format.escape == LetterEscape::Discord);
}

}  // namespace

int WriteText(const Settings& settings, OutputWriter& out, OutputWriter& errors) {
  const ToolOptions options = ToolOptionsOf(settings);
  const Run run{options, out, errors, nullptr};
  const int status = settings.lines ? ColourLines(run, -1, settings.text.value_or(""))
                                    : ColourText(settings.text.value_or(""), run);
  out.Flush();
  return status;
}

int RunTool(std::span<const std::string_view> args, int input, OutputWriter& out, OutputWriter& errors,
            Screen* screen) {
  const ParsedArguments parsed = ParseArguments(args);
  const auto usageError = [&errors](std::string_view message) {
    ReportError(errors, message);
    errors.Write(TryHelpLine());
    errors.Flush();
    return 2;
  };
  if (!parsed.options) return usageError(parsed.error);
  const ToolOptions& options = *parsed.options;
  if (!options.notice.empty()) {
    ReportError(errors, options.notice);
    errors.Flush();
  }
  const bool playing = options.action == ToolAction::Colour && options.playRounds != 0;
  if (playing && (screen == nullptr || !screen->IsTerminal())) {
    return usageError("--play plays lines on a terminal, and standard output is none: write the frames with "
                      "--animate instead");
  }
  const bool guarded = options.action == ToolAction::Colour && ForTerminal(options.markup) && screen != nullptr;
  if (guarded) {
    screen->CatchStops();
    out.StopOn(screen->StopFlag());
  }
  // However the run ends, a terminal is left as it was found: no sequence cut in half, the
  // colours reset, the cursor shown.
  const auto leaveTerminal = [&] {
    if (guarded) out.EndCut(playing ? std::string(LinePlayer::kShowCursor) + "\x1b[0m" : "\x1b[0m");
  };
  int status = 0;
  switch (options.action) {
    case ToolAction::Help: out.Write(Usage()); break;
    case ToolAction::ListPresets: out.Write(PresetListing(options.presetsAsJson)); break;
    case ToolAction::Version: out.Write(std::string("Tintwright ") + kTintwrightVersion + "\n"); break;
    case ToolAction::Colour: {
      const Run run{options, out, errors, screen};
      status = options.text ? ColourText(*options.text, run) : ColourLines(run, input);
      break;
    }
  }
  const bool flushed = out.Flush();
  if (const int signal = guarded ? *screen->StopFlag() : 0; signal != 0) {
    leaveTerminal();
    return 128 + signal;
  }
  if (!flushed) {
    leaveTerminal();
    ReportError(errors, std::string("cannot write standard output: ") + std::strerror(out.Error()));
    return 1;
  }
  return status;
}

}  // namespace tintwright
