#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "markup/GenerateMarkup.h"

namespace tintwright {

// Writes lines of letters as markup for one set of options. A letter's colour depends only on
// its place and the line's letter count, so each count's colours, and the text of the colour
// around each letter, are worked out once and kept for the next line of that count.
// Does not split text into letters: the caller hands in each line's letters. A format's
// frame around all lines (OutputFormat::outputOpen) is the caller's to write.
class MarkupWriter {
 public:
  explicit MarkupWriter(MarkupOptions options);

  const MarkupOptions& Options() const { return options_; }

  // Appends the markup of a line made of letters (at most Options().maxLetters of them);
  // a line without letters gives the format's empty line ("[]" in JSON, nothing otherwise).
  void AppendLine(std::string& out, std::span<const std::string_view> letters);
  // The same written at out, which has room for LineBound(letters) bytes (a little more than
  // the markup takes); returns the end of the markup.
  char* WriteLine(char* out, std::span<const std::string_view> letters);
  std::size_t LineBound(std::span<const std::string_view> letters);

  // The colour of each letter of a line of letterCount letters.
  std::span<const Components> Colours(std::size_t letterCount) { return RenderedFor(letterCount).colours; }

 private:
  // A line of n letters, each written in s places (s is 1 but in a custom format), is n s + 1
  // pieces of text with a letter between each two: the first piece opens the line and the first
  // letter's colour, each next one closes a letter's colour and opens the next one's, the last
  // closes the line. All of a count's pieces are kept in one string; piece i is
  // text[starts[i] .. starts[i + 1]).
  struct Rendered {
    std::vector<Components> colours;
    std::string text;  // and spare bytes after them, so that a piece can be copied in strides
    std::vector<std::uint32_t> starts;
  };
  const Rendered& RenderedFor(std::size_t letterCount);
  void RenderPieces(Rendered& rendered) const;

  MarkupOptions options_;
  std::size_t letterSlots_ = 1;  // the places each letter is written in
  std::unordered_map<std::size_t, Rendered> cache_;
  const Rendered* last_ = nullptr;  // the count most recently asked for, which the next line often has
  std::size_t lastCount_ = 0;
  std::size_t cachedBytes_ = 0;
};

}  // namespace tintwright
