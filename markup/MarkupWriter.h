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
  // The same written at out, which has room for LineBound(letters) bytes (a little more than
  // the markup takes); returns the end of the markup.
  char* WriteLine(char* out, std::span<const std::string_view> letters);
  std::size_t LineBound(std::span<const std::string_view> letters);

  // The colour of each letter of a line of letterCount letters.
  std::span<const Components> Colours(std::size_t letterCount) { return RenderedFor(letterCount).colours; }

 private:
  // What goes before one letter and what after it, separators and the line's ends included,
  // each in a slot of fixed size so that it is copied in one move.
  struct Wrap {
    static constexpr std::size_t kSlot = 32;
    char before[kSlot - 1];
    std::uint8_t beforeSize;
    char after[kSlot - 1];
    std::uint8_t afterSize;
  };
  struct Rendered {
    std::vector<Components> colours;
    std::vector<Wrap> wraps;
    std::size_t wrapBytes = 0;  // the sizes of all wraps together
  };
  const Rendered& RenderedFor(std::size_t letterCount);

  MarkupOptions options_;
  std::unordered_map<std::size_t, Rendered> cache_;
  const Rendered* last_ = nullptr;  // the count most recently asked for, which the next line often has
  std::size_t lastCount_ = 0;
  std::size_t cachedBytes_ = 0;
};

// The index of the colour of the 256-colour terminal palette nearest to c: among the 6x6x6
// cube (16-231) and the grey ramp (232-255), by the sum of squared channel differences, the
// lower index on a tie. The 16 system colours (0-15) are left out: each terminal paints them
// its own way.
std::uint8_t NearestAnsi256(Components c);

}  // namespace tintwright
