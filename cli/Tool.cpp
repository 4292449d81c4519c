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
#include "cli/Recolourer.h"
#include "markup/LengthMeter.h"
#include "markup/Letters.h"
#include "markup/MarkupWriter.h"
#include "markup/Recolour.h"
#include "tintwright/Version.h"

namespace tintwright {
namespace {

// The letters of a line held at once: those --letters asks for, or those a ramp runs over.
std::size_t HeldLetters(const MarkupOptions& options) {
  return options.maxLetters == kEveryLetter ? MaxLettersLimit : options.maxLetters;
}

// Writes lines of markup, framed as one message where the format asks for it, and says once
// when that message passes the most characters its readers take.
class MarkupOutput {
 public:
  MarkupOutput(const MarkupOptions& options, OutputWriter& out, OutputWriter& errors)
      : markup_(options), out_(out), errors_(errors) {
    if (!options.custom) {
      open_ = options.format.outputOpen;
      close_ = options.format.outputClose;
      limit_ = options.format.messageLimit;
    }
  }

  const MarkupOptions& Options() const { return markup_.Options(); }
  // Writes out what has been written so far, so that a message after it comes in its place.
  void Flush() { out_.Flush(); }
  // Says message on standard error, after what has been written so far.
  void Say(std::string_view message) {
    Flush();
    ReportError(errors_, message);
  }

  // A whole line, line its number from 0.
  void Line(std::span<const std::string_view> letters, std::uint64_t line) {
    if (!markup_.WritesWhole(letters)) {
      BeginParts(letters.first(std::min(letters.size(), MaxLettersLimit)), line);
      Part(letters);
      EndParts();
      return;
    }
    Start();
    char* begin = out_.Reserve(markup_.LineBound(letters) + 1);
    char* end = markup_.WriteLine(begin, letters);
    *end++ = '\n';
    Count({begin, static_cast<std::size_t>(end - begin)});
    out_.Commit(end);
  }

  // A line in parts, in bounded room however long: the letters its ramp runs over, then each
  // next run of its letters (those first ones included), then its end.
  void BeginParts(std::span<const std::string_view> rampLetters, std::uint64_t line) {
    Start();
    markup_.BeginParts(rampLetters, line);
  }
  void Part(std::span<const std::string_view> letters) {
    for (std::size_t done = 0; done < letters.size(); done += kPartLetters) {
      const std::span<const std::string_view> part = letters.subspan(done, std::min(kPartLetters, letters.size() - done));
      char* begin = out_.Reserve(markup_.PartBound(part));
      char* end = markup_.WritePart(begin, part);
      Count({begin, static_cast<std::size_t>(end - begin)});
      out_.Commit(end);
    }
  }
  void EndParts() {
    char* begin = out_.Reserve(MarkupWriter::kEndBound + 1);
    char* end = markup_.EndParts(begin);
    *end++ = '\n';
    Count({begin, static_cast<std::size_t>(end - begin)});
    out_.Commit(end);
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

 private:
  // Letters written in one go when a line is written in parts: as many as the reader hands over.
  static constexpr std::size_t kPartLetters = LineAssembler::kPartLetters;

  void Start() {
    if (started_) return;
    started_ = true;
    if (!open_.empty()) FrameLine(open_);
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
  OutputWriter& out_;
  OutputWriter& errors_;
  std::string_view open_, close_;
  std::size_t limit_ = 0;
  std::size_t characters_ = 0;
  bool started_ = false;
  bool warned_ = false;
  bool saidLong_ = false;
};

// Writes each assembled line's markup, or reports why a line is refused and writes the
// format's empty line in its place, so that output lines stay aligned with input lines.
class LineColourer {
 public:
  explicit LineColourer(MarkupOutput& markup) : markup_(markup) {}

  void operator()(const AssembledLine& line) {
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
  bool anyRefused_ = false;
};

int ColourText(const std::string& text, const MarkupOptions& options, OutputWriter& out, OutputWriter& errors) {
  int status = 0;
  MarkupOutput markup(options, out, errors);
  if (IsValidUtf8(text)) {
    const std::string recoloured = options.recolour ? StripCodes(text, options.format) : std::string();
    const std::vector<std::string_view> letters = SplitLetters(options.recolour ? recoloured : text, options.maxLetters);
    if (letters.size() > MaxLettersLimit) markup.SayLong("TEXT");
    markup.Line(letters, 0);
  } else {
    markup.Say("TEXT is not valid UTF-8");
    markup.Line({}, 0);
    status = 1;
  }
  markup.End();
  return status;
}

int ColourLines(const MarkupOptions& options, int input, OutputWriter& out, OutputWriter& errors) {
  MarkupOutput markup(options, out, errors);
  LineColourer colourer(markup);
  const std::size_t held = HeldLetters(options);
  LineAssembler lines(held, MaxHeldBytes(held), [&colourer](const AssembledLine& line) { colourer(line); },
                      options.maxLetters == kEveryLetter);
  // With --recolour, each line's codes are taken out before it is cut into letters.
  std::optional<Recolourer> recolourer;
  if (options.recolour) recolourer.emplace(options.format, lines);
  // On the heap: its buffer is more than the page's whole stack.
  const auto reader = std::make_unique<LineReader>(input, recolourer ? static_cast<ByteSink&>(*recolourer) : lines);
  // Whoever reads the output line by line gets each line before the tool waits for more input.
  while (reader->ReadSome() && !out.Failed()) {
    if (!reader->MoreReady()) out.Flush();
  }
  markup.End();
  if (reader->Error() != 0 && !out.Failed()) {
    markup.Say(std::string("cannot read standard input: ") + std::strerror(reader->Error()));
    return 1;
  }
  return colourer.AnyRefused() ? 1 : 0;
}

}  // namespace

int RunTool(std::span<const std::string_view> args, int input, OutputWriter& out, OutputWriter& errors) {
  const ParsedArguments parsed = ParseArguments(args);
  if (!parsed.options) {
    ReportError(errors, parsed.error);
    errors.Write(TryHelpLine());
    errors.Flush();
    return 2;
  }
  const ToolOptions& options = *parsed.options;
  if (!options.notice.empty()) {
    ReportError(errors, options.notice);
    errors.Flush();
  }
  int status = 0;
  switch (options.action) {
    case ToolAction::Help: out.Write(Usage()); break;
    case ToolAction::ListPresets: out.Write(PresetListing(options.presetsAsJson)); break;
    case ToolAction::Version: out.Write(std::string("Tintwright ") + kTintwrightVersion + "\n"); break;
    case ToolAction::Colour:
      status = options.text ? ColourText(*options.text, options.markup, out, errors)
                            : ColourLines(options.markup, input, out, errors);
      break;
  }
  if (!out.Flush()) {
    ReportError(errors, std::string("cannot write standard output: ") + std::strerror(out.Error()));
    return 1;
  }
  return status;
}

}  // namespace tintwright
