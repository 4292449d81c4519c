#include "markup/OutputFormat.h"

#include <array>
#include <utility>

namespace tintwright {

namespace {
constexpr std::array<std::pair<OutputFormat, std::string_view>, 6> kNames{{
    {OutputFormat::Font, "font"},
    {OutputFormat::Span, "span"},
    {OutputFormat::BBCode, "bbcode"},
    {OutputFormat::Ansi, "ansi"},
    {OutputFormat::Ansi256, "ansi256"},
    {OutputFormat::Json, "json"},
}};
}  // namespace

std::optional<OutputFormat> OutputFormatNamed(std::string_view name) {
  for (const auto& [format, formatName] : kNames) {
    if (formatName == name) return format;
  }
  return std::nullopt;
}

std::string_view NameOf(OutputFormat format) {
  for (const auto& [named, formatName] : kNames) {
    if (named == format) return formatName;
  }
  return {};
}

}  // namespace tintwright
