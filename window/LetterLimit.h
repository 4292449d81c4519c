#pragma once

#include <QString>
#include <QValidator>
#include <cstddef>

namespace tintwright {

// Keeps a line edit to at most maxLetters letters as the engine counts them (user-perceived
// characters, not UTF-16 units). A letter typed past the limit is refused; a longer paste is
// cut to the letters that still fit. Every change of the edit's text passes through here.
class LetterLimit : public QValidator {
 public:
  LetterLimit(std::size_t maxLetters, QObject* parent);
  State validate(QString& input, int& pos) const override;

 private:
  std::size_t maxLetters_;
  mutable QString accepted_;  // the text as it stood after the last change
};

}  // namespace tintwright
