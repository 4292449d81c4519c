#include "cli/Tool.h"

#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "cli/LineReader.h"
#include "cli/Messages.h"
#include "cli/Options.h"
#include "cli/Play.h"
#include "markup/frames/LineOutput.h"
#include "tintwright/Version.h"

namespace tintwright {
namespace {

// Says each notice of a run's output on its standard error, as the tool says every error.
LineOutput::OnNotice SaidOn(OutputWriter& errors) {
  return [&errors](const LineNotice& notice) { ReportError(errors, notice.sentence); };
}

// What a run has beside its options: where to read, where to write, and the terminal.
struct Run {
  const ToolOptions& options;
  OutputWriter& out;
  OutputWriter& errors;
  Screen* screen;      // null: no terminal, no signals (the page)
  std::string* leave;  // what leaves the terminal as the input found it, once the run ends
};

// The screen the output is shown on, as the terminal or the environment tells, else 80 by 24.
void SetScreen(FrameOptions& frames, Screen* screen) {
  const Screen::Size size = screen != nullptr ? screen->ShownSize() : Screen::Size{};
  frames.screenColumns = size.columns != 0 ? size.columns : 80;
  frames.screenRows = size.rows != 0 ? size.rows : 24;
}

// The player of a run that plays its lines, if it does.
std::unique_ptr<LinePlayer> PlayerOf(const Run& run, LineOutput& output) {
  if (run.options.playRounds == 0 || run.screen == nullptr) return nullptr;
  return std::make_unique<LinePlayer>(output.Writer(), run.out, *run.screen, run.options.frames.motion,
                                      run.options.frames.delay, run.options.playRounds);
}

int ColourText(const std::string& text, const Run& run) {
  LineOutput output(run.options.markup, run.options.frames, run.out, SaidOn(run.errors));
  const auto player = PlayerOf(run, output);
  output.PlayWith(player.get());
  output.Text(text);
  output.End();
  return output.AnyRefused() ? 1 : 0;
}

// The lines of input: a file descriptor read as it fills, or, without one (-1), none.
int ColourLines(const Run& run, int input) {
  LineOutput output(run.options.markup, run.options.frames, run.out, SaidOn(run.errors));
  const auto player = PlayerOf(run, output);
  output.PlayWith(player.get());
  if (input < 0) {
    output.Lines({});
    output.End();
    return output.AnyRefused() ? 1 : 0;
  }
  struct Leave {
    const Run& run;
    LineOutput& output;
    ~Leave() { *run.leave = output.LeaveAsFound(); }
  } leave{run, output};
  // On the heap: its buffer is more than the page's whole stack.
  const auto reader = std::make_unique<LineReader>(input, output.Input());
  if (run.screen != nullptr) reader->StopOn(run.screen->StopFlag());
  // Whoever reads the output line by line gets each line before the tool waits for more input.
  while (reader->ReadSome() && !run.out.Failed() && !run.out.Stopped()) {
    if (!reader->MoreReady()) run.out.Flush();
  }
  output.End();
  if (reader->Error() != 0 && !run.out.Failed()) {
    run.out.Flush();
    ReportError(run.errors, std::string("cannot read standard input: ") + std::strerror(reader->Error()));
    return 1;
  }
  return output.AnyRefused() ? 1 : 0;
}

// Whether a format is written for a terminal: its escape sequences must be left whole and
// reset however the run ends.
bool ForTerminal(const MarkupOptions& options) {
  return !options.custom &&
         (options.format.escape == LetterEscape::Terminal || options.format.escape == LetterEscape::Discord);
}

}  // namespace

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
    return usageError(
        "--play plays lines on a terminal, and standard output is none: write the frames with "
        "--animate instead");
  }
  const bool guarded = options.action == ToolAction::Colour && ForTerminal(options.markup) && screen != nullptr;
  if (guarded) {
    screen->CatchStops();
    out.StopOn(screen->StopFlag());
  }
  // However the run ends, a terminal is left as it was found: no sequence cut in half, the
  // colours reset, the cursor shown.
  std::string leave;  // what the input recoloured in place asks for besides
  const auto leaveTerminal = [&] {
    if (guarded) out.EndCut((playing ? std::string(LinePlayer::kShowCursor) + "\x1b[0m" : "\x1b[0m") + leave);
  };
  int status = 0;
  switch (options.action) {
    case ToolAction::Help:
      out.Write(Usage());
      break;
    case ToolAction::ListPresets:
      out.Write(PresetListing(options.presetsAsJson));
      break;
    case ToolAction::Version:
      out.Write(std::string("Tintwright ") + kTintwrightVersion + "\n");
      break;
    case ToolAction::Colour: {
      // Text is anyone's: whatever the format, its control characters reach no terminal to act on.
      ToolOptions colouring = options;
      colouring.markup.toTerminal = screen != nullptr && screen->IsTerminal();
      SetScreen(colouring.frames, screen);
      const Run run{colouring, out, errors, screen, &leave};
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
