// The command-line tool run as a separate process: standard output, standard error and exit
// status for each invocation.

#include <fcntl.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <string>
#include <vector>

namespace {

struct ToolResult {
  std::string out;
  std::string err;
  int status = -1;
  long maxResidentKb = 0;
};

// Runs the tool with args, feeding standard input from nextInput until it returns false.
ToolResult RunTool(const std::vector<std::string>& args, const std::function<bool(std::string&)>& nextInput) {
  int in[2], out[2], err[2];
  if (pipe(in) != 0 || pipe(out) != 0 || pipe(err) != 0) return {};
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(in[0], 0);
    dup2(out[1], 1);
    dup2(err[1], 2);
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
  std::signal(SIGPIPE, SIG_IGN);
  fcntl(in[1], F_SETFL, O_NONBLOCK);
  ToolResult result;
  std::string pending;
  std::size_t sent = 0;
  bool inputOpen = true;
  int openOutputs = 2;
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
      } else {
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
        close(in[1]);
        inputOpen = false;
      }
    }
  }
  if (inputOpen) close(in[1]);
  int status = 0;
  rusage usage{};
  wait4(pid, &status, 0, &usage);
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  result.maxResidentKb = usage.ru_maxrss;
  return result;
}

ToolResult RunTool(const std::vector<std::string>& args, const std::string& input = "") {
  bool given = false;
  return RunTool(args, [&](std::string& chunk) {
    if (given) return false;
    chunk = input;
    given = true;
    return true;
  });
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
const std::string kTry = "Try 'tintwright-markup --help' for more information.\n";

std::string UsageError(const std::string& message) { return "tintwright-markup: " + message + "\n" + kTry; }

INSTANTIATE_TEST_SUITE_P(
    Tool, MarkupToolTest,
    testing::Values(
        Invocation{"text_argument", {"ab"}, "", kAb + "\n", "", 0},
        Invocation{"empty_text_argument", {""}, "", "\n", "", 0},
        Invocation{"colours_with_and_without_hash", {"--from", "#00ff00", "--to", "00FF00", "x"}, "",
                   Fragment("00FF00", "x") + "\n", "", 0},
        Invocation{"colours_red_first", {"--from=#102030", "--to=405060", "xy"}, "",
                   Fragment("102030", "x") + Fragment("405060", "y") + "\n", "", 0},
        Invocation{"text_after_double_dash", {"--", "-a"}, "", Fragment("FF0000", "-") + Fragment("0000FF", "a") + "\n",
                   "", 0},
        Invocation{"text_argument_invalid_utf8", {"a\xff"}, "", "\n", "tintwright-markup: TEXT is not valid UTF-8\n", 1},
        Invocation{"lines_from_input", {}, "ab\n\nab", kAb + "\n\n" + kAb + "\n", "", 0},
        Invocation{"empty_input_no_lines", {}, "", "", "", 0},
        Invocation{"crlf_cr_is_not_a_letter", {}, "ab\r\n\r\n", kAb + "\n\n", "", 0},
        Invocation{"lone_cr_is_a_letter", {}, "a\rb\n",
                   Fragment("FF0000", "a") + Fragment("800080", "\r") + Fragment("0000FF", "b") + "\n", "", 0},
        Invocation{"cr_at_end_of_input_is_a_letter", {}, "a\r", Fragment("FF0000", "a") + Fragment("0000FF", "\r") + "\n",
                   "", 0},
        Invocation{"nul_and_tab_are_letters", {}, std::string("a\0\tb\n", 5),
                   Fragment("FF0000", "a") + Fragment("AA0055", std::string(1, '\0')) + Fragment("5500AA", "\t") +
                       Fragment("0000FF", "b") + "\n",
                   "", 0},
        Invocation{"graphemes_from_input", {}, "e\u0301\U0001F44D\U0001F3FD\n",
                   Fragment("FF0000", "e\u0301") + Fragment("0000FF", "\U0001F44D\U0001F3FD") + "\n", "", 0},
        Invocation{"invalid_line_reported_and_aligned", {}, "ab\n\xC3(\nab\n", kAb + "\n\n" + kAb + "\n",
                   "tintwright-markup: line 2: not valid UTF-8\n", 1},
        Invocation{"invalid_past_fifty_letters_still_invalid", {}, std::string(60, 'x') + "\xED\xA0\x80\n", "\n",
                   "tintwright-markup: line 1: not valid UTF-8\n", 1},
        Invocation{"truncated_at_end_of_input", {}, "ab\na\xE2\x82", kAb + "\n\n",
                   "tintwright-markup: line 2: not valid UTF-8\n", 1},
        Invocation{"version", {"--version"}, "", "Tintwright 3.97.0.0\n", "", 0},
        Invocation{"unknown_option", {"--frm", "FF0000"}, "", "", UsageError("unknown option '--frm'"), 2},
        Invocation{"missing_colour", {"ab", "--to"}, "", "", UsageError("option '--to' needs a colour"), 2},
        Invocation{"bad_hex_digit", {"--from", "#GG0000", "ab"}, "", "",
                   UsageError("'#GG0000' is not a colour: give six hexadecimal digits, #RRGGBB or RRGGBB"), 2},
        Invocation{"short_colour", {"--to", "#FFF"}, "", "",
                   UsageError("'#FFF' is not a colour: give six hexadecimal digits, #RRGGBB or RRGGBB"), 2},
        Invocation{"long_colour", {"--to=FF00001"}, "", "",
                   UsageError("'FF00001' is not a colour: give six hexadecimal digits, #RRGGBB or RRGGBB"), 2},
        Invocation{"two_texts", {"a", "b"}, "", "", UsageError("more than one TEXT given; quote a text that holds spaces"),
                   2}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MarkupTool, HelpNamesTheOptions) {
  const ToolResult result = RunTool({"--help"});
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.err, "");
  EXPECT_EQ(result.out.rfind("Usage: tintwright-markup [--from COLOUR] [--to COLOUR] [TEXT]\n", 0), 0u);
}

TEST(MarkupTool, ColoursOnlyTheFirstFiftyLettersOfALine) {
  const ToolResult result = RunTool({}, std::string(60, 'x') + "\n" + std::string(3, 'x'));
  ASSERT_EQ(result.status, 0);
  EXPECT_EQ(result.out.size(), 1350 + 1 + 3 * 27 + 1);
  EXPECT_EQ(result.out.substr(1350 - 27, 28), Fragment("0000FF", "x") + "\n");
}

// A code point cut by the tool's 64 KiB read buffer, inside the letters it keeps.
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
  const ToolResult result = RunTool({}, line + "\nab\n");
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.out, "\n" + kAb + "\n");
  EXPECT_EQ(result.err, "tintwright-markup: line 1: its first 50 letters take more than 1048576 bytes\n");
}

// A 100 MB line is coloured from its first letters without the tool holding it.
TEST(MarkupTool, MemoryStaysBoundedOnAHugeLine) {
  const ToolResult small = RunTool({}, "ab\n");
  const std::string block(1 << 20, 'q');
  int blocks = 0;
  const ToolResult huge = RunTool({}, [&](std::string& chunk) {
    if (blocks == 100) return false;
    chunk = ++blocks == 1 ? "ab" + block.substr(2) : block;
    return true;
  });
  EXPECT_EQ(huge.status, 0);
  EXPECT_EQ(huge.err, "");
  EXPECT_EQ(huge.out.size(), 1351u);
  EXPECT_EQ(huge.out.substr(0, 54), Fragment("FF0000", "a") + Fragment("FA0005", "b"));
  EXPECT_LT(huge.maxResidentKb - small.maxResidentKb, 8 * 1024) << "resident: " << huge.maxResidentKb << " KiB against "
                                                                << small.maxResidentKb << " KiB for a short line";
}

}  // namespace
