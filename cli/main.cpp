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

void WriteLine(MarkupWriter& markup, std::span<const std::string_view> letters, OutputWriter& out) {
  char* end = markup.WriteLine(out.Reserve(markup.LineBound(letters) + 1), letters);
  *end++ = '\n';
  out.Commit(end);
}

// Writes each assembled line's markup, or reports why a line is refused and writes the
// format's empty line in its place, so that output lines stay aligned with input lines.
class LineColourer {
 public:
  LineColourer(const MarkupOptions& options, OutputWriter& out) : markup_(options), out_(out) {}

  void operator()(const AssembledLine& line) {
    if (line.verdict != LineVerdict::Coloured) Refuse(line);
    WriteLine(markup_, line.letters, out_);
  }
  bool AnyRefused() const { return anyRefused_; }

 private:
  void Refuse(const AssembledLine& line) {
    anyRefused_ = true;
    out_.Flush();  // the lines before it first, where both go to one terminal
    const std::string where = "line " + std::to_string(line.number) + ": ";
    if (line.verdict == LineVerdict::NotUtf8) {
      ReportError(where + "not valid UTF-8");
    } else {
      const std::size_t most = markup_.Options().maxLetters;
      ReportError(where + "the letters to colour (at most " + std::to_string(most) + ") take more than " +
                  std::to_string(MaxHeldBytes(most)) + " bytes");
    }
  }

  MarkupWriter markup_;
  OutputWriter& out_;
  bool anyRefused_ = false;
};

int ColourText(const std::string& text, const MarkupOptions& options, OutputWriter& out) {
  int status = 0;
  MarkupWriter markup(options);
  if (IsValidUtf8(text)) {
    WriteLine(markup, SplitLetters(text, options.maxLetters), out);
  } else {
    ReportError("TEXT is not valid UTF-8");
    WriteLine(markup, {}, out);
    status = 1;
  }
  return status;
}

int ColourLines(const MarkupOptions& options, OutputWriter& out) {
  LineColourer colourer(options, out);
  LineAssembler lines(options.maxLetters, MaxHeldBytes(options.maxLetters),
                      [&colourer](const AssembledLine& line) { colourer(line); });
  LineReader reader(STDIN_FILENO, lines);
  // Whoever reads the output line by line gets each line before the tool waits for more input.
  while (reader.ReadSome() && !out.Failed()) {
    if (!reader.MoreReady()) out.Flush();
  }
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
