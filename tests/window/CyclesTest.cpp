// 10,000 OK and Clear cycles on 50 letters hold no memory: resident memory does not grow
// after a warm-up, and the sanitizer build's leak check at exit finds nothing.

#include <unistd.h>
#include <QTest>
#include <fstream>

#include "tests/window/WindowTestSupport.h"

using namespace tintwright;

namespace {

long ResidentKiB() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0, resident = 0;
  statm >> pages >> resident;
  return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

// Returns the number of letters the OK of the cycle showed.
qsizetype Cycle(TForm1& form) {
  QTest::mouseClick(form.BitBtn3, Qt::LeftButton);
  const qsizetype letters = form.Panel1->children().size();
  QTest::mouseClick(form.BitBtn4, Qt::LeftButton);
  return letters;
}

}  // namespace

class CyclesTest : public QObject {
  Q_OBJECT

 private slots:
  void okAndClearCyclesHoldNoMemory() {
    auto form = ShowForm1();
    QVERIFY(form);
    form->Edit5->setText(QString::fromUtf8("Ж").repeated(25) + QString("w").repeated(25));
    for (int i = 0; i < 1000; ++i) QCOMPARE(Cycle(*form), 50);
    QCoreApplication::processEvents();
    const long before = ResidentKiB();
    for (int i = 0; i < 10000; ++i) {
      QCOMPARE(Cycle(*form), 50);
      if (i % 1000 == 0) QCoreApplication::processEvents();
    }
    QCoreApplication::processEvents();
    const long after = ResidentKiB();
    QVERIFY(form->BitBtn3->isEnabled());
    QVERIFY(PreviewLabels(*form).isEmpty());
#if defined(__SANITIZE_ADDRESS__)
    // AddressSanitizer holds freed memory back in quarantine, so resident memory says
    // nothing here; its leak check at exit does the work instead.
    Q_UNUSED(before);
    Q_UNUSED(after);
#else
    QVERIFY2(after - before < 2048,
             qPrintable(QString("resident memory grew from %1 KiB to %2 KiB").arg(before).arg(after)));
#endif
  }
};

int main(int argc, char** argv) {
  TApplication application;
  application.SetTitle("Tintwright '97");
  CyclesTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "CyclesTest.moc"
