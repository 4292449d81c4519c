#pragma once

#include <QString>
#include <QStringView>
#include <QValidator>

#include "markup/line/TextLimits.h"

namespace tintwright {

// The text box holds one line, ended by any of the engine's line breaks, within TextLimits:
// letters as the engine counts them (user-perceived characters, not UTF-16 units) and bytes
// of UTF-8.

// Whether text keeps within limits.
bool Fits(QStringView text, TextLimits limits);

// How many UTF-16 units from the start of inserted can go between before and after with
// the whole still within limits: only what precedes inserted's first line break, and only
// whole letters of it, as many as fit; a letter that does not fit is left out with all that
// follows it. Looks at no more of inserted than can fit, however long it is.
qsizetype FittingLength(QStringView before, QStringView inserted, QStringView after, TextLimits limits);

// Refuses any change that would leave the text outside its limits. Qt then takes the change
// back as a whole and keeps the undo history as it was; rewriting the text here instead
// would clear that history. Pastes are cut to fit before they reach it (see TTextBox).
class LetterLimit : public QValidator {
 public:
  LetterLimit(TextLimits limits, QObject* parent);
  State validate(QString& input, int& pos) const override;

 private:
  TextLimits limits_;
};

}  // namespace tintwright
