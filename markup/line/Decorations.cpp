/*
 * Keeps the one table that ties each decoration to its name and description, and searches it both
 * ways: by name in DecorationNamed, by value in NameOf. A new decoration needs a row here, and a
 * wider mask in Decorations::FromBits, which keeps five bits.
 */
#include "markup/line/Decorations.h"

#include "markup/core/Names.h"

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

std::optional<Decoration> DecorationNamed(std::string_view name) {
  return ValueNamed<DecorationInfo>(kDecorations, &DecorationInfo::decoration, name);
}

std::string_view NameOf(Decoration decoration) {
  return NameHolding<DecorationInfo>(kDecorations, &DecorationInfo::decoration, decoration);
}

}  // namespace tintwright
