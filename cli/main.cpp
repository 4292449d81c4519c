// tintwright-markup: the gradient markup engine for scripts and batch work.

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "markup/GenerateMarkup.h"
#include "markup/Letters.h"
#include "tintwright/Version.h"

namespace tintwright {
namespace {

constexpr const char* kProgram = "tintwright-markup";

// The bytes of a line's first letters are held at most this long; a line whose first 50
// letters need more (a letter of thousands of combining marks) is refused rather than held.
constexpr std::size_t kMaxHeldBytes = std::size_t{1} << 20;

constexpr const char* kUsage =
    "Usage: tintwright-markup [--from COLOUR] [--to COLOUR] [TEXT]\n"
    "Writes TEXT as HTML in which each letter has its own <font color=RRGGBB> tag, the colours\n"
    "running in equal steps from the start colour to the end colour. Only the first 50 letters\n"
    "are coloured. Without TEXT, colours each line of standard input and writes one line for it.\n"
    "\n"
    "  --from COLOUR   start colour, #RRGGBB or RRGGBB (default FF0000, red)\n"
    "  --to COLOUR     end colour (default 0000FF, blue)\n"
    "  --help          show this help\n"
    "  --version       show the version\n"
    "\n"
    "Exit status: 0 on success, 1 if a line was not valid UTF-8 or could not be written,\n"
    "2 on a usage error.\n";

struct UsageError {
  std::string message;
};

// "#RRGGBB" or "RRGGBB", red first as on the web.
std::optional<TColor> ParseColour(std::string_view text) {
  if (!text.empty() && text.front() == '#') text.remove_prefix(1);
  if (text.size() != 6) return std::nullopt;
  TColor rgb = 0;
  for (char ch : text) {
    int digit;
    if (ch >= '0' && ch <= '9') digit = ch - '0';
    else if (ch >= 'a' && ch <= 'f') digit = ch - 'a' + 10;
    else if (ch >= 'A' && ch <= 'F') digit = ch - 'A' + 10;
    else return std::nullopt;
    rgb = (rgb << 4) | static_cast<TColor>(digit);
  }
  return ((rgb >> 16) & 0xFF) | (rgb & 0xFF00) | ((rgb & 0xFF) << 16);
}

struct Options {
  TColor from = clRed;
  TColor to = clBlue;
  std::optional<std::string> text;
  bool help = false;
  bool version = false;
};

Options ParseArguments(int argc, char** argv) {
  Options options;
  bool optionsEnded = false;
  for (int i = 1; i < argc; ++i) {
    std::string_view arg = argv[i];
    if (!optionsEnded && arg == "--") {
      optionsEnded = true;
    } else if (!optionsEnded && (arg == "--help" || arg == "-h")) {
      options.help = true;
    } else if (!optionsEnded && arg == "--version") {
      options.version = true;
    } else if (!optionsEnded && arg.size() > 1 && arg.front() == '-') {
      std::string_view name = arg;
      std::optional<std::string_view> value;
      if (const auto eq = arg.find('='); eq != std::string_view::npos) {
        name = arg.substr(0, eq);
        value = arg.substr(eq + 1);
      }
      if (name != "--from" && name != "--to") throw UsageError{"unknown option '" + std::string(name) + "'"};
      if (!value) {
        if (i + 1 >= argc) throw UsageError{"option '" + std::string(name) + "' needs a colour"};
        value = argv[++i];
      }
      const std::optional<TColor> colour = ParseColour(*value);
      if (!colour) {
        throw UsageError{"'" + std::string(*value) + "' is not a colour: give six hexadecimal digits, #RRGGBB or RRGGBB"};
      }
      (name == "--from" ? options.from : options.to) = *colour;
    } else if (options.text) {
      throw UsageError{"more than one TEXT given; quote a text that holds spaces"};
    } else {
      options.text = std::string(arg);
    }
  }
  return options;
}

// Colours standard input line by line without holding more of a line than its first letters.
class LineColourer {
 public:
  LineColourer(TColor from, TColor to, std::FILE* out) : from_(from), to_(to), out_(out) {}

  // Consumes bytes and returns how many it used: all of them, except for the start of a code
  // point cut by the end of the chunk, which the caller hands in again with the next bytes.
  // With atEnd the input ends there, and a last line without a newline is still coloured.
  std::size_t Feed(std::string_view bytes, bool atEnd) {
    std::size_t pos = 0;
    while (pos < bytes.size()) {
      if (bytes[pos] == '\n') {
        pendingCarriageReturn_ = false;  // a CR before the LF belongs to the line's end
        EndLine();
        ++pos;
        continue;
      }
      lineHasBytes_ = true;
      if (invalid_) {  // the rest of the line only needs its end found
        const void* newline = std::memchr(bytes.data() + pos, '\n', bytes.size() - pos);
        pos = newline ? static_cast<std::size_t>(static_cast<const char*>(newline) - bytes.data()) : bytes.size();
        continue;
      }
      const DecodedCodePoint decoded = DecodeCodePoint(bytes.substr(pos));
      if (!decoded.valid) {
        if (!atEnd && IsCutShort(bytes.substr(pos))) return pos;
        invalid_ = true;
        continue;
      }
      if (pendingCarriageReturn_) {
        pendingCarriageReturn_ = false;
        AddCodePoint(U'\r', "\r");
      }
      if (decoded.codePoint == U'\r') {
        pendingCarriageReturn_ = true;
      } else {
        AddCodePoint(decoded.codePoint, bytes.substr(pos, decoded.length));
      }
      pos += decoded.length;
    }
    if (atEnd) {
      if (pendingCarriageReturn_) {
        pendingCarriageReturn_ = false;
        AddCodePoint(U'\r', "\r");
      }
      if (lineHasBytes_) EndLine();
    }
    return pos;
  }

  bool AnyInvalidLine() const { return anyInvalid_; }

 private:
  // Whether bytes are a well-formed beginning of a code point that runs past their end.
  static bool IsCutShort(std::string_view bytes) {
    const auto lead = static_cast<unsigned char>(bytes[0]);
    const std::size_t need = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
    if (lead < 0xC2 || lead > 0xF4 || bytes.size() >= need) return false;
    for (std::size_t i = 1; i < bytes.size(); ++i) {
      if ((static_cast<unsigned char>(bytes[i]) & 0xC0) != 0x80) return false;
    }
    return true;
  }

  void AddCodePoint(char32_t codePoint, std::string_view bytes) {
    if (letterCount_ > MaxTextLength) return;  // past the letters that are coloured
    if (boundaries_.StartsLetter(codePoint) && ++letterCount_ > MaxTextLength) return;
    if (held_.size() + bytes.size() > kMaxHeldBytes) {
      tooLong_ = true;
      invalid_ = true;
      return;
    }
    held_.append(bytes);
  }

  void EndLine() {
    ++lineNumber_;
    if (invalid_) {
      anyInvalid_ = true;
      if (tooLong_) {
        std::fprintf(stderr, "%s: line %llu: its first %zu letters take more than %zu bytes\n", kProgram, lineNumber_,
                     MaxTextLength, kMaxHeldBytes);
      } else {
        std::fprintf(stderr, "%s: line %llu: not valid UTF-8\n", kProgram, lineNumber_);
      }
    } else {
      const std::string markup = GenerateMarkup(held_, from_, to_).markup;
      std::fwrite(markup.data(), 1, markup.size(), out_);
    }
    std::fputc('\n', out_);
    held_.clear();
    boundaries_ = LetterBoundaries{};
    letterCount_ = 0;
    invalid_ = tooLong_ = lineHasBytes_ = pendingCarriageReturn_ = false;
  }

  TColor from_;
  TColor to_;
  std::FILE* out_;
  std::string held_;   // the bytes of the line's first letters
  LetterBoundaries boundaries_;
  std::size_t letterCount_ = 0;
  unsigned long long lineNumber_ = 0;
  bool invalid_ = false;
  bool tooLong_ = false;
  bool lineHasBytes_ = false;
  bool pendingCarriageReturn_ = false;
  bool anyInvalid_ = false;
};

int Run(int argc, char** argv) {
  Options options;
  try {
    options = ParseArguments(argc, argv);
  } catch (const UsageError& error) {
    std::fprintf(stderr, "%s: %s\nTry '%s --help' for more information.\n", kProgram, error.message.c_str(),
                 kProgram);
    return 2;
  }
  if (options.help) {
    std::fputs(kUsage, stdout);
    return std::fflush(stdout) == 0 ? 0 : 1;
  }
  if (options.version) {
    std::printf("Tintwright %s\n", kTintwrightVersion);
    return std::fflush(stdout) == 0 ? 0 : 1;
  }

  static char outputBuffer[1 << 16];
  std::setvbuf(stdout, outputBuffer, isatty(STDOUT_FILENO) ? _IOLBF : _IOFBF, sizeof outputBuffer);

  int status = 0;
  if (options.text) {
    if (IsValidUtf8(*options.text)) {
      const std::string markup = GenerateMarkup(*options.text, options.from, options.to).markup;
      std::fwrite(markup.data(), 1, markup.size(), stdout);
    } else {
      std::fprintf(stderr, "%s: TEXT is not valid UTF-8\n", kProgram);
      status = 1;
    }
    std::fputc('\n', stdout);
  } else {
    LineColourer colourer(options.from, options.to, stdout);
    static char inputBuffer[1 << 16];
    std::size_t kept = 0;  // bytes of a cut code point, moved to the front
    std::size_t got;
    while ((got = std::fread(inputBuffer + kept, 1, sizeof inputBuffer - kept, stdin)) > 0) {
      const std::size_t total = kept + got;
      const std::size_t used = colourer.Feed({inputBuffer, total}, false);
      kept = total - used;
      std::memmove(inputBuffer, inputBuffer + used, kept);
    }
    colourer.Feed({inputBuffer, kept}, true);
    if (std::ferror(stdin)) {
      std::fprintf(stderr, "%s: cannot read standard input: %s\n", kProgram, std::strerror(errno));
      status = 1;
    }
    if (colourer.AnyInvalidLine()) status = 1;
  }
  if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
    std::fprintf(stderr, "%s: cannot write standard output: %s\n", kProgram, std::strerror(errno));
    status = 1;
  }
  return status;
}

}  // namespace
}  // namespace tintwright

int main(int argc, char** argv) { return tintwright::Run(argc, argv); }
