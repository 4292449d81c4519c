#include "window/LetterLimit.h"

#include <algorithm>

#include "markup/Letters.h"

namespace tintwright {

namespace {

// How many letters text has, counting no further than stopAt.
std::size_t CountLetters(const QString& text, std::size_t stopAt) {
  return SplitLetters(text.toUtf8().toStdString(), stopAt).size();
}

// The first count letters of text.
QString FirstLetters(const QString& text, std::size_t count) {
  const QByteArray utf8 = text.toUtf8();
  const std::size_t length = LetterPrefixLength({utf8.constData(), static_cast<std::size_t>(utf8.size())}, count);
  return QString::fromUtf8(utf8.constData(), static_cast<qsizetype>(length));
}

}  // namespace

LetterLimit::LetterLimit(std::size_t maxLetters, QObject* parent) : QValidator(parent), maxLetters_(maxLetters) {}

QValidator::State LetterLimit::validate(QString& input, int& pos) const {
  if (CountLetters(input, maxLetters_ + 1) <= maxLetters_) {
    accepted_ = input;
    return Acceptable;
  }
  // The change put input[start, pos) where the old text had something else (or nothing):
  // what follows pos is the old text's end, what precedes start its beginning.
  const QString& old = accepted_;
  const qsizetype tail = input.size() - pos;
  qsizetype start = 0;
  const qsizetype startLimit = std::min<qsizetype>(pos, old.size() - tail);
  while (start < startLimit && old[start] == input[start]) ++start;
  const QString prefix = input.left(start);
  const QString inserted = input.mid(start, pos - start);
  const QString suffix = input.mid(pos);
  for (std::size_t keep = std::min(CountLetters(inserted, maxLetters_), maxLetters_) + 1; keep-- > 0;) {
    const QString kept = FirstLetters(inserted, keep);
    const QString candidate = prefix + kept + suffix;
    if (CountLetters(candidate, maxLetters_ + 1) <= maxLetters_) {
      input = candidate;
      pos = static_cast<int>(prefix.size() + kept.size());
      accepted_ = input;
      return Acceptable;
    }
  }
  input = old;  // nothing of the change fits
  pos = static_cast<int>(std::min<qsizetype>(pos, old.size()));
  return Acceptable;
}

}  // namespace tintwright
