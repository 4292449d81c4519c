#include "cli/Tool.h"

#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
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

// Where the output goes, as --format auto reads it. The page's run has no terminal, and no
// environment of its own.
TerminalEnvironment EnvironmentOf(Screen* screen) {
  if (screen == nullptr) return {};
  const auto variable = [](const char* name) -> std::optional<std::string_view> {
    const char* value = std::getenv(name);
    if (value == nullptr) return std::nullopt;
    return value;
  };
  const auto& names = kAutoVariables;
  return {variable(names[0]), variable(names[1]), variable(names[2]), variable(names[3]), screen->IsTerminal()};
}

// What a run has beside its options: where to read, where to write, and the terminal.
struct Run {
  const ToolOptions& options;
  OutputWriter& out;
  OutputWriter& errors;
  Screen* screen;            // null: no terminal, no signals (the page)
  std::string_view given{};  // the input where there is no descriptor to read
  std::string* leave{};      // what leaves the terminal as the input found it, once the run ends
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

// How long lines piped in to play may pause before the tool stops waiting for their end.
constexpr int kQuietMilliseconds = 1000;

// The lines of input: a file descriptor read as it fills, or, without one (-1), none.
int ColourLines(const Run& run, int input) {
  LineOutput output(run.options.markup, run.options.frames, run.out, SaidOn(run.errors));
  const auto player = PlayerOf(run, output);
  output.PlayWith(player.get());
  if (input < 0) {
    output.Lines(run.given);
    output.End();
    return output.AnyRefused() ? 1 : 0;
  }
  struct Leave {
    const Run& run;
    LineOutput& output;
    ~Leave() {
      if (run.leave != nullptr) *run.leave = output.LeaveAsFound();
    }
  } leave{run, output};
  // Lines piped in to play are held until their input ends, to play together: text art moves
  // as one. Lines typed at a terminal play as they come.
  std::optional<BlockGate> gate;
  if (player != nullptr && isatty(input) == 0) gate.emplace(output);
  // On the heap: its buffer is more than the page's whole stack.
  const auto reader = std::make_unique<LineReader>(input, gate ? static_cast<ByteSink&>(*gate) : output.Input());
  if (run.screen != nullptr) reader->StopOn(run.screen->StopFlag());
  for (;;) {
    // Input that goes quiet without ending, as a log followed does, is no block to wait for.
    if (gate && gate->Holding() && gate->HoldsAny() && !reader->ReadyWithin(kQuietMilliseconds)) gate->LetGo();
    if (!reader->ReadSome() || run.out.Failed() || run.out.Stopped()) break;
    // Whoever reads the output line by line gets each line before the tool waits for more input.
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
// reset however the run ends. plain writes none, and a reset would be the one code in it,
// unless it recolours a terminal program in place, whose cursor and wrapping it then keeps.
bool ForTerminal(const MarkupOptions& options) {
  if (options.custom) return false;
  if (options.format.escape == LetterEscape::Terminal) return options.format.putBefore != nullptr || options.recolour;
  return options.format.escape == LetterEscape::Discord;
}

int UsageError(OutputWriter& errors, std::string_view message) {
  ReportError(errors, message);
  errors.Write(TryHelpLine());
  errors.Flush();
  return 2;
}

// Writes what a run that colours nothing writes; false for a run that colours.
bool RunAction(const ToolOptions& options, OutputWriter& out) {
  switch (options.action) {
    case ToolAction::Help:
      out.Write(Usage());
      return true;
    case ToolAction::ListPresets:
      out.Write(PresetListing(options.presetsAsJson, options.markup));
      return true;
    case ToolAction::Version:
      out.Write(std::string("Tintwright ") + kTintwrightVersion + "\n");
      return true;
    case ToolAction::Colour:
      return false;
  }
  return false;
}

// The options of a run, or none where a usage error was said; the notice said first.
const ToolOptions* OptionsOf(const ParsedArguments& parsed, OutputWriter& errors) {
  if (!parsed.options) {
    UsageError(errors, parsed.error);
    return nullptr;
  }
  if (!parsed.options->notice.empty()) {
    ReportError(errors, parsed.options->notice);
    errors.Flush();
  }
  return &*parsed.options;
}

// The status of a run once its output is flushed: a failed write said.
int Finished(int status, OutputWriter& out, OutputWriter& errors) {
  if (out.Flush()) return status;
  ReportError(errors, std::string("cannot write standard output: ") + std::strerror(out.Error()));
  return 1;
}

int RunWith(std::span<const std::string_view> args, int input, std::string_view given, OutputWriter& out,
            OutputWriter& errors, Screen* screen) {
  const ParsedArguments parsed = ParseArguments(args, EnvironmentOf(screen));
  const ToolOptions* const read = OptionsOf(parsed, errors);
  if (read == nullptr) return 2;
  const ToolOptions& options = *read;
  const bool playing = options.action == ToolAction::Colour && options.playRounds != 0;
  if (playing && (screen == nullptr || !screen->IsTerminal())) {
    return UsageError(errors,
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
  if (!RunAction(options, out)) {
    // Text is anyone's: whatever the format, its control characters reach no terminal to act on.
    ToolOptions colouring = options;
    colouring.markup.toTerminal = screen != nullptr && screen->IsTerminal();
    SetScreen(colouring.frames, screen);
    const Run run{colouring, out, errors, screen, given, &leave};
    status = options.text ? ColourText(*options.text, run) : ColourLines(run, input);
  }
  const bool flushed = out.Flush();
  if (const int signal = guarded ? *screen->StopFlag() : 0; signal != 0) {
    leaveTerminal();
    return 128 + signal;
  }
  if (!flushed) leaveTerminal();
  return Finished(status, out, errors);
}

}  // namespace

int RunTool(std::span<const std::string_view> args, int input, OutputWriter& out, OutputWriter& errors,
            Screen* screen) {
  return RunWith(args, input, {}, out, errors, screen);
}

int RunTool(std::span<const std::string_view> args, std::string_view input, OutputWriter& out, OutputWriter& errors) {
  return RunWith(args, -1, input, out, errors, nullptr);
}

ToolSession::ToolSession(std::span<const std::string_view> args, const TerminalEnvironment& environment,
                         OutputWriter& out, OutputWriter& errors)
    : out_(out), errors_(errors) {
  const ParsedArguments parsed = ParseArguments(args, environment);
  const ToolOptions* const read = OptionsOf(parsed, errors);
  if (read == nullptr) {
    status_ = 2;
    return;
  }
  options_ = *read;
  options_.markup.toTerminal = environment.outputIsTerminal;
  if (options_.action == ToolAction::Colour && options_.playRounds != 0) {
    status_ = UsageError(errors,
                         "--play needs the tool installed on this system to play lines: write the frames "
                         "with --animate instead");
  } else if (RunAction(options_, out)) {
    status_ = Finished(0, out, errors);
  } else if (options_.text) {
    status_ = Finished(ColourText(*options_.text, {options_, out, errors, nullptr}), out, errors);
  } else {
    lines_ = std::make_unique<LineOutput>(options_.markup, options_.frames, out, SaidOn(errors));
  }
}

ToolSession::~ToolSession() = default;

void ToolSession::Feed(std::string_view bytes) {
  if (lines_ == nullptr || out_.Failed()) return;
  // The start of a code point cut by the piece's end waits for the rest of it.
  kept_.append(bytes);
  kept_.erase(0, lines_->Input().Feed(kept_, false));
  out_.Flush();
  errors_.Flush();
}

int ToolSession::End() {
  if (lines_ == nullptr) return status_;
  lines_->Input().Feed(kept_, true);
  lines_->End();
  status_ = Finished(lines_->AnyRefused() ? 1 : 0, out_, errors_);
  errors_.Flush();
  lines_.reset();
  return status_;
}

}  // namespace tintwright
