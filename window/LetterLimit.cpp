#include "window/LetterLimit.h"

#include <QByteArray>
#include <algorithm>
#include <string_view>
#include <vector>

#include "markup/Letters.h"

namespace tintwright {

namespace {

std::string_view View(const QByteArray& bytes) { return {bytes.constData(), static_cast<std::size_t>(bytes.size())}; }

// How many letters text has, counting no further than stopAt.
std::size_t CountLetters(std::string_view text, std::size_t stopAt) {
  std::size_t count = 0;
  ForEachLetter(text, stopAt, [&](std::string_view) { ++count; });
  return count;
}

bool FitsUtf8(std::string_view text, TextLimits limits) {
  return text.size() <= limits.maxBytes && CountLetters(text, limits.maxLetters + 1) <= limits.maxLetters;
}

}  // namespace

bool IsLineBreak(QChar c) {
  switch (c.unicode()) {
    case u'\n':
    case u'\v':
    case u'\f':
    case u'\r':
    case 0x0085:
    case 0x2028:
    case 0x2029:
      return true;
    default:
      return false;
  }
}

bool Fits(QStringView text, TextLimits limits) {
  // A UTF-16 unit takes at least one byte of UTF-8: a text with more units than the byte
  // bound is refused before it is converted.
  if (static_cast<std::size_t>(text.size()) > limits.maxBytes) return false;
  if (std::any_of(text.begin(), text.end(), IsLineBreak)) return false;
  return FitsUtf8(View(text.toUtf8()), limits);
}

qsizetype FittingLength(QStringView before, QStringView inserted, QStringView after, TextLimits limits) {
  const QByteArray head = before.toUtf8();
  const QByteArray tail = after.toUtf8();
  const auto around = static_cast<std::size_t>(head.size() + tail.size());
  if (around > limits.maxBytes) return 0;
  const std::size_t room = limits.maxBytes - around;

  // No more than room units can be kept, each being at least a byte; two more (a surrogate
  // pair) show whether the last of them ends its letter.
  QStringView window = inserted.left(static_cast<qsizetype>(std::min<std::size_t>(room + 2, inserted.size())));
  bool lastLetterWhole = window.size() == inserted.size();
  if (const auto lineBreak = std::find_if(window.begin(), window.end(), IsLineBreak); lineBreak != window.end()) {
    window = window.left(lineBreak - window.begin());
    lastLetterWhole = true;  // a line break always ends the letter before it
  }
  const QByteArray piece = window.toUtf8();

  // Where the piece's letters end. Its first and last letters may merge with the text
  // around them, so two more than the limit are worth trying.
  std::vector<std::size_t> ends;
  std::size_t end = 0;
  ForEachLetter(View(piece), limits.maxLetters + 2, [&](std::string_view letter) { ends.push_back(end += letter.size()); });
  if (!lastLetterWhole && !ends.empty() && ends.back() == static_cast<std::size_t>(piece.size())) ends.pop_back();

  for (auto keep = ends.rbegin(); keep != ends.rend(); ++keep) {
    if (*keep > room) continue;
    const QByteArray kept = piece.left(static_cast<qsizetype>(*keep));
    if (FitsUtf8(View(head + kept + tail), limits)) return QString::fromUtf8(kept).size();
  }
  return 0;
}

LetterLimit::LetterLimit(TextLimits limits, QObject* parent) : QValidator(parent), limits_(limits) {}

QValidator::State LetterLimit::validate(QString& input, int&) const { return Fits(input, limits_) ? Acceptable : Invalid; }

}  // namespace tintwright
