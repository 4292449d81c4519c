// One run of the window for keeps-no-settings.sh. "define": defines a custom colour in the
// start colour's dialog and confirms it, then closes the window. "check": fails unless every
// custom colour slot starts empty.

#include <QTest>
#include <cstdio>
#include <cstring>

#include "tests/window/WindowTestSupport.h"

using namespace tintwright;

int main(int argc, char** argv) {
  TApplication application;
  application.SetTitle("Tintwright '97");
  const bool define = argc > 1 && std::strcmp(argv[1], "define") == 0;
  auto form = ShowForm1();
  if (!form) return 3;
  if (define) {
    AnswerColourDialog(QColor(0x31, 0x41, 0x59), true, true);
    QTest::mouseClick(form->BitBtn1, Qt::LeftButton);
    if (QColorDialog::customColor(0) != QColor(0x31, 0x41, 0x59) || SwatchColor(form->Edit1) != 0x594131) {
      std::fprintf(stderr, "the custom colour was not defined\n");
      return 4;
    }
    form->close();
    form.reset();  // the dialog goes with the window: the moment Qt would save its custom colours
    return 0;
  }
  for (int i = 0; i < QColorDialog::customCount(); ++i) {
    if (QColorDialog::customColor(i) != QColor(Qt::white)) {
      std::fprintf(stderr, "custom colour slot %d starts as %s\n", i, qPrintable(QColorDialog::customColor(i).name()));
      return 1;
    }
  }
  return 0;
}
