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
// Does not split text into letters: the caller hands in each line's letters.
class MarkupWriter {
 public:
  explicit MarkupWriter(MarkupOptions options);

  const MarkupOptions& Options() const { return options_; }

  // Appends the markup of a line made of letters (at most Options().maxLetters of them);
  // a line without letters gives the format's empty line ("[]" in JSON, nothing otherwise).
  void AppendLine(std::string& out, std::span<const std::string_view> letters);

  // The colour of each letter of a line of letterCount letters.
  std::span<const Components> Colours(std::size_t letterCount) { return RenderedFor(letterCount).colours; }

 private:
  // For each letter, what goes before it and what after it: pieces[ends[2i] .. ends[2i+1])
  // and pieces[ends[2i+1] .. ends[2i+2]), separators included.
  struct Rendered {
    std::vector<Components> colours;
    std::string pieces;
    std::vector<std::uint32_t> ends;
  };
  const Rendered& RenderedFor(std::size_t letterCount);

  MarkupOptions options_;
  std::unordered_map<std::size_t, Rendered> cache_;
  std::size_t cachedBytes_ = 0;
};

// The index of the colour of the 256-colour terminal palette nearest to c: among the 6x6x6
// cube (16-231) and the grey ramp (232-255), by the sum of squared channel differences, the
// lower index on a tie. The 16 system colours (0-15) are left out: each terminal paints them
// its own way.
std::uint8_t NearestAnsi256(Components c);

}  // namespace tintwright
