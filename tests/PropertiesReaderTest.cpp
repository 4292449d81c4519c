// Lines quoted as properties values, and MOTDs, read back by Java's own java.util.Properties
// (Debian's JDK), which is what a server reads server.properties with: each value, as UTF-16
// units, is the markup the tool writes unquoted.

#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// A folder of the test's own, removed with it.
class Folder {
 public:
  // mkdtemp writes the unique name over the XXXXXX in place, so the pattern is a mutable string.
  // On failure path_ stays empty, which each test asserts against before it writes anything: an
  // empty path joined with "in" would be a file in the working directory.
  Folder() {
    std::string pattern = (fs::temp_directory_path() / "tintwright-properties-XXXXXX").string();
    if (mkdtemp(pattern.data()) != nullptr) path_ = pattern;
  }
  ~Folder() {
    // The error_code overload reports a failed removal instead of throwing, since an exception
    // leaving a destructor would end the whole test run.
    std::error_code ignored;
    if (!path_.empty()) fs::remove_all(path_, ignored);
  }
  // A copy would hold the same path, and whichever object went first would remove the folder under
  // the other.
  Folder(const Folder&) = delete;
  Folder& operator=(const Folder&) = delete;
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// The temporary stream is closed at the end of the statement, so the bytes are in the file before
// a child process is started to read it.
void WriteFile(const fs::path& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

// Runs program with args, standard input from the file input and output into the file output;
// returns its exit status.
int Run(const std::string& program, const std::vector<std::string>& args, const fs::path& input,
        const fs::path& output) {
  const pid_t pid = fork();
  if (pid == 0) {
    // From here on the child leaves only through execv or _exit, which skips the exit handlers and
    // stream flushes inherited from the test process. 126 means a redirection failed and 127 that
    // the program could not be started.
    if (!freopen(input.c_str(), "rb", stdin) || !freopen(output.c_str(), "wb", stdout)) _exit(126);
    // execv wants the program's name first and a null pointer last. Its parameter type asks for
    // non-const pointers, hence the casts; the strings outlive the call.
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    execv(program.c_str(), argv.data());
    _exit(127);
  }
  int status = 0;
  // Waiting here is what makes the output file complete when the caller reads it. A child ended by
  // a signal has no exit status and gives -1, so it cannot pass for a success.
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The tool's lines of output for lines of input with args.
std::vector<std::string> ToolLines(const Folder& folder, const std::vector<std::string>& args,
                                   const std::string& input) {
  WriteFile(folder.path() / "in", input);
  // EXPECT rather than ASSERT, because ASSERT can only be used in a function returning void. The
  // files "in" and "out" are overwritten by each call, so the lines are copied out before
  // returning.
  EXPECT_EQ(Run(TOOL_PATH, args, folder.path() / "in", folder.path() / "out"), 0);
  std::vector<std::string> lines;
  std::istringstream out(ReadFile(folder.path() / "out"));
  for (std::string line; std::getline(out, line);) lines.push_back(line);
  return lines;
}

// Text's UTF-16 units, from well-formed UTF-8.
std::vector<unsigned> Utf16(const std::string& text) {
  std::vector<unsigned> units;
  for (std::size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    const int length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    // The shift leaves the lead byte's payload bits: 0x1F for two bytes, 0x0F for three, 0x07 for
    // four. For U+00A7, bytes C2 A7, the lead gives 2, and 2 << 6 | 0x27 is 0xA7.
    unsigned code = length == 1 ? lead : lead & (0x7F >> length);
    for (int k = 1; k < length; ++k) code = code << 6 | (static_cast<unsigned char>(text[i + k]) & 0x3F);
    // Java's charAt gives surrogates separately, so a code point past 0xFFFF becomes two units.
    // U+1F600 less 0x10000 is 0xF600: its upper bits, 0x3D, give D83D and its low ten, 0x200, give
    // DE00.
    if (code >= 0x10000) {
      units.push_back(0xD800 + ((code - 0x10000) >> 10));
      units.push_back(0xDC00 + ((code - 0x10000) & 0x3FF));
    } else {
      units.push_back(code);
    }
    i += static_cast<std::size_t>(length);
  }
  return units;
}

// Reads each file with java.util.Properties: for each file and key, the value's UTF-16 units.
constexpr const char* kReader = R"(import java.io.*;
import java.util.*;
public class ReadProperties {
  public static void main(String[] files) throws IOException {
    for (String file : files) {
      Properties properties = new Properties();
      try (InputStream in = new FileInputStream(file)) { properties.load(in); }
      for (String key : new TreeSet<>(properties.stringPropertyNames())) {
        StringBuilder line = new StringBuilder(new File(file).getName()).append(' ').append(key);
        String value = properties.getProperty(key);
        for (int i = 0; i < value.length(); ++i) line.append(' ').append((int) value.charAt(i));
        System.out.println(line);
      }
    }
  }
}
)";
using Values = std::map<std::string, std::vector<unsigned>>;  // "file key"
// One Java process reads all the files. It prints each value as decimal numbers, so spaces, line
// feeds and control characters in a value cannot disturb the splitting into lines and words below.
// That splitting also needs file names and keys without spaces.
Values ReadBack(const Folder& folder, const std::vector<std::string>& files) {
  WriteFile(folder.path() / "ReadProperties.java", kReader);
  WriteFile(folder.path() / "none", "");
  std::vector<std::string> args{(folder.path() / "ReadProperties.java").string()};
  for (const std::string& file : files) args.push_back((folder.path() / file).string());
  EXPECT_EQ(Run(JAVA_PATH, args, folder.path() / "none", folder.path() / "read"), 0)
      << "java: " << JAVA_PATH << " (tools/debian-packages.txt lists Debian's JDK)";
  Values values;
  std::istringstream read(ReadFile(folder.path() / "read"));
  for (std::string line; std::getline(read, line);) {
    std::istringstream words(line);
    std::string file, key;
    words >> file >> key;
    // The entry is made before any unit is read, so an empty value is present with no units,
    // distinct from a key that was never read.
    std::vector<unsigned>& units = values[file + " " + key];
    for (unsigned unit; words >> unit;) units.push_back(unit);
  }
  return values;
}

// Lines of what a properties file must escape and what it holds raw, a space first now and then.
std::string RandomLine(std::mt19937& random) {
  // The last two pieces are a backslash followed by plain characters, not the section sign or a
  // line feed; they must come back as typed, though Properties would decode them if left
  // unescaped. No piece holds a CR or LF, so each random line stays one line of input.
  static const std::vector<std::string> pieces = {
      "\\",     ":",          "=",          "#",       "!",        " ",       "\t",
      "\x01",   "\x1b",       "\x7f",       "\u00a7",  "\u00e9",   "\u4e2d",  "\u2028",
      "\ufeff", "\U0001F600", "\U0010FFFD", "e\u0301", "%player%", "\\u00A7", "\\n"};
  std::uniform_int_distribution<int> letter(0x21, 0x7E);
  std::uniform_int_distribution<std::size_t> piece(0, pieces.size() - 1);
  // Properties skips white space between the separator and the value, so a leading space survives
  // only if it is escaped. With no pieces drawn, the line is empty or a lone space.
  std::string line = random() % 4 == 0 ? " " : "";
  for (std::size_t n = random() % 16; n > 0; --n) {
    line += random() % 3 == 0 ? std::string(1, static_cast<char>(letter(random))) : pieces[piece(random)];
  }
  return line;
}

TEST(PropertiesReader, EachLineReadBackAsWritten) {
  const Folder folder;
  ASSERT_FALSE(folder.path().empty());
  // The fixed seed repeats the same lines on each run, so a failure can be reproduced.
  std::mt19937 random(17);
  std::string input;
  for (int i = 0; i < 80; ++i) input += RandomLine(random) + "\n";
  const std::vector<std::vector<std::string>> settings = {{"--custom={letter}"},
                                                          {"--format=mc-section", "--skip-spaces"},
                                                          {"--format=mc-hex", "--bold"},
                                                          {"--format=minimessage", "--placeholders"},
                                                          {"--format=span"},
                                                          {"--format=ansi", "--skip-spaces"}};
  std::vector<std::string> files;
  std::vector<std::vector<std::string>> meant;
  for (std::size_t s = 0; s < settings.size(); ++s) {
    // Each group of settings runs twice over the same input: unquoted for the expected text, then
    // with the quoting added for what goes into the file.
    meant.push_back(ToolLines(folder, settings[s], input));
    std::vector<std::string> quoted = settings[s];
    quoted.push_back("--quote=properties");
    std::string file;
    const std::vector<std::string> lines = ToolLines(folder, quoted, input);
    // Each line needs a key of its own, k10000 to k10079 for 80 lines, because Properties keeps
    // only the last value of a repeated key. The tool's output follows the equals sign untouched.
    for (std::size_t i = 0; i < lines.size(); ++i) file += "k" + std::to_string(10000 + i) + "=" + lines[i] + "\n";
    files.push_back("lines" + std::to_string(s) + ".properties");
    WriteFile(folder.path() / files.back(), file);
  }
  const Values values = ReadBack(folder, files);
  for (std::size_t s = 0; s < settings.size(); ++s) {
    SCOPED_TRACE(testing::PrintToString(settings[s]));
    // One output line per input line, blank ones included; otherwise the indexes would pair keys
    // with the wrong text.
    ASSERT_EQ(meant[s].size(), 80u);
    for (std::size_t i = 0; i < meant[s].size(); ++i) {
      // A key that is missing fails here, instead of passing as an empty value where the expected
      // line is empty too.
      const auto value = values.find(files[s] + " k" + std::to_string(10000 + i));
      ASSERT_NE(value, values.end()) << i;
      EXPECT_EQ(value->second, Utf16(meant[s][i])) << testing::PrintToString(meant[s][i]);
    }
  }
}

// A MOTD is the two lines of mc-section, joined by a line feed in the value.
TEST(PropertiesReader, MotdReadBackAsItsTwoLines) {
  const Folder folder;
  ASSERT_FALSE(folder.path().empty());
  std::mt19937 random(23);
  std::vector<std::string> files, meant;
  for (int i = 0; i < 24; ++i) {
    // Rounds 5, 11, 17 and 23 give a single line, the others two. Those four are odd, so single
    // lines are tried with the placeholder and space settings, not with italic.
    const std::string input = RandomLine(random) + "\n" + (i % 6 == 5 ? "" : RandomLine(random) + "\n");
    const std::vector<std::string> extra =
        i % 2 == 0 ? std::vector<std::string>{"--italic"} : std::vector<std::string>{"--placeholders", "--skip-spaces"};
    std::vector<std::string> motd{"--motd"}, plain{"--format=mc-section"};
    motd.insert(motd.end(), extra.begin(), extra.end());
    plain.insert(plain.end(), extra.begin(), extra.end());
    const std::vector<std::string> lines = ToolLines(folder, plain, input);
    const std::vector<std::string> written = ToolLines(folder, motd, input);
    // Two lines of input must still come out as one physical line, with the break between them
    // written as an escape.
    ASSERT_EQ(written.size(), 1u);
    EXPECT_TRUE(written[0].starts_with("motd="));
    // This is a real line feed, the character Java should hold after decoding. If the tool wrote
    // no line, at(0) throws rather than reading past the end.
    meant.push_back(lines.size() == 2 ? lines[0] + "\n" + lines[1] : lines.at(0));
    files.push_back("motd" + std::to_string(i) + ".properties");
    // The entry stands after a comment and another key, as it would in a server's own file, and is
    // looked up by its key below.
    WriteFile(folder.path() / files.back(), "# server.properties\nmax-players=20\n" + written[0] + "\n");
  }
  const Values values = ReadBack(folder, files);
  for (std::size_t i = 0; i < files.size(); ++i) {
    const auto value = values.find(files[i] + " motd");
    ASSERT_NE(value, values.end()) << files[i];
    EXPECT_EQ(value->second, Utf16(meant[i])) << testing::PrintToString(meant[i]);
  }
}

}  // namespace
