// tintwright-markup: the gradient markup engine for scripts and batch work.

#include <unistd.h>

#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "cli/LineAssembler.h"
#include "cli/LineReader.h"
#include "cli/Messages.h"
#include "cli/Options.h"
#include "cli/OutputWriter.h"
#include "markup/Letters.h"
#include "markup/MarkupWriter.h"
#include "tintwright/Version.h"

namespace tintwright {
namespace {

// Writes lines of markup, framed as one message where the format asks for it, and says once
// when that message passes the most characters its readers take.
class MarkupOutput {
 public:
  MarkupOutput(const MarkupOptions& options, OutputWriter& out) : markup_(options), out_(out) {
    if (!options.custom) {
      open_ = options.format.outputOpen;
      close_ = options.format.outputClose;
      limit_ = options.format.messageLimit;
    }
  }

  const MarkupOptions& Options() const { return markup_.Options(); }
  // Writes out what has been written so far, so that a message after it comes in its place.
  void Flush() { out_.Flush(); }

  void Line(std::span<const std::string_view> letters) {
    if (!started_) {
      started_ = true;
      if (!open_.empty()) FrameLine(open_);
    }
    char* begin = out_.Reserve(markup_.LineBound(letters) + 1);
    char* end = markup_.WriteLine(begin, letters);
    *end++ = '\n';
    Count({begin, end});
    out_.Commit(end);
  }

  // Ends the frame, if a line was written.
  void End() {
    if (started_ && !close_.empty()) FrameLine(close_);
  }

 private:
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
      ReportError("the " + std::string(Options().format.name) + " message passes " + std::to_string(limit_) +
                  " characters, the most one message takes");
    }
  }

  MarkupWriter markup_;
  OutputWriter& out_;
  std::string_view open_, close_;
  std::size_t limit_ = 0;
  std::size_t characters_ = 0;
  bool started_ = false;
  bool warned_ = false;
};

// Writes each assembled line's markup, or reports why a line is refused and writes the
// format's empty line in its place, so that output lines stay aligned with input lines.
class LineColourer {
 public:
  explicit LineColourer(MarkupOutput& markup) : markup_(markup) {}

  void operator()(const AssembledLine& line) {
    if (line.verdict != LineVerdict::Coloured) Refuse(line);
    markup_.Line(line.letters);
  }
  bool AnyRefused() const { return anyRefused_; }

 private:
  void Refuse(const AssembledLine& line) {
    anyRefused_ = true;
    markup_.Flush();  // the lines before it first, where both go to one terminal
    const std::string where = "line " + std::to_string(line.number) + ": ";
    if (line.verdict == LineVerdict::NotUtf8) {
      ReportError(where + "not valid UTF-8");
    } else {
      const std::size_t most = markup_.Options().maxLetters;
      ReportError(where + "the letters to colour (at most " + std::to_string(most) + ") take more than " +
                  std::to_string(MaxHeldBytes(most)) + " bytes");
    }
  }

  MarkupOutput& markup_;
  bool anyRefused_ = false;
};

int ColourText(const std::string& text, const MarkupOptions& options, OutputWriter& out) {
  int status = 0;
  MarkupOutput markup(options, out);
  if (IsValidUtf8(text)) {
    markup.Line(SplitLetters(text, options.maxLetters));
  } else {
    ReportError("TEXT is not valid UTF-8");
    markup.Line({});
    status = 1;
  }
  markup.End();
  return status;
}

int ColourLines(const MarkupOptions& options, OutputWriter& out) {
  MarkupOutput markup(options, out);
  LineColourer colourer(markup);
  LineAssembler lines(options.maxLetters, MaxHeldBytes(options.maxLetters),
                      [&colourer](const AssembledLine& line) { colourer(line); });
  LineReader reader(STDIN_FILENO, lines);
  // Whoever reads the output line by line gets each line before the tool waits for more input.
  while (reader.ReadSome() && !out.Failed()) {
    if (!reader.MoreReady()) out.Flush();
  }
  markup.End();
  if (reader.Error() != 0 && !out.Failed()) {
    ReportError(std::string("cannot read standard input: ") + std::strerror(reader.Error()));
    return 1;
  }
  return colourer.AnyRefused() ? 1 : 0;
}

int Run(int argc, char** argv) {
  const std::optional<ToolOptions> options = ParseArguments(argc, argv);
  if (!options) return 2;
  OutputWriter out(STDOUT_FILENO);
  int status = 0;
  switch (options->action) {
    case ToolOptions::Action::Help: out.Write(Usage()); break;
    case ToolOptions::Action::ListPresets: out.Write(PresetListing()); break;
    case ToolOptions::Action::Version: out.Write(std::string("Tintwright ") + kTintwrightVersion + "\n"); break;
    case ToolOptions::Action::Colour:
      status = options->text ? ColourText(*options->text, options->markup, out) : ColourLines(options->markup, out);
      break;
  }
  if (!out.Flush()) {
    ReportError(std::string("cannot write standard output: ") + std::strerror(out.Error()));
    return 1;
  }
  return status;
}

}  // namespace
}  // namespace tintwright

int main(int argc, char** argv) { return tintwright::Run(argc, argv); }
