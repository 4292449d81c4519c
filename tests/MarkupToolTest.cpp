// The command-line tool run as a separate process: standard output, standard error and exit
// status for each invocation.

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "cli/Options.h"
#include "cli/OutputWriter.h"
#include "cli/Tool.h"
#include "markup/colour/ColourSpace.h"
#include "markup/colour/Presets.h"
#include "markup/frames/LineOutput.h"
#include "markup/line/GenerateMarkup.h"
#include "markup/line/LengthMeter.h"
#include "markup/line/OutputFormat.h"
#include "tintwright/Version.h"

namespace {

struct ToolResult {
  std::string out;  // with Destination::Counted, only its last bytes
  std::size_t outBytes = 0;
  std::string err;
  int status = -1;
  long maxResidentKb = 0;
  bool stoppedReading = false;  // the tool ended while input was still coming
};

// Where the tool's standard output goes.
enum class Destination {
  Pipe,      // read to its end
  Full,      // /dev/full: every write fails
  Closed,    // no standard output at all
  HeadOnly,  // a pipe closed once the first bytes have come, as "| head -c 10" does
  Counted,   // read to its end, counted, and only its last bytes kept
};

// Runs the tool with args, feeding standard input from nextInput until it returns false.
ToolResult RunTool(const std::vector<std::string>& args, const std::function<bool(std::string&)>& nextInput,
                   Destination destination = Destination::Pipe) {
  int in[2], out[2], err[2];
  if (pipe(in) != 0 || pipe(out) != 0 || pipe(err) != 0) return {};
  std::signal(SIGPIPE, SIG_IGN);  // the tool too: a closed pipe is then a write error it must report
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(in[0], 0);
    dup2(out[1], 1);
    dup2(err[1], 2);
    if (destination == Destination::Full) dup2(open("/dev/full", O_WRONLY), 1);
    if (destination == Destination::Closed) close(1);
    for (int fd : {in[0], in[1], out[0], out[1], err[0], err[1]}) close(fd);
    std::vector<char*> argv{const_cast<char*>(TOOL_PATH)};
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    execv(TOOL_PATH, argv.data());
    _exit(127);
  }
  close(in[0]);
  close(out[1]);
  close(err[1]);
  fcntl(in[1], F_SETFL, O_NONBLOCK);
  ToolResult result;
  std::string pending;
  std::size_t sent = 0;
  bool inputOpen = true;
  int openOutputs = 2;
  if (destination == Destination::Full || destination == Destination::Closed) {
    close(out[0]);
    out[0] = -1;
    --openOutputs;
  }
  while (openOutputs > 0) {
    if (inputOpen && sent == pending.size()) {
      pending.clear();
      sent = 0;
      if (!nextInput(pending)) {
        close(in[1]);
        inputOpen = false;
      }
    }
    pollfd fds[3] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}, {inputOpen ? in[1] : -1, POLLOUT, 0}};
    poll(fds, 3, -1);
    for (int i = 0; i < 2; ++i) {
      if (fds[i].fd < 0 || fds[i].revents == 0) continue;
      char buffer[65536];
      const ssize_t got = read(fds[i].fd, buffer, sizeof buffer);
      if (got > 0) {
        (i == 0 ? result.out : result.err).append(buffer, static_cast<std::size_t>(got));
        if (i == 0) result.outBytes += static_cast<std::size_t>(got);
        if (i == 0 && destination == Destination::Counted && result.out.size() > 4096) {
          result.out.erase(0, result.out.size() - 4096);
        }
      }
      if (got <= 0 || (i == 0 && destination == Destination::HeadOnly)) {
        close(fds[i].fd);
        (i == 0 ? out[0] : err[0]) = -1;
        --openOutputs;
      }
    }
    if (inputOpen && fds[2].revents != 0) {
      const ssize_t wrote = write(in[1], pending.data() + sent, pending.size() - sent);
      if (wrote > 0) {
        sent += static_cast<std::size_t>(wrote);
      } else if (errno != EAGAIN) {
        result.stoppedReading = errno == EPIPE;
        close(in[1]);
        inputOpen = false;
      }
    }
  }
  if (inputOpen) {
    result.stoppedReading = true;
    close(in[1]);
  }
  int status = 0;
  rusage usage{};
  wait4(pid, &status, 0, &usage);
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  result.maxResidentKb = usage.ru_maxrss;
  return result;
}

ToolResult RunTool(const std::vector<std::string>& args, const std::string& input = "") {
  bool given = false;
  return RunTool(
      args,
      [&](std::string& chunk) {
        if (given) return false;
        chunk = input;
        given = true;
        return true;
      },
      Destination::Pipe);
}

std::string Fragment(const char* colour, const std::string& letter) {
  return std::string("<font color=") + colour + ">" + letter + "</font>";
}

struct Invocation {
  const char* name;
  std::vector<std::string> args;
  std::string input;
  std::string out;
  std::string err;  // expected standard error, exactly
  int status;
};

void PrintTo(const Invocation& c, std::ostream* os) { *os << c.name; }

class MarkupToolTest : public testing::TestWithParam<Invocation> {};

TEST_P(MarkupToolTest, Invocation) {
  const Invocation& c = GetParam();
  const ToolResult result = RunTool(c.args, c.input);
  EXPECT_EQ(result.out, c.out);
  EXPECT_EQ(result.err, c.err);
  EXPECT_EQ(result.status, c.status);
}

const std::string kAb = Fragment("FF0000", "a") + Fragment("0000FF", "b");
// U+FFFD, which stands for an ill-formed sequence, and what is said of a line that holds one.
const std::string kFffd = "\xEF\xBF\xBD";
std::string NotUtf8(const std::string& where) {
  return "tintwright-markup: " + where + " is not valid UTF-8; each ill-formed sequence is written as U+FFFD\n";
}
const std::string kTry = "Try 'tintwright-markup --help' for more information.\n";

std::string UsageError(const std::string& message) { return "tintwright-markup: " + message + "\n" + kTry; }

// The names of a table's entries, in its order, joined by sep.
template <typename Table>
std::string NamesOf(const Table& table, const std::string& sep) {
  std::string names;
  for (const auto& entry : table) names += (names.empty() ? "" : sep) + std::string(entry.name);
  return names;
}
std::string FormatNames(const std::string& sep) { return NamesOf(tintwright::OutputFormats(), sep); }

const std::string kColourForms =
    ": give #RRGGBB, RRGGBB, #RGB, a colour name, or rgb(), hsl(), oklab() or oklch() as CSS writes them";
const std::string kPositionForm = "': give a percentage from 0% to 100% with at most two decimals, such as 25%";
const std::string kTextLineBreak = UsageError(
    "TEXT may not hold a line break (CR or LF): it is coloured as one line; give several lines on standard input");

INSTANTIATE_TEST_SUITE_P(
    Tool, MarkupToolTest,
    testing::Values(
        Invocation{"text_argument", {"ab"}, "", kAb + "\n", "", 0},
        Invocation{"empty_text_argument", {""}, "", "\n", "", 0},
        Invocation{"colours_with_and_without_hash",
                   {"--from", "#00ff00", "--to", "00FF00", "x"},
                   "",
                   Fragment("00FF00", "x") + "\n",
                   "",
                   0},
        Invocation{"colours_red_first",
                   {"--from=#102030", "--to=405060", "xy"},
                   "",
                   Fragment("102030", "x") + Fragment("405060", "y") + "\n",
                   "",
                   0},
        Invocation{"text_after_double_dash",
                   {"--", "-a"},
                   "",
                   Fragment("FF0000", "-") + Fragment("0000FF", "a") + "\n",
                   "",
                   0},
        Invocation{"text_argument_invalid_utf8",
                   {"a\xff"},
                   "",
                   Fragment("FF0000", "a") + Fragment("0000FF", kFffd) + "\n",
                   NotUtf8("TEXT"),
                   1},
        Invocation{"lines_from_input", {}, "ab\n\nab", kAb + "\n\n" + kAb + "\n", "", 0},
        Invocation{"empty_input_no_lines", {}, "", "", "", 0},
        Invocation{"crlf_cr_is_not_a_letter", {}, "ab\r\n\r\n", kAb + "\n\n", "", 0},
        Invocation{"lone_cr_is_a_letter",
                   {},
                   "a\rb\n",
                   Fragment("FF0000", "a") + Fragment("800080", "\r") + Fragment("0000FF", "b") + "\n",
                   "",
                   0},
        Invocation{"cr_at_end_of_input_is_a_letter",
                   {},
                   "a\r",
                   Fragment("FF0000", "a") + Fragment("0000FF", "\r") + "\n",
                   "",
                   0},
        Invocation{"nul_and_tab_are_letters",
                   {},
                   std::string("a\0\tb\n", 5),
                   Fragment("FF0000", "a") + Fragment("AA0055", std::string(1, '\0')) + Fragment("5500AA", "\t") +
                       Fragment("0000FF", "b") + "\n",
                   "",
                   0},
        Invocation{"graphemes_from_input",
                   {},
                   "e\u0301\U0001F44D\U0001F3FD\n",
                   Fragment("FF0000", "e\u0301") + Fragment("0000FF", "\U0001F44D\U0001F3FD") + "\n",
                   "",
                   0},
        Invocation{"invalid_line_reported_and_aligned",
                   {},
                   "ab\n\xC3(\nab\n",
                   kAb + "\n" + Fragment("FF0000", kFffd) + Fragment("0000FF", "(") + "\n" + kAb + "\n",
                   NotUtf8("line 2"),
                   1},
        Invocation{"invalid_past_the_letters_written_still_said",
                   {"--letters=2"},
                   "ab" + std::string(60, 'x') + "\xED\xA0\x80\n",
                   kAb + "\n",
                   NotUtf8("line 1"),
                   1},
        Invocation{"truncated_at_end_of_input",
                   {},
                   "ab\na\xE2\x82",
                   kAb + "\n" + Fragment("FF0000", "a") + Fragment("0000FF", kFffd) + "\n",
                   NotUtf8("line 2"),
                   1},
        // Each maximal subpart of an ill-formed sequence is one U+FFFD, a CR before one a letter.
        Invocation{"ill_formed_bytes_each_a_replacement",
                   {"--format", "mc-hex"},
                   "good\nbad\xff\xfeline\nafter\n",
                   "&#ff0000g&#aa0055o&#5500aao&#0000ffd\n&#ff0000b&#df0020a&#bf0040d&#9f0060" + kFffd + "&#800080" +
                       kFffd + "&#60009fl&#4000bfi&#2000dfn&#0000ffe\n&#ff0000a&#bf0040f&#800080t&#4000bfe&#0000ffr\n",
                   NotUtf8("line 2"),
                   1},
        Invocation{"cr_before_an_ill_formed_byte_at_the_end",
                   {"--format", "mc-hex"},
                   "a\r\xff",
                   "&#ff0000a&#800080\r&#0000ff" + kFffd + "\n",
                   NotUtf8("line 1"),
                   1},
        Invocation{"ill_formed_bytes_recoloured",
                   {"--format", "mc-hex", "--recolour"},
                   "&#123456A\xe1\x80&lB\n",
                   "&#ff0000A&#800080" + kFffd + "&#0000ffB\n",
                   NotUtf8("line 1"),
                   1},
        Invocation{
            "version", {"--version"}, "", std::string("Tintwright ") + tintwright::kTintwrightVersion + "\n", "", 0},
        Invocation{"unknown_option", {"--frm", "FF0000"}, "", "", UsageError("unrecognized option '--frm'"), 2},
        // A letter that is no option, and one whose value is missing, in getopt's words.
        Invocation{"unknown_letter", {"-x", "ab"}, "", "", UsageError("invalid option -- 'x'"), 2},
        Invocation{"unknown_letter_among_flags", {"-bx", "ab"}, "", "", UsageError("invalid option -- 'x'"), 2},
        Invocation{
            "letter_without_its_value", {"ab", "-f"}, "", "", UsageError("option requires an argument -- 'f'"), 2},
        Invocation{"missing_colour", {"ab", "--to"}, "", "", UsageError("option '--to' requires an argument"), 2},
        Invocation{"bad_hex_digit",
                   {"--from", "#GG0000", "ab"},
                   "",
                   "",
                   UsageError("'#GG0000' is not a colour" + kColourForms),
                   2},
        Invocation{
            "short_colour", {"--to", "#FFFFF"}, "", "", UsageError("'#FFFFF' is not a colour" + kColourForms), 2},
        Invocation{
            "see_through_colour",
            {"--to", "#FFF8", "x"},
            "",
            "",
            UsageError("'#FFF8' is partly transparent, but colours here are opaque: give an opacity of f, or none"),
            2},
        Invocation{"opaque_colour",
                   {"--colours", "#FF0000ff,#00Ff", "ab"},
                   "",
                   "<font color=FF0000>a</font><font color=0000FF>b</font>\n",
                   "",
                   0},
        Invocation{"long_colour", {"--to=FF00001"}, "", "", UsageError("'FF00001' is not a colour" + kColourForms), 2},
        // Several words are one text, joined by single spaces as echo joins them; "-" among them
        // is a word, and so is what follows "--".
        Invocation{"two_texts",
                   {"a", "b"},
                   "",
                   Fragment("FF0000", "a") + Fragment("800080", " ") + Fragment("0000FF", "b") + "\n",
                   "",
                   0},
        Invocation{"texts_around_options",
                   {"-", "-f", "mc-hex", "x", "--", "-b"},
                   "",
                   "&#ff0000-&#cc0033 &#990066x&#660099 &#3300cc-&#0000ffb\n",
                   "",
                   0},
        Invocation{"texts_with_a_line_break",
                   {"a", "b\n"},
                   "",
                   "",
                   UsageError("TEXT may not hold a line break (CR or LF): it is coloured as one line; give several "
                              "lines on standard input"),
                   2},
        // GNU conventions: abbreviations, options after TEXT, "-" for standard input.
        Invocation{
            "abbreviated_options", {"x", "--fr", "#0F0", "--t=00ff00"}, "", Fragment("00FF00", "x") + "\n", "", 0},
        Invocation{"ambiguous_abbreviation",
                   {"--f", "x"},
                   "",
                   "",
                   UsageError("option '--f' is ambiguous; possibilities: '--from' '--format' '--fit'"),
                   2},
        Invocation{
            "help_takes_no_argument", {"--help=x"}, "", "", UsageError("option '--help' doesn't allow an argument"), 2},
        Invocation{"colour_option_takes_the_next_word",
                   {"--from", "--help"},
                   "",
                   "",
                   UsageError("'--help' is not a colour" + kColourForms),
                   2},
        Invocation{"lone_dash_is_standard_input", {"-"}, "ab\n", kAb + "\n", "", 0},
        Invocation{"text_with_lf", {"a\nb"}, "", "", kTextLineBreak, 2},
        Invocation{"text_with_cr", {"ab\r"}, "", "", kTextLineBreak, 2},
        // Colour stops: 255 to 0 over three letters passes 127.5, which rounds to the even 128.
        Invocation{"three_stops",
                   {"--colours", "#FF0000,00ff00,#00F", "abcde"},
                   "",
                   Fragment("FF0000", "a") + Fragment("808000", "b") + Fragment("00FF00", "c") +
                       Fragment("008080", "d") + Fragment("0000FF", "e") + "\n",
                   "",
                   0},
        Invocation{"to_replaces_the_last_stop",
                   {"--to=#00F", "--col=#000,#FFF,#000", "abc"},
                   "",
                   Fragment("000000", "a") + Fragment("FFFFFF", "b") + Fragment("0000FF", "c") + "\n",
                   "",
                   0},
        Invocation{"colors_spelling_fewer_letters", {"--colors", "#F00,#0F0,#00F", "ab"}, "", kAb + "\n", "", 0},
        Invocation{"one_stop",
                   {"--colours", "#FFF"},
                   "",
                   "",
                   UsageError("--colours needs two or more colours, separated by commas"),
                   2},
        Invocation{
            "empty_stop", {"--colours", "#FFF,,#000"}, "", "", UsageError("'' is not a colour" + kColourForms), 2},
        // A width: column k of each line takes colour k of a ramp of that many colours.
        Invocation{"width",
                   {"--width", "3"},
                   "ab\nabcd\n",
                   Fragment("FF0000", "a") + Fragment("800080", "b") + "\n" + Fragment("FF0000", "a") +
                       Fragment("800080", "b") + Fragment("0000FF", "c") + Fragment("0000FF", "d") + "\n",
                   "",
                   0},
        Invocation{"width_zero",
                   {"--width=0", "a"},
                   "",
                   "",
                   UsageError("invalid width '0': give a whole number from 1 to 100000"),
                   2},
        Invocation{"skip_spaces",
                   {"--skip-spaces", "a \tb"},
                   "",
                   Fragment("FF0000", "a") + " \t" + Fragment("0000FF", "b") + "\n",
                   "",
                   0},
        Invocation{"skip_spaces_json",
                   {"--skip", "--format=json"},
                   " a\n",
                   "[{\"letter\":\" \"},{\"letter\":\"a\",\"color\":\"#FF0000\"}]\n",
                   "",
                   0},
        Invocation{"letters",
                   {"--letters", "3"},
                   "abcdef\nab\n",
                   Fragment("FF0000", "a") + Fragment("800080", "b") + Fragment("0000FF", "c") + "\n" + kAb + "\n",
                   "",
                   0},
        Invocation{"letters_zero",
                   {"--letters=0", "a"},
                   "",
                   "",
                   UsageError("invalid letter count '0': give a whole number from 1 to 100000"),
                   2},
        Invocation{"letters_too_many",
                   {"--letters=100001", "a"},
                   "",
                   "",
                   UsageError("invalid letter count '100001': give a whole number from 1 to 100000"),
                   2},
        Invocation{"letters_not_a_number",
                   {"--letters", "5x", "a"},
                   "",
                   "",
                   UsageError("invalid letter count '5x': give a whole number from 1 to 100000"),
                   2},
        Invocation{"unknown_format",
                   {"--format", "html", "a"},
                   "",
                   "",
                   UsageError("invalid argument 'html' for '--format'; valid formats are auto, " + FormatNames(", ")),
                   2},
        // Every output line stays a JSON value, faulty lines included.
        Invocation{"json_lines",
                   {"--format=json"},
                   "ab\n\n\xff\n",
                   "[{\"letter\":\"a\",\"color\":\"#FF0000\"},{\"letter\":\"b\",\"color\":\"#0000FF\"}]\n[]\n"
                   "[{\"letter\":\"" +
                       kFffd + "\",\"color\":\"#FF0000\"}]\n",
                   NotUtf8("line 3"),
                   1},
        Invocation{"json_invalid_text",
                   {"--format=json", "\xff"},
                   "",
                   "[{\"letter\":\"" + kFffd + "\",\"color\":\"#FF0000\"}]\n",
                   NotUtf8("TEXT"),
                   1},
        // Colours by name, in any case, wherever a colour is taken.
        Invocation{"colour_names",
                   {"--from", "HotPink", "--colours=black,WHITE,rebeccapurple", "abc"},
                   "",
                   Fragment("FF69B4", "a") + Fragment("FFFFFF", "b") + Fragment("663399", "c") + "\n",
                   "",
                   0},
        Invocation{"unknown_colour_name",
                   {"--to", "reddish", "a"},
                   "",
                   "",
                   UsageError("unknown colour name 'reddish'" + kColourForms),
                   2},
        Invocation{"transparent_is_no_colour",
                   {"--colours", "red,transparent", "a"},
                   "",
                   "",
                   UsageError("'transparent' has no colour of its own" + kColourForms),
                   2},
        // CSS's functions wherever a colour is taken, their commas and spaces no stop's.
        Invocation{
            "colour_functions",
            {"--from", " rgb(16, 32, 48)", "--colours=red,hsl(120 100% 25%) 50%,oklab(0 0 0)", "--format=span", "abc"},
            "",
            "<span style=\"color:#102030\">a</span><span style=\"color:#008000\">b</span>"
            "<span style=\"color:#000000\">c</span>\n",
            "",
            0},
        Invocation{"colour_function_refused_whole",
                   {"--colours", "red,rgb(1,2),blue", "a"},
                   "",
                   "",
                   UsageError("'rgb(1,2)' is not a colour: give rgb(R G B) or rgb(R, G, B), with numbers from 0 to 255 "
                              "or percentages"),
                   2},
        Invocation{"unclosed_parenthesis_takes_the_rest",
                   {"--colours", "red,hsl(0, 100%, 50%,blue", "a"},
                   "",
                   "",
                   UsageError("'hsl(0, 100%, 50%,blue' has no closing parenthesis: give hsl(H S L) or hsl(H, S%, L%), "
                              "with H in degrees"),
                   2},
        Invocation{
            "transparent_function",
            {"--to", "rgb(0 0 0 / 50%)", "a"},
            "",
            "",
            UsageError("'rgb(0 0 0 / 50%)' is partly transparent, which markup cannot show: leave the alpha out, "
                       "or give 1 or 100%"),
            2},
        // Positions: stops at letters 1 and 3 of five; the letters outside take the end stops.
        Invocation{"stop_positions",
                   {"--colours", "#F00 25%, #00F 75%", "abcde"},
                   "",
                   Fragment("FF0000", "a") + Fragment("FF0000", "b") + Fragment("800080", "c") +
                       Fragment("0000FF", "d") + Fragment("0000FF", "e") + "\n",
                   "",
                   0},
        Invocation{"from_keeps_the_first_position",
                   {"--colours", "#000 50%,#FFF", "--from", "red", "abc"},
                   "",
                   Fragment("FF0000", "a") + Fragment("FF0000", "b") + Fragment("FFFFFF", "c") + "\n",
                   "",
                   0},
        Invocation{"hard_edge",
                   {"--colours", "red,red 50%,blue 50%,blue", "abc"},
                   "",
                   Fragment("FF0000", "a") + Fragment("0000FF", "b") + Fragment("0000FF", "c") + "\n",
                   "",
                   0},
        Invocation{"decreasing_positions",
                   {"--colours", "red 60%,blue 40%", "a"},
                   "",
                   "",
                   UsageError("colour stop 'blue 40%' stands before the 60% of a stop ahead of it: positions may not "
                              "decrease"),
                   2},
        Invocation{"position_out_of_range",
                   {"--colours", "red,blue 100.5%", "a"},
                   "",
                   "",
                   UsageError("invalid position '100.5%' of colour 'blue" + kPositionForm),
                   2},
        Invocation{"preset_any_case",
                   {"--preset", "Grey-Scale", "abc"},
                   "",
                   Fragment("000000", "a") + Fragment("808080", "b") + Fragment("FFFFFF", "c") + "\n",
                   "",
                   0},
        Invocation{"preset_with_to",
                   {"--to", "red", "--pre=grey-scale", "ab"},
                   "",
                   Fragment("000000", "a") + Fragment("FF0000", "b") + "\n",
                   "",
                   0},
        Invocation{"unknown_preset",
                   {"--preset", "rainbows", "a"},
                   "",
                   "",
                   UsageError("invalid argument 'rainbows' for '--preset'; valid presets are " +
                              NamesOf(tintwright::Presets(), ", ")),
                   2},
        // Red (hue 0) to blue (240) in HSL: halfway is magenta the shorter way, lime the longer.
        Invocation{"space_hsl",
                   {"--space", "hsl", "abc"},
                   "",
                   Fragment("FF0000", "a") + Fragment("FF00FF", "b") + Fragment("0000FF", "c") + "\n",
                   "",
                   0},
        Invocation{"space_hsl_longer",
                   {"--hue=longer", "--space=hsl", "abc"},
                   "",
                   Fragment("FF0000", "a") + Fragment("00FF00", "b") + Fragment("0000FF", "c") + "\n",
                   "",
                   0},
        Invocation{"unknown_space",
                   {"--space", "lab", "a"},
                   "",
                   "",
                   UsageError("invalid argument 'lab' for '--space'; valid spaces are " +
                              NamesOf(tintwright::ColourSpaceNames(), ", ")),
                   2},
        Invocation{"unknown_hue",
                   {"--hue", "short", "a"},
                   "",
                   "",
                   UsageError("invalid argument 'short' for '--hue'; valid modes are " +
                              NamesOf(tintwright::HueModeNames(), ", ")),
                   2},
        // --hue in a space without a hue would change nothing: said rather than ignored.
        Invocation{"hue_in_srgb",
                   {"--hue", "longer", "a"},
                   "",
                   "",
                   UsageError("--hue turns a hue, and the srgb space has none; give it with --space oklch or hsl"),
                   2},
        Invocation{"hue_in_oklab",
                   {"--hue=increasing", "--space=oklab", "a"},
                   "",
                   "",
                   UsageError("--hue turns a hue, and the oklab space has none; give it with --space oklch or hsl"),
                   2},
        // Names from every table in any case; spaces around any colour ignored.
        Invocation{"names_in_any_case",
                   {"--space", "HSL", "--hue=Longer", "--format", "MC-Hex", "--Bold", "abc"},
                   "",
                   "",
                   UsageError("unrecognized option '--Bold'"),
                   2},
        Invocation{"table_names_in_any_case",
                   {"--space", "HSL", "--hue=Longer", "--format", "MC-Hex", "abc"},
                   "",
                   "&#ff0000a&#00ff00b&#0000ffc\n",
                   "",
                   0},
        Invocation{"colour_with_spaces_around",
                   {"--from", " Red\t", "--to", "lime ", "ab"},
                   "",
                   Fragment("FF0000", "a") + Fragment("00FF00", "b") + "\n",
                   "",
                   0},
        Invocation{"list_presets_as_json",
                   {"--list-presets", "--format=JSON"},
                   "",
                   "{\"rainbow\":[\"#FF0000\",\"#FF7F00\",\"#FFFF00\",\"#00FF00\",\"#0000FF\",\"#4B0082\",\"#8B00FF\"],"
                   "\"pastel\":[\"#FFB3BA\",\"#FFDFBA\",\"#FFFFBA\",\"#BAFFC9\",\"#BAE1FF\"],"
                   "\"fire\":[\"#8B0000\",\"#FF0000\",\"#FF8C00\",\"#FFD700\"],"
                   "\"ocean\":[\"#000080\",\"#0066CC\",\"#00B4D8\",\"#90E0EF\"],"
                   "\"sunset\":[\"#4A1A6B\",\"#C2185B\",\"#FF7043\",\"#FFCA28\"],"
                   "\"forest\":[\"#0B3D0B\",\"#1E6B2E\",\"#4C9A2A\",\"#A4C639\"],"
                   "\"neon\":[\"#FF00FF\",\"#00FFFF\",\"#39FF14\"],\"grey-scale\":[\"#000000\",\"#FFFFFF\"],"
                   "\"gold\":[\"#B8860B\",\"#FFD700\",\"#FFFACD\",\"#DAA520\"],"
                   "\"candy\":[\"#FF69B4\",\"#FFB6C1\",\"#87CEFA\",\"#DDA0DD\"]}\n",
                   "",
                   0},
        Invocation{
            "list_presets_in_another_format",
            {"--format", "span", "--list-presets"},
            "",
            "",
            UsageError(
                "--list-presets writes text, JSON with --format json, or swatches in ansi, ansi256 or ansi16; it "
                "takes no --format span"),
            2},
        Invocation{"list_presets_with_text",
                   {"--list-presets", "-"},
                   "",
                   "",
                   UsageError("extra operand '-': --list-presets takes no TEXT"),
                   2},
        // Decorations: those the format shows, in its own order; any other is a usage error.
        Invocation{"decorations",
                   {"--underline", "--bold", "--format=ansi256", "ab"},
                   "",
                   "\x1b[1;4;38;5;196ma\x1b[1;4;38;5;21mb\x1b[0m\n",
                   "",
                   0},
        Invocation{
            "decoration_not_shown",
            {"--obfuscated", "ab"},
            "",
            "",
            UsageError("the font format cannot show obfuscated; it shows bold, italic, underline, strikethrough"),
            2},
        Invocation{"discord_without_italic",
                   {"--format=discord", "--italic", "--bold", "ab"},
                   "",
                   "",
                   UsageError("the discord format cannot show italic; it shows bold, underline"),
                   2},
        // Discord: one message for all the lines, empty ones empty inside it, none without lines.
        Invocation{"discord_message",
                   {"--format=discord", "--bold"},
                   "ab\n\n\xff\nb\n",
                   "```ansi\n\x1b[0;1;31ma\x1b[0;1;34mb\x1b[0m\n\n\x1b[0;1;31m" + kFffd +
                       "\x1b[0m\n\x1b[0;1;31mb\x1b[0m\n```\n",
                   NotUtf8("line 3"),
                   1},
        Invocation{"discord_text", {"--format=discord", ""}, "", "```ansi\n\n```\n", "", 0},
        Invocation{"discord_no_lines", {"--format=discord"}, "", "", "", 0},
        Invocation{"custom", {"--cu", "[c/{rrggbb}:{letter}]", "ab"}, "", "[c/ff0000:a][c/0000ff:b]\n", "", 0},
        Invocation{"custom_lines", {"--custom={r};"}, "ab\n\nb\n", "255;0;\n\n255;\n", "", 0},
        Invocation{"custom_unknown_placeholder",
                   {"--custom", "{color}", "ab"},
                   "",
                   "",
                   UsageError("unknown placeholder '{color}' in the custom format; the placeholders are {letter}, "
                              "{RRGGBB}, {rrggbb}, {r}, {g}, {b}, and {{ and }} write a brace"),
                   2},
        Invocation{"custom_and_format",
                   {"--format=span", "--custom", "x", "ab"},
                   "",
                   "",
                   UsageError("--custom is a format of its own: give it or --format, not both"),
                   2},
        Invocation{"custom_and_decoration",
                   {"--custom", "x", "--italic", "ab"},
                   "",
                   "",
                   UsageError("--custom shows no decorations: leave out --italic"),
                   2},
        Invocation{"custom_or_colours",
                   {"--c", "x", "ab"},
                   "",
                   "",
                   UsageError("option '--c' is ambiguous; possibilities: '--colours' '--custom'"),
                   2},
        // Arguments echoed in messages never act on the terminal.
        Invocation{"control_bytes_quoted",
                   {"--from", "\x1b[31mX", "ab"},
                   "",
                   "",
                   UsageError("$'\\033[31mX' is not a colour" + kColourForms),
                   2},
        Invocation{"line_feed_quoted",
                   {"--format", "a\nb"},
                   "",
                   "",
                   UsageError("invalid argument $'a\\nb' for '--format'; valid formats are auto, " + FormatNames(", ")),
                   2},
        Invocation{"unknown_option_quoted",
                   {"--\x1b]0;title\x07", "ab"},
                   "",
                   "",
                   UsageError("unrecognized option $'--\\033]0;title\\a'"),
                   2},
        Invocation{"ambiguous_option_quoted",
                   {"--f=\x1b", "ab"},
                   "",
                   "",
                   UsageError("option $'--f=\\033' is ambiguous; possibilities: '--from' '--format' '--fit'"),
                   2},
        Invocation{"short_option_quoted", {"-\x1b", "ab"}, "", "", UsageError("invalid option -- $'\\033'"), 2},
        Invocation{"missing_value", {"ab", "--cus"}, "", "", UsageError("option '--custom' requires an argument"), 2},
        Invocation{"decoration_takes_no_value",
                   {"--bold=yes", "ab"},
                   "",
                   "",
                   UsageError("option '--bold' doesn't allow an argument"),
                   2},
        // Folds over columns, shifted a line at a time: every line read counts, empty ones too.
        Invocation{"repeat",
                   {"--repeat=3", "--format=mc-hex", "abcde"},
                   "",
                   "&#ff0000a&#800080b&#0000ffc&#800080d&#ff0000e\n",
                   "",
                   0},
        Invocation{"shifted_lines",
                   {"--repeat=3", "--shift", "1", "--format=mc-hex"},
                   "ab\n\nab\n",
                   "&#ff0000a&#800080b\n\n&#0000ffa&#800080b\n",
                   "",
                   0},
        Invocation{
            "shift_back", {"--repeat=3", "--shift=-1", "--format=mc-hex"}, "a\na\n", "&#ff0000a\n&#800080a\n", "", 0},
        Invocation{"repeat_counts_columns",
                   {"--repeat=3", "--format=mc-hex", "\u65e5a"},
                   "",
                   "&#ff0000\u65e5&#0000ffa\n",
                   "",
                   0},
        Invocation{"group", {"--group=2", "--format=mc-hex", "abcd"}, "", "&#ff0000ab&#0000ffcd\n", "", 0},
        Invocation{"repeat_and_width",
                   {"--repeat=3", "--width=4", "a"},
                   "",
                   "",
                   UsageError("--repeat and --width both set the colours' length: give one of them"),
                   2},
        Invocation{"shift_without_repeat",
                   {"--shift=2", "a"},
                   "",
                   "",
                   UsageError("--shift moves the colours of --repeat along each line: give it with --repeat"),
                   2},
        Invocation{"repeat_of_one",
                   {"--repeat=1", "a"},
                   "",
                   "",
                   UsageError("invalid repeat length '1': give a whole number from 2 to 100000"),
                   2},
        Invocation{"shift_too_far",
                   {"--repeat=2", "--shift=-100001", "a"},
                   "",
                   "",
                   UsageError("invalid shift '-100001': give a whole number from -100000 to 100000"),
                   2},
        Invocation{"group_of_none",
                   {"--group=0", "a"},
                   "",
                   "",
                   UsageError("invalid group size '0': give a whole number from 1 to 100000"),
                   2},
        // Highlights, in the formats that paint backgrounds.
        Invocation{"highlight",
                   {"--highlight", "--format=ansi256", "ab"},
                   "",
                   "\x1b[48;5;196ma\x1b[48;5;21mb\x1b[0m\n",
                   "",
                   0},
        Invocation{"highlight_in_font",
                   {"--highlight", "ab"},
                   "",
                   "",
                   UsageError("--highlight paints the colours behind the letters, which only span, ansi, ansi256 or "
                              "ansi16 can do; the font format cannot"),
                   2},
        // Random stops, drawn from a seed.
        Invocation{
            "random", {"--random=3", "--seed=5", "--format=mc-hex", "abc"}, "", "&#7c3eeaa&#67e997b&#ed6212c\n", "", 0},
        Invocation{"random_with_colours",
                   {"--random=3", "--colours=red,blue", "a"},
                   "",
                   "",
                   UsageError("--random draws every colour: give it or --colours, not both"),
                   2},
        Invocation{"random_with_to",
                   {"--to=red", "--random=2", "a"},
                   "",
                   "",
                   UsageError("--random draws every colour: give it or --to, not both"),
                   2},
        Invocation{"random_too_many",
                   {"--random=17", "a"},
                   "",
                   "",
                   UsageError("invalid number of random colours '17': give a whole number from 2 to 16"),
                   2},
        Invocation{"seed_without_random",
                   {"--seed=4", "a"},
                   "",
                   "",
                   UsageError("--seed draws the colours of --random: give it with --random"),
                   2},
        Invocation{"seed_too_large",
                   {"--random=2", "--seed=4294967296", "a"},
                   "",
                   "",
                   UsageError("invalid seed '4294967296': give a whole number from 0 to 4294967295"),
                   2},
        // Coloured text coloured anew: every family's codes out, frames dropped, other escapes kept;
        // in a terminal format the layout stays in place.
        Invocation{"recolour",
                   {"--recolour", "--format=mc-hex"},
                   "\x1b[1m&#123456a<b>&lb[/color]\x1b[2J\n",
                   "&#ff0000a&#cc0033b&#990066\x1b&#660099[&#3300cc2&#0000ffJ\n",
                   "",
                   0},
        Invocation{"recolour_ansi",
                   {"--recolour", "--format=ansi"},
                   "\x1b[38;5;93ma\x1b[39m\x1b[38;2;1;2;3mb\x1b[0m\n\x1b[Kc\n",
                   "\x1b[38;2;255;0;0ma\x1b[38;2;0;0;255mb\x1b[0m\n\x1b[K\x1b[38;2;255;0;0mc\x1b[0m\n",
                   "",
                   0},
        Invocation{"recolour_discord",
                   {"--recolour", "--format=discord"},
                   "```ansi\n\x1b[0;31m``\u200b`\x1b[0m\n\n```\n",
                   "```ansi\n\x1b[0;31m`\x1b[0;35m`\x1b[0;34m`\x1b[0m\n\n```\n",
                   "",
                   0},
        Invocation{"recolour_text",
                   {"--recolour", "--format=span", "&lt;<b>x</b>"},
                   "",
                   "<span style=\"color:#FF0000\">&lt;</span><span style=\"color:#0000FF\">x</span>\n",
                   "",
                   0},
        Invocation{"recolour_json",
                   {"--recolour", "--format=json", "a"},
                   "",
                   "",
                   UsageError("--recolour takes out the codes a format writes among the letters, and the json "
                              "format's cannot be told from letters; give it with font, span, bbcode, ansi, ansi256, "
                              "ansi16, plain, mc-hex, mc-x, mc-section, minimessage, minimessage-gradient, mc-legacy, "
                              "mc-legacy-section, mc-bedrock or discord"),
                   2},
        // MiniMessage's gradient tag leaves the colours to the server.
        Invocation{"minimessage_gradient",
                   {"--format=minimessage-gradient", "--preset=neon", "--italic"},
                   "a<b\n\n",
                   "<italic><gradient:#ff00ff:#00ffff:#39ff14>a\\<b</gradient>\n\n",
                   "",
                   0},
        Invocation{"minimessage_gradient_width",
                   {"--format=minimessage-gradient", "--width=3", "a"},
                   "",
                   "",
                   UsageError("the minimessage-gradient format leaves the colours to the server, which computes them "
                              "itself: give it no --width"),
                   2},
        Invocation{"minimessage_gradient_positions",
                   {"--format=minimessage-gradient", "--colours=red,blue 50%", "a"},
                   "",
                   "",
                   UsageError("the minimessage-gradient format leaves the colours to the server, which computes them "
                              "itself: give its stops no positions"),
                   2},
        Invocation{"minimessage_gradient_space",
                   {"--format=minimessage-gradient", "--space=oklab", "a"},
                   "",
                   "",
                   UsageError("the minimessage-gradient format leaves the colours to the server, which computes them "
                              "itself: leave --space at srgb"),
                   2},
        // Motion: red, purple, blue over three letters loop red, purple, blue, purple.
        Invocation{"animate_left",
                   {"--animate", "left", "--format=mc-hex", "abc"},
                   "",
                   "&#ff0000a&#800080b&#0000ffc\n&#800080a&#0000ffb&#800080c\n"
                   "&#0000ffa&#800080b&#ff0000c\n&#800080a&#ff0000b&#800080c\n",
                   "",
                   0},
        Invocation{"animate_right",
                   {"--an=Right", "--format=mc-hex", "abc"},
                   "",
                   "&#ff0000a&#800080b&#0000ffc\n&#800080a&#ff0000b&#800080c\n"
                   "&#0000ffa&#800080b&#ff0000c\n&#800080a&#0000ffb&#800080c\n",
                   "",
                   0},
        Invocation{"animate_whole",
                   {"--animate=whole", "--format=mc-hex", "abc"},
                   "",
                   "&#ff0000abc\n&#800080abc\n&#0000ffabc\n&#800080abc\n",
                   "",
                   0},
        Invocation{"animate_none_is_still", {"--animate=none", "ab"}, "", kAb + "\n", "", 0},
        Invocation{"animate_one_letter_one_frame", {"--animate=left", "x"}, "", Fragment("FF0000", "x") + "\n", "", 0},
        Invocation{"animate_empty_line", {"--animate=left", "--format=json"}, "\n", "[]\n", "", 0},
        // Spaces left plain take no place in the loop; a width's colours loop over its columns.
        Invocation{"animate_skip_spaces",
                   {"--animate=left", "--skip-spaces", "--format=mc-hex", "a b"},
                   "",
                   "&#ff0000a &#0000ffb\n&#0000ffa &#ff0000b\n",
                   "",
                   0},
        Invocation{"animate_width",
                   {"--animate=left", "--width=3", "--format=mc-hex", "ab"},
                   "",
                   "&#ff0000a&#800080b\n&#800080a&#0000ffb\n&#0000ffa&#800080b\n&#800080a&#ff0000b\n",
                   "",
                   0},
        Invocation{"animate_discord_one_block",
                   {"--animate=whole", "--format=discord"},
                   "ab\nb\n",
                   "```ansi\n\x1b[0;31mab\x1b[0m\n\x1b[0;34mab\x1b[0m\n\x1b[0;31mb\x1b[0m\n```\n",
                   "",
                   0},
        Invocation{"animate_custom",
                   {"--animate=left", "--custom={r}:{letter};", "ab"},
                   "",
                   "255:a;0:b;\n0:a;255:b;\n",
                   "",
                   0},
        // A line not valid UTF-8 moves as any other: one letter gives one frame.
        Invocation{"animate_line_not_utf8",
                   {"--animate=left", "--format=mc-hex"},
                   "\xff\nab\n",
                   "&#ff0000" + kFffd + "\n&#ff0000a&#0000ffb\n&#0000ffa&#ff0000b\n",
                   NotUtf8("line 1"),
                   1},
        // TAB's animations: a name that YAML would read as a boolean stays a string; each line
        // is an animation, named by its number.
        Invocation{
            "yaml",
            {"--yaml", "on", "ab"},
            "",
            "\"on\":\n  change-interval: 100\n  texts:\n  - \"&#ff0000a&#0000ffb\"\n  - \"&#0000ffa&#ff0000b\"\n",
            "",
            0},
        Invocation{"yaml_lines",
                   {"--y=x", "--format=MC-X", "--delay=250", "--bold"},
                   "ab\n\xff\nb\n",
                   "\"x\":\n  change-interval: 250\n  texts:\n  - \"&x&f&f&0&0&0&0&la&x&0&0&0&0&f&f&lb\"\n"
                   "  - \"&x&0&0&0&0&f&f&la&x&f&f&0&0&0&0&lb\"\n"
                   "\"x-2\":\n  change-interval: 250\n  texts:\n  - \"&x&f&f&0&0&0&0&l" +
                       kFffd +
                       "\"\n"
                       "\"x-3\":\n  change-interval: 250\n  texts:\n  - \"&x&f&f&0&0&0&0&lb\"\n",
                   NotUtf8("line 2"),
                   1},
        Invocation{"yaml_escapes",
                   {"--yaml=e", "--animate=none", "--colours=#000,#000"},
                   "\"\\\x1b\t\u0085\u2028\n",
                   "\"e\":\n  change-interval: 100\n  texts:\n"
                   "  - \"&#000000\\\"\\\\\\e\\t\\N\\L\"\n",
                   "",
                   0},
        Invocation{"quote_yaml",
                   {"--format=mc-hex", "--quote=yaml", "--skip-spaces"},
                   "a: b\n\xff\n",
                   "\"&#ff0000a&#800080: &#0000ffb\"\n\"&#ff0000" + kFffd + "\"\n",
                   NotUtf8("line 2"),
                   1},
        Invocation{"quote_json",
                   {"--format=mc-hex", "--q", "JSON", "a\"\\"},
                   "",
                   "\"&#ff0000a&#800080\\\"&#0000ff\\\\\"\n",
                   "",
                   0},
        Invocation{"quote_frames",
                   {"--format=bbcode", "--quote=json", "--animate=left", "a\""},
                   "",
                   "\"[color=#FF0000]a[/color][color=#0000FF]\\\"[/color]\"\n"
                   "\"[color=#0000FF]a[/color][color=#FF0000]\\\"[/color]\"\n",
                   "",
                   0},
        // A properties value: its first space kept from the reader, every character past ASCII
        // in UTF-16 units.
        Invocation{"quote_properties",
                   {"--format=mc-hex", "--quote=properties", "--skip-spaces"},
                   " \u00e9\U0001F600\n",
                   "\\ &\\#ff0000\\u00E9&\\#0000ff\\uD83D\\uDE00\n",
                   "",
                   0},
        // A MOTD: two lines in one, each line after them refused by its number.
        Invocation{"motd_refuses_a_third_line",
                   {"--motd", "--custom={letter}"},
                   "a:\n b\nc\nd\n",
                   "motd=a\\:\\n\\ b\n",
                   "tintwright-markup: line 3: a MOTD has two lines; nothing is written for it\n"
                   "tintwright-markup: line 4: a MOTD has two lines; nothing is written for it\n",
                   1},
        Invocation{"motd_in_section_signs",
                   {"--motd", "ab"},
                   "",
                   "motd=\\u00A7x\\u00A7f\\u00A7f\\u00A70\\u00A70\\u00A70\\u00A70a"
                   "\\u00A7x\\u00A70\\u00A70\\u00A70\\u00A70\\u00A7f\\u00A7fb\n",
                   "",
                   0},
        Invocation{"placeholders_whole",
                   {"--format=mc-hex", "--placeholders", "%a%b{c}"},
                   "",
                   "&#ff0000%a%&#800080b&#0000ff{c}\n",
                   "",
                   0},
        // TAB's animations keep placeholders whole unless told not to.
        Invocation{"yaml_keeps_placeholders",
                   {"--yaml=w", "--animate=none", "a%b%"},
                   "",
                   "\"w\":\n  change-interval: 100\n  texts:\n  - \"&#ff0000a&#0000ff%b%\"\n",
                   "",
                   0},
        Invocation{"yaml_without_placeholders",
                   {"--yaml=w", "--animate=none", "--no-placeholders", "a%b%"},
                   "",
                   "\"w\":\n  change-interval: 100\n  texts:\n  - \"&#ff0000a&#aa0055%&#5500aab&#0000ff%\"\n",
                   "",
                   0},
        // Their rules, and the abbreviations the tool took before them.
        Invocation{"preset_abbreviated",
                   {"--pr=grey-scale", "ab"},
                   "",
                   Fragment("000000", "a") + Fragment("FFFFFF", "b") + "\n",
                   "",
                   0},
        Invocation{"p_is_ambiguous",
                   {"--p", "fire", "ab"},
                   "",
                   "",
                   UsageError("option '--p' is ambiguous; possibilities: '--preset' '--placeholders' '--play'"),
                   2},
        Invocation{"unknown_motion",
                   {"--animate", "up", "a"},
                   "",
                   "",
                   UsageError("invalid argument 'up' for '--animate'; valid motions are none, left, right, whole"),
                   2},
        Invocation{"delay_alone",
                   {"--delay=100", "--animate=left", "a"},
                   "",
                   "",
                   UsageError("--delay sets the time between the frames of --yaml or --play: give it with one of them"),
                   2},
        Invocation{"yaml_delay_step",
                   {"--yaml=a", "--delay=120", "a"},
                   "",
                   "",
                   UsageError("--delay with --yaml is TAB's change-interval, a multiple of 50 from 50 to 60000: 120 is "
                              "not"),
                   2},
        Invocation{"yaml_delay_least",
                   {"--yaml=a", "--delay=10", "a"},
                   "",
                   "",
                   UsageError("--delay with --yaml is TAB's change-interval, a multiple of 50 from 50 to 60000: 10 is "
                              "not"),
                   2},
        Invocation{"delay_most",
                   {"--yaml=a", "--delay=60050", "a"},
                   "",
                   "",
                   UsageError("invalid delay '60050': give a whole number from 10 to 60000"),
                   2},
        Invocation{"yaml_format",
                   {"--yaml=a", "--format=span", "a"},
                   "",
                   "",
                   UsageError("--yaml writes mc-hex or mc-x; it takes no --format span"),
                   2},
        Invocation{"yaml_custom",
                   {"--yaml=a", "--custom={letter}", "a"},
                   "",
                   "",
                   UsageError("--yaml writes mc-hex or mc-x; it takes no --custom"),
                   2},
        Invocation{"yaml_name",
                   {"--yaml", "tab list", "a"},
                   "",
                   "",
                   UsageError("invalid animation name 'tab list': give 1 to 64 letters, digits, '_' or '-'"),
                   2},
        Invocation{"yaml_name_too_long",
                   {"--yaml", std::string(65, 'n'), "a"},
                   "",
                   "",
                   UsageError("invalid animation name '" + std::string(65, 'n') +
                              "': give 1 to 64 letters, digits, '_' or '-'"),
                   2},
        Invocation{"yaml_and_play",
                   {"--yaml=a", "--play", "a"},
                   "",
                   "",
                   UsageError("--play plays lines on a terminal and --yaml writes them to a file: give one of them"),
                   2},
        Invocation{"play_without_terminal",
                   {"--play", "a"},
                   "",
                   "",
                   UsageError("--play plays lines on a terminal, and standard output is none: write the frames with "
                              "--animate instead"),
                   2},
        Invocation{"play_format",
                   {"--play=2", "--format=mc-hex", "a"},
                   "",
                   "",
                   UsageError("--play writes ansi, ansi16, ansi256 or auto; it takes no --format mc-hex: write the "
                              "frames with --animate instead"),
                   2},
        Invocation{"play_rounds",
                   {"--play=101", "a"},
                   "",
                   "",
                   UsageError("invalid round count '101': give a whole number from 1 to 100"),
                   2},
        // ROUNDS only ever after '=': the next word is an operand.
        Invocation{"play_rounds_apart",
                   {"--list-presets", "--play", "3"},
                   "",
                   "",
                   UsageError("extra operand '3': --list-presets takes no TEXT"),
                   2},
        Invocation{"quote_document",
                   {"--quote=yaml", "--format=json", "a"},
                   "",
                   "",
                   UsageError("the json format's lines are whole documents already: leave out --quote"),
                   2},
        Invocation{"quote_discord",
                   {"--quote=json", "--format=discord", "a"},
                   "",
                   "",
                   UsageError("the discord format's lines are whole documents already: leave out --quote"),
                   2},
        Invocation{"quote_yaml_frames",
                   {"--quote=yaml", "--yaml=a", "a"},
                   "",
                   "",
                   UsageError("--yaml quotes its frames itself: leave out --quote"),
                   2},
        Invocation{"motd_in_motion",
                   {"--motd", "--animate=left", "a"},
                   "",
                   "",
                   UsageError("--motd writes two still lines, which a server list shows still: leave out --animate"),
                   2},
        Invocation{"motd_quoted_otherwise",
                   {"--motd", "--quote=json", "a"},
                   "",
                   "",
                   UsageError("--motd quotes its lines as --quote properties does: leave out --quote json"),
                   2},
        Invocation{"motd_of_documents",
                   {"--motd", "--format=mc-json", "a"},
                   "",
                   "",
                   UsageError("the mc-json format's lines are whole documents, which --motd cannot join: give it with "
                              "--format mc-section"),
                   2},
        Invocation{"motd_as_animation",
                   {"--motd", "--yaml=a", "a"},
                   "",
                   "",
                   UsageError("--motd writes a line of server.properties and --yaml an animation of TAB's: give one "
                              "of them"),
                   2}),
    [](const auto& info) { return std::string(info.param.name); });

// Without a seed the clock gives one, said on standard error with the colours, and that seed
// gives the same markup again.
TEST(MarkupTool, SaysTheSeedItDrew) {
  const ToolResult drawn = RunTool({"--random=4", "--format=json", "abcd"});
  EXPECT_EQ(drawn.status, 0);
  const std::string start = "tintwright-markup: random colours #";
  ASSERT_TRUE(drawn.err.starts_with(start)) << drawn.err;
  const std::size_t seedAt = drawn.err.find("; --seed ");
  ASSERT_NE(seedAt, std::string::npos);
  const std::string seed = drawn.err.substr(seedAt + 9, drawn.err.find(' ', seedAt + 9) - seedAt - 9);
  EXPECT_TRUE(drawn.err.ends_with(" gives them again\n")) << drawn.err;
  EXPECT_EQ(std::count(drawn.err.begin(), drawn.err.begin() + static_cast<std::ptrdiff_t>(seedAt), '#'), 4);
  const ToolResult again = RunTool({"--random=4", "--seed", seed, "--format=json", "abcd"});
  EXPECT_EQ(again.out, drawn.out);
  EXPECT_EQ(again.err, "");
  // Its colours are those the letters take, in lower case.
  std::string listed = drawn.err.substr(start.size() - 1, seedAt - start.size() + 1), given;
  for (std::size_t at = 0; (at = drawn.out.find("\"color\":\"", at)) != std::string::npos; at += 10) {
    std::string hex = drawn.out.substr(at + 9, 7);
    for (char& c : hex) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    given += (given.empty() ? "" : ",") + hex;
  }
  EXPECT_EQ(given, listed);
}

// Any text a format of a family that --recolour reads writes, run through the tool again with
// --recolour, comes out as it went in: whole lines from standard input, frames and all, and a
// CR that ends a line's letters, before its LF or at the input's end.
TEST(MarkupTool, RecolouredOutputIsTheOutput) {
  const std::string input =
      "  /\\_/\\  (o.o)\n\n\t\u65e5\u672c \U0001F44D\U0001F3FD a`b``c```d\n&x <\\ x\nx \r\r\nend\r";
  for (const tintwright::OutputFormat& format : tintwright::OutputFormats()) {
    if (format.family == tintwright::CodeFamily::None) continue;
    for (const std::vector<std::string>& settings : {std::vector<std::string>{},
                                                     {"--bold", "--skip-spaces", "--repeat=5", "--shift=-2"},
                                                     {"--group=3", "--random=5", "--seed=9"}}) {
      std::vector<std::string> args{"--format", std::string(format.name)};
      for (const std::string& setting : settings) {
        const bool refused = !format.gradientOpen.empty() && setting != "--bold" && !setting.starts_with("--random") &&
                             !setting.starts_with("--seed");
        if (!refused && (setting != "--bold" || format.decorations.Has(tintwright::Decoration::Bold)))
          args.push_back(setting);
      }
      SCOPED_TRACE(std::string(format.name) + " with " + std::to_string(settings.size()) + " settings");
      const ToolResult first = RunTool(args, input);
      EXPECT_EQ(first.status, 0) << format.name << first.err;
      if (first.status != 0) continue;
      args.push_back("--recolour");
      const ToolResult again = RunTool(args, first.out);
      EXPECT_EQ(again.out, first.out) << format.name << " " << settings.size();
      EXPECT_EQ(again.status, 0);
    }
  }
}

// --help anywhere, however abbreviated, wins over every other option and error.
TEST(MarkupTool, HelpWinsAnywhere) {
  const std::vector<std::vector<std::string>> invocations{
      {"--help"}, {"--frm", "--help"}, {"a", "b", "--he"}, {"-h", "--letters=0"}, {"--from=bad", "-h", "a\nb"}};
  for (const std::vector<std::string>& args : invocations) {
    const ToolResult result = RunTool(args);
    EXPECT_EQ(result.status, 0) << args.front();
    EXPECT_EQ(result.err, "") << args.front();
    EXPECT_EQ(result.out.rfind("Usage: tintwright-markup [OPTION]... [TEXT]...\n", 0), 0u) << args.front();
  }
}

// The names of a table's entries that --help lists, each on its own line with its description,
// or a long one with its description on the next line.
template <typename Table>
std::string ListedIn(const std::string& help, const Table& table) {
  std::istringstream lines(help);
  std::string listed, previous;
  for (std::string line; std::getline(lines, line); previous = line) {
    for (const auto& entry : table) {
      const std::string start = "    " + std::string(entry.name);
      const bool alone = previous == start && line.find_first_not_of(' ') > 4;
      if ((line.starts_with(start + " ") || alone) &&
          line.ends_with(std::string(" ") + std::string(entry.description))) {
        listed += (listed.empty() ? "" : " ") + std::string(entry.name);
      }
    }
  }
  return listed;
}

// --help lists the tables' formats, colour spaces, hue modes and decorations' options, and every
// line of it fits a terminal of 80 columns whatever the tables hold.
TEST(MarkupTool, HelpListsEveryFormatWithinEightyColumns) {
  const ToolResult result = RunTool({"--help"});
  std::istringstream lines(result.out);
  std::string decorations;
  for (std::string line; std::getline(lines, line);) {
    EXPECT_LE(line.size(), 79u) << line;
    // An option with a letter of its own stands after it: "  -b, --bold".
    const std::string option =
        line.size() > 6 && line.starts_with("  -") && line.compare(4, 4, ", --") == 0 ? "  " + line.substr(6) : line;
    for (const tintwright::DecorationInfo& decoration : tintwright::DecorationTable()) {
      if (option.starts_with("  --" + std::string(decoration.name) + " ")) decorations += decoration.name;
    }
  }
  EXPECT_EQ(decorations, "bolditalicunderlinestrikethroughobfuscated");
  EXPECT_EQ(ListedIn(result.out, tintwright::OutputFormats()), FormatNames(" "));
  EXPECT_EQ(ListedIn(result.out, tintwright::ColourSpaceNames()), NamesOf(tintwright::ColourSpaceNames(), " "));
  EXPECT_EQ(ListedIn(result.out, tintwright::HueModeNames()), NamesOf(tintwright::HueModeNames(), " "));
  // The custom format's bound, however the lines break.
  std::string flat;
  for (const char ch : result.out) {
    if (ch != ' ' && ch != '\n')
      flat += ch;
    else if (!flat.ends_with(' '))
      flat += ' ';
  }
  EXPECT_NE(flat.find("--custom TEXT write TEXT (at most " + std::to_string(tintwright::kMostCustomBytes) + " bytes)"),
            std::string::npos);
}

// Each one-letter option is its long option, by getopt's rules: its value in the next word or in
// the rest of its own, flags together with one that takes a value last; what the tool says of
// its value names the long option, as the settings' messages do.
TEST(MarkupTool, ShortOptionsAreTheirLongOnes) {
  const std::string art = "abcdef\nabcdef\nabcdef\n";
  const struct {
    std::vector<std::string> letters, words;
    std::string input;
  } rows[] = {
      {{"-f", "ansi", "ab"}, {"--format", "ansi", "ab"}, ""},
      {{"-fmc-hex", "ab"}, {"--format=mc-hex", "ab"}, ""},
      {{"-bf", "mc-hex", "ab"}, {"--bold", "--format", "mc-hex", "ab"}, ""},
      {{"-bfmc-x", "ab"}, {"--bold", "--format=mc-x", "ab"}, ""},
      {{"-c", "red,lime 50%,blue", "abcd"}, {"--colours", "red,lime 50%,blue", "abcd"}, ""},
      {{"-p", "fire", "abcd"}, {"--preset=fire", "abcd"}, ""},
      {{"-a", "whole", "ab"}, {"--animate", "whole", "ab"}, ""},
      {{"-r", "3", "-s", "-1", "-g2"}, {"--repeat=3", "--shift=-1", "--group=2"}, art},
      {{"-r4", "-s2", "-fansi256"}, {"--repeat", "4", "--shift", "2", "--format", "ansi256"}, art},
      {{"-r", "1", "x"}, {"--repeat", "1", "x"}, ""},
      {{"-s", "2", "x"}, {"--shift", "2", "x"}, ""},
      {{"-b", "-f", "discord", "-a", "left", "x"}, {"--bold", "--format=discord", "--animate=left", "x"}, ""},
      {{"-p", "fir"}, {"--preset", "fir"}, ""},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(testing::PrintToString(row.letters));
    const ToolResult letters = RunTool(row.letters, row.input);
    const ToolResult words = RunTool(row.words, row.input);
    EXPECT_EQ(letters.out, words.out);
    EXPECT_EQ(letters.err, words.err);
    EXPECT_EQ(letters.status, words.status);
    EXPECT_FALSE(letters.out.empty() && letters.err.empty());
  }
}

// In a terminal format each preset shows as a swatch: a row of blocks coloured as the tool
// colours it with that preset, its space and its decorations, in that format's colours.
TEST(MarkupTool, ListsPresetsAsSwatchesInATerminalFormat) {
  std::size_t width = 0;
  for (const tintwright::Preset& preset : tintwright::Presets()) width = std::max(width, preset.name.size());
  std::string blocks;
  for (std::size_t i = 0; i < tintwright::kSwatchBlocks; ++i) blocks += "\u2588";
  for (const std::vector<std::string>& given : std::vector<std::vector<std::string>>{
           {"-f", "ansi"}, {"--format=ansi256", "--bold"}, {"-f", "ansi", "--space", "oklch", "--hue=longer"}}) {
    SCOPED_TRACE(testing::PrintToString(given));
    std::vector<std::string> args = given;
    args.push_back("--list-presets");
    const ToolResult result = RunTool(args);
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.err, "");
    std::string expected;
    for (const tintwright::Preset& preset : tintwright::Presets()) {
      std::vector<std::string> colouring = given;
      colouring.insert(colouring.end(), {"-p", std::string(preset.name), blocks});
      expected += std::string(preset.name) + std::string(width + 2 - preset.name.size(), ' ') + RunTool(colouring).out;
    }
    EXPECT_EQ(result.out, expected);
  }
}

// --help ends with its worked examples, each a command line the tool runs as it stands (what
// figlet would draw given as a line), then where the full manual is.
TEST(MarkupTool, HelpEndsWithExamplesTheToolRuns) {
  const std::string help = RunTool({"--help"}).out;
  const std::size_t at = help.rfind("\nExamples:\n");
  ASSERT_NE(at, std::string::npos);
  std::string expected = "\nExamples:\n";
  for (const tintwright::ToolExample& example : tintwright::ToolExamples()) {
    expected += "  " + std::string(example.what) + ":\n    " + std::string(example.command) + "\n";
  }
  EXPECT_EQ(help.substr(at), expected + "Full manual: man tintwright-markup\n");
  EXPECT_EQ(tintwright::ToolExamples().size(), 5u);
  for (const tintwright::ToolExample& example : tintwright::ToolExamples()) {
    SCOPED_TRACE(example.command);
    std::string command(example.command);
    const std::size_t tool = command.find("tintwright-markup ");
    ASSERT_NE(tool, std::string::npos);
    command = command.substr(tool + 18, command.find(" >>") - tool - 18);
    std::vector<std::string> words;
    std::istringstream split(command);
    for (std::string word; split >> word;) words.push_back(word);
    const ToolResult run = RunTool(words, tool == 0 ? "" : "Tintwright\n");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "");
    EXPECT_FALSE(run.out.empty());
  }
}

// Each preset --list-presets shows gives exactly the colours it lists, on as many letters.
TEST(MarkupTool, ListsEachPresetWithTheColoursItGives) {
  const ToolResult result = RunTool({"--list-presets"});
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.err, "");
  std::istringstream lines(result.out);
  std::string names;
  for (std::string line; std::getline(lines, line);) {
    const std::size_t gap = line.find("  ");
    EXPECT_NE(gap, std::string::npos) << line;
    if (gap == std::string::npos) continue;
    const std::string name = line.substr(0, gap), listed = line.substr(line.find_first_not_of(' ', gap));
    names += (names.empty() ? "" : " ") + name;
    const std::size_t count = static_cast<std::size_t>(std::count(listed.begin(), listed.end(), ',')) + 1;
    const ToolResult colours = RunTool({"--preset", name, "--format=json", std::string(count, 'x')});
    std::string given;
    for (std::size_t at = 0; (at = colours.out.find("\"color\":\"", at)) != std::string::npos; at += 10) {
      given += (given.empty() ? "" : ",") + colours.out.substr(at + 9, 7);
    }
    EXPECT_EQ(given, listed) << name;
  }
  EXPECT_EQ(names, NamesOf(tintwright::Presets(), " "));
}

struct WriteFailure {
  const char* name;
  std::vector<std::string> args;
  bool endlessInput;  // "yes | tintwright-markup", 64 MiB of it
  Destination destination;
  std::string reason;
};

void PrintTo(const WriteFailure& c, std::ostream* os) { *os << c.name; }

class WriteFailureTest : public testing::TestWithParam<WriteFailure> {};

// The first failed write stops the tool with a message, even while input keeps coming.
TEST_P(WriteFailureTest, StopsAndSaysWhy) {
  const WriteFailure& c = GetParam();
  const std::string lines = [] {
    std::string many;
    for (int i = 0; i < 4096; ++i) many += "yes\n";
    return many;
  }();
  int chunks = 0;
  const ToolResult result = RunTool(
      c.args,
      [&](std::string& chunk) {
        chunk = lines;
        return c.endlessInput && ++chunks <= 4096;
      },
      c.destination);
  EXPECT_EQ(result.err, "tintwright-markup: cannot write standard output: " + c.reason + "\n");
  EXPECT_EQ(result.status, 1);
  if (c.endlessInput) {
    EXPECT_TRUE(result.stoppedReading) << "the tool read all the input";
  }
}

INSTANTIATE_TEST_SUITE_P(
    Tool, WriteFailureTest,
    testing::Values(WriteFailure{"text_to_full", {"ab"}, false, Destination::Full, "No space left on device"},
                    WriteFailure{"lines_to_full", {}, true, Destination::Full, "No space left on device"},
                    WriteFailure{"lines_to_closed_pipe", {"--format=ansi"}, true, Destination::HeadOnly, "Broken pipe"},
                    WriteFailure{"help_to_full", {"--help"}, false, Destination::Full, "No space left on device"},
                    WriteFailure{"version_to_full", {"--version"}, false, Destination::Full, "No space left on device"},
                    WriteFailure{
                        "version_to_closed", {"--version"}, false, Destination::Closed, "Bad file descriptor"}),
    [](const auto& info) { return std::string(info.param.name); });

// The tool on a pipe or a terminal, driven a line at a time as a person or a co-process does.
class Conversation {
 public:
  explicit Conversation(bool terminal) {
    int childEnd = -1;
    if (terminal) {
      termios settings{};
      openpty(&input_, &childEnd, nullptr, nullptr, nullptr);
      tcgetattr(childEnd, &settings);
      settings.c_lflag &= ~static_cast<tcflag_t>(ECHO);  // only the tool's output comes back
      tcsetattr(childEnd, TCSANOW, &settings);
      output_ = input_;
    } else {
      int in[2], out[2];
      if (pipe(in) != 0 || pipe(out) != 0) return;
      input_ = in[1];
      output_ = out[0];
      childIn_ = in[0];
      childOut_ = out[1];
    }
    pid_ = fork();
    if (pid_ == 0) {
      dup2(terminal ? childEnd : childIn_, 0);
      dup2(terminal ? childEnd : childOut_, 1);
      for (int fd : {input_, output_, childEnd, childIn_, childOut_}) {
        if (fd > 2) close(fd);
      }
      execl(TOOL_PATH, TOOL_PATH, static_cast<char*>(nullptr));
      _exit(127);
    }
    for (int fd : {childEnd, childIn_, childOut_}) {
      if (fd >= 0) close(fd);
    }
    terminal_ = terminal;
  }
  ~Conversation() {
    if (pid_ > 0) kill(pid_, SIGKILL), waitpid(pid_, nullptr, 0);
    if (input_ >= 0) close(input_);
    if (output_ >= 0 && output_ != input_) close(output_);
  }

  void Send(const std::string& bytes) { ASSERT_EQ(write(input_, bytes.data(), bytes.size()), ssize_t(bytes.size())); }
  // Ends the input once: Ctrl-D at a terminal, closing the pipe otherwise.
  void EndInput() {
    if (terminal_) return Send("\x04");
    close(input_);
    input_ = -1;
  }
  // The next line of output, or what came of it if the tool gave none within the deadline
  // (which no working tool comes near) or ended.
  std::string NextLine() {
    for (;;) {
      if (const auto newline = pending_.find('\n'); newline != std::string::npos) {
        std::string line = pending_.substr(0, newline);
        pending_.erase(0, newline + 1);
        if (!line.empty() && line.back() == '\r') line.pop_back();  // the terminal's own CR
        return line;
      }
      if (!ReadMore()) return pending_;
    }
  }
  // The exit status once the output has ended, -1 if it does not end within the deadline.
  int Status() {
    while (ReadMore()) {
    }
    if (!ended_) return -1;
    int status = 0;
    waitpid(pid_, &status, 0);
    pid_ = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

 private:
  bool ReadMore() {
    pollfd output{output_, POLLIN, 0};
    if (ended_ || poll(&output, 1, 30000) <= 0) return false;
    char buffer[4096];
    const ssize_t got = read(output_, buffer, sizeof buffer);
    if (got <= 0) {  // a terminal says EIO once the tool has gone
      ended_ = true;
      return false;
    }
    pending_.append(buffer, static_cast<std::size_t>(got));
    return true;
  }

  pid_t pid_ = -1;
  int input_ = -1, output_ = -1, childIn_ = -1, childOut_ = -1;
  bool terminal_ = false;
  bool ended_ = false;
  std::string pending_;
};

// Each line's markup comes out while the input is still open, and one end of input ends it.
TEST(MarkupTool, AnswersEachLineAsItComes) {
  for (bool terminal : {false, true}) {
    SCOPED_TRACE(terminal ? "terminal" : "pipe");
    Conversation tool(terminal);
    tool.Send("ab\n");
    EXPECT_EQ(tool.NextLine(), kAb);
    tool.Send("a");
    tool.Send("b\n");
    EXPECT_EQ(tool.NextLine(), kAb);
    tool.EndInput();
    EXPECT_EQ(tool.Status(), 0);
  }
}

// --letters 50 writes the window's markup: the first 50 letters, the rest of the line dropped.
TEST(MarkupTool, LettersKeepsTheFirstOfALine) {
  const ToolResult result = RunTool({"--letters", "50"}, std::string(60, 'x') + "\n" + std::string(3, 'x'));
  ASSERT_EQ(result.status, 0);
  EXPECT_EQ(result.out.size(), 1350 + 1 + 3 * 27 + 1);
  EXPECT_EQ(result.out.substr(1350 - 27, 28), Fragment("0000FF", "x") + "\n");
}

// By default every letter of a line is written, the ramp running over all of them.
TEST(MarkupTool, ColoursEveryLetterOfALine) {
  const ToolResult result = RunTool({}, std::string(60, 'x') + "\n");
  ASSERT_EQ(result.status, 0);
  EXPECT_EQ(result.err, "");
  EXPECT_EQ(result.out.size(), 60 * 27 + 1);
  EXPECT_EQ(result.out.substr(27, 27), Fragment("FB0004", "x"));  // 255/59 a step, 250.68 rounds up
  EXPECT_EQ(result.out.substr(59 * 27), Fragment("0000FF", "x") + "\n");
}

// Past a ramp's letters the rest of a line takes the last stop's colour, written as any letter
// is; the tool says so once, however many lines do.
TEST(MarkupTool, LinesLongerThanARamp) {
  const std::string longLine(tintwright::MaxLettersLimit + 2, 'x');
  const ToolResult result = RunTool({"--colours=#000,#FFF"}, longLine + "<\n" + longLine + "\nab\n");
  ASSERT_EQ(result.status, 0);
  EXPECT_EQ(result.err,
            "tintwright-markup: line 1 has more than 100000 letters: the colours run over the first "
            "100000, and the letters past them take the last stop's colour\n");
  const std::string white = Fragment("FFFFFF", "x");
  const std::size_t lineSize = (tintwright::MaxLettersLimit + 2) * 27 + 1;
  ASSERT_EQ(result.out.size(), lineSize + 27 + lineSize + 2 * 27 + 1);
  EXPECT_EQ(result.out.substr(0, 27), Fragment("000000", "x"));
  EXPECT_EQ(result.out.substr(lineSize - 3 * 27 - 1, 3 * 27 + 28),
            white + white + white + Fragment("FFFFFF", "<") + "\n");
  EXPECT_EQ(result.out.substr(result.out.size() - 55), Fragment("000000", "a") + Fragment("FFFFFF", "b") + "\n");
  // With a width the colours never depend on a line's length: nothing to say.
  const ToolResult wide = RunTool({"--width=80"}, longLine + "\n");
  EXPECT_EQ(wide.err, "");
  EXPECT_EQ(wide.status, 0);
}

// A fault in UTF-8 found in a line after its first letters were written costs it nothing: the
// line is written whole, U+FFFD in the fault's place, and said once when it ends; the next
// lines go on as ever.
TEST(MarkupTool, LongLineKeepsItsLettersPastAFault) {
  const std::string longLine(tintwright::MaxLettersLimit + 3, 'x');
  const ToolResult result = RunTool({"--format=json", "--colours=#000,#FFF"}, longLine + "\xff yyy\nab\n");
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.err,
            "tintwright-markup: line 1 has more than 100000 letters: the colours run over the first "
            "100000, and the letters past them take the last stop's colour\n" +
                NotUtf8("line 1"));
  const std::size_t firstEnd = result.out.find('\n');
  ASSERT_NE(firstEnd, std::string::npos);
  const std::string y = "{\"letter\":\"y\",\"color\":\"#FFFFFF\"}";
  EXPECT_EQ(result.out.substr(firstEnd - 3 * y.size() - 4, 3 * y.size() + 4), "," + y + "," + y + "," + y + "]");
  EXPECT_NE(result.out.find("{\"letter\":\"" + kFffd + "\",\"color\":\"#FFFFFF\"}"), std::string::npos);
  EXPECT_EQ(std::count(result.out.begin(), result.out.end(), '{'), tintwright::MaxLettersLimit + 8 + 2);
  EXPECT_EQ(result.out.substr(firstEnd + 1),
            "[{\"letter\":\"a\",\"color\":\"#000000\"},{\"letter\":\"b\",\"color\":\"#FFFFFF\"}]\n");
}

// Discord takes at most 2,000 characters in one message: past them the tool says so once, and
// still writes the whole message.
TEST(MarkupTool, SaysWhenTheDiscordMessagePassesItsLength) {
  // "```ansi", a line feed, ESC[0;37m, the letters, ESC[0m, a line feed, "```": 23 characters.
  for (const std::size_t letters : {1977, 1978}) {
    const ToolResult result =
        RunTool({"--format=discord", "--colours=#FFF,#FFF", "--letters=5000"}, std::string(letters, 'x') + "\n");
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out.size(), 23 + letters + 1);
    EXPECT_EQ(result.err,
              letters + 23 > 2000
                  ? "tintwright-markup: the discord message passes 2000 characters, the most one message takes\n"
                  : "")
        << letters;
  }
  std::string lines;
  for (int i = 0; i < 100; ++i) lines += "\u00e9t\u00e9\n";  // 3 characters, 5 bytes, and a line feed
  const ToolResult many = RunTool({"--format=discord", "--colours=#FFF,#FFF"}, lines + lines + lines);
  EXPECT_EQ(many.err, "tintwright-markup: the discord message passes 2000 characters, the most one message takes\n");
  // The warning comes while a line is being written: every line still goes out once.
  EXPECT_EQ(std::count(many.out.begin(), many.out.end(), '\n'), 302);
  EXPECT_TRUE(many.out.starts_with("```ansi\n") && many.out.ends_with("\n```\n"));
  EXPECT_EQ(many.out.find("```ansi", 1), std::string::npos);
}

// A code point cut by the tool's 64 KiB read buffer, inside the letters it keeps.
// A line past chat's 256 UTF-16 units is named with its length, once however many frames it
// has, in every chat format; the tool still exits 0. Lines for a file and fitted lines are not
// chat's. The lengths are the output's own, as the engine counts them.
TEST(MarkupTool, SaysWhichLinesPassChat) {
  const std::string longLine(40, 'w');
  for (const tintwright::OutputFormat& table : tintwright::OutputFormats()) {
    const std::string format(table.name);
    const ToolResult result = RunTool({"--format", format}, "ab\n" + longLine + "\n\n");
    EXPECT_EQ(result.status, 0) << format;
    std::istringstream out(result.out);
    std::string line;
    std::vector<std::size_t> lengths;
    while (std::getline(out, line)) lengths.push_back(tintwright::LineLength(line, table));
    std::string said;
    for (std::size_t i = 0; i < lengths.size() && table.lineLimit != 0; ++i) {
      if (lengths[i] > 256)
        said += "tintwright-markup: line " + std::to_string(i + 1) + " takes " + std::to_string(lengths[i]) +
                " UTF-16 units, more than the 256 a line takes in chat; --fit 256 writes it in the finest colouring "
                "that fits, if one does\n";
    }
    EXPECT_EQ(result.err, said) << format;
  }
  const ToolResult text = RunTool({"--format=mc-json", "Hello world"});
  EXPECT_EQ(text.err, "tintwright-markup: TEXT takes " + std::to_string(text.out.size() - 1) +
                          " UTF-16 units, more than the 256 a line takes in chat; --fit 256 writes it in the finest "
                          "colouring that fits, if one does\n");
  // Past the first lines said, none is counted.
  std::string many;
  for (std::size_t i = 0; i < tintwright::kMostLinesNamed + 5; ++i) many += longLine + "\n";
  const ToolResult counted = RunTool({"--format=mc-hex"}, many);
  EXPECT_EQ(std::count(counted.err.begin(), counted.err.end(), '\n'), tintwright::kMostLinesNamed);
  EXPECT_TRUE(counted.err.ends_with("fits, if one does; lines after it are not counted\n")) << counted.err;
  const ToolResult moving = RunTool({"--format=mc-hex", "--animate=left", longLine});
  EXPECT_EQ(std::count(moving.err.begin(), moving.err.end(), '\n'), 1);
  EXPECT_TRUE(moving.err.starts_with("tintwright-markup: TEXT takes ")) << moving.err;
  for (const std::vector<std::string>& quiet :
       {std::vector<std::string>{"--quote=yaml"}, {"--yaml=wave"}, {"--fit=1000"}}) {
    std::vector<std::string> args = quiet;
    args.insert(args.end(), {"--format=mc-hex", longLine});
    EXPECT_EQ(RunTool(args).err, "") << quiet[0];
  }
}

// --fit writes each line as --group does with the smallest group that fits, and refuses by its
// number a line that fits with none, written empty, with status 1; outside the formats whose
// lines have a limit, and with a motion or a TAB animation, it is a usage error.
TEST(MarkupTool, FitsEachLineOrRefusesIt) {
  const std::string lines = "Hello there, everyone!\nab\n" + std::string(90, 'z') + "\n";
  for (const char* format : {"discord", "mc-hex", "minimessage"}) {
    for (const std::size_t most : {40, 120, 256}) {
      const ToolResult fitted = RunTool({"--format", format, "--fit", std::to_string(most)}, lines);
      std::string expected, said;
      std::istringstream in(lines);
      std::string line;
      const tintwright::OutputFormat table = *tintwright::OutputFormatNamed(format);
      for (int number = 1; std::getline(in, line); ++number) {
        std::string found;
        std::size_t shortest = SIZE_MAX;
        for (std::size_t g = 1; g <= line.size() && found.empty(); ++g) {
          std::string markup = RunTool({"--format", format, "--group", std::to_string(g), line}).out;
          if (!table.outputOpen.empty())
            markup = markup.substr(table.outputOpen.size() + 1,
                                   markup.size() - table.outputOpen.size() - table.outputClose.size() - 2);
          markup.pop_back();
          const std::size_t length = tintwright::LineLength(markup, table);
          if (length <= most) found = markup;
          shortest = std::min(shortest, length);
        }
        expected += found + "\n";
        if (found.empty())
          said += "tintwright-markup: line " + std::to_string(number) + " takes " + std::to_string(shortest) +
                  (table.lineLimit != 0 ? " UTF-16 units" : " characters") +
                  " in its shortest colouring, more than --fit " + std::to_string(most) + "; it is written empty\n";
      }
      if (!table.outputOpen.empty())
        expected = std::string(table.outputOpen) + "\n" + expected + std::string(table.outputClose) + "\n";
      SCOPED_TRACE(std::string(format) + " " + std::to_string(most));
      EXPECT_EQ(fitted.out, expected);
      EXPECT_EQ(fitted.err, said);
      EXPECT_EQ(fitted.status, said.empty() ? 0 : 1);
    }
  }
  std::vector<std::string> limited;
  for (const tintwright::OutputFormat& table : tintwright::OutputFormats()) {
    if (tintwright::KeepsLineLength(table)) limited.emplace_back(table.name);
  }
  std::string list;
  for (std::size_t i = 0; i < limited.size(); ++i)
    list += (i == 0 ? "" : i + 1 == limited.size() ? " or " : ", ") + limited[i];
  EXPECT_EQ(RunTool({"--fit=256", "ab"}).err,
            UsageError("--fit fits each line to the length a chat or a message takes, which only " + list +
                       " keep; the font format has none"));
  EXPECT_EQ(RunTool({"--fit=256", "--yaml=wave", "ab"}).status, 2);
  EXPECT_EQ(RunTool({"--fit=256", "--format=mc-hex", "--animate=left", "ab"}).status, 2);
  EXPECT_EQ(RunTool({"--fit=0", "--format=mc-hex", "ab"}).err,
            UsageError("invalid fit '0': give a whole number from 1 to 1000000"));
}

TEST(MarkupTool, LetterAcrossTheReadBufferEdge) {
  std::string first = "x";
  for (int i = 0; i < 32767; ++i) first += "\u0301";  // one letter of 65,535 bytes
  const ToolResult result = RunTool({}, first + "\u00e9z\n");
  EXPECT_EQ(result.err, "");
  EXPECT_EQ(result.out, Fragment("FF0000", first) + Fragment("800080", "\u00e9") + Fragment("0000FF", "z") + "\n");
}

TEST(MarkupTool, RefusesLettersTooLongToHold) {
  std::string line = "x";
  for (int i = 0; i < 600000; ++i) line += "\u0301";
  const ToolResult result = RunTool({"--letters=50"}, line + "\nab\n");
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.out, "\n" + kAb + "\n");
  EXPECT_EQ(result.err, "tintwright-markup: line 1: the letters to colour (at most 50) take more than 1061376 bytes\n");
  // 1 MiB + 256 bytes a letter: the same line fits when more letters are coloured.
  const ToolResult wider = RunTool({"--letters=2000"}, line + "ab\n");
  EXPECT_EQ(wider.status, 0);
  EXPECT_EQ(wider.out, Fragment("FF0000", line) + Fragment("800080", "a") + Fragment("0000FF", "b") + "\n");
}

// A refused line gives the same verdict whether or not a newline ends the input after it; a
// line that is too long is reported as such even when it is not valid UTF-8 either, since it
// is written empty, and U+FFFD takes its bytes of the bound as any letter.
TEST(MarkupTool, RefusedLineAtTheEndOfInput) {
  std::string exactlyHeld = "\u00e9";  // its first letters take exactly the 1,061,376 bytes allowed
  for (int i = 0; i < 530687; ++i) exactlyHeld += "\u0301";
  std::string tooLong = "x";
  for (int i = 0; i < 600000; ++i) tooLong += "\u0301";
  const std::string overBound =
      "tintwright-markup: line 1: the letters to colour (at most 50) take more than 1061376 bytes\n";
  const struct {
    std::string line;
    std::string err;
  } cases[] = {{exactlyHeld + "\r\xff", overBound}, {tooLong + "\r", overBound}, {tooLong + "\r\xff", overBound}};
  for (const auto& c : cases) {
    for (const std::string ending : {"", "\n"}) {
      SCOPED_TRACE("row " + std::to_string(&c - cases) +
                   (ending.empty() ? ", at the end of input" : ", before a line feed"));
      const ToolResult result = RunTool({"--letters=50"}, c.line + ending);
      EXPECT_EQ(result.err, c.err) << "ending " << ending.size();
      EXPECT_EQ(result.out, "\n");
      EXPECT_EQ(result.status, 1);
    }
  }
}

// A 100 MB line cut to its first letters is coloured without the tool holding the rest, in
// every format.
TEST(MarkupTool, MemoryStaysBoundedOnAHugeLine) {
  const std::string block(1 << 20, 'q');
  for (const tintwright::OutputFormat& table : tintwright::OutputFormats()) {
    const std::string format(table.name);
    // Measured afresh beside each huge line: this process grows a little with every run under
    // a sanitizer, and the tool starts from its size.
    const ToolResult small = RunTool({"--letters=50", "--format", format}, "ab\n");
    int blocks = 0;
    // The chunks are copied into the same string, not allocated afresh: the tool's peak resident
    // size counts this process's pages when it was forked, and a sanitizer keeps freed blocks.
    const ToolResult huge = RunTool({"--letters=50", "--format", format}, [&](std::string& chunk) {
      if (blocks == 100) return false;
      chunk.assign(block);
      if (++blocks == 1) chunk.replace(0, 2, "ab");
      return true;
    });
    EXPECT_EQ(huge.status, 0) << format;
    // Nothing said but, in chat's formats, that the line is longer than chat takes.
    const std::size_t length = tintwright::LineLength(huge.out, table) - 1;
    const std::string chat = "line 1 takes " + std::to_string(length) +
                             " UTF-16 units, more than the 256 a line takes in chat; --fit 256 writes it in the finest "
                             "colouring that fits, if one does";
    EXPECT_EQ(huge.err, table.lineLimit != 0 && length > 256 ? "tintwright-markup: " + chat + "\n" : "") << format;
    // One line out, and the frame's two around it where the format frames its output.
    EXPECT_EQ(std::count(huge.out.begin(), huge.out.end(), '\n'), table.outputOpen.empty() ? 1 : 3) << format;
    EXPECT_EQ(huge.out.back(), '\n') << format;
    EXPECT_LT(huge.maxResidentKb - small.maxResidentKb, 8 * 1024)
        << format << ": resident " << huge.maxResidentKb << " KiB against " << small.maxResidentKb
        << " KiB for a short line";
    if (format == "font") {
      EXPECT_EQ(huge.out.size(), 1351u);
      EXPECT_EQ(huge.out.substr(0, 54), Fragment("FF0000", "a") + Fragment("FA0005", "b"));
    }
  }
}

// A whole line of 50 MB is written as it is read, in bounded memory: Discord's code goes only
// where the colour changes, so its output is about as long as the line; font's is 27 times it.
TEST(MarkupTool, MemoryStaysBoundedWritingAWholeHugeLine) {
  const std::string block(1 << 20, 'q');
  for (const auto& [format, megabytes, tail] : {std::tuple{"discord", 50, std::string("qqq\x1b[0m\n```\n")},
                                                std::tuple{"font", 10, Fragment("0000FF", "q") + "\n"}}) {
    const ToolResult small = RunTool({"--format", format}, "ab\n");
    int blocks = 0;
    const ToolResult huge = RunTool(
        {"--format", format},
        [&](std::string& chunk) {
          if (blocks == megabytes) return false;
          chunk.assign(block);
          ++blocks;
          return true;
        },
        Destination::Counted);
    EXPECT_EQ(huge.status, 0) << format;
    EXPECT_TRUE(huge.err.starts_with("tintwright-markup: line 1 has more than 100000 letters")) << huge.err;
    EXPECT_GT(huge.outBytes, std::size_t{1} << 20 << (megabytes == 50 ? 5 : 8)) << format;
    EXPECT_TRUE(huge.out.ends_with(tail)) << format;
    EXPECT_LT(huge.maxResidentKb - small.maxResidentKb, 8 * 1024)
        << format << ": resident " << huge.maxResidentKb << " KiB against " << small.maxResidentKb
        << " KiB for a short line";
  }
}

}  // namespace

namespace {

// A json line's letters' colours, #RRGGBB or empty for a letter left plain. The texts below
// hold no quote or backslash, so that each item reads plainly.
std::vector<std::string> JsonColours(const std::string& line) {
  std::vector<std::string> colours;
  for (std::size_t at = 0; (at = line.find("{\"letter\":\"", at)) != std::string::npos;) {
    const std::size_t end = line.find('}', at);
    const std::size_t colour = line.find("\"color\":\"", at);
    colours.push_back(colour < end ? line.substr(colour + 9, 7) : "");
    at = end;
  }
  return colours;
}

std::vector<std::string> Lines(const std::string& out) {
  std::vector<std::string> lines;
  std::istringstream in(out);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Each motion's frames against the loop model, built here from the tool's own still colours:
// c[0..R-1] over the coloured letters (or the width's ramp), the loop up and back without its
// ends, and each frame's letter i at loop[(i + f) mod P], loop[(i - f) mod P] or loop[f mod P].
TEST(MarkupTool, FramesFollowTheLoop) {
  const std::vector<std::vector<std::string>> settings{
      {},
      {"--colours", "red,gold 30%,teal 80%,navy"},
      {"--space=oklch", "--hue=longer", "--colours=hotpink,lime,#123"},
      {"--preset=rainbow", "--skip-spaces"},
      {"--width=7"},
      {"--width=4", "--skip-spaces"},
  };
  for (const std::vector<std::string>& given : settings) {
    for (const std::string text : {"x", "Ab c dE", "colours  that loop", " a b "}) {
      std::vector<std::string> args = given;
      args.push_back("--format=json");
      const auto still = JsonColours(RunTool(args, text + "\n").out);
      std::size_t width = 0;
      for (const std::string& arg : given) {
        if (arg.starts_with("--width=")) width = std::stoul(arg.substr(8));
      }
      std::vector<std::string> c;
      std::vector<std::optional<std::size_t>> places;
      for (std::size_t i = 0; i < still.size(); ++i) {
        if (still[i].empty()) {
          places.emplace_back();
          continue;
        }
        places.emplace_back(width != 0 ? i : c.size());
        if (width == 0) c.push_back(still[i]);
      }
      if (width != 0) {
        std::vector<std::string> ramp = args;
        ramp.erase(std::remove(ramp.begin(), ramp.end(), "--skip-spaces"), ramp.end());
        c = JsonColours(RunTool(ramp, std::string(width, 'x') + "\n").out);
      }
      std::vector<std::string> loop = c;
      for (std::size_t k = c.size(); k + 2 < 2 * c.size(); ++k) loop.push_back(c[2 * c.size() - 2 - k]);
      const std::size_t period = loop.size() <= 1 ? 1 : loop.size();
      for (const std::string motion : {"left", "right", "whole"}) {
        SCOPED_TRACE(text + " " + motion + " " + (given.empty() ? "" : given.front()));
        std::vector<std::string> moving = args;
        moving.push_back("--animate=" + motion);
        const ToolResult result = RunTool(moving, text + "\n");
        EXPECT_EQ(result.status, 0);
        const std::vector<std::string> frames = Lines(result.out);
        EXPECT_EQ(frames.size(), period);
        if (result.status != 0 || frames.size() != period) continue;
        for (std::size_t f = 0; f < period; ++f) {
          std::vector<std::string> expected;
          for (const auto& place : places) {
            if (!place) {
              expected.emplace_back();
              continue;
            }
            const std::size_t i = *place;
            const std::size_t k = motion == "left"    ? (i + f) % period
                                  : motion == "right" ? (i % period + period - f % period) % period
                                                      : f % period;
            expected.push_back(loop[k]);
          }
          EXPECT_EQ(JsonColours(frames[f]), expected) << "frame " << f;
        }
        // Frame 0 of left and right is the still line, where the line has no more letters
        // than colours.
        if (motion != "whole" && (width == 0 || text.size() <= width)) {
          EXPECT_EQ(JsonColours(frames[0]), still);
        }
      }
    }
  }
}

// A line's frames hold at most 10,000,000 letters: exactly that many are written, one more and
// nothing is, in little memory; a line past a ramp's letters is refused whatever its frames.
TEST(MarkupTool, FramesAreBounded) {
  // --width 501: a loop of 1,000 colours, so 10,000 letters make 10,000,000 in the frames.
  const std::vector<std::string> args{"--width=501", "--animate=left", "--custom={letter}"};
  const ToolResult exact = RunTool(
      args,
      [&, sent = false](std::string& chunk) mutable {
        if (sent) return false;
        chunk = std::string(10000, 'x') + "\n";
        return sent = true;
      },
      Destination::Counted);
  EXPECT_EQ(exact.status, 0);
  EXPECT_EQ(exact.err, "");
  EXPECT_EQ(exact.outBytes, 1000u * 10001u);
  const ToolResult over = RunTool(args, std::string(10001, 'x') + "\nab\n");
  EXPECT_EQ(over.status, 1);
  EXPECT_EQ(over.err,
            "tintwright-markup: line 1: its frames would hold more than 10000000 letters; nothing is "
            "written for it\n");
  EXPECT_EQ(over.out.size(), 1000u * 3u);  // the next line's frames
  // Without a width, a line of n letters has 2n - 2 frames: 2,237 letters are too many.
  const ToolResult small = RunTool({"--animate=left"}, "ab\n");
  const ToolResult square = RunTool({"--animate=left", "--format=mc-hex"}, std::string(2237, 'x') + "\n");
  EXPECT_EQ(square.status, 1);
  EXPECT_EQ(square.out, "");
  EXPECT_LT(square.maxResidentKb - small.maxResidentKb, 8 * 1024);
  const ToolResult text = RunTool({"--animate=whole", std::string(2237, 'x')});
  EXPECT_EQ(text.err,
            "tintwright-markup: TEXT: its frames would hold more than 10000000 letters; nothing is written "
            "for it\n");
  const ToolResult longLine = RunTool({"--animate=left", "--width=2"}, std::string(100001, 'x') + "\nab\n");
  EXPECT_EQ(longLine.status, 1);
  EXPECT_EQ(longLine.err,
            "tintwright-markup: line 1 has more than 100000 letters, the most a line in motion takes; "
            "nothing is written for it\n");
  EXPECT_EQ(longLine.out, Fragment("FF0000", "a") + Fragment("0000FF", "b") + "\n" + Fragment("0000FF", "a") +
                              Fragment("FF0000", "b") + "\n");
}

}  // namespace

namespace {

// Whether out is a terminal format's output left as found: every ESC starts a whole SGR or
// cursor sequence, and the last thing written resets the colours.
::testing::AssertionResult EndsWhole(const std::string& out) {
  for (std::size_t at = 0; (at = out.find('\x1b', at)) != std::string::npos; ++at) {
    std::size_t end = at + 1;
    if (end < out.size() && out[end] == '[') {
      ++end;
      while (end < out.size() && ((out[end] >= '0' && out[end] <= '9') || out[end] == ';' || out[end] == '?')) ++end;
    }
    if (end >= out.size() ||
        !(out[end] == 'm' || out[end] == 'h' || out[end] == 'l' || out[end] == 'A' || out[end] == 'J')) {
      return ::testing::AssertionFailure()
             << "a sequence cut at byte " << at << " of " << out.size() << ": " << out.substr(at, 24);
    }
  }
  if (!out.ends_with("\x1b[0m"))
    return ::testing::AssertionFailure() << "no reset at the end: "
                                         << out.substr(out.size() - std::min<std::size_t>(out.size(), 24));
  // No character cut either.
  for (std::size_t at = 0; at < out.size();) {
    const auto lead = static_cast<unsigned char>(out[at]);
    const std::size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
    for (std::size_t k = 1; k < length; ++k) {
      if (at + k >= out.size() || (static_cast<unsigned char>(out[at + k]) & 0xC0) != 0x80) {
        return ::testing::AssertionFailure() << "a character cut at byte " << at << " of " << out.size();
      }
    }
    at += length;
  }
  return ::testing::AssertionSuccess();
}

// Whether a process is blocked in write(2) now. Reading "running", or nothing, says no.
bool BlockedInWrite(pid_t pid) {
  std::ifstream file("/proc/" + std::to_string(pid) + "/syscall");
  long number = -1;
  return file >> number && number == SYS_write;
}

// The tool on endless input (a line of NULs that never ends), its output into a pipe of one
// page that is left full for a moment, so that the tool is blocked partway through a write, at
// a place its arguments move, when the signal comes.
ToolResult StoppedMidWrite(const std::vector<std::string>& args, int signal, const char* input = "/dev/zero") {
  int out[2];
  if (pipe(out) != 0 || fcntl(out[0], F_SETPIPE_SZ, 4096) < 0) return {};
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(open(input, O_RDONLY), 0);
    dup2(out[1], 1);
    dup2(open("/dev/null", O_WRONLY), 2);
    close(out[0]);
    close(out[1]);
    std::vector<char*> argv{const_cast<char*>(TOOL_PATH)};
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    execv(TOOL_PATH, argv.data());
    _exit(127);
  }
  close(out[1]);
  // Its first page is taken, so that the stop comes past the output's start however the tool's
  // writes fall. Then wait until it waits in write(2), as the kernel tells: a pause between its
  // writes is no sign of that (a slow build on a busy machine pauses anywhere).
  ToolResult result;
  char buffer[65536];
  fcntl(out[0], F_SETFL, O_NONBLOCK);
  for (int waited = 0; waited < 6000 && result.out.size() < 4096; ++waited) {
    const ssize_t got = read(out[0], buffer, sizeof buffer);
    if (got > 0)
      result.out.append(buffer, static_cast<std::size_t>(got));
    else
      usleep(5000);
  }
  fcntl(out[0], F_SETFL, 0);
  for (int waited = 0, held = 0; waited < 6000 && !(held > 0 && BlockedInWrite(pid)); ++waited) {
    usleep(5000);
    if (ioctl(out[0], FIONREAD, &held) != 0) break;
  }
  kill(pid, signal);
  for (ssize_t got; (got = read(out[0], buffer, sizeof buffer)) > 0;)
    result.out.append(buffer, static_cast<std::size_t>(got));
  close(out[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return result;
}

// Cut short by SIGINT, SIGTERM or SIGHUP, a terminal format ends its output on a whole sequence
// and a reset, and the tool ends by the signal, as a shell then reports with 128 plus its number.
TEST(MarkupTool, StopSignalsLeaveSequencesWhole) {
  // Each set of colours and decorations puts the place the pipe is full elsewhere: in a
  // sequence, in a letter, between them.
  const std::vector<std::vector<std::string>> shifts{
      {"--bold"}, {"--underline"}, {"--bold", "--underline"}, {"--colours=#010101,#FFFFFF"}, {"--colours=#000,#00F"}};
  for (const std::string format : {"ansi", "ansi256", "discord"}) {
    for (std::vector<std::string> args : shifts) {
      SCOPED_TRACE(format + " " + args.front());
      args.push_back("--format=" + format);
      if (format == "discord" && args.front() == "--bold") args.push_back("--width=9");  // colours that change
      const ToolResult result = StoppedMidWrite(args, SIGINT);
      EXPECT_EQ(result.status, 128 + SIGINT);
      EXPECT_GE(result.out.size(), 4096u);
      EXPECT_TRUE(EndsWhole(result.out));
    }
  }
  for (const int signal : {SIGTERM, SIGHUP}) {
    SCOPED_TRACE(signal);
    const ToolResult result = StoppedMidWrite({"--format=ansi", "--underline"}, signal);
    EXPECT_EQ(result.status, 128 + signal);
    EXPECT_TRUE(EndsWhole(result.out));
  }
  // Frames too, of lines that end.
  char lines[] = "/tmp/tintwright-lines-XXXXXX";
  const int file = mkstemp(lines);
  ASSERT_GE(file, 0);
  const std::string line = std::string(60, 'x') + "\n";
  for (int i = 0; i < 1000; ++i) ASSERT_EQ(write(file, line.data(), line.size()), ssize_t(line.size()));
  close(file);
  const ToolResult frames = StoppedMidWrite({"--format=ansi", "--animate=left", "--bold"}, SIGINT, lines);
  unlink(lines);
  EXPECT_EQ(frames.status, 128 + SIGINT);
  EXPECT_GE(frames.out.size(), 4096u);
  EXPECT_TRUE(EndsWhole(frames.out));
  // Another format ends at once, as it always has.
  EXPECT_EQ(StoppedMidWrite({"--format=mc-hex"}, SIGINT).status, 128 + SIGINT);
}

// A run waiting for its next line at a terminal, stopped there.
TEST(MarkupTool, StopSignalWhileWaitingForALine) {
  int terminal = -1, childEnd = -1;
  ASSERT_EQ(openpty(&terminal, &childEnd, nullptr, nullptr, nullptr), 0);
  const pid_t pid = fork();
  if (pid == 0) {
    setsid();
    dup2(childEnd, 0);
    dup2(childEnd, 1);
    close(terminal);
    close(childEnd);
    execl(TOOL_PATH, TOOL_PATH, "--format=ansi", static_cast<char*>(nullptr));
    _exit(127);
  }
  close(childEnd);
  ASSERT_EQ(write(terminal, "ab\n", 3), 3);
  std::string out;
  char buffer[4096];
  while (out.find("\x1b[0m") == std::string::npos) {
    const ssize_t got = read(terminal, buffer, sizeof buffer);
    ASSERT_GT(got, 0);
    out.append(buffer, static_cast<std::size_t>(got));
  }
  usleep(100000);
  kill(pid, SIGINT);
  for (ssize_t got; (got = read(terminal, buffer, sizeof buffer)) > 0;)
    out.append(buffer, static_cast<std::size_t>(got));
  close(terminal);
  int status = 0;
  waitpid(pid, &status, 0);
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGINT);
  EXPECT_TRUE(out.ends_with("\x1b[0m\r\n\x1b[0m")) << out;
}

// The tool playing on a terminal of columns by rows, the pty's own, its standard input a file
// holding input; signal, if any, sent after waitMs. Returns what the terminal was sent (the
// pty's CR before each LF dropped) and the status.
ToolResult Played(const std::vector<std::string>& args, unsigned short columns, unsigned short rows, int signal = 0,
                  int waitMs = 0, const std::string& input = "") {
  int terminal = -1, childEnd = -1;
  winsize size{rows, columns, 0, 0};
  if (openpty(&terminal, &childEnd, nullptr, nullptr, &size) != 0) return {};
  char inputPath[] = "/tmp/tintwright-played-XXXXXX";
  const int inputFile = mkstemp(inputPath);
  if (inputFile < 0 || write(inputFile, input.data(), input.size()) != static_cast<ssize_t>(input.size())) return {};
  unlink(inputPath);
  lseek(inputFile, 0, SEEK_SET);
  const pid_t pid = fork();
  if (pid == 0) {
    setsid();
    dup2(inputFile, 0);
    dup2(childEnd, 1);
    close(terminal);
    close(childEnd);
    std::vector<char*> argv{const_cast<char*>(TOOL_PATH)};
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    execv(TOOL_PATH, argv.data());
    _exit(127);
  }
  close(childEnd);
  close(inputFile);
  ToolResult result;
  char buffer[4096];
  if (signal != 0) {
    // Playing by now: the cursor hidden and a frame drawn.
    while (result.out.find("\x1b[?25l\r") == std::string::npos) {
      const ssize_t got = read(terminal, buffer, sizeof buffer);
      if (got <= 0) break;
      result.out.append(buffer, static_cast<std::size_t>(got));
    }
    usleep(static_cast<useconds_t>(waitMs) * 1000);
    kill(pid, signal);
  }
  for (ssize_t got; (got = read(terminal, buffer, sizeof buffer)) > 0;)
    result.out.append(buffer, static_cast<std::size_t>(got));
  close(terminal);
  for (std::size_t at; (at = result.out.find("\r\n")) != std::string::npos;) result.out.replace(at, 2, "\n");
  int status = 0;
  waitpid(pid, &status, 0);
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return result;
}

std::string Ansi(const std::vector<std::string>& args, const std::string& text) {
  std::vector<std::string> all = args;
  all.insert(all.end(), {"--format=ansi", text});
  std::string out = RunTool(all).out;
  out.pop_back();
  return out;
}

// Each frame drawn over the line's rows, the cursor hidden meanwhile, then the line still.
TEST(MarkupTool, PlaysALineInPlace) {
  const std::string hide = "\x1b[?25l", show = "\x1b[?25h";
  const ToolResult once = Played({"--play", "--delay=10", "abc"}, 80, 24);
  EXPECT_EQ(once.status, 0);
  const std::vector<std::string> frames = Lines(RunTool({"--format=ansi", "--animate=left", "abc"}).out);
  ASSERT_EQ(frames.size(), 4u);
  std::string expected = hide;
  for (const std::string& frame : frames) expected += "\r" + frame;
  EXPECT_EQ(once.out, expected + "\r" + Ansi({}, "abc") + "\n" + show);
  // Twice round, right, in ansi256.
  const ToolResult twice = Played({"--play=2", "--delay=10", "--animate=right", "--format=ansi256", "ab"}, 80, 24);
  EXPECT_EQ(twice.status, 0);
  EXPECT_EQ(std::count(twice.out.begin(), twice.out.end(), '\r'), 2 * 2 + 1);
  // 25 letters on 10 columns: three rows to go back over.
  const std::string line(25, 'x');
  const ToolResult wrapped = Played({"--play", "--delay=10", "--colours=red,blue"}, 10, 24);
  const ToolResult tall = Played({"--play", "--delay=10", line}, 10, 2);
  EXPECT_EQ(tall.out, Ansi({}, line) + "\n");  // taller than the screen: once, still
  const ToolResult three = Played({"--play", "--delay=10", line}, 10, 24);
  EXPECT_EQ(static_cast<std::size_t>(std::count(three.out.begin(), three.out.end(), '\r')), 2 * 25 - 2 + 1);
  std::size_t ups = 0;
  for (std::size_t at = 0; (at = three.out.find("\r\x1b[2A", at)) != std::string::npos; ++at) ++ups;
  EXPECT_EQ(ups, 2 * 25 - 2);  // every frame but the first, and the still line
  EXPECT_TRUE(three.out.ends_with("\r\x1b[2A" + Ansi({}, line) + "\n" + show));
  // Wide letters wrap a row early: 5 of them on 9 columns take two rows.
  const ToolResult wide = Played({"--play", "--delay=10", "\u4e2d\u4e2d\u4e2d\u4e2d\u4e2d"}, 9, 24);
  EXPECT_NE(wide.out.find("\r\x1b[1A"), std::string::npos);
  (void)wrapped;
}

// Lines piped in play as one block: each frame draws every line, the next frame goes back
// over them all, and each line takes the next frame of its own loop, a shorter loop coming
// round again sooner. Past a block's lines, each line plays on its own.
TEST(MarkupTool, PlaysLinesPipedInAsOneBlock) {
  const std::string hide = "\x1b[?25l", show = "\x1b[?25h";
  const std::vector<std::string> ab = Lines(RunTool({"--format=ansi", "--animate=left", "ab"}).out);
  const std::vector<std::string> abcd = Lines(RunTool({"--format=ansi", "--animate=left", "abcd"}).out);
  ASSERT_EQ(ab.size(), 2u);
  ASSERT_EQ(abcd.size(), 6u);
  const std::string still = RunTool({"--format=ansi"}, "ab\n\nabcd\n").out;
  std::string expected = hide;
  for (std::size_t f = 0; f < abcd.size(); ++f) {
    expected += std::string("\r") + (f == 0 ? "" : "\x1b[2A") + ab[f % 2] + "\n\n" + abcd[f];
  }
  expected += "\r\x1b[2A" + still + show;
  const ToolResult block = Played({"--play", "--delay=10"}, 80, 24, 0, 0, "ab\n\nabcd\n");
  EXPECT_EQ(block.status, 0);
  EXPECT_EQ(block.out, expected);
  // Taller than the screen: once, still.
  EXPECT_EQ(Played({"--play", "--delay=10"}, 80, 2, 0, 0, "ab\n\nabcd\n").out, still);
  // As many lines as a block holds, the first and the last with a letter, and one more line.
  const std::string most = "a\n" + std::string(998, '\n') + "a\n";
  for (const auto& [input, asOne] : {std::pair{most, true}, std::pair{most + "\n", false}}) {
    SCOPED_TRACE(asOne);
    const ToolResult result = Played({"--play", "--delay=10"}, 80, 2000, 0, 0, input);
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out.find("\r\x1b[999A") != std::string::npos, asOne);
  }
  // Lines too tall for a screen of one row, each a letter of three bytes again and again, so
  // that reads cut letters: as a block, and past a block's lines line by line, every letter
  // written still.
  std::string line;
  for (int i = 0; i < 100; ++i) line += "\u20ac";
  for (const int count : {1000, 1500}) {
    SCOPED_TRACE(count);
    std::string input;
    for (int i = 0; i < count; ++i) input += line + "\n";
    const ToolResult result = Played({"--play", "--delay=10"}, 80, 1, 0, 0, input);
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out, RunTool({"--format=ansi"}, input).out);
  }
}

// However play ends, the cursor is shown and the colours reset.
TEST(MarkupTool, PlayStoppedLeavesTheTerminalAsFound) {
  for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
    SCOPED_TRACE(signal);
    const ToolResult result = Played({"--play=100", "--delay=20", "Hello, world"}, 80, 24, signal, 300);
    EXPECT_EQ(result.status, 128 + signal);
    EXPECT_TRUE(result.out.starts_with("\x1b[?25l"));
    EXPECT_TRUE(result.out.ends_with("\x1b[?25h\x1b[0m")) << result.out.substr(result.out.size() - 30);
    EXPECT_TRUE(EndsWhole(result.out));
  }
}

}  // namespace

namespace {

// The tool writing to a terminal, a pty whose CR before each LF is dropped, input from a pipe.
ToolResult AtTerminal(const std::vector<std::string>& args, const std::string& input) {
  int terminal = -1, childEnd = -1, in[2];
  if (openpty(&terminal, &childEnd, nullptr, nullptr, nullptr) != 0 || pipe(in) != 0) return {};
  const pid_t pid = fork();
  if (pid == 0) {
    setsid();
    dup2(in[0], 0);
    dup2(childEnd, 1);
    for (int fd : {in[0], in[1], terminal, childEnd}) close(fd);
    std::vector<char*> argv{const_cast<char*>(TOOL_PATH)};
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    execv(TOOL_PATH, argv.data());
    _exit(127);
  }
  close(in[0]);
  close(childEnd);
  // A few lines, which the pipe holds whole before the tool reads them.
  const bool sent = write(in[1], input.data(), input.size()) == static_cast<ssize_t>(input.size());
  close(in[1]);
  ToolResult result;
  char buffer[4096];
  for (ssize_t got; (got = read(terminal, buffer, sizeof buffer)) > 0;)
    result.out.append(buffer, static_cast<std::size_t>(got));
  close(terminal);
  for (std::size_t at; (at = result.out.find("\r\n")) != std::string::npos;) result.out.replace(at, 2, "\n");
  int status = 0;
  waitpid(pid, &status, 0);
  result.status = sent && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

// Each control character a terminal acts on (C0 but TAB, DEL, C1), its bytes in text.
std::vector<std::string> ControlsIn(const std::string& text) {
  std::vector<std::string> controls;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if ((byte < 0x20 && byte != '\t') || byte == 0x7F) controls.push_back(text.substr(i, 1));
    if (byte == 0xC2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) <= 0x9F)
      controls.push_back(text.substr(i++, 2));
  }
  return controls;
}

// The text with each such control as a terminal format draws it.
std::string Drawn(const std::string& text) {
  std::string drawn;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if ((byte < 0x20 && byte != '\t') || byte == 0x7F) {
      const char32_t picture = byte == 0x7F ? 0x2421 : 0x2400 + byte;
      drawn += {'\xE2', static_cast<char>(0x80 | (picture >> 6 & 0x3F)), static_cast<char>(0x80 | (picture & 0x3F))};
    } else if (byte == 0xC2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) <= 0x9F) {
      drawn += "\uFFFD";
      ++i;
    } else {
      drawn += text[i];
    }
  }
  return drawn;
}

// What a format writes of the text's controls to a pipe or a file: its own rule.
enum class PipeRule {
  Raw,    // as they are, for readers that are not terminals
  Json,   // C0 as JSON's escapes, DEL and C1 as they are
  Drawn,  // as at a terminal: the terminal formats, and span, since HTML allows none
};

struct TerminalRow {
  const char* name;
  std::vector<std::string> args;
  PipeRule pipe;
};
void PrintTo(const TerminalRow& row, std::ostream* os) { *os << row.name; }

struct HostileText {
  const char* name;
  std::string text;
};
void PrintTo(const HostileText& text, std::ostream* os) { *os << text.name; }

class ControlsAtATerminal : public testing::TestWithParam<std::tuple<TerminalRow, HostileText>> {};

// At a terminal, no format sends it a control character from the text: each is drawn, and the
// output is the format's output for the drawn text. To a pipe each format keeps its own rule.
TEST_P(ControlsAtATerminal, AreDrawnInEveryFormat) {
  const auto& [row, hostile] = GetParam();
  const std::string input = hostile.text + "\nok\n";
  const ToolResult shown = AtTerminal(row.args, input);
  ASSERT_EQ(shown.status, 0) << shown.out;
  EXPECT_EQ(shown.out, RunTool(row.args, Drawn(hostile.text) + "\nok\n").out);
  // Nothing but the terminal formats' own SGR sequences and the line ends.
  std::string bare = shown.out;
  for (std::size_t at; (at = bare.find("\x1b[")) != std::string::npos;) bare.erase(at, bare.find('m', at) + 1 - at);
  for (char& ch : bare) ch = ch == '\n' ? ' ' : ch;
  EXPECT_TRUE(ControlsIn(bare).empty()) << shown.out;

  const std::string piped = RunTool(row.args, input).out;
  for (const std::string& control : ControlsIn(hostile.text)) {
    SCOPED_TRACE("control " + std::to_string(static_cast<unsigned char>(control[0])));
    const auto byte = static_cast<unsigned char>(control[0]);
    switch (row.pipe) {
      case PipeRule::Raw:
        EXPECT_NE(piped.find(control), std::string::npos) << piped;
        break;
      case PipeRule::Json: {
        static constexpr char kHex[] = "0123456789ABCDEF";
        const std::string escaped = byte < 0x20 ? std::string("\\u00") + kHex[byte >> 4] + kHex[byte & 15] : control;
        EXPECT_NE(piped.find(escaped), std::string::npos) << piped;
        break;
      }
      case PipeRule::Drawn:
        break;
    }
  }
  if (row.pipe == PipeRule::Drawn) {
    EXPECT_EQ(piped, shown.out);
  } else {
    EXPECT_EQ(piped.find("\xE2\x90"), std::string::npos) << piped;  // no picture
  }
}

const TerminalRow kTerminalRows[] = {
    {"font", {}, PipeRule::Raw},
    {"span", {"--format=span"}, PipeRule::Drawn},
    {"bbcode", {"--format=bbcode"}, PipeRule::Raw},
    {"json", {"--format=json"}, PipeRule::Json},
    {"mc_hex", {"--format=mc-hex"}, PipeRule::Raw},
    {"mc_x", {"--format=mc-x"}, PipeRule::Raw},
    {"mc_section", {"--format=mc-section"}, PipeRule::Raw},
    {"minimessage", {"--format=minimessage"}, PipeRule::Raw},
    {"minimessage_gradient", {"--format=minimessage-gradient"}, PipeRule::Raw},
    {"mc_json", {"--format=mc-json"}, PipeRule::Json},
    {"custom", {"--custom=({letter}:{RRGGBB})"}, PipeRule::Raw},
    {"custom_twice", {"--custom=[{letter}{letter}]"}, PipeRule::Raw},
    {"font_skipping_spaces", {"--skip-spaces"}, PipeRule::Raw},
    {"json_animated", {"--format=json", "--animate=left"}, PipeRule::Json},
    {"ansi", {"--format=ansi"}, PipeRule::Drawn},
    {"discord", {"--format=discord"}, PipeRule::Drawn},
};

const HostileText kHostileTexts[] = {
    {"csi_clear_and_colour", "Hello \x1b[2J\x1b[31mworld"},
    {"osc_title", "Hi \x1b]2;PWNED\x07 there"},
    {"bel", "ring\x07 ring"},
    {"nul", std::string("a\0b c", 5)},
    {"del", "rub\x7f out"},
    {"c1_csi",
     "c1 \xc2\x9b"
     "2J here"},
    {"tab_kept", "a\tb c"},
};

INSTANTIATE_TEST_SUITE_P(Tool, ControlsAtATerminal,
                         testing::Combine(testing::ValuesIn(kTerminalRows), testing::ValuesIn(kHostileTexts)),
                         [](const auto& info) {
                           return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
                         });

// What the page's Markup box holds for a set of settings, the engine's line output into a
// string, is what the tool writes for them.
TEST(MarkupTool, LineOutputIsTheToolsOutput) {
  using tintwright::Setting;
  const std::vector<std::vector<std::pair<Setting, std::string>>> cases{
      {{Setting::Text, "Hi there"},
       {Setting::Animate, "left"},
       {Setting::Format, "mc-hex"},
       {Setting::Decorations, "bold"}},
      {{Setting::Text, "a\"b:c"}, {Setting::Yaml, "on"}, {Setting::Delay, "150"}, {Setting::Animate, "whole"}},
      {{Setting::Text, "ab cd"}, {Setting::Format, "discord"}, {Setting::Animate, "right"}, {Setting::SkipSpaces, "1"}},
      {{Setting::Text, "ab"}, {Setting::Quote, "json"}, {Setting::Format, "bbcode"}},
      {{Setting::Text, ""}, {Setting::Animate, "left"}, {Setting::Format, "json"}},
      {{Setting::Text, "ab"}, {Setting::Format, "discord"}},
  };
  for (const auto& values : cases) {
    SCOPED_TRACE("text '" + values.front().second + "', " + values[1].second);
    tintwright::Settings settings;
    std::vector<std::string> args;
    for (const auto& [setting, value] : values) {
      EXPECT_FALSE(tintwright::ApplySetting(settings, setting, value)) << value;
      const std::string option = "--" + std::string(tintwright::InfoOf(setting).name);
      if (setting == Setting::Decorations)
        args.push_back("--" + value);
      else if (tintwright::InfoOf(setting).kind == tintwright::SettingKind::Flag)
        args.push_back(option);
      else if (setting != Setting::Text)
        args.push_back(option + "=" + value);
    }
    const bool broken = tintwright::CheckSettings(settings).has_value();
    EXPECT_FALSE(broken);
    if (broken || !settings.text) continue;
    args.push_back("--");
    args.push_back(*settings.text);
    std::string out;
    std::vector<tintwright::LineNotice> notices;
    tintwright::StringSink sink(out);
    tintwright::LineOutput output(tintwright::MarkupOptionsOf(settings), tintwright::FrameOptionsOf(settings), sink,
                                  [&notices](const tintwright::LineNotice& notice) { notices.push_back(notice); });
    output.Text(*settings.text);
    output.End();
    EXPECT_EQ(out, RunTool(args).out) << args.front();
    EXPECT_TRUE(notices.empty());
    EXPECT_FALSE(output.AnyRefused());
  }
}

// What the line output notes of lines is a value, by line number and kind, and the tool says
// its sentence after its name; a line refused still leaves its place in the output.
TEST(MarkupTool, LineOutputNotesRefusalsByLine) {
  using Kind = tintwright::LineNoticeKind;
  const std::string tooManyFrames(20000, 'a');  // 20,000 letters in 20,000 frames
  struct Row {
    const char* name;
    std::vector<std::string> args;
    std::string input;
    std::vector<std::tuple<std::uint64_t, Kind, bool>> notices;  // line, kind, refused
  };
  const std::vector<Row> rows{
      {"not UTF-8 in the middle", {}, "ab\n\xff\ncd\n", {{2, Kind::NotUtf8, true}}},
      {"two lines not UTF-8",
       {"--format", "mc-hex"},
       "\xc3\n\nx\xff\n",
       {{1, Kind::NotUtf8, true}, {3, Kind::NotUtf8, true}}},
      {"frames of a line refused",
       {"--animate", "left"},
       "ab\n" + tooManyFrames + "\n",
       {{2, Kind::TooManyFrames, true}}},
      {"not UTF-8 in motion", {"--yaml", "a"}, "\xff\nab\n", {{1, Kind::NotUtf8, true}}},
      {"a message too long", {"--format", "discord"}, std::string(3000, 'a') + "\n", {{0, Kind::MessageLimit, false}}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    std::vector<std::string_view> words(row.args.begin(), row.args.end());
    const tintwright::ParsedArguments parsed = tintwright::ParseArguments(words);
    ASSERT_TRUE(parsed.options);
    std::string out;
    std::vector<tintwright::LineNotice> notices;
    tintwright::StringSink sink(out);
    tintwright::LineOutput output(parsed.options->markup, parsed.options->frames, sink,
                                  [&notices](const tintwright::LineNotice& notice) { notices.push_back(notice); });
    output.Lines(row.input);
    output.End();
    const ToolResult tool = RunTool(row.args, row.input);
    EXPECT_EQ(out, tool.out);
    std::string said;
    ASSERT_EQ(notices.size(), row.notices.size());
    bool refused = false;
    for (std::size_t i = 0; i < notices.size(); ++i) {
      EXPECT_EQ(notices[i].line, std::get<0>(row.notices[i]));
      EXPECT_EQ(notices[i].kind, std::get<1>(row.notices[i]));
      EXPECT_EQ(notices[i].Refused(), std::get<2>(row.notices[i]));
      if (notices[i].line != 0) {
        EXPECT_TRUE(notices[i].sentence.starts_with("line " + std::to_string(notices[i].line))) << notices[i].sentence;
      }
      said += "tintwright-markup: " + notices[i].sentence + "\n";
      refused = refused || notices[i].Refused();
    }
    EXPECT_EQ(said, tool.err);
    EXPECT_EQ(output.AnyRefused(), refused);
    EXPECT_EQ(tool.status, refused ? 1 : 0);
  }
}

}  // namespace

namespace {

struct ShellResult {
  std::string out;
  std::string err;
  int status = -1;
};

// command run by /bin/sh as a person would paste it, with the tool found on the PATH and
// nothing on standard input.
ShellResult RunShell(const std::string& command) {
  int out[2], err[2];
  if (pipe(out) != 0 || pipe(err) != 0) return {};
  const std::string tool = TOOL_PATH;
  const std::string path = "PATH=" + tool.substr(0, tool.rfind('/')) + ":/usr/bin:/bin";
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(open("/dev/null", O_RDONLY), 0);
    dup2(out[1], 1);
    dup2(err[1], 2);
    for (int fd : {out[0], out[1], err[0], err[1]}) close(fd);
    char* const env[] = {const_cast<char*>(path.c_str()), const_cast<char*>("LC_ALL=C.UTF-8"), nullptr};
    execle("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr), env);
    _exit(127);
  }
  close(out[1]);
  close(err[1]);
  ShellResult result;
  pollfd fds[2] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}};
  for (int open = 2; open > 0;) {
    poll(fds, 2, -1);
    for (int i = 0; i < 2; ++i) {
      if (fds[i].fd < 0 || fds[i].revents == 0) continue;
      char buffer[65536];
      const ssize_t got = read(fds[i].fd, buffer, sizeof buffer);
      if (got > 0) {
        (i == 0 ? result.out : result.err).append(buffer, static_cast<std::size_t>(got));
      } else {
        close(fds[i].fd);
        fds[i].fd = -1;
        --open;
      }
    }
  }
  int status = 0;
  waitpid(pid, &status, 0);
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return result;
}

// Copy command's line, pasted into a POSIX shell, writes what the tool writes for the page's
// settings, for texts a shell or printf would read otherwise.
TEST(MarkupTool, CommandOfWritesTheToolsOutputInAShell) {
  using tintwright::Setting;
  struct Row {
    const char* name;
    std::vector<std::pair<Setting, std::string>> controls;
  };
  const Row rows[] = {
      {"quote_dollar_backticks",
       {{Setting::Text, "It's -- $HOME `x` \\n %s"}, {Setting::Format, "mc-hex"}, {Setting::Decorations, "bold"}}},
      {"dash", {{Setting::Text, "-"}}},
      {"option_as_text", {{Setting::Text, "--help"}, {Setting::Format, "ansi"}}},
      {"nul_backslashes_and_printf_escapes", {{Setting::Text, std::string("a\0b", 3) + "\\c\\0101 \\n %b %s"}}},
      {"runs_of_spaces",
       {{Setting::Text, "  runs   of  spaces  "}, {Setting::SkipSpaces, "1"}, {Setting::Format, "json"}}},
      {"shell_punctuation", {{Setting::Text, "\"q\" 'single' * ? [a] ~ ! # ; & | < > ( ) \t{a,b}"}}},
      {"several_lines_with_crs_controls_and_escapes",
       {{Setting::Text,
         "a\r\nb\n\n\\t\x01"
         "c\rd\n"},
        {Setting::Lines, "1"},
        {Setting::Format, "bbcode"}}},
      {"several_lines_of_dashes",
       {{Setting::Text, "-\n-n\n--"}, {Setting::Lines, "1"}, {Setting::Repeat, "3"}, {Setting::Shift, "-2"}}},
      {"recolouring_terminal_colours",
       {{Setting::Text, "\x1b[31mred\x1b[0m it's\n\x1b[1;38;5;82mgreen \"$HOME\"\x1b[0m\\n"},
        {Setting::Lines, "1"},
        {Setting::Format, "ansi"},
        {Setting::Recolour, "1"}}},
      {"custom_format_with_quotes",
       {{Setting::Text, "a 'b'"}, {Setting::Format, "custom"}, {Setting::Custom, "<{RRGGBB}>{letter} '\"' %s\\"}}},
      {"tab_animation",
       {{Setting::Text, "Wave 'it'"},
        {Setting::Format, "mc-x"},
        {Setting::Animate, "whole"},
        {Setting::Delay, "150"},
        {Setting::Yaml, "wave-1"}}},
      // --yaml moves left unless told: the page's motion is told wherever it is another.
      {"tab_animation_still",
       {{Setting::Text, "abc"}, {Setting::Format, "mc-hex"}, {Setting::Animate, "none"}, {Setting::Yaml, "rainbow"}}},
      {"tab_animation_moving_left",
       {{Setting::Text, "abc"}, {Setting::Format, "mc-hex"}, {Setting::Animate, "left"}, {Setting::Yaml, "rainbow"}}},
      {"tab_animation_without_a_motion", {{Setting::Text, "abc"}, {Setting::Yaml, "rainbow"}}},
      {"motion_without_a_tab_animation",
       {{Setting::Text, "abc"}, {Setting::Format, "ansi"}, {Setting::Animate, "right"}}},
      {"still_without_a_tab_animation",
       {{Setting::Text, "abc"}, {Setting::Format, "ansi"}, {Setting::Animate, "none"}}},
      // The server's mix undoes the stops' positions and the decorations its format cannot show.
      {"stop_positions_beside_the_servers_mix",
       {{Setting::Text, "ab"}, {Setting::Colours, "#00FF00,#FFFF00 80%"}, {Setting::Format, "minimessage-gradient"}}},
      {"decoration_the_format_cannot_show",
       {{Setting::Text, "ab"}, {Setting::Format, "discord"}, {Setting::Decorations, "bold,italic"}}},
      {"empty_text", {{Setting::Text, ""}}},
      {"no_lines", {{Setting::Text, ""}, {Setting::Lines, "1"}}},
      {"longer_than_an_argument", {{Setting::Text, std::string(70000, 'x') + " '"}}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const tintwright::PageSettings page = tintwright::ReadPageSettings(row.controls);
    EXPECT_FALSE(page.error) << page.error->message;
    if (page.error) continue;
    // The page's Markup box: the text, or its lines as standard input would give them.
    std::string expected;
    std::vector<tintwright::LineNotice> notices;
    tintwright::StringSink sink(expected);
    tintwright::LineOutput output(tintwright::MarkupOptionsOf(page.settings), tintwright::FrameOptionsOf(page.settings),
                                  sink,
                                  [&notices](const tintwright::LineNotice& notice) { notices.push_back(notice); });
    const std::string text = page.settings.text.value_or("");
    if (page.settings.lines)
      output.Lines(text);
    else
      output.Text(text);
    output.End();
    EXPECT_TRUE(notices.empty());
    const std::string command = tintwright::CommandOf(page.settings);
    const ShellResult ran = RunShell(command);
    EXPECT_EQ(ran.status, 0) << command.substr(0, 200);
    EXPECT_EQ(ran.err, "") << command.substr(0, 200);
    EXPECT_EQ(ran.out, expected) << command.substr(0, 200);
  }
}

}  // namespace
