#pragma once

// What the window tests share: a fresh shown window, pixel counting, and answering the modal
// dialogs a click opens.

#include <QApplication>
#include <QColorDialog>
#include <QDialogButtonBox>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <functional>
#include <memory>

#include "window/Platform.h"
#include "window/Unit1.h"

namespace tintwright {

inline std::unique_ptr<TForm1> ShowForm1() {
  auto form = std::make_unique<TForm1>();
  form->show();
  form->activateWindow();
  if (!QTest::qWaitForWindowExposed(form.get())) return nullptr;
  return form;
}

// The preview's letter labels, left to right.
inline QList<QLabel*> PreviewLabels(const TForm1& form) {
  QList<QLabel*> labels = form.Panel1->findChildren<QLabel*>();
  std::sort(labels.begin(), labels.end(), [](QLabel* a, QLabel* b) { return a->x() < b->x(); });
  return labels;
}

inline int CountPixels(const QImage& image, const QRect& area, QColor colour) {
  int count = 0;
  const QRect inside = area.intersected(image.rect());
  for (int y = inside.top(); y <= inside.bottom(); ++y) {
    for (int x = inside.left(); x <= inside.right(); ++x) count += image.pixelColor(x, y).rgb() == colour.rgb();
  }
  return count;
}

// Calls answer(dialog) as soon as a modal dialog of type Dialog is up. Arrange it before the
// click that opens the dialog, which does not return until the dialog closes.
// If no such dialog comes within five seconds the answer is dropped, so that it cannot
// answer a later test's dialog.
template <typename Dialog>
void WhenModal(std::function<void(Dialog*)> answer) {
  auto* poll = new QTimer;
  poll->setInterval(5);
  auto* giveUp = new QTimer(poll);
  giveUp->setSingleShot(true);
  QObject::connect(giveUp, &QTimer::timeout, poll, &QObject::deleteLater);
  QObject::connect(poll, &QTimer::timeout, [poll, answer] {
    if (auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget())) {
      poll->stop();
      poll->deleteLater();
      answer(dialog);
    }
  });
  poll->start();
  giveUp->start(5000);
}

// Answers the next colour dialog: sets colour as the user would, adds it to the custom
// colours if asked, then presses OK, or Cancel when confirm is false.
inline void AnswerColourDialog(QColor colour, bool confirm, bool addCustom = false,
                               std::function<void(QColorDialog*)> look = {}) {
  WhenModal<QColorDialog>([=](QColorDialog* dialog) {
    if (look) look(dialog);
    dialog->setCurrentColor(colour);
    if (addCustom) {
      for (QPushButton* button : dialog->findChildren<QPushButton*>()) {
        if (button->text().contains("Custom")) QTest::mouseClick(button, Qt::LeftButton);
      }
    }
    auto* buttons = dialog->findChild<QDialogButtonBox*>();
    QTest::mouseClick(buttons->button(confirm ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel), Qt::LeftButton);
  });
}

inline void ResetCustomColours() {
  for (int i = 0; i < QColorDialog::customCount(); ++i) QColorDialog::setCustomColor(i, Qt::white);
}

}  // namespace tintwright
