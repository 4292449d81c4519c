#include <algorithm>
#include <string>
#include <string_view>

#include "markup/settings/Rules.h"
#include "markup/settings/Settings.h"
#include "markup/settings/Values.h"

namespace tintwright {

namespace {

// text as a POSIX shell reads it back as one word: bare where nothing in it is special, else
// in single quotes, each quote in it written '\''.
std::string ShellWord(std::string_view text) {
  const bool bare = !text.empty() && std::all_of(text.begin(), text.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
           c == '.' || c == '/' || c == ',' || c == ':' || c == '=' || c == '+' || c == '@';
  });
  if (bare) return std::string(text);
  std::string word = "'";
  for (const char c : text) word += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return word + "'";
}

// text as an argument of printf(1)'s %b, which writes it back: each backslash doubled, a NUL
// as \0000.
std::string PrintfArgument(std::string_view text) {
  std::string argument;
  for (const char c : text) {
    if (c == '\\')
      argument += "\\\\";
    else if (c == '\0')
      argument += "\\0000";
    else
      argument += c;
  }
  return argument;
}

}  // namespace

// The most bytes a text is given in as an argument: well under the bound Linux sets on one.
constexpr std::size_t kMostArgumentBytes = 65536;

std::string CommandOf(const Settings& settings) {
  const Settings defaults;
  Settings untold = settings;
  untold.motion = defaults.motion;
  untold.given.reset(static_cast<std::size_t>(Setting::Animate));
  std::string command(kToolName);
  const auto add = [&command](std::string_view word) { command.append(" ").append(word); };
  for (const SettingInfo& info : SettingCatalogue()) {
    if (!info.tool || info.setting == Setting::Text) continue;
    // Stops that are a preset's are given by its name.
    const bool preset = !PresetOf(settings).empty();
    if (info.setting == (preset ? Setting::Colours : Setting::Preset)) continue;
    if (info.setting == Setting::Format && settings.custom) continue;
    // The delay the page's preview plays at is no business of the tool's but for --yaml.
    if (info.setting == Setting::Delay && settings.yamlName.empty() && settings.playRounds == 0) continue;
    const std::string value =
        info.setting == Setting::Colours ? StopsText(StopsOf(settings)) : SettingValue(settings, info.setting);
    // A custom format is given even where it writes nothing: without it the format would be the
    // default. A motion is given wherever the tool would take another without it, as --yaml and
    // --play move left unless told.
    const bool always = (info.setting == Setting::Custom && settings.custom) ||
                        (info.setting == Setting::Animate && MotionOf(settings) != MotionOf(untold));
    if (info.setting == Setting::From || info.setting == Setting::To) continue;
    // A flag off that the tool would turn on by itself (placeholders beside --yaml) is turned off.
    if (!info.negation.empty() && !MarkupOptionsOf(settings).placeholders) {
      Settings untoldFlag = settings;
      untoldFlag.given.reset(static_cast<std::size_t>(info.setting));
      if (MarkupOptionsOf(untoldFlag).placeholders) add("--" + std::string(info.negation));
      continue;
    }
    if (!always && (value.empty() || value == SettingValue(defaults, info.setting))) continue;
    const std::string option = "--" + std::string(info.name);
    switch (info.kind) {
      case SettingKind::Flag:
        add(option);
        break;
      case SettingKind::Names:
        for (const DecorationInfo& decoration : DecorationTable()) {
          if (settings.decorations.Has(decoration.decoration)) add("--" + std::string(decoration.name));
        }
        break;
      default:
        if (info.valueOptional) {  // its value only ever after '='
          add(option + "=" + ShellWord(value));
        } else {
          add(option);
          add(ShellWord(value));
        }
    }
  }
  // printf is built into the shells, so that a text longer than one argument of a program may
  // be (128 KiB on Linux) still goes in whole.
  const std::string text = settings.text.value_or("");
  if (settings.lines) {
    // Each line given to printf, which writes it and a line feed; a line feed at the very end
    // starts no further line, as the lines are read.
    std::string arguments;
    for (std::size_t start = 0; start < text.size();) {
      const std::size_t end = std::min(text.find('\n', start), text.size());
      arguments += " " + ShellWord(PrintfArgument(std::string_view(text).substr(start, end - start)));
      start = end + 1;
    }
    return (arguments.empty() ? std::string("printf ''") : "printf '%b\\n'" + arguments) + " | " + command;
  }
  if (text == "-" || text.find_first_of(std::string_view("\0\r\n", 3)) != std::string::npos ||
      text.size() > kMostArgumentBytes) {
    return "printf '%b\\n' " + ShellWord(PrintfArgument(text)) + " | " + command;
  }
  add("--");
  add(ShellWord(text));
  return command;
}

}  // namespace tintwright
