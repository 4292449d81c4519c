/*
 * Holds the one table of text decorations and looks entries up in it by name or by value, in table
 * order.
 */
#include "markup/Decorations.h"

#include "markup/Names.h"

namespace tintwright {

namespace {

constexpr DecorationInfo kDecorations[] = {
    {Decoration::Bold, "bold", "bold letters"},
    {Decoration::Italic, "italic", "italic letters"},
    {Decoration::Underline, "underline", "underlined letters"},
    {Decoration::Strikethrough, "strikethrough", "letters struck through"},
    {Decoration::Obfuscated, "obfuscated", "letters that keep changing, as Minecraft draws them"},
};

}  // namespace

std::span<const DecorationInfo> DecorationTable() { return kDecorations; }

// The first entry that IsNamed accepts wins; a name accepted for no entry gives nullopt.
std::optional<Decoration> DecorationNamed(std::string_view name) {
  for (const DecorationInfo& info : kDecorations) {
    if (IsNamed(name, info.name)) return info.decoration;
  }
  return std::nullopt;
}

std::string_view NameOf(Decoration decoration) {
  for (const DecorationInfo& info : kDecorations) {
    if (info.decoration == decoration) return info.name;
  }
  // A value without a table entry gives an empty name rather than an error.
  return {};
}

}  // namespace tintwright
