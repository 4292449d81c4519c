#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace tintwright {

// A way of drawing letters besides their colour. The order is that of the table below, which
// is the order every format writes them in.
enum class Decoration : std::uint8_t {
  Bold = 1,
  Italic = 2,
  Underline = 4,
  Strikethrough = 8,
  Obfuscated = 16,
};

// A set of decorations.
class Decorations {
 public:
  constexpr Decorations() = default;
  constexpr Decorations(std::initializer_list<Decoration> decorations) {
    for (const Decoration d : decorations) bits_ |= static_cast<std::uint8_t>(d);
  }

  constexpr bool Has(Decoration d) const { return (bits_ & static_cast<std::uint8_t>(d)) != 0; }
  constexpr bool Empty() const { return bits_ == 0; }
  constexpr void Add(Decoration d) { bits_ |= static_cast<std::uint8_t>(d); }
  // Whether every decoration of other is also in this set.
  constexpr bool Covers(Decorations other) const { return (other.bits_ & ~bits_) == 0; }
  constexpr std::uint8_t Bits() const { return bits_; }
  static constexpr Decorations FromBits(std::uint8_t bits) {
    Decorations d;
    d.bits_ = bits & 31;
    return d;
  }
  friend constexpr bool operator==(Decorations, Decorations) = default;

 private:
  std::uint8_t bits_ = 0;
};

inline constexpr Decorations kEveryDecoration{Decoration::Bold, Decoration::Italic, Decoration::Underline,
                                              Decoration::Strikethrough, Decoration::Obfuscated};

// One decoration: the name the tool's option and the page use, and what it does.
struct DecorationInfo {
  Decoration decoration;
  std::string_view name;
  std::string_view description;  // one line, as lists show it
};

// Every decoration, in the order formats write them.
std::span<const DecorationInfo> DecorationTable();

// The decoration called name, in any case, if any.
std::optional<Decoration> DecorationNamed(std::string_view name);
std::string_view NameOf(Decoration decoration);

}  // namespace tintwright
