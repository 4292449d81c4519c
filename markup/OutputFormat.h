#pragma once

#include <optional>
#include <string_view>

namespace tintwright {

// How a line's coloured letters are written out.
//   Font     <font color=RRGGBB>x</font>, the window's markup; letters unescaped
//   Span     <span style="color:#RRGGBB">x</span>, letters HTML-escaped
//   BBCode   [color=#RRGGBB]x[/color], for forums; letters unchanged
//   Ansi     ESC[38;2;R;G;Bm before each letter, ESC[0m after the last: 24-bit terminals
//   Ansi256  ESC[38;5;Nm with the nearest colour of the 256-colour palette
//   Json     [{"letter":"x","color":"#RRGGBB"},...], letters escaped as JSON requires
enum class OutputFormat { Font, Span, BBCode, Ansi, Ansi256, Json };

// The format called name ("font", "span", "bbcode", "ansi", "ansi256", "json"), if any.
std::optional<OutputFormat> OutputFormatNamed(std::string_view name);
std::string_view NameOf(OutputFormat format);

}  // namespace tintwright
