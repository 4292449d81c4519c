/*
 * Checks how UTF-8 text is cut into user-perceived letters and how malformed bytes are handled.
 * Table-driven cases compare the split with expected pieces, and a second test measures letter
 * counts as byte lengths. A sweep over code point triples then holds the boundary finder to
 * utf8proc, feeding both the same sequence because each carries state from one code point to the
 * next. The last tests cover the validity check and the replacement of ill-formed bytes, which
 * share several malformed inputs.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <utf8proc.h>

#include "markup/core/Letters.h"

namespace tintwright {
namespace {

struct SplitCase {
  // Becomes the suffix of the generated test's name, so it must be unique in the table and hold
  // only letters, digits and underscores.
  const char* name;
  // A std::string rather than a C string, so that a case can hold a NUL; such a case must pass its
  // length, as nul_and_controls does with 3.
  std::string text;
  std::vector<std::string> letters;
};

class SplitLettersTest : public testing::TestWithParam<SplitCase> {};

TEST_P(SplitLettersTest, OneLetterIsOneUserPerceivedCharacter) {
  const SplitCase& c = GetParam();
  std::vector<std::string> letters;
  for (std::string_view letter : SplitLetters(c.text)) letters.emplace_back(letter);
  EXPECT_EQ(letters, c.letters);
}

// Four regional indicators in a row must give two flags, not one letter or four, while the
// family's four emoji and three U+200D joiners stay one letter of 25 bytes. Bytes that are not
// valid UTF-8 still come out, one letter each, so no input is lost.
INSTANTIATE_TEST_SUITE_P(
    Graphemes, SplitLettersTest,
    testing::Values(SplitCase{"empty", "", {}}, SplitCase{"ascii", "a b", {"a", " ", "b"}},
                    SplitCase{"combining_accent", "e\u0301t", {"e\u0301", "t"}},
                    SplitCase{"precomposed", "\u00e9t", {"\u00e9", "t"}},
                    SplitCase{"cyrillic", "\u041f\u0440", {"\u041f", "\u0440"}},
                    SplitCase{"flags_pair_up",
                              "\U0001F1EB\U0001F1F7\U0001F1E9\U0001F1EA",
                              {"\U0001F1EB\U0001F1F7", "\U0001F1E9\U0001F1EA"}},
                    SplitCase{"skin_tone", "\U0001F44D\U0001F3FDx", {"\U0001F44D\U0001F3FD", "x"}},
                    SplitCase{"family_joined",
                              "\U0001F468\u200D\U0001F469\u200D\U0001F467\u200D\U0001F466!",
                              {"\U0001F468\u200D\U0001F469\u200D\U0001F467\u200D\U0001F466", "!"}},
                    SplitCase{"hangul_jamo", "\u1100\u1161\u11A8", {"\u1100\u1161\u11A8"}},
                    SplitCase{"crlf_is_one", "a\r\nb", {"a", "\r\n", "b"}},
                    SplitCase{"nul_and_controls", std::string("a\0\t", 3), {"a", std::string(1, '\0'), "\t"}},
                    SplitCase{"invalid_bytes_one_each", "a\xff\xc3", {"a", "\xff", "\xc3"}}),
    [](const auto& info) { return std::string(info.param.name); });

// The lengths are bytes: e with its accent takes 1 + 2 = 3, the thumb with its skin tone 4 + 4
// more, making 11, and z makes 12. A count past the last letter gives the whole size.
TEST(Letters, PrefixCoversWholeLetters) {
  const std::string text = "e\u0301\U0001F44D\U0001F3FDz";
  EXPECT_EQ(LetterPrefixLength(text, 0), 0u);
  EXPECT_EQ(LetterPrefixLength(text, 1), 3u);
  EXPECT_EQ(LetterPrefixLength(text, 2), 11u);
  EXPECT_EQ(LetterPrefixLength(text, 3), text.size());
  EXPECT_EQ(LetterPrefixLength(text, 50), text.size());
  // The second argument caps the number of letters returned, here two of the three.
  EXPECT_EQ(SplitLetters(text, 2).size(), 2u);
}

// Letters between ASCII characters are found without asking the Unicode library; this holds
// that shortcut to what the library says for every pair, and for each ASCII character
// followed by one that is not (where the library is asked again).
TEST(Letters, AsciiShortcutAgreesWithTheLibrary) {
  for (char32_t a = 0; a < 0x80; ++a) {
    for (char32_t b : {char32_t{0}, char32_t{'\n'}, char32_t{'a'}, char32_t{0x7F}, char32_t{0x0301}, char32_t{0x200D},
                       char32_t{0x1F1EB}, char32_t{0x0E33}, char32_t{0x1161}}) {
      for (char32_t c = 0; c < 0x80; ++c) {
        // Zeroed for each triple but shared by both calls, since the answer for b and c may depend
        // on what came before b.
        utf8proc_int32_t state = 0;
        const bool libraryAB = utf8proc_grapheme_break_stateful(static_cast<utf8proc_int32_t>(a),
                                                                static_cast<utf8proc_int32_t>(b), &state);
        const bool libraryBC = utf8proc_grapheme_break_stateful(static_cast<utf8proc_int32_t>(b),
                                                                static_cast<utf8proc_int32_t>(c), &state);
        // Fresh for each triple, like the library's state; the code points must then go in as a,
        // b, c. The first always starts a letter.
        LetterBoundaries boundaries;
        ASSERT_TRUE(boundaries.StartsLetter(a));
        // False where b joins a, as LF does after CR or U+0301 after a letter.
        ASSERT_EQ(boundaries.StartsLetter(b), libraryAB)
            << std::hex << static_cast<unsigned>(a) << " " << static_cast<unsigned>(b);
        ASSERT_EQ(boundaries.StartsLetter(c), libraryBC) << std::hex << static_cast<unsigned>(a) << " "
                                                         << static_cast<unsigned>(b) << " " << static_cast<unsigned>(c);
      }
    }
  }
}

// The refused rows are overlong forms of a slash, the surrogate U+D800, 0x110000 just past the
// last code point, a sequence cut short, a lone continuation byte and 0xFF. U+FFFF is a
// noncharacter but still valid.
TEST(Letters, Utf8Validity) {
  const struct {
    std::string text;
    bool valid;
  } cases[] = {{"", true},
               {"plain", true},
               {"\xF0\x9F\x91\x8D", true},
               {"\xEF\xBF\xBF", true},
               {"\xC0\xAF", false},
               {"\xE0\x80\xAF", false},
               {"\xED\xA0\x80", false},
               {"\xF4\x90\x80\x80", false},
               {"\xE2\x82", false},
               {"\x80", false},
               {"a\xFF", false}};
  for (const auto& c : cases) EXPECT_EQ(IsValidUtf8(c.text), c.valid) << testing::PrintToString(c.text);
}

// One U+FFFD for each maximal subpart, as Unicode's chapter 3 recommends and the WHATWG
// decoder does: the standard's own examples first (tables 3-8 to 3-11), then each kind of
// fault alone.
TEST(Letters, IllFormedSequencesReplaced) {
  const std::string r(kReplacementCharacter);
  // E1 80 could begin a character, so together they give one replacement; A0 can never follow ED,
  // so ED A0 80 gives three. A U+FFFD already in the text is kept as it is.
  const struct {
    std::string bytes;
    std::string replaced;
  } cases[] = {
      {"\x61\xF1\x80\x80\xE1\x80\xC2\x62\x80\x63\x80\xBF\x64", "a" + r + r + r + "b" + r + "c" + r + r + "d"},
      {"\xC0\xAF\xE0\x80\xBF\xF0\x81\x82\x41", r + r + r + r + r + r + r + r + "A"},
      {"\xED\xA0\x80\xED\xBF\xBF\xED\xAF\x41", r + r + r + r + r + r + r + r + "A"},
      {"\xF4\x91\x92\x93\xFF\x41\x80\xBF\x42", r + r + r + r + r + "A" + r + r + "B"},
      {"\xE1\x80\xE2\xF0\x91\x92\xF1\xBF\x41", r + r + r + r + "A"},
      {"\xF0\x80\x80\x41", r + r + r + "A"},
      {"\xED\xA0\x80", r + r + r},
      {"\xC0\xAF", r + r},
      {"\xE1\x80", r},
      {"\xF4\x90\x80\x80", r + r + r + r},
      {"\xF4\x8F\xBF\xBF\xEF\xBF\xBD", "\xF4\x8F\xBF\xBF" + r},
      {"\xC3", r},
      {"\xFE\xFF", r + r},
      {"ok \xC3\xA9", "ok \xC3\xA9"},
  };
  for (const auto& c : cases) {
    // Names the failing row by its escaped bytes, as the rows have no names.
    SCOPED_TRACE(testing::PrintToString(c.bytes));
    EXPECT_EQ(WithReplacementCharacters(c.bytes), c.replaced);
  }
}

}  // namespace
}  // namespace tintwright
