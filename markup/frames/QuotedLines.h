#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace tintwright {

// Lines of markup put in quotes for the configuration files they go into: Minecraft's servers
// read YAML and JSON, where a bare `&` starts an anchor, `: ` a mapping, and `"` or `\` ends
// or breaks a string, and server.properties, a Java properties file read as Latin-1.
enum class LineQuote : unsigned char {
  None,
  Yaml,        // one YAML double-quoted scalar
  Json,        // one JSON string
  Properties,  // the value of a Java properties file's line, without quotes
};

struct LineQuoteName {
  std::string_view name;
  std::string_view description;  // one line
  LineQuote quote;
};
// The quotings a line can be given, in the order lists show them (None is none of them).
std::span<const LineQuoteName> LineQuoteNames();
std::optional<LineQuote> LineQuoteNamed(std::string_view name);  // in any case
std::string_view NameOf(LineQuote quote);

// The most bytes one byte of text takes quoted: a control character as \u001f in JSON.
inline constexpr std::size_t kMostQuotedBytes = 6;

// Writes text at out escaped for the inside of quote's quotes, and returns the end; out has
// room for kMostQuotedBytes bytes for each byte of text. Text is well-formed UTF-8, or pieces
// of it cut between code points. YAML: \ and " behind a backslash, and every character a YAML
// 1.2 document may not hold raw, or that a YAML 1.1 reader takes for a line break or a
// byte-order mark, as its escape (\t, \n, \e, \x85 as \N, \u2028 as \L, \uFEFF...); JSON: ",
// \ and the control characters as JSON escapes them; Properties: \ : = # ! behind a backslash,
// every character but printable ASCII as \uXXXX in UTF-16 units (U+1F600 as \uD83D\uDE00),
// and, where atStart (text begins the value), a space first as "\ ", which a reader would skip.
char* PutQuotedText(char* out, std::string_view text, LineQuote quote, bool atStart = false);

// Whether quote's lines stand in quotes of their own ("..."); a properties value has none.
inline bool InQuotes(LineQuote quote) { return quote == LineQuote::Yaml || quote == LineQuote::Json; }

// server.properties' key of the MOTD, and what stands between its two lines in the value.
inline constexpr std::string_view kMotdKey = "motd=";
inline constexpr std::string_view kMotdLineBreak = "\\n";

// text as one quoted scalar or string, quotes and all.
std::string QuotedLine(std::string_view text, LineQuote quote);

// TAB's animations.yml: each animation is a mapping under its name, the time between its
// frames and the list of them, each frame a double-quoted scalar after kTabFrameStart.
// The name is written as a double-quoted key, so that a name such as "on" or "123" reads back
// as a string.
std::string TabAnimationHead(std::string_view name, std::size_t changeInterval);
inline constexpr std::string_view kTabFrameStart = "  - ";

// The names TAB takes for an animation here: 1 to kMostTabNameBytes letters, digits, '_' and
// '-'.
inline constexpr std::size_t kMostTabNameBytes = 64;
bool IsTabAnimationName(std::string_view name);
// TAB's change-interval: a multiple of kTabIntervalStep milliseconds, up to kMostTabInterval.
inline constexpr std::size_t kTabIntervalStep = 50;
inline constexpr std::size_t kMostTabInterval = 60000;

}  // namespace tintwright
