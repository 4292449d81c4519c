// The page's address read and written, and the command line Copy command gives, through the
// engine's own functions: which keys an address leaves out and that it says why, the defaults
// of the keys it lacks, what the page writes back and reads again as it was, and the words a
// POSIX shell reads back to the same settings and text. The command run by a real shell is in
// MarkupToolTest, beside the tool.

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "markup/line/TextLimits.h"
#include "markup/settings/Settings.h"

namespace tintwright {
namespace {

using Pairs = std::vector<std::pair<std::string, std::string>>;

std::optional<std::string> ValueOf(const SettingValues& values, Setting setting) {
  for (const auto& [s, value] : values) {
    if (s == setting) return value;
  }
  return std::nullopt;
}

// The settings an address keeps, in the order ReadAddress gives them.
std::vector<Setting> SettingsOf(const SettingValues& values) {
  std::vector<Setting> settings;
  for (const auto& entry : values) settings.push_back(entry.first);
  return settings;
}

// What a new tab opens with: every setting the address keeps at its default, and no text.
const SettingValues& Defaults() {
  static const SettingValues defaults = ReadAddress({}).values;
  return defaults;
}

TEST(ReadAddress, AnEmptyAddressIsEveryDefaultAndNoText) {
  const AddressSettings read = ReadAddress({});
  EXPECT_EQ(read.ignored, std::vector<std::string>{});
  EXPECT_EQ(read.said, "");
  const SettingValues expected{
      {Setting::Colours, "#FF0000,#0000FF"},
      {Setting::Format, "font"},
      {Setting::Custom, ""},
      {Setting::Decorations, ""},
      {Setting::Space, "srgb"},
      {Setting::Hue, "shorter"},
      {Setting::Repeat, ""},
      {Setting::Shift, ""},
      {Setting::Group, ""},
      {Setting::Highlight, "0"},
      {Setting::Recolour, "0"},
      {Setting::Lines, "0"},
      {Setting::SkipSpaces, "0"},
      {Setting::Placeholders, "0"},
      {Setting::Animate, "none"},
      {Setting::Delay, "100"},
      {Setting::Yaml, ""},
      {Setting::Motd, "0"},
      {Setting::Background, "#808080"},
      {Setting::Dark, "0"},
  };
  EXPECT_EQ(read.values, expected);
  // The page's own defaults, as its controls show them.
  for (const auto& [setting, value] : read.values) {
    EXPECT_EQ(ValueOf(PageValues(Settings{}), setting), value) << InfoOf(setting).name;
  }
}

// Each key left out is named by its control (an unknown one by itself), in the address's
// order, and each has its own reason, a sentence of its own.
TEST(ReadAddress, NamesEachKeyLeftOutByItsControlWithWhy) {
  const AddressSettings read =
      ReadAddress({{"zz", "1"}, {"r", "1"}, {"t", ""}, {"h", "longer"}, {"c", "red,blue"}}, {"t"});
  EXPECT_EQ(read.ignored, (std::vector<std::string>{"zz", "r", "t", "h"}));
  EXPECT_EQ(read.said,
            "Ignored in the address: 'zz', \u201cRepeat every\u201d, \u201cText\u201d, \u201cHue\u201d. "
            "The page has no setting 'zz'. "
            "\u201cRepeat every\u201d takes a whole number from 2 to 100000, not '1'. "
            "\u201cText\u201d has no value in the address that reads as percent-encoded UTF-8. "
            "\u201cHue\u201d turns a hue, and the srgb space has none; it needs \u201cColour space\u201d oklch or hsl");
  EXPECT_EQ(ValueOf(read.values, Setting::Colours), "#FF0000,#0000FF");
}

struct AddressCase {
  const char* name;
  Pairs pairs;                       // as decoded from the address
  std::vector<std::string> ignored;  // in the address's order
  // nullptr: nothing said; otherwise something is said, holding these words (the value at
  // fault, which any wording of the sentence names).
  const char* said;
  SettingValues taken;  // each setting taken from the address; all the others at their defaults
};

// A failing row is named by its name, not its bytes.
void PrintTo(const AddressCase& c, std::ostream* os) { *os << c.name; }

class ReadAddressTest : public testing::TestWithParam<AddressCase> {};

TEST_P(ReadAddressTest, IgnoresWhatItCannotTakeAndSaysWhy) {
  const AddressCase& c = GetParam();
  const AddressSettings read = ReadAddress(c.pairs);
  EXPECT_EQ(read.ignored, c.ignored);
  if (c.said == nullptr) {
    EXPECT_EQ(read.said, "");
  } else {
    EXPECT_NE(read.said, "");
    EXPECT_NE(read.said.find(c.said), std::string::npos) << read.said;
  }
  // The text where taken, then every other setting the address keeps, each once.
  std::vector<Setting> kept = SettingsOf(Defaults());
  if (ValueOf(c.taken, Setting::Text)) kept.insert(kept.begin(), Setting::Text);
  EXPECT_EQ(SettingsOf(read.values), kept);
  for (const auto& [setting, value] : read.values) {
    const std::optional<std::string> taken = ValueOf(c.taken, setting);
    EXPECT_EQ(value, taken ? *taken : *ValueOf(Defaults(), setting)) << InfoOf(setting).name;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Address, ReadAddressTest,
    testing::Values(
        AddressCase{"known_keys",
                    {{"t", "ab"},
                     {"c", "102030,FFD700 40%,0A0B0C"},
                     {"f", "span"},
                     {"s", "hsl"},
                     {"h", "decreasing"},
                     {"b", "203040"}},
                    {},
                    nullptr,
                    {{Setting::Text, "ab"},
                     {Setting::Colours, "#102030,#FFD700 40%,#0A0B0C"},
                     {Setting::Format, "span"},
                     {Setting::Space, "hsl"},
                     {Setting::Hue, "decreasing"},
                     {Setting::Background, "#203040"}}},
        // Values as the engine writes them back.
        AddressCase{"values_in_any_case",
                    {{"t", "ab"}, {"c", "#ff0000,#00f"}, {"b", "#203040"}, {"f", "SPAN"}, {"s", "OKLCH"}},
                    {},
                    nullptr,
                    {{Setting::Text, "ab"},
                     {Setting::Colours, "#FF0000,#0000FF"},
                     {Setting::Background, "#203040"},
                     {Setting::Format, "span"},
                     {Setting::Space, "oklch"}}},
        AddressCase{"unknown_key_and_refused_format",
                    {{"t", "ab"}, {"zz", "1"}, {"f", "nope"}},
                    {"zz", "f"},
                    "'nope'",
                    {{Setting::Text, "ab"}}},
        AddressCase{"empty_address", {}, {}, nullptr, {}},
        // Without their values: a flag is on, as an option without its value is; an empty text
        // and an empty list of decorations are what they say; nothing else takes nothing.
        AddressCase{"keys_without_a_value",
                    {{"t", ""}, {"f", ""}, {"w", ""}, {"r", ""}, {"d", ""}, {"i", ""}, {"m", ""}, {"y", ""}, {"b", ""}},
                    {"f", "r", "i", "m", "y", "b"},
                    "",
                    {{Setting::Text, ""}, {Setting::SkipSpaces, "1"}}},
        // One colour is no list of stops; with the space refused, a hue turns nothing.
        AddressCase{"refused_stops_and_space_leave_the_hue_at_fault",
                    {{"c", "red"}, {"s", "cmyk"}, {"h", "longer"}, {"f", "json"}},
                    {"c", "s", "h"},
                    "",
                    {{Setting::Format, "json"}}},
        AddressCase{"line_break_in_one_line_and_refused_values",
                    {{"t", "a\nb"}, {"w", "2"}, {"b", "nope"}, {"n", "1"}},
                    {"t", "w", "b"},
                    "",
                    {{Setting::Dark, "1"}}},
        AddressCase{"several_lines_keep_their_breaks",
                    {{"t", "a\r\nb\n"}, {"l", "1"}},
                    {},
                    nullptr,
                    {{Setting::Text, "a\r\nb\n"}, {Setting::Lines, "1"}}},
        AddressCase{"several_lines_asked_after_the_text",
                    {{"t", "a\nb"}, {"l", "1"}, {"f", "bbcode"}},
                    {},
                    nullptr,
                    {{Setting::Text, "a\nb"}, {Setting::Lines, "1"}, {Setting::Format, "bbcode"}}},
        AddressCase{"text_past_the_text_box",
                    {{"t", std::string(kPageTextLimits.maxLetters + 1, 'x')}, {"f", "json"}},
                    {"t"},
                    "",
                    {{Setting::Format, "json"}}},
        AddressCase{"hue_in_a_space_without_one",
                    {{"t", "ab"}, {"s", "oklab"}, {"h", "shorter"}},
                    {"h"},
                    "",
                    {{Setting::Text, "ab"}, {Setting::Space, "oklab"}}},
        AddressCase{"hue_before_its_space",
                    {{"h", "longer"}, {"t", "ab"}, {"s", "oklch"}},
                    {},
                    nullptr,
                    {{Setting::Text, "ab"}, {Setting::Space, "oklch"}, {Setting::Hue, "longer"}}},
        AddressCase{"decoration_beside_a_custom_format",
                    {{"t", "ab"}, {"d", "bold"}, {"f", "custom"}, {"u", "{letter}"}},
                    {"d"},
                    "Bold",
                    {{Setting::Text, "ab"}, {Setting::Format, "custom"}, {Setting::Custom, "{letter}"}}},
        AddressCase{"custom_format_refused",
                    {{"t", "ab"}, {"f", "custom"}, {"u", "{x}"}},
                    {"u"},
                    "'{x}'",
                    {{Setting::Text, "ab"}, {Setting::Format, "custom"}}},
        AddressCase{"decoration_the_format_cannot_show",
                    {{"t", "ab"}, {"f", "discord"}, {"d", "italic"}},
                    {"d"},
                    "italic",
                    {{Setting::Text, "ab"}, {Setting::Format, "discord"}}},
        AddressCase{"decorations_the_format_shows",
                    {{"t", "ab"}, {"f", "span"}, {"d", "bold,strikethrough"}},
                    {},
                    nullptr,
                    {{Setting::Text, "ab"}, {Setting::Format, "span"}, {Setting::Decorations, "bold,strikethrough"}}},
        AddressCase{"shift_without_a_fold", {{"t", "ab"}, {"k", "3"}}, {"k"}, "", {{Setting::Text, "ab"}}},
        AddressCase{"delay_without_motion", {{"t", "ab"}, {"m", "200"}}, {"m"}, "", {{Setting::Text, "ab"}}},
        // The key at fault in one rule left out, and then the one at fault once it is gone: a
        // TAB animation takes no ansi, and font, left in its place, no highlight.
        AddressCase{"rules_broken_one_after_another",
                    {{"t", "ab"},
                     {"r", "4"},
                     {"k", "1"},
                     {"g", "2"},
                     {"i", "1"},
                     {"f", "ansi"},
                     {"a", "left"},
                     {"m", "200"},
                     {"y", "x"},
                     {"o", "1"}},
                    {"i", "f"},
                    "ansi",
                    {{Setting::Text, "ab"},
                     {Setting::Repeat, "4"},
                     {Setting::Shift, "1"},
                     {Setting::Group, "2"},
                     {Setting::Recolour, "1"},
                     {Setting::Animate, "left"},
                     {Setting::Delay, "200"},
                     {Setting::Yaml, "x"}}},
        AddressCase{
            "tab_animation_name_refused",
            {{"t", "ab"}, {"f", "mc-hex"}, {"a", "left"}, {"m", "200"}, {"y", "wave 1"}},
            {"y"},
            "'wave 1'",
            {{Setting::Text, "ab"}, {Setting::Format, "mc-hex"}, {Setting::Animate, "left"}, {Setting::Delay, "200"}}},
        AddressCase{
            "last_value_of_a_key_counts", {{"f", "json"}, {"f", "span"}}, {}, nullptr, {{Setting::Format, "span"}}},
        AddressCase{"key_refused_last_left_at_its_default",
                    {{"zz", "1"}, {"f", "json"}, {"t", "ab"}, {"f", "nope"}},
                    {"zz", "f"},
                    "'nope'",
                    {{Setting::Text, "ab"}}},
        // Refused once, the key is named, though a later value of it is taken.
        AddressCase{"key_refused_first_named_and_taken_later",
                    {{"f", "nope"}, {"t", "ab"}, {"f", "json"}},
                    {"f"},
                    "'nope'",
                    {{Setting::Text, "ab"}, {Setting::Format, "json"}}},
        // Unknown, found at fault in a rule and refused on its own: named in the address's order
        // whenever each was found out.
        AddressCase{"named_in_the_address_order",
                    {{"s", "oklab"}, {"zz", "1"}, {"h", "shorter"}, {"t", "x\ny"}},
                    {"zz", "h", "t"},
                    "",
                    {{Setting::Space, "oklab"}}}),
    [](const auto& info) { return std::string(info.param.name); });

// The states of the page, as its controls hold them, for the address and the command line.
struct PageState {
  const char* name;
  SettingValues controls;
};

const PageState kStates[] = {
    {"defaults_with_a_text", {{Setting::Text, "ab"}}},
    {"stops_space_hue_background",
     {{Setting::Text, "Gr\u00fc\u00dfe & <Tintwright> 100%"},
      {Setting::Colours, "#102030, gold 40%, #0a0b0c"},
      {Setting::Format, "span"},
      {Setting::Space, "hsl"},
      {Setting::Hue, "decreasing"},
      {Setting::Background, "#203040"}}},
    {"text_art_folded_shifted_highlighted",
     {{Setting::Text, " /\\_/\\\n( o.o )\n > ^ <"},
      {Setting::Lines, "1"},
      {Setting::Preset, "rainbow"},
      {Setting::Format, "span"},
      {Setting::Repeat, "8"},
      {Setting::Shift, "1"},
      {Setting::Highlight, "1"}}},
    {"runs_plain_spaces_and_motion",
     {{Setting::Text, "group me, please"},
      {Setting::Format, "mc-hex"},
      {Setting::Group, "3"},
      {Setting::SkipSpaces, "1"},
      {Setting::Animate, "right"},
      {Setting::Delay, "200"}}},
    {"tab_animation",
     {{Setting::Text, "Wave"},
      {Setting::Format, "mc-x"},
      {Setting::Animate, "whole"},
      {Setting::Delay, "150"},
      {Setting::Yaml, "wave-1"}}},
    {"recolouring_terminal_colours",
     {{Setting::Text, "\x1b[31mred\x1b[0m it's\n\x1b[1;38;5;82mgreen \"$HOME\"\x1b[0m\\n"},
      {Setting::Lines, "1"},
      {Setting::Format, "ansi"},
      {Setting::Recolour, "1"}}},
    {"empty_lines_and_a_negative_shift",
     {{Setting::Text, "\n\n-last %s"},
      {Setting::Lines, "1"},
      {Setting::Format, "bbcode"},
      {Setting::Repeat, "3"},
      {Setting::Shift, "-2"}}},
    {"custom_format",
     {{Setting::Text, "ab"}, {Setting::Format, "custom"}, {Setting::Custom, "<{RRGGBB}>{letter} '\"'"}}},
    {"decorations_dark_and_oklch",
     {{Setting::Text, "a b"},
      {Setting::Colours, "red, lime 12.5%, blue"},
      {Setting::Space, "oklch"},
      {Setting::Hue, "longer"},
      {Setting::Format, "mc-json"},
      {Setting::Decorations, "bold,obfuscated"},
      {Setting::Dark, "1"}}},
    {"no_text_over_several_lines", {{Setting::Text, ""}, {Setting::Lines, "1"}, {Setting::Format, "font"}}},
};

TEST(AddressOf, LeavesOutTheDefaultsButTheTextStopsAndFormat) {
  using Address = std::vector<std::pair<std::string, std::string>>;
  EXPECT_EQ(AddressOf(PageValues(Settings{})), (Address{{"t", ""}, {"c", "FF0000,0000FF"}, {"f", "font"}}));
  // Colours without their '#'.
  EXPECT_EQ(AddressOf(PageValues(ReadPageSettings(kStates[1].controls).settings)),
            (Address{{"t", "Gr\u00fc\u00dfe & <Tintwright> 100%"},
                     {"c", "102030,FFD700 40%,0A0B0C"},
                     {"f", "span"},
                     {"s", "hsl"},
                     {"h", "decreasing"},
                     {"b", "203040"}}));
  // A hue in a space without one does nothing, and is not written; values as the engine
  // writes them, a setting at its default left out however it is given.
  EXPECT_EQ(AddressOf({{Setting::Text, "ab"},
                       {Setting::Colours, "red,blue"},
                       {Setting::Format, "FONT"},
                       {Setting::Space, "srgb"},
                       {Setting::Hue, "longer"},
                       {Setting::Dark, "1"},
                       {Setting::Decorations, "bold,italic"},
                       {Setting::Delay, "100"},
                       {Setting::Background, "#808080"}}),
            (Address{{"t", "ab"}, {"c", "FF0000,0000FF"}, {"f", "font"}, {"d", "bold,italic"}, {"n", "1"}}));
}

// What the page writes in its address reads back as the page's values, nothing ignored and
// nothing said, and gives the same command line.
TEST(AddressOf, ReadsBackAsItWas) {
  for (const PageState& state : kStates) {
    SCOPED_TRACE(state.name);
    const PageSettings page = ReadPageSettings(state.controls);
    EXPECT_FALSE(page.error) << page.error->message;
    const SettingValues values = PageValues(page.settings);
    const auto address = AddressOf(values);
    std::vector<std::string> keys;
    for (const auto& entry : address) keys.push_back(entry.first);
    for (const char* always : {"t", "c", "f"}) {
      EXPECT_NE(std::find(keys.begin(), keys.end(), always), keys.end()) << always;
    }
    const AddressSettings read = ReadAddress(address);
    EXPECT_EQ(read.ignored, std::vector<std::string>{});
    EXPECT_EQ(read.said, "");
    SettingValues kept;
    std::copy_if(values.begin(), values.end(), std::back_inserter(kept),
                 [](const auto& entry) { return !InfoOf(entry.first).key.empty(); });
    EXPECT_EQ(read.values, kept);
    // The page opened on the address puts the values in its controls.
    const PageSettings reopened = ReadPageSettings(read.values);
    EXPECT_FALSE(reopened.error) << reopened.error->message;
    EXPECT_EQ(CommandOf(reopened.settings), CommandOf(page.settings));
  }
}

// The controls as they stand, idle ones too, reopen from the address the page writes of them
// as they were: nothing ignored, the same values where they do something, the same markup.
TEST(AddressOf, TheControlsReopenAsTheyWere) {
  const PageState states[] = {
      {"tab_name_beside_span",
       {{Setting::Text, "Hello"},
        {Setting::Format, "span"},
        {Setting::Animate, "none"},
        {Setting::Delay, "150"},
        {Setting::Yaml, "rainbow"}}},
      {"tab_name_beside_custom",
       {{Setting::Text, "Hi"}, {Setting::Format, "custom"}, {Setting::Custom, "{letter}"}, {Setting::Yaml, "ab"}}},
      {"custom_text_beside_span", {{Setting::Text, "ab"}, {Setting::Format, "span"}, {Setting::Custom, "{letter}"}}},
      {"hue_in_a_space_without_one", {{Setting::Text, "ab"}, {Setting::Space, "srgb"}, {Setting::Hue, "longer"}}},
      {"shift_without_a_repeat", {{Setting::Text, "ab"}, {Setting::Shift, "2"}}},
      {"delay_without_a_motion", {{Setting::Text, "ab"}, {Setting::Animate, "none"}, {Setting::Delay, "300"}}},
      {"recolour_beside_json", {{Setting::Text, "ab"}, {Setting::Format, "json"}, {Setting::Recolour, "1"}}},
      {"shapes_beside_the_servers_mix",
       {{Setting::Text, "a b"},
        {Setting::Format, "minimessage-gradient"},
        {Setting::Space, "oklch"},
        {Setting::Width, "4"},
        {Setting::Group, "2"},
        {Setting::SkipSpaces, "1"},
        {Setting::Highlight, "1"},
        {Setting::Animate, "left"}}},
      {"stop_positions_beside_the_servers_mix",
       {{Setting::Text, "ab"}, {Setting::Colours, "#00FF00,#FFFF00 80%"}, {Setting::Format, "minimessage-gradient"}}},
      {"decorations_beside_custom",
       {{Setting::Text, "ab"},
        {Setting::Format, "custom"},
        {Setting::Custom, "{letter}"},
        {Setting::Decorations, "bold"}}},
      {"decoration_the_format_cannot_show",
       {{Setting::Text, "ab"}, {Setting::Format, "discord"}, {Setting::Decorations, "bold,italic"}}},
  };
  for (const PageState& state : states) {
    SCOPED_TRACE(state.name);
    const PageSettings page = ReadPageSettings(state.controls);
    ASSERT_FALSE(page.error) << page.error->message;
    const AddressSettings read = ReadAddress(AddressOf(state.controls));
    EXPECT_EQ(read.ignored, std::vector<std::string>{});
    EXPECT_EQ(read.said, "");
    const PageSettings reopened = ReadPageSettings(read.values);
    ASSERT_FALSE(reopened.error) << reopened.error->message;
    EXPECT_EQ(PageValues(reopened.settings), PageValues(page.settings));
    EXPECT_EQ(CommandOf(reopened.settings), CommandOf(page.settings));
  }
}

struct CommandCase {
  const char* name;
  SettingValues controls;
  std::string command;
};

void PrintTo(const CommandCase& c, std::ostream* os) { *os << c.name; }

class CommandOfTest : public testing::TestWithParam<CommandCase> {};

TEST_P(CommandOfTest, QuotesForAPosixShell) {
  const CommandCase& c = GetParam();
  const PageSettings page = ReadPageSettings(c.controls);
  ASSERT_FALSE(page.error) << page.error->message;
  EXPECT_EQ(CommandOf(page.settings), c.command);
}

INSTANTIATE_TEST_SUITE_P(
    Command, CommandOfTest,
    testing::Values(
        CommandCase{"plain_word", {{Setting::Text, "ab"}}, "tintwright-markup -- ab"},
        CommandCase{"empty_text", {{Setting::Text, ""}}, "tintwright-markup -- ''"},
        CommandCase{
            "quote_dollar_backticks_backslash_percent",
            {{Setting::Text, "It's -- $HOME `x` \\n %s"}, {Setting::Format, "mc-hex"}, {Setting::Decorations, "bold"}},
            "tintwright-markup --format mc-hex --bold -- 'It'\\''s -- $HOME `x` \\n %s'"},
        CommandCase{"runs_of_spaces_kept", {{Setting::Text, "  a   b  "}}, "tintwright-markup -- '  a   b  '"},
        CommandCase{"double_and_single_quotes",
                    {{Setting::Text, "say \"hi\" 'there'"}},
                    "tintwright-markup -- 'say \"hi\" '\\''there'\\'''"},
        CommandCase{"an_option_as_the_text", {{Setting::Text, "--help"}}, "tintwright-markup -- --help"},
        // "-" would be standard input, and a NUL cannot be in an argument: printf writes them.
        CommandCase{"dash_on_standard_input", {{Setting::Text, "-"}}, "printf '%b\\n' - | tintwright-markup"},
        CommandCase{"nul_and_backslash_on_standard_input",
                    {{Setting::Text, std::string("a\0b\\c", 5)}},
                    "printf '%b\\n' 'a\\0000b\\\\c' | tintwright-markup"},
        CommandCase{"several_lines_one_argument_each",
                    {{Setting::Text, "a b\n\n'c'\n"}, {Setting::Lines, "1"}},
                    "printf '%b\\n' 'a b' '' ''\\''c'\\''' | tintwright-markup"},
        CommandCase{"several_lines_carriage_returns_kept",
                    {{Setting::Text, "a\r\nb\rc"}, {Setting::Lines, "1"}},
                    "printf '%b\\n' 'a\r' 'b\rc' | tintwright-markup"},
        CommandCase{
            "several_lines_none", {{Setting::Text, ""}, {Setting::Lines, "1"}}, "printf '' | tintwright-markup"},
        CommandCase{"text_art_and_its_shapes",
                    {{Setting::Text, " /\\_/\\\n( o.o )"},
                     {Setting::Lines, "1"},
                     {Setting::Preset, "rainbow"},
                     {Setting::Format, "span"},
                     {Setting::Repeat, "8"},
                     {Setting::Shift, "1"},
                     {Setting::Highlight, "1"}},
                    "printf '%b\\n' ' /\\\\_/\\\\' '( o.o )' | tintwright-markup --preset rainbow --format span "
                    "--repeat 8 --shift 1 --highlight"},
        CommandCase{"custom_format_quoted",
                    {{Setting::Text, "ab"}, {Setting::Format, "custom"}, {Setting::Custom, "[{letter}] 'x'"}},
                    "tintwright-markup --custom '[{letter}] '\\''x'\\''' -- ab"},
        CommandCase{"custom_format_writing_nothing_still_given",
                    {{Setting::Text, "ab"}, {Setting::Format, "custom"}, {Setting::Custom, ""}},
                    "tintwright-markup --custom '' -- ab"},
        CommandCase{"stops_quoted_space_and_hue",
                    {{Setting::Text, "ab"},
                     {Setting::Colours, "red, lime 40%, blue"},
                     {Setting::Space, "oklch"},
                     {Setting::Hue, "longer"}},
                    "tintwright-markup --colours '#FF0000,#00FF00 40%,#0000FF' --space oklch --hue longer -- ab"},
        CommandCase{"preset_by_its_name",
                    {{Setting::Text, "ab"}, {Setting::Preset, "rainbow"}},
                    "tintwright-markup --preset rainbow -- ab"},
        // The preview's pace is the page's own; the tool is told it only for a TAB animation.
        CommandCase{"delay_of_the_preview_left_out",
                    {{Setting::Text, "ab"},
                     {Setting::Animate, "right"},
                     {Setting::Delay, "200"},
                     {Setting::Group, "3"},
                     {Setting::SkipSpaces, "1"}},
                    "tintwright-markup --group 3 --skip-spaces --animate right -- ab"},
        CommandCase{
            "delay_of_a_tab_animation_given",
            {{Setting::Text, "ab"},
             {Setting::Format, "mc-hex"},
             {Setting::Animate, "left"},
             {Setting::Delay, "200"},
             {Setting::Yaml, "wave-1"}},
            "tintwright-markup --format mc-hex --no-placeholders --animate left --delay 200 --yaml wave-1 -- ab"},
        // Without a motion of its own, --yaml would move the frames left.
        CommandCase{"still_tab_animation_told_so",
                    {{Setting::Text, "abc"},
                     {Setting::Format, "mc-hex"},
                     {Setting::Animate, "none"},
                     {Setting::Yaml, "rainbow"}},
                    "tintwright-markup --format mc-hex --no-placeholders --animate none --yaml rainbow -- abc"},
        // The tool's TAB animation keeps placeholders whole unless told not to; the page's box
        // says which.
        CommandCase{
            "tab_animation_with_placeholders",
            {{Setting::Text, "%a%"}, {Setting::Placeholders, "1"}, {Setting::Animate, "left"}, {Setting::Yaml, "wave"}},
            "tintwright-markup --placeholders --animate left --yaml wave -- '%a%'"},
        CommandCase{"placeholders_kept",
                    {{Setting::Text, "%a%"}, {Setting::Placeholders, "1"}},
                    "tintwright-markup --placeholders -- '%a%'"}),
    [](const auto& info) { return std::string(info.param.name); });

// A text the tool cannot take as an operand goes in on standard input, however the settings
// came to hold it; and one too long for an argument too.
TEST(CommandOf, TextsNoOperandCanHoldGoThroughPrintf) {
  Settings settings;
  settings.text = "a\rb";
  EXPECT_EQ(CommandOf(settings), "printf '%b\\n' 'a\rb' | tintwright-markup");
  settings.text = "a\nb";
  EXPECT_EQ(CommandOf(settings), "printf '%b\\n' 'a\nb' | tintwright-markup");
  settings.text = std::string(65537, 'x');
  const std::string command = CommandOf(settings);
  EXPECT_TRUE(command.starts_with("printf '%b\\n' xxx")) << command.substr(0, 40);
  EXPECT_TRUE(command.ends_with("x | tintwright-markup"));
  settings.text = std::string(65536, 'x');
  EXPECT_EQ(CommandOf(settings), "tintwright-markup -- " + *settings.text);
}

}  // namespace
}  // namespace tintwright
