// --format auto: the format its table gives for each environment, the first row that applies
// winning, and the settings it leaves where that format is plain.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "markup/line/AutoFormat.h"
#include "markup/settings/Rules.h"
#include "markup/settings/Settings.h"

namespace tintwright {
namespace {

struct AutoCase {
  const char* why;
  TerminalEnvironment environment;
  std::string_view format;
};

constexpr bool kTerminal = true;
constexpr bool kPipe = false;

TerminalEnvironment At(bool terminal, std::optional<std::string_view> term = std::nullopt,
                       std::optional<std::string_view> colorTerm = std::nullopt,
                       std::optional<std::string_view> noColor = std::nullopt,
                       std::optional<std::string_view> forceColor = std::nullopt) {
  return {noColor, forceColor, term, colorTerm, terminal};
}

TEST(AutoFormat, TakesTheFirstRowThatApplies) {
  const AutoCase cases[] = {
      // Each row alone.
      {"NO_COLOR set", At(kTerminal, "xterm-256color", "truecolor", "1"), "plain"},
      {"FORCE_COLOR=0", At(kTerminal, "xterm-256color", "truecolor", {}, "0"), "plain"},
      {"FORCE_COLOR=1", At(kPipe, {}, {}, {}, "1"), "ansi16"},
      {"FORCE_COLOR=2", At(kPipe, {}, {}, {}, "2"), "ansi256"},
      {"FORCE_COLOR=3", At(kPipe, {}, {}, {}, "3"), "ansi"},
      {"not a terminal", At(kPipe, "xterm-256color", "truecolor"), "plain"},
      {"TERM=dumb", At(kTerminal, "dumb"), "plain"},
      {"COLORTERM=truecolor", At(kTerminal, "xterm", "truecolor"), "ansi"},
      {"COLORTERM=24bit", At(kTerminal, "xterm", "24bit"), "ansi"},
      {"TERM ends in -256color", At(kTerminal, "tmux-256color"), "ansi256"},
      {"TERM starts with screen", At(kTerminal, "screen"), "ansi256"},
      {"TERM screen.xterm-new", At(kTerminal, "screen.xterm-new"), "ansi256"},
      {"otherwise: TERM=xterm", At(kTerminal, "xterm"), "ansi16"},
      {"otherwise: no TERM at all", At(kTerminal), "ansi16"},
      // Values that are not the rows' fall through to the rows after them.
      {"NO_COLOR empty", At(kTerminal, "xterm", {}, ""), "ansi16"},
      {"FORCE_COLOR of no level, at a terminal", At(kTerminal, "xterm-256color", {}, {}, "true"), "ansi256"},
      {"FORCE_COLOR empty, on a pipe", At(kPipe, {}, {}, {}, ""), "plain"},
      {"COLORTERM of another value", At(kTerminal, "xterm", "yes"), "ansi16"},
      {"TERM 256color without its dash", At(kTerminal, "xterm256color"), "ansi16"},
      {"TERM with screen inside", At(kTerminal, "myscreen"), "ansi16"},
      {"TERM dumb-256color is not dumb", At(kTerminal, "dumb-256color"), "ansi256"},
      // The first row that applies wins over every later one.
      {"NO_COLOR before FORCE_COLOR", At(kTerminal, {}, {}, "1", "3"), "plain"},
      {"FORCE_COLOR=0 before a terminal's colours", At(kTerminal, "xterm-256color", "truecolor", {}, "0"), "plain"},
      {"FORCE_COLOR=1 before COLORTERM", At(kTerminal, "xterm-256color", "truecolor", {}, "1"), "ansi16"},
      {"FORCE_COLOR before the pipe", At(kPipe, "dumb", {}, {}, "3"), "ansi"},
      {"FORCE_COLOR before TERM=dumb", At(kTerminal, "dumb", {}, {}, "2"), "ansi256"},
      {"the pipe before COLORTERM", At(kPipe, "xterm", "truecolor"), "plain"},
      {"TERM=dumb before COLORTERM", At(kTerminal, "dumb", "truecolor"), "plain"},
      {"COLORTERM before screen", At(kTerminal, "screen-256color", "truecolor"), "ansi"},
  };
  for (const AutoCase& c : cases) {
    EXPECT_EQ(AutoFormatFor(c.environment).name, c.format) << c.why;
  }
}

// Every row names a format of the table, and the last applies to anything, so auto always
// gives one.
TEST(AutoFormat, EveryRowGivesAFormatOfTheTable) {
  const std::span<const AutoFormatRow> rows = AutoFormatTable();
  ASSERT_FALSE(rows.empty());
  for (const AutoFormatRow& row : rows) EXPECT_TRUE(OutputFormatNamed(row.format)) << row.condition;
  EXPECT_TRUE(rows.back().applies(TerminalEnvironment{}));
  EXPECT_TRUE(rows.back().applies(At(kTerminal, "xterm")));
}

Settings Given(const std::vector<std::pair<Setting, std::string_view>>& values) {
  Settings settings;
  for (const auto& [setting, value] : values) EXPECT_FALSE(ApplySetting(settings, setting, value)) << value;
  return settings;
}

// What plain cannot show is left out, not refused: a pipe makes no usage error of
// --format auto --bold. Where auto gives colours, every setting stays.
TEST(AutoFormat, PlainLeavesOutWhatItCannotShow) {
  const Settings asked = Given(
      {{Setting::Format, "auto"}, {Setting::Decorations, "bold"}, {Setting::Highlight, ""}, {Setting::Play, "2"}});
  ASSERT_FALSE(CheckSettings(asked));

  Settings piped = asked;
  ResolveAutoFormat(piped, At(kPipe, "xterm-256color"));
  EXPECT_EQ(piped.format.name, "plain");
  EXPECT_TRUE(piped.decorations.Empty());
  EXPECT_FALSE(piped.highlight);
  EXPECT_EQ(piped.playRounds, 0u);
  EXPECT_EQ(MotionOf(piped), Motion::None);  // the play's motion went with it: no frames
  EXPECT_FALSE(CheckSettings(piped));

  Settings shown = asked;
  ResolveAutoFormat(shown, At(kTerminal, "xterm"));
  EXPECT_EQ(shown.format.name, "ansi16");
  EXPECT_TRUE(shown.decorations.Has(Decoration::Bold));
  EXPECT_TRUE(shown.highlight);
  EXPECT_EQ(shown.playRounds, 2u);
  EXPECT_EQ(MotionOf(shown), Motion::Left);
  EXPECT_FALSE(CheckSettings(shown));

  // Another format is never touched.
  Settings font = Given({{Setting::Format, "font"}, {Setting::Decorations, "bold"}});
  ResolveAutoFormat(font, At(kPipe));
  EXPECT_EQ(font.format.name, "font");
  EXPECT_TRUE(font.decorations.Has(Decoration::Bold));
}

// The rules see auto as every terminal format with colours, so what they refuse beside it is
// the same wherever the output goes.
TEST(AutoFormat, RulesHoldWhereverTheOutputGoes) {
  const auto broken = [](const std::vector<std::pair<Setting, std::string_view>>& values) {
    const std::optional<SettingError> error = CheckSettings(Given(values));
    return error ? error->message : std::string();
  };
  EXPECT_EQ(broken({{Setting::Format, "auto"}, {Setting::Decorations, "obfuscated"}}),
            "the auto format cannot show obfuscated; it shows bold, italic, underline, strikethrough");
  EXPECT_EQ(broken({{Setting::Format, "auto"}, {Setting::Highlight, ""}, {Setting::Recolour, ""}}), "");
  EXPECT_EQ(broken({{Setting::Format, "auto"}, {Setting::Yaml, "wave"}}),
            "--yaml writes mc-hex or mc-x; it takes no --format auto");
  EXPECT_EQ(broken({{Setting::Format, "plain"}, {Setting::Play, "1"}}),
            "--play writes ansi, ansi16, ansi256 or auto; it takes no --format plain: write the frames with --animate "
            "instead");
}

// The page has no terminal: its controls and address neither offer nor take auto, and its
// console, which reads the tool's command line, gets what the tool gets on a pipe.
TEST(AutoFormat, ThePageTakesItOnlyAsACommandLine) {
  Settings settings;
  const std::optional<SettingError> refused = ApplySetting(settings, Setting::Format, "auto", Wording::Page);
  ASSERT_TRUE(refused);
  std::string formats;
  for (const OutputFormat& format : OutputFormats())
    formats += (formats.empty() ? "" : ", ") + std::string(format.name);
  EXPECT_EQ(refused->message, "\u201cFormat\u201d has no 'auto'; its formats are " + formats);

  const PageSettings console = ReadPageSettings(
      {{Setting::Text, "ab"}, {Setting::Format, "AUTO"}, {Setting::Decorations, "bold"}}, Reading::Command);
  ASSERT_FALSE(console.error) << console.error->message;
  EXPECT_EQ(console.settings.format.name, "plain");
  EXPECT_TRUE(console.settings.decorations.Empty());
  EXPECT_TRUE(console.shownDecorations.empty());
  EXPECT_EQ(GenerateMarkup("ab", MarkupOptionsOf(console.settings)).markup, "ab");

  const PageSettings controls = ReadPageSettings({{Setting::Text, "ab"}, {Setting::Format, "auto"}});
  EXPECT_TRUE(controls.error);
}

}  // namespace
}  // namespace tintwright
