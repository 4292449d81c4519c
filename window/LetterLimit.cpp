#include "window/LetterLimit.h"

#include <QByteArray>
#include <algorithm>
#include <string_view>

namespace tintwright {

namespace {
std::string_view View(const QByteArray& bytes) { return {bytes.constData(), static_cast<std::size_t>(bytes.size())}; }
std::u16string_view View(QStringView text) { return {text.utf16(), static_cast<std::size_t>(text.size())}; }
}  // namespace

bool Fits(QStringView text, TextLimits limits) {
  // A UTF-16 unit takes at least one byte of UTF-8: a text with more units than the byte
  // bound is refused before it is converted.
  if (static_cast<std::size_t>(text.size()) > limits.maxBytes) return false;
  if (FirstLineLength(View(text)) < static_cast<std::size_t>(text.size())) return false;
  return FitsLimits(View(text.toUtf8()), limits);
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
  if (const std::size_t line = FirstLineLength(View(window)); line < static_cast<std::size_t>(window.size())) {
    window = window.left(static_cast<qsizetype>(line));
    lastLetterWhole = true;  // a line break always ends the letter before it
  }
  const QByteArray piece = window.toUtf8();
  const std::size_t kept = FittingPrefix(View(head), View(piece), View(tail), lastLetterWhole, limits);
  return QString::fromUtf8(piece.constData(), static_cast<qsizetype>(kept)).size();
}

LetterLimit::LetterLimit(TextLimits limits, QObject* parent) : QValidator(parent), limits_(limits) {}

QValidator::State LetterLimit::validate(QString& input, int&) const {
  return Fits(input, limits_) ? Acceptable : Invalid;
}

}  // namespace tintwright
