// The window as a person uses it: real key and mouse events on the real controls of a fresh
// window per test, on the offscreen platform.

#include <QAccessible>
#include <QClipboard>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QPainter>
#include <QPointer>
#include <QRawFont>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTest>
#include <QTextLayout>
#include <algorithm>
#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <vector>

#include "tests/window/WindowTestSupport.h"
#include "window/LetterLimit.h"

using namespace tintwright;

namespace {

const QColor kLightYellow(0xFF, 0xFF, 0x80);

QString Repeat(const QString& letter, int times) { return letter.repeated(times); }

// Types text a key per character, as a keyboard with those letters would, Cyrillic included.
void Type(QWidget* widget, const QString& text) {
  for (QChar c : text)
    QTest::sendKeyEvent(QTest::Click, widget, Qt::Key(c.toUpper().unicode()), QString(c), Qt::NoModifier);
}

// How many pixels of each row of area, top to bottom, the eye tells from background: those
// more than 31 levels from it in some channel. Black on white and a preview colour on light
// yellow get there at the same coverage of a glyph's edge.
QList<int> InkPerRow(const QImage& image, const QRect& area, QColor background) {
  QList<int> rows;
  for (int y = area.top(); y <= area.bottom(); ++y) {
    int ink = 0;
    for (int x = area.left(); x <= area.right(); ++x) {
      const QColor pixel = image.pixelColor(x, y);
      ink += std::max({std::abs(pixel.red() - background.red()), std::abs(pixel.green() - background.green()),
                       std::abs(pixel.blue() - background.blue())}) > 31;
    }
    rows << ink;
  }
  return rows;
}

// text laid out in font as a line edit lays it out, baseline and all, on background in an
// image of size, with room around it.
QImage LaidOutWithRoom(const QString& text, const QFont& font, QColor background, QSize size) {
  QImage image(size, QImage::Format_RGB32);
  image.fill(background);
  QTextLayout layout(text, font);
  layout.beginLayout();
  layout.createLine();
  layout.endLayout();
  QPainter painter(&image);
  layout.draw(&painter, {20, 20});
  return image;
}

// The rows from the first with ink to the last.
QList<int> Trimmed(QList<int> rows) {
  while (!rows.isEmpty() && rows.first() == 0) rows.removeFirst();
  while (!rows.isEmpty() && rows.last() == 0) rows.removeLast();
  return rows;
}

// Calls react whenever a widget it filters the events of is hidden.
class OnHide : public QObject {
 public:
  explicit OnHide(std::function<void()> react) : react_(std::move(react)) {}
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Hide) react_();
    return false;
  }

 private:
  std::function<void()> react_;
};

}  // namespace

class TForm1Test : public QObject {
  Q_OBJECT

 private slots:
  void init() {
    ResetCustomColours();
    QGuiApplication::clipboard()->setText("held before");
  }

  void startState() {
    auto form = ShowForm1();
    QVERIFY(form);
    QCOMPARE(form->windowTitle(), QString("Tintwright 3.097"));
    QCOMPARE(form->size(), QSize(529, 126));
    QCOMPARE(form->minimumSize(), form->maximumSize());
    QVERIFY(!(form->windowFlags() & Qt::WindowMaximizeButtonHint));
    QVERIFY(form->windowFlags() & Qt::WindowMinimizeButtonHint);
    QVERIFY(form->BitBtn3->isEnabled());
    QVERIFY(!form->BitBtn4->isEnabled());
    QCOMPARE(SwatchColor(form->Edit1), clRed);
    QCOMPARE(SwatchColor(form->Edit2), clBlue);
    QCOMPARE(SwatchColor(form->Edit4), clLightYellow);
    QCOMPARE(form->Panel1->Color(), clLightYellow);
    QVERIFY(form->Edit5->text().isEmpty());
    QVERIFY(form->Edit3->text().isEmpty());
    QVERIFY(!form->Edit3->isEnabled());
    QCOMPARE(form->focusWidget(), form->Edit5);
    QCOMPARE(form->BitBtn3->text(), QString("OK"));
    QCOMPARE(form->BitBtn4->text(), QString("Clear"));
    QCOMPARE(form->BitBtn1->accessibleName(), QString("Start colour"));
    QCOMPARE(form->Edit4->toolTip(), QString("Preview background"));
  }

  // Taskbars that label a window with its icon name show the application title.
  void mainFormTakesTheTitleAsItsIconName() {
    TForm1 form;
    static_cast<TApplication*>(qApp)->ShowMainForm(form);
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QCOMPARE(form.windowIconText(), QString("Tintwright '97"));
    QCOMPARE(form.windowTitle(), QString("Tintwright 3.097"));
  }

  // Whatever the application's direction, each hand stays beside its swatch on its own side.
  void windowIsLaidOutLeftToRight() {
    QGuiApplication::setLayoutDirection(Qt::RightToLeft);
    const auto restore = qScopeGuard([] { QGuiApplication::setLayoutDirection(Qt::LeftToRight); });
    auto form = ShowForm1();
    QVERIFY(form);
    const QImage shot = form->grab().toImage();
    QVERIFY(CountPixels(shot, {8, 96, 32, 25}, Qt::yellow) > 10);    // left of the start swatch
    QVERIFY(CountPixels(shot, {153, 96, 40, 25}, Qt::yellow) > 10);  // right of the end swatch
  }

  void layout_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("place");
    const struct {
      const char* name;
      QRect place;
    } table[] = {{"BitBtn1", {8, 96, 73, 25}},   {"Edit1", {40, 103, 25, 11}},   {"BitBtn2", {120, 96, 73, 25}},
                 {"Edit2", {128, 103, 25, 11}},  {"Edit5", {8, 8, 513, 21}},     {"BitBtn3", {336, 96, 75, 25}},
                 {"Panel1", {8, 40, 513, 25}},   {"BitBtn4", {448, 96, 75, 25}}, {"Edit3", {9, 71, 512, 21}},
                 {"Button1", {224, 96, 75, 25}}, {"Edit4", {232, 100, 59, 17}}};
    for (const auto& row : table) QTest::newRow(row.name) << QString(row.name) << row.place;
  }

  void layout() {
    QFETCH(QString, name);
    QFETCH(QRect, place);
    auto form = ShowForm1();
    QVERIFY(form);
    auto* control = form->findChild<QWidget*>(name);
    QVERIFY(control);
    QCOMPARE(control->geometry(), place);
  }

  // The swatches show their colour on their buttons and let the clicks through to them.
  void swatchesShowTheirColourAndPassClicks() {
    auto form = ShowForm1();
    QVERIFY(form);
    const QImage shot = form->grab().toImage();
    QVERIFY(CountPixels(shot, form->Edit1->geometry(), Qt::red) > 50);
    QVERIFY(CountPixels(shot, form->Edit2->geometry(), Qt::blue) > 50);
    QVERIFY(CountPixels(shot, form->Edit4->geometry(), kLightYellow) > 400);
    QSignalSpy clicked(form->BitBtn1, &QAbstractButton::clicked);
    AnswerColourDialog(Qt::red, false);
    // A click where the swatch lies lands on the button beneath it.
    // Through the window, as the display delivers it, so the widget under the pointer is found.
    QTest::mouseClick(form->windowHandle(), Qt::LeftButton, {}, form->Edit1->geometry().center());
    QCOMPARE(clicked.count(), 1);
  }

  void tabOrder() {
    auto form = ShowForm1();
    QVERIFY(form);
    form->BitBtn4->setEnabled(true);  // all buttons take part once Clear is on
    QList<QWidget*> visited;
    QWidget* widget = form->BitBtn1;
    widget->setFocus();
    for (int i = 0; i < 6; ++i) {
      visited << QApplication::focusWidget();
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    const QList<QWidget*> expected{form->BitBtn1, form->BitBtn2, form->Edit5,
                                   form->BitBtn3, form->BitBtn4, form->Button1};
    QCOMPARE(visited, expected);
    QCOMPARE(QApplication::focusWidget(), form->BitBtn1);
  }

  void enterKey_data() {
    QTest::addColumn<bool>("shown");
    QTest::addColumn<QString>("focus");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<int>("okClicks");
    QTest::addColumn<int>("clearClicks");
    QTest::newRow("return in text box presses OK") << false << "Edit5" << int(Qt::Key_Return) << 0 << 1 << 0;
    QTest::newRow("keypad enter presses OK")
        << false << "Edit5" << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << 1 << 0;
    QTest::newRow("shift+return does nothing")
        << false << "Edit5" << int(Qt::Key_Return) << int(Qt::ShiftModifier) << 0 << 0;
    QTest::newRow("ctrl+return does nothing")
        << false << "Edit5" << int(Qt::Key_Return) << int(Qt::ControlModifier) << 0 << 0;
    QTest::newRow("alt+return does nothing")
        << false << "Edit5" << int(Qt::Key_Return) << int(Qt::AltModifier) << 0 << 0;
    QTest::newRow("return while shown does nothing") << true << "Edit5" << int(Qt::Key_Return) << 0 << 0 << 0;
    QTest::newRow("return on focused Clear presses Clear") << true << "BitBtn4" << int(Qt::Key_Return) << 0 << 0 << 1;
    QTest::newRow("return on focused OK presses OK") << false << "BitBtn3" << int(Qt::Key_Return) << 0 << 1 << 0;
    QTest::newRow("escape does nothing") << false << "Edit5" << int(Qt::Key_Escape) << 0 << 0 << 0;
  }

  void enterKey() {
    QFETCH(bool, shown);
    QFETCH(QString, focus);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(int, okClicks);
    QFETCH(int, clearClicks);
    auto form = ShowForm1();
    QVERIFY(form);
    if (shown) QTest::mouseClick(form->BitBtn3, Qt::LeftButton);
    auto* target = form->findChild<QWidget*>(focus);
    target->setFocus();
    QCOMPARE(QApplication::focusWidget(), target);
    QSignalSpy ok(form->BitBtn3, &QAbstractButton::clicked);
    QSignalSpy clear(form->BitBtn4, &QAbstractButton::clicked);
    QTest::keyClick(target, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QCOMPARE(ok.count(), okClicks);
    QCOMPARE(clear.count(), clearClicks);
    QVERIFY(form->isVisible());
  }

  // A button that disables itself leaves the focus on no control; Enter then presses OK if
  // it is enabled, and typing reaches no control.
  void enterAfterAButtonDisablesItself_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<bool>("withSpace");
    QTest::addColumn<int>("okClicks");
    QTest::newRow("OK clicked") << "BitBtn3" << false << 0;
    QTest::newRow("OK pressed with Space") << "BitBtn3" << true << 0;
    QTest::newRow("Clear clicked") << "BitBtn4" << false << 1;
    QTest::newRow("Clear pressed with Space") << "BitBtn4" << true << 1;
  }

  void enterAfterAButtonDisablesItself() {
    QFETCH(QString, button);
    QFETCH(bool, withSpace);
    QFETCH(int, okClicks);
    auto form = ShowForm1();
    QVERIFY(form);
    form->Edit5->setText("ab");
    if (button == "BitBtn4") QTest::keyClick(form->Edit5, Qt::Key_Return);  // to the shown state
    auto* pressed = form->findChild<QPushButton*>(button);
    if (withSpace) {
      pressed->setFocus();
      QTest::keyClick(form->windowHandle(), Qt::Key_Space);
    } else {
      QTest::mouseClick(form->windowHandle(), Qt::LeftButton, {}, pressed->geometry().center());
    }
    QVERIFY(!pressed->isEnabled());
    QCOMPARE(QApplication::focusWidget(), nullptr);

    QGuiApplication::clipboard()->setText("held before");
    std::vector<std::unique_ptr<QSignalSpy>> others;
    for (QPushButton* other : {form->BitBtn1, form->BitBtn2, form->Button1, form->BitBtn4}) {
      others.push_back(std::make_unique<QSignalSpy>(other, &QAbstractButton::clicked));
    }
    QSignalSpy ok(form->BitBtn3, &QAbstractButton::clicked);
    QTest::keyClick(form->windowHandle(), Qt::Key_Return);
    QCOMPARE(ok.count(), okClicks);
    QList<int> otherClicks;
    for (const auto& spy : others) otherClicks << int(spy->count());
    QCOMPARE(otherClicks, QList<int>(int(others.size()), 0));
    QCOMPARE(QApplication::activeModalWidget(), nullptr);
    QCOMPARE(QGuiApplication::clipboard()->text(),
             okClicks ? QString("<font color=FF0000>a</font><font color=0000FF>b</font>") : QString("held before"));
    QTest::keyClick(form->windowHandle(), Qt::Key_Z);
    QCOMPARE(form->Edit5->text(), QString("ab"));
  }

  // OK looks like the default button while the focus is not on another button; a focused
  // button shows the focus, not the default frame.
  void defaultButtonLook_data() {
    QTest::addColumn<QStringList>("steps");  // keys, or clicks on the named control
    QTest::addColumn<bool>("okLooksDefault");
    QTest::newRow("text box focused") << QStringList{} << true;
    QTest::newRow("tabbed back to the start colour") << QStringList{"backtab", "backtab"} << false;
    QTest::newRow("tabbed onto OK") << QStringList{"tab"} << true;
    QTest::newRow("tabbed past OK") << QStringList{"tab", "tab"} << false;
    QTest::newRow("tabbed past OK and clicked back into the text") << QStringList{"tab", "tab", "Edit5"} << true;
    QTest::newRow("OK and Clear clicked") << QStringList{"BitBtn3", "BitBtn4"} << true;
    QTest::newRow("OK and Clear clicked, then tabbed back to OK")
        << QStringList{"BitBtn3", "BitBtn4", "tab", "tab", "tab", "tab"} << true;
  }

  void defaultButtonLook() {
    QFETCH(QStringList, steps);
    QFETCH(bool, okLooksDefault);
    auto form = ShowForm1();
    QVERIFY(form);
    for (const QString& step : steps) {
      if (step == "tab" || step == "backtab") {
        QTest::keyClick(form->windowHandle(), step == "tab" ? Qt::Key_Tab : Qt::Key_Backtab);
      } else {
        QTest::mouseClick(form->windowHandle(), Qt::LeftButton, {},
                          form->findChild<QWidget*>(step)->geometry().center());
      }
    }
    QCOMPARE(form->BitBtn3->isDefault(), okLooksDefault);
    QStringList othersDefault;
    for (QPushButton* other : {form->BitBtn1, form->BitBtn2, form->Button1, form->BitBtn4}) {
      if (other->isDefault()) othersDefault << other->objectName();
    }
    QCOMPARE(othersDefault, QStringList{});
  }

  void ok_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("letters");
    QTest::addColumn<QList<int>>("lefts");  // where the labels stand: a letter of one cell 10 pixels on
    QTest::addColumn<QString>("markup");
    QTest::newRow("empty") << QString() << QStringList{} << QList<int>{} << QString();
    QTest::newRow("ab") << "ab" << QStringList{"a", "b"} << QList<int>{3, 13}
                        << "<font color=FF0000>a</font><font color=0000FF>b</font>";
    QTest::newRow("ampersand and tag shown as typed")
        << "&<b>" << QStringList{"&", "<", "b", ">"} << QList<int>{3, 13, 23, 33}
        << "<font color=FF0000>&</font><font color=AA0055><</font><font color=5500AA>b</font><font "
           "color=0000FF>></font>";
    QTest::newRow("cyrillic")
        << QString::fromUtf8("Жук")
        << QStringList{QString::fromUtf8("Ж"), QString::fromUtf8("у"), QString::fromUtf8("к")} << QList<int>{3, 13, 23}
        << QString::fromUtf8("<font color=FF0000>Ж</font><font color=800080>у</font><font color=0000FF>к</font>");
    QTest::newRow("emoji with skin tone, two cells wide")
        << QString::fromUtf8("a👍🏽b") << QStringList{"a", QString::fromUtf8("👍🏽"), "b"}
        << QList<int>{3, 13, 33}
        << QString::fromUtf8(
               "<font color=FF0000>a</font><font color=800080>👍🏽</font><font color=0000FF>b</font>");
  }

  void ok() {
    QFETCH(QString, text);
    QFETCH(QStringList, letters);
    QFETCH(QList<int>, lefts);
    QFETCH(QString, markup);
    auto form = ShowForm1();
    QVERIFY(form);
    QTest::keyClicks(form->Edit5, "x");  // typed, then replaced: the box holds what the row says
    form->Edit5->setText(text);
    QTest::mouseClick(form->BitBtn3, Qt::LeftButton);

    QVERIFY(!form->BitBtn3->isEnabled());
    QVERIFY(form->BitBtn4->isEnabled());
    QCOMPARE(form->Edit5->text(), text);
    QCOMPARE(form->Edit3->text(), markup);
    QCOMPARE(QGuiApplication::clipboard()->text(), text.isEmpty() ? QString("held before") : markup);
    // The markup shows as disabled text, nothing highlighted.
    const QColor highlight = form->Edit3->palette().color(QPalette::Disabled, QPalette::Highlight);
    QCOMPARE(CountPixels(form->Edit3->grab().toImage(), form->Edit3->rect(), highlight), 0);
    const QList<QLabel*> labels = PreviewLabels(*form);
    QCOMPARE(labels.size(), letters.size());
    const QImage strip = form->Panel1->grab().toImage();
    // Each property compared over every label at once, so that a fault names its label and
    // hides none after it.
    QStringList texts;
    QList<QPoint> places, wantedPlaces;
    QList<QSize> sizes, hints;
    QList<int> formats, pixelSizes;
    QList<bool> bold;
    QList<QColor> corners;
    for (int k = 0; k < labels.size(); ++k) {
      texts << labels[k]->text();
      places << labels[k]->pos();
      wantedPlaces << QPoint(lefts[k], 2);  // from the top of the strip's inside
      sizes << labels[k]->size();
      hints << labels[k]->sizeHint();
      formats << int(labels[k]->textFormat());
      pixelSizes << labels[k]->font().pixelSize();
      bold << labels[k]->font().bold();
      corners << strip.pixelColor(labels[k]->geometry().topLeft());
    }
    QCOMPARE(texts, letters);
    QCOMPARE(places, wantedPlaces);
    QCOMPARE(sizes, hints);  // sized to its text
    QCOMPARE(formats, QList<int>(labels.size(), int(Qt::PlainText)));
    QCOMPARE(pixelSizes, QList<int>(labels.size(), 16));
    QCOMPARE(bold, QList<bool>(labels.size(), true));
    QCOMPARE(corners, QList<QColor>(labels.size(), kLightYellow));  // opaque, the panel's colour
    if (letters.size() >= 2) {  // first letter red, last blue, on the strip's pixels
      QVERIFY(CountPixels(strip, labels.first()->geometry(), Qt::red) > 5);
      QVERIFY(CountPixels(strip, labels.last()->geometry(), Qt::blue) > 5);
    }
  }

  // A letter wider than a cell takes as many whole cells as its glyph needs, and is drawn
  // whole: inside the strip's bevels it looks as its own label draws it, the next label
  // beside it, not on it. The letters of one cell keep the 10-pixel step.
  void wideLettersTakeWholeCells_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QList<int>>("lefts");
    QTest::newRow("CJK letters") << QString::fromUtf8("漢字 ab") << QList<int>{3, 23, 43, 53, 63};
    QTest::newRow("an emoji") << QString::fromUtf8("Hello 👍🏽!") << QList<int>{3, 13, 23, 33, 43, 53, 63, 83};
  }

  void wideLettersTakeWholeCells() {
    QFETCH(QString, text);
    QFETCH(QList<int>, lefts);
    auto form = ShowForm1();
    QVERIFY(form);
    form->Edit5->setText(text);
    QTest::keyClick(form->Edit5, Qt::Key_Return);
    const QList<QLabel*> labels = PreviewLabels(*form);
    QCOMPARE(labels.size(), lefts.size());
    const QImage strip = form->Panel1->grab().toImage();
    const QRect inside = form->Panel1->Inside();
    QList<int> xs, widths, hintWidths;
    QStringList covered;
    for (int k = 0; k < labels.size(); ++k) {
      xs << labels[k]->x();
      widths << labels[k]->width();
      hintWidths << labels[k]->sizeHint().width();
      const QImage own = labels[k]->grab().toImage();
      int differing = 0;
      for (int y = 0; y < own.height(); ++y) {
        for (int x = 0; x < own.width(); ++x) {
          const QPoint onStrip = labels[k]->pos() + QPoint(x, y);
          differing += inside.contains(onStrip) && own.pixel(x, y) != strip.pixel(onStrip);
        }
      }
      if (differing != 0) covered << QString("%1 pixels of %2 covered").arg(differing).arg(labels[k]->text());
    }
    QCOMPARE(xs, lefts);
    QCOMPARE(widths, hintWidths);
    QVERIFY2(covered.isEmpty(), qPrintable(covered.join("; ")));
  }

  // Letters past the strip's end are cut there, and fallback lines taller than the strip at
  // its bevels: the bevels look as on an empty strip. Each letter still has its label.
  void bevelsStayWhole_data() {
    QTest::addColumn<QString>("text");
    const QString person = QString::fromUtf8("\U0001F469");
    QTest::newRow("50 CJK letters") << QString::fromUtf8("漢").repeated(50);
    QTest::newRow("50 emoji sequences of six people") << (person + (QChar(0x200D) + person).repeated(5)).repeated(50);
    QTest::newRow("50 plain letters") << QString("W").repeated(50);
  }

  void bevelsStayWhole() {
    QFETCH(QString, text);
    auto form = ShowForm1();
    QVERIFY(form);
    const QImage empty = form->Panel1->grab().toImage();
    form->Edit5->setText(text);
    QTest::keyClick(form->Edit5, Qt::Key_Return);
    QCOMPARE(PreviewLabels(*form).size(), 50);
    const QImage strip = form->Panel1->grab().toImage();
    const QRect inside = form->Panel1->rect().adjusted(2, 2, -2, -2);
    int differing = 0;
    for (int y = 0; y < strip.height(); ++y) {
      for (int x = 0; x < strip.width(); ++x)
        differing += !inside.contains(x, y) && strip.pixel(x, y) != empty.pixel(x, y);
    }
    QCOMPARE(differing, 0);
  }

  void okOnFiftyLetters() {
    auto form = ShowForm1();
    QVERIFY(form);
    const QString text = Repeat("W", 60);
    QGuiApplication::clipboard()->setText(text);
    QTest::keyClick(form->Edit5, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(form->Edit5->text(), Repeat("W", 50));
    QTest::keyClick(form->Edit5, Qt::Key_Return);
    QCOMPARE(form->Edit3->text().size(), 1350);
    QCOMPARE(QGuiApplication::clipboard()->text().size(), 1350);
    const QList<QLabel*> labels = PreviewLabels(*form);
    QCOMPARE(labels.size(), 50);
    QCOMPARE(labels.last()->pos(), QPoint(493, 2));
    QVERIFY(form->Edit3->text().endsWith("<font color=0000FF>W</font>"));
  }

  // The markup box shows what a line edit with the markup shows (its end, when the whole
  // does not fit), though it lays out only that end; its text and what a screen reader
  // reads are the whole markup. Letters the window font lacks are measured only where the
  // box shows them, so with the default hinting it may draw the end a fraction of a pixel
  // from where a line edit draws it: rows with such letters take whole-pixel widths.
  void markupBoxShowsWhatALineEditShows_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QFont::HintingPreference>("hinting");
    const QString person = QString::fromUtf8("\U0001F469");
    const auto fractions = QFont::PreferDefaultHinting;
    const auto wholePixels = QFont::PreferFullHinting;
    QTest::newRow("two letters: the whole fits") << QString("ab") << fractions;
    QTest::newRow("50 letters: the end") << Repeat("W", 50) << fractions;
    QTest::newRow("cyrillic") << QString::fromUtf8("Съешь же ещё этих мягких французских булок, да выпей") << fractions;
    QTest::newRow("tags and marks as letters") << QString::fromUtf8("<>&</font>x\u0301\u0301").repeated(4) << fractions;
    QString marked = QString::fromUtf8("Ж");
    for (char16_t mark = 0x300; mark < 0x314; ++mark) marked += QChar(mark);
    QTest::newRow("letters of 20 marks each: more of the end") << marked.repeated(10) << fractions;
    QTest::newRow("tabs and a control character") << QString(
                                                         "ab\x01"
                                                         "cd\tef")
                                                         .repeated(5)
                                                  << fractions;
    QTest::newRow("right-to-left letters") << QString::fromUtf8("שלום עולם 123 مرحبا").repeated(2) << wholePixels;
    QTest::newRow("50 CJK letters") << QString::fromUtf8("漢").repeated(50) << wholePixels;
    QTest::newRow("50 emoji sequences of six people")
        << (person + (QChar(0x200D) + person).repeated(5)).repeated(50) << wholePixels;
    QTest::newRow("an emoji far before the end") << QString::fromUtf8("👍🏽") + Repeat("W", 49) << wholePixels;
  }

  void markupBoxShowsWhatALineEditShows() {
    QFETCH(QString, text);
    QFETCH(QFont::HintingPreference, hinting);
    auto form = ShowForm1();
    QVERIFY(form);
    QFont font = form->font();
    font.setHintingPreference(hinting);
    form->setFont(font);
    form->Edit5->setText(text);
    QTest::keyClick(form->Edit5, Qt::Key_Return);
    const QString markup = QGuiApplication::clipboard()->text();
    QCOMPARE(form->Edit3->text(), markup);
    QCOMPARE(QAccessible::queryAccessibleInterface(form->Edit3)->text(QAccessible::Value), markup);
    QLineEdit lineEdit(form.get());
    lineEdit.setGeometry(form->Edit3->geometry());
    lineEdit.setEnabled(false);
    lineEdit.setText(markup);
    QCOMPARE(form->Edit3->grab().toImage(), lineEdit.grab().toImage());
  }

  void clearAfterOk_data() { ok_data(); }

  void clearAfterOk() {
    QFETCH(QString, text);
    QFETCH(QStringList, letters);
    QFETCH(QString, markup);
    auto form = ShowForm1();
    QVERIFY(form);
    form->Edit5->setText(text);
    QTest::mouseClick(form->BitBtn3, Qt::LeftButton);
    QPointer<TPanel> oldPanel = form->Panel1;
    const QString clipboard = QGuiApplication::clipboard()->text();
    QTest::mouseClick(form->BitBtn4, Qt::LeftButton);

    QVERIFY(form->BitBtn3->isEnabled());
    QVERIFY(!form->BitBtn4->isEnabled());
    QVERIFY(form->Edit3->text().isEmpty());
    QCOMPARE(form->Edit5->text(), text);
    QCOMPARE(QGuiApplication::clipboard()->text(), clipboard);
    QVERIFY(oldPanel.isNull());  // destroyed, with its letters
    QVERIFY(form->Panel1 != nullptr);
    QCOMPARE(form->Panel1->objectName(), QString("Panel1"));
    QCOMPARE(form->Panel1->parentWidget(), form.get());
    QCOMPARE(form->Panel1->geometry(), QRect(8, 40, 513, 25));
    QVERIFY(form->Panel1->isVisible());
    QVERIFY(PreviewLabels(*form).isEmpty());
    QCOMPARE(form->Panel1->Color(), clLightYellow);
    const QImage strip = form->Panel1->grab().toImage();
    QCOMPARE(CountPixels(strip, strip.rect().adjusted(2, 2, -2, -2), kLightYellow), (513 - 4) * (25 - 4));

    // And OK again, from scratch, on the new strip.
    QTest::mouseClick(form->BitBtn3, Qt::LeftButton);
    QCOMPARE(form->Edit3->text(), markup);
    QCOMPARE(PreviewLabels(*form).size(), letters.size());
    QCOMPARE(QGuiApplication::clipboard()->text(), text.isEmpty() ? clipboard : markup);
  }

  void textBoxHoldsFiftyLetters_data() {
    QTest::addColumn<QString>("before");
    QTest::addColumn<int>("cursor");
    QTest::addColumn<int>("selected");
    QTest::addColumn<bool>("paste");
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("after");
    const QString thumb = QString::fromUtf8("👍🏽");
    QTest::newRow("51st letter typed is refused") << Repeat("x", 50) << 50 << 0 << false << "y" << Repeat("x", 50);
    QTest::newRow("letter typed mid-text at the limit is refused")
        << Repeat("x", 50) << 10 << 0 << false << "y" << Repeat("x", 50);
    QTest::newRow("50th letter typed is taken") << Repeat("x", 49) << 49 << 0 << false << "y" << Repeat("x", 49) + "y";
    QTest::newRow("long paste is cut") << QString() << 0 << 0 << true << Repeat("p", 60) << Repeat("p", 50);
    QTest::newRow("emoji paste cut by letters not units")
        << QString() << 0 << 0 << true << Repeat(thumb, 60) << Repeat(thumb, 50);
    QTest::newRow("paste mid-text takes what fits")
        << Repeat("a", 45) << 20 << 0 << true << "XYZWVUT" << Repeat("a", 20) + "XYZWV" + Repeat("a", 25);
    QTest::newRow("paste over a selection") << Repeat("a", 50) << 0 << 5 << true << "1234567"
                                            << "12345" + Repeat("a", 45);
    const QString f = QString::fromUtf8("\U0001F1EB"), r = QString::fromUtf8("\U0001F1F7");  // regional indicators
    QTest::newRow("paste after a lone indicator keeps whole flags")
        << Repeat("x", 48) + f << 50 << 0 << true << r + f + r + f << Repeat("x", 48) + f + r + f + r;
    QTest::newRow("accent joins the 50th letter") << Repeat("e", 50) << 50 << 0 << true << QString::fromUtf8("\u0301")
                                                  << Repeat("e", 50) + QString::fromUtf8("\u0301");
    // A paste keeps what comes before its first line break.
    const struct {
      const char* name;
      const char16_t* pasted;
    } breaks[] = {{"CR LF", u"ab\r\ncd\n"},
                  {"LF", u"ab\ncd"},
                  {"lone CR", u"ab\rcd"},
                  {"trailing newline", u"ab\n"},
                  {"vertical tab", u"ab\vcd"},
                  {"form feed", u"ab\fcd"},
                  {"next line", u"ab\u0085cd"},
                  {"line separator", u"ab\u2028cd"},
                  {"paragraph separator", u"ab\u2029cd"}};
    for (const auto& row : breaks) {
      QTest::addRow("paste cut at %s", row.name) << "xy" << 1 << 0 << true << QString::fromUtf16(row.pasted) << "xaby";
    }
    QTest::newRow("paste starting with a line break over a selection") << "xyz" << 1 << 1 << true << "\nab"
                                                                       << "xz";
    // The byte bound: 50 letters of a Cyrillic letter and 20 two-byte accents fill it.
    const QString accented = QString::fromUtf8("Ж") + Repeat(QString::fromUtf8("\u0301"), 20);
    const QString overAccented = accented + QString::fromUtf8("\u0300");  // 44 bytes
    const QString heavy =
        "a" + Repeat(QString::fromUtf8("\u0301"), int(MaxTextBytes - 1) / 2);  // MaxTextBytes - 1 bytes
    QTest::newRow("20 accents on each of 50 letters fit whole")
        << QString() << 0 << 0 << true << Repeat(accented, 50) << Repeat(accented, 50);
    QTest::newRow("paste cut to the letters within the byte bound")
        << QString() << 0 << 0 << true << Repeat(overAccented, 50) << Repeat(overAccented, int(MaxTextBytes) / 44);
    const QString tooHeavy = heavy + QString::fromUtf8("\u0301\u0301");  // past the bound on its own
    QTest::newRow("letter that fits no more left out with all after it")
        << QString() << 0 << 0 << true << "ab" + heavy + "cd"
        << "ab";
    QTest::newRow("letter past the byte bound left out with all after it")
        << QString() << 0 << 0 << true << tooHeavy + "cd" << QString();
    QTest::newRow("one-byte letter typed up to the byte bound")
        << heavy << int(heavy.size()) << 0 << false << "b" << heavy + "b";
    QTest::newRow("two-byte letter typed past the byte bound is refused")
        << heavy << int(heavy.size()) << 0 << false << QString::fromUtf8("Ж") << heavy;
  }

  void textBoxHoldsFiftyLetters() {
    QFETCH(QString, before);
    QFETCH(int, cursor);
    QFETCH(int, selected);
    QFETCH(bool, paste);
    QFETCH(QString, input);
    QFETCH(QString, after);
    auto form = ShowForm1();
    QVERIFY(form);
    form->Edit5->setText(before);
    if (selected > 0)
      form->Edit5->setSelection(cursor, selected);
    else
      form->Edit5->setCursorPosition(cursor);
    if (paste) {
      QGuiApplication::clipboard()->setText(input);
      QTest::keyClick(form->Edit5, Qt::Key_V, Qt::ControlModifier);
    } else {
      Type(form->Edit5, input);
    }
    QCOMPARE(form->Edit5->text(), after);
  }

  // Each way a text reaches the box is cut the same way and is one step to undo.
  void everyWayInIsCut_data() {
    QTest::addColumn<QString>("way");
    for (const char* way : {"Ctrl+V", "Shift+Insert", "context menu", "drop"}) QTest::newRow(way) << QString(way);
  }

  void everyWayInIsCut() {
    QFETCH(QString, way);
    auto form = ShowForm1();
    QVERIFY(form);
    QLineEdit* box = form->Edit5;
    box->setText(Repeat("a", 45));
    const QString text = "bcdefgh\nij";
    QGuiApplication::clipboard()->setText(text);
    if (way == "Ctrl+V") {
      QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
    } else if (way == "Shift+Insert") {
      QTest::keyClick(box, Qt::Key_Insert, Qt::ShiftModifier);
    } else if (way == "context menu") {
      QTest::mouseClick(form->windowHandle(), Qt::RightButton, {}, box->geometry().center());
      QMenu* menu = nullptr;
      QTRY_VERIFY((menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) != nullptr);
      for (QAction* item : menu->actions()) {
        if (item->text().startsWith(QLineEdit::tr("&Paste")))
          QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(item).center());
      }
    } else {
      // What a drag from another program delivers at the box's right end.
      QMimeData dragged;
      dragged.setText(text);
      const QPoint end(box->width() - 4, box->height() / 2);
      QDragEnterEvent enter(end, Qt::CopyAction, &dragged, Qt::LeftButton, {});
      QApplication::sendEvent(box, &enter);
      QDropEvent drop(end, Qt::CopyAction, &dragged, Qt::LeftButton, {});
      QApplication::sendEvent(box, &drop);
      QVERIFY(drop.isAccepted());
    }
    QCOMPARE(box->text(), Repeat("a", 45) + "bcdef");
    QTest::keyClick(box, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(box->text(), Repeat("a", 45));
  }

  // Undo survives the limit: a refused key or a cut paste leaves the history as it was, and
  // a paste is one step of its own.
  void undoAfterTheLimitActs_data() {
    QTest::addColumn<QString>("before");
    QTest::addColumn<int>("selected");  // the last letters of before
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<QString>("typedAfter");
    QTest::addColumn<QStringList>("states");  // after the edits, then after each Ctrl+Z
    const QString a40 = Repeat("a", 40), a45 = Repeat("a", 45), x48 = Repeat("x", 48);
    QTest::newRow("refused 51st letter") << x48 << 0 << "yzw" << QString() << QString() << QStringList{x48 + "yz", x48};
    QTest::newRow("paste cut to fit") << a45 << 0 << "bc"
                                      << "1234567" << QString() << QStringList{a45 + "bc123", a45 + "bc", a45};
    QTest::newRow("paste cut at a line break") << QString() << 0 << "ab"
                                               << "cd\r\nef" << QString() << QStringList{"abcd", "ab", ""};
    QTest::newRow("paste over a selection cut to fit")
        << Repeat("a", 50) << 5 << QString() << "1234567" << QString() << QStringList{a45 + "12345", Repeat("a", 50)};
    QTest::newRow("typing after a cut paste")
        << a40 << 0 << QString() << Repeat("p", 12) << "t" << QStringList{a40 + Repeat("p", 10), a40};
    QTest::newRow("typing after a paste that fits") << a40 << 0 << QString() << "pp"
                                                    << "t" << QStringList{a40 + "ppt", a40 + "pp", a40};
  }

  void undoAfterTheLimitActs() {
    QFETCH(QString, before);
    QFETCH(int, selected);
    QFETCH(QString, typed);
    QFETCH(QString, pasted);
    QFETCH(QString, typedAfter);
    QFETCH(QStringList, states);
    auto form = ShowForm1();
    QVERIFY(form);
    form->Edit5->setText(before);  // the start of the history
    if (selected > 0) form->Edit5->setSelection(int(before.size()), -selected);
    QTest::keyClicks(form->Edit5, typed);
    if (!pasted.isEmpty()) {
      QGuiApplication::clipboard()->setText(pasted);
      QTest::keyClick(form->Edit5, Qt::Key_V, Qt::ControlModifier);
    }
    QTest::keyClicks(form->Edit5, typedAfter);
    QCOMPARE(form->Edit5->text(), states.first());
    for (qsizetype undo = 1; undo < states.size(); ++undo) {
      QTest::keyClick(form->Edit5, Qt::Key_Z, Qt::ControlModifier);
      QCOMPARE(form->Edit5->text(), states[undo]);
    }
  }

  // A paste or a drop into a box just emptied is a step of its own: Ctrl+Z takes it back and
  // leaves the box empty, and a second Ctrl+Z brings back what was deleted.
  void undoAfterEverythingIsDeleted_data() {
    QTest::addColumn<int>("key");  // deletes the whole text, selected
    QTest::addColumn<bool>("drop");
    QTest::newRow("Delete, then Ctrl+V") << int(Qt::Key_Delete) << false;
    QTest::newRow("BackSpace, then Ctrl+V") << int(Qt::Key_Backspace) << false;
    QTest::newRow("Delete, then a drop") << int(Qt::Key_Delete) << true;
  }

  void undoAfterEverythingIsDeleted() {
    QFETCH(int, key);
    QFETCH(bool, drop);
    auto form = ShowForm1();
    QVERIFY(form);
    QLineEdit* box = form->Edit5;
    QTest::keyClicks(box, "hello");
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(box, Qt::Key(key));
    QCOMPARE(box->text(), QString());
    if (drop) {
      QMimeData dragged;
      dragged.setText("PASTED");
      const QPoint at(box->width() / 2, box->height() / 2);
      QDragEnterEvent enter(at, Qt::CopyAction, &dragged, Qt::LeftButton, {});
      QApplication::sendEvent(box, &enter);
      QDropEvent dropped(at, Qt::CopyAction, &dragged, Qt::LeftButton, {});
      QApplication::sendEvent(box, &dropped);
    } else {
      QGuiApplication::clipboard()->setText("PASTED");
      QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
    }
    QCOMPARE(box->text(), QString("PASTED"));
    QTest::keyClick(box, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(box->text(), QString());
    QTest::keyClick(box, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(box->text(), QString("hello"));
  }

  // Every letter of Latin-1 and of the Cyrillic the text box is set up for (the Windows
  // Cyrillic code page) is drawn by the box's own face, keeps a clear row of background
  // between the frame and its highest mark, and is drawn whole: no mark and no descender lies
  // under the frame. Forty letters at a time, as a user may mix them.
  void lettersClearOfTheFrame_data() {
    QTest::addColumn<bool>("focused");
    QTest::newRow("with the focus") << true;
    QTest::newRow("without the focus") << false;
  }

  void lettersClearOfTheFrame() {
    QFETCH(bool, focused);
    auto form = ShowForm1();
    QVERIFY(form);
    QLineEdit* box = form->Edit5;
    if (!focused) form->BitBtn1->setFocus();
    QCOMPARE(box->hasFocus(), focused);
    const QRawFont font = QRawFont::fromFont(box->font());
    QString letters, lacked;
    for (auto [first, last] :
         {std::pair{0x21, 0x7E}, std::pair{0xA1, 0xFF}, std::pair{0x401, 0x40C}, std::pair{0x40E, 0x44F},
          std::pair{0x451, 0x45C}, std::pair{0x45E, 0x45F}, std::pair{0x490, 0x491}}) {
      for (char16_t c = first; c <= last; ++c) {
        if (!font.supportsCharacter(QChar(c))) lacked += QChar(c);
        letters += QChar(c);
      }
    }
    QVERIFY2(lacked.isEmpty(), qPrintable("the box's face lacks " + lacked));
    const QImage empty = box->grab().toImage();
    const QColor background = box->palette().color(QPalette::Base);
    // Rows with a pixel the eye tells from the background (an edge pixel at 4% is not).
    const auto inkRows = [](const QImage& image, const QRect& area) {
      int rows = 0;
      for (int y = area.top(); y <= area.bottom(); ++y) {
        bool ink = false;
        for (int x = area.left(); x <= area.right() && !ink; ++x) ink = qGray(image.pixel(x, y)) < 224;
        rows += ink;
      }
      return rows;
    };
    // Every batch drawn before any is reported.
    QStringList faults;
    for (qsizetype at = 0; at < letters.size(); at += 40) {
      const QString batch = letters.mid(at, 40);
      box->setText(batch + " ");  // the cursor after a space, clear of the letters
      const QImage shot = box->grab().toImage();
      bool clearRow = true;
      for (int x = 0; x < shot.width(); ++x) clearRow = clearRow && shot.pixel(x, 1) == empty.pixel(x, 1);
      if (!clearRow) faults << "a mark touches the frame in " + batch;
      // The same letters laid out as the box lays them out (baseline and all), with room.
      const QImage free = LaidOutWithRoom(batch, box->font(), background, {600, 60});
      const int cursorLeft = box->inputMethodQuery(Qt::ImCursorRectangle).toRect().left();
      const QRect inside(1, 1, cursorLeft - 1, box->height() - 2);
      if (inkRows(shot, inside) != inkRows(free, free.rect())) faults << "cut by the frame: " + batch;
    }
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join("; ")));
  }

  // A letter is drawn whole in the text box whatever letters share its line: an emoji and
  // CJK letters, whose fallback faces make the line taller, move no row of the letter before
  // them, whose ink is, row by row, that of the letter laid out with room. The marks on
  // capitals are the ink first lost. After OK the strip draws the letter as whole, as far
  // below its bevels as the box draws it below the frame: a CJK letter, whose own line is
  // taller, on the same baseline.
  void lettersDrawnWhole_data() {
    QTest::addColumn<QString>("letter");
    for (const char* letter : {"Й", "Å", "É", "Ё"}) QTest::newRow(letter) << QString::fromUtf8(letter);
    QTest::newRow("a descender") << "g";
    QTest::newRow("a CJK letter") << QString::fromUtf8("漢");
  }

  void lettersDrawnWhole() {
    QFETCH(QString, letter);
    auto form = ShowForm1();
    QVERIFY(form);
    QLineEdit* box = form->Edit5;
    Type(box, letter);
    form->BitBtn1->setFocus();  // no cursor in the pictures
    const QImage alone = box->grab().toImage();
    const QString others = QString::fromUtf8(" 🎄 漢字");
    QGuiApplication::clipboard()->setText(others);
    QTest::keyClick(box, Qt::Key_End);
    QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(box->text(), letter + others);
    const QImage beside = box->grab().toImage();

    box->setCursorPosition(1);
    const int letterEnd = box->inputMethodQuery(Qt::ImCursorRectangle).toRect().center().x() + 2;
    const QRect inBox(1, 1, letterEnd, box->height() - 2);  // inside the frame, up to the space after the letter
    const QColor background = box->palette().color(QPalette::Base);
    const QList<int> boxRows = InkPerRow(alone, inBox, background);
    QCOMPARE(InkPerRow(beside, inBox, background), boxRows);

    const QImage free = LaidOutWithRoom(letter, box->font(), background, {60, 60});
    QCOMPARE(Trimmed(boxRows), Trimmed(InkPerRow(free, free.rect(), background)));

    QTest::mouseClick(form->BitBtn3, Qt::LeftButton);
    const QList<QLabel*> labels = PreviewLabels(*form);
    QCOMPARE(labels.size(), 6);
    const QRect inside = form->Panel1->Inside();
    const QRect onStrip(labels.first()->x(), inside.top(), labels.first()->width(), inside.height());
    const QList<int> stripRows = InkPerRow(form->Panel1->grab().toImage(), onStrip, kLightYellow);
    QCOMPARE(Trimmed(stripRows), Trimmed(boxRows));
    QCOMPARE(stripRows, boxRows + QList<int>(stripRows.size() - boxRows.size(), 0));
  }

  // Combining marks typed or pasted as code points of their own sit on their letter: in the
  // text box they change no pixel outside the letter's place, and on the strip they are drawn
  // on the letter's own label.
  void marksStayOnTheirLetter_data() {
    QTest::addColumn<QString>("letter");  // a letter and its marks
    QTest::addColumn<QString>("base");    // the letter alone
    const struct {
      const char* name;
      const char16_t* letter;
      const char16_t* base;
    } rows[] = {{"acute on a Latin letter", u"e\u0301", u"e"},
                {"breve on a Cyrillic capital", u"\u0418\u0306", u"\u0418"},
                {"stress mark on a Cyrillic letter", u"\u0430\u0301", u"\u0430"},
                {"dot below and diaeresis", u"a\u0323\u0308", u"a"}};
    for (const auto& row : rows)
      QTest::newRow(row.name) << QString::fromUtf16(row.letter) << QString::fromUtf16(row.base);
    QTest::newRow("a thousand accents") << "a" + Repeat(QString::fromUtf8("\u0301"), 1000) << "a";
  }

  void marksStayOnTheirLetter() {
    QFETCH(QString, letter);
    QFETCH(QString, base);
    auto form = ShowForm1();
    QVERIFY(form);
    QLineEdit* box = form->Edit5;
    QGuiApplication::clipboard()->setText("n" + letter + "n" + base);
    QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
    QTest::keyClick(box, Qt::Key_Return);
    QCOMPARE(box->text(), "n" + letter + "n" + base);

    // On the strip: the letter's label shows more than the same letter's without marks.
    const QList<QLabel*> labels = PreviewLabels(*form);
    QCOMPARE(labels.size(), 4);
    const auto ink = [](QLabel* label) {
      const QImage image = label->grab().toImage();
      return image.width() * image.height() - CountPixels(image, image.rect(), kLightYellow);
    };
    QVERIFY2(ink(labels[1]) > ink(labels[3]), "the marks are missing from the letter's label");

    // In the box: against the same text without the marks, only the letter's place differs.
    form->BitBtn1->setFocus();  // no cursor in the pictures
    const QImage marked = box->grab().toImage();
    box->setText("n" + base + "n" + base);
    const QImage bare = box->grab().toImage();
    const auto caretX = [box](int position) {
      box->setCursorPosition(position);
      return box->inputMethodQuery(Qt::ImCursorRectangle).toRect().center().x();
    };
    const int left = caretX(1) - 2, right = caretX(2) + 2;
    int differing = 0;
    for (int y = 0; y < marked.height(); ++y) {
      for (int x = 0; x < marked.width(); ++x) {
        if (marked.pixel(x, y) == bare.pixel(x, y)) continue;
        ++differing;
        QVERIFY2(x >= left && x <= right,
                 qPrintable(QString("a mark at x=%1, outside its letter's %2..%3").arg(x).arg(left).arg(right)));
      }
    }
    QVERIFY(differing > 0);
  }

  // The failure handler: a handler that throws shows the message, and the window goes on.
  void failureInAHandlerIsShownAndTheWindowGoesOn() {
    auto form = ShowForm1();
    QVERIFY(form);
    struct Thrower : QObject {
      void Fire() { throw std::runtime_error("The letters ran out of ink"); }
    } thrower;
    OnClick(form->BitBtn3, &thrower, &Thrower::Fire);
    QString caption, message;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    WhenModal<QMessageBox>([&](QMessageBox* box) {
      caption = box->windowTitle();
      message = box->text();
      icon = box->icon();
      QTest::keyClick(box, Qt::Key_Return);
    });
    form->Edit5->setText("ab");
    QTest::mouseClick(form->BitBtn3, Qt::LeftButton);
    QCOMPARE(caption, QString("Tintwright '97"));
    QCOMPARE(message, QString("The letters ran out of ink"));
    QCOMPARE(icon, QMessageBox::Critical);
    QVERIFY(form->isVisible());
    QCOMPARE(form->Edit3->text(), QString("<font color=FF0000>a</font><font color=0000FF>b</font>"));
    QTest::mouseClick(form->BitBtn4, Qt::LeftButton);
    QVERIFY(form->BitBtn3->isEnabled());
    QVERIFY(form->Edit3->text().isEmpty());
  }

  // Closing ends the program without asking, in either state.
  void closingAsksNothing_data() {
    QTest::addColumn<bool>("shown");
    QTest::newRow("ready") << false;
    QTest::newRow("shown") << true;
  }

  void closingAsksNothing() {
    QFETCH(bool, shown);
    auto form = ShowForm1();
    QVERIFY(form);
    form->Edit5->setText("ab");
    if (shown) QTest::mouseClick(form->BitBtn3, Qt::LeftButton);
    QVERIFY(form->testAttribute(Qt::WA_QuitOnClose));  // closing it ends the program
    QVERIFY(form->close());                            // accepted at once: nothing asked
    QVERIFY(!form->isVisible());
    QVERIFY(QApplication::activeModalWidget() == nullptr);
  }

  // The colour buttons ---------------------------------------------------------------

  void colourButtons_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("swatch");
    QTest::addColumn<bool>("confirm");
    for (const auto& [button, swatch] :
         {std::pair{"BitBtn1", "Edit1"}, std::pair{"BitBtn2", "Edit2"}, std::pair{"Button1", "Edit4"}}) {
      QTest::addRow("%s chosen", button) << QString(button) << QString(swatch) << true;
      QTest::addRow("%s cancelled", button) << QString(button) << QString(swatch) << false;
    }
  }

  void colourButtons() {
    QFETCH(QString, button);
    QFETCH(QString, swatch);
    QFETCH(bool, confirm);
    auto form = ShowForm1();
    QVERIFY(form);
    auto* swatchEdit = form->findChild<QLineEdit*>(swatch);
    const TColor before = SwatchColor(swatchEdit);
    QColor offered;
    AnswerColourDialog(QColor(0x12, 0x34, 0x56), confirm, false,
                       [&](QColorDialog* dialog) { offered = dialog->currentColor(); });
    QTest::mouseClick(form->findChild<QPushButton*>(button), Qt::LeftButton);
    QCOMPARE(offered, ToQColor(before));  // the dialog opens on the swatch's colour
    const TColor expected = confirm ? 0x563412 : before;
    QCOMPARE(SwatchColor(swatchEdit), expected);
    QCOMPARE(form->Panel1->Color(), swatch == "Edit4" ? expected : clLightYellow);
    QVERIFY(form->BitBtn3->isEnabled());  // the state never changes
    QVERIFY(!form->BitBtn4->isEnabled());
    const QImage shot = form->grab().toImage();
    QVERIFY(CountPixels(shot, swatchEdit->geometry(), ToQColor(expected)) > 50);
  }

  // A screen reader hears each colour: on the swatch and on the button that has the focus,
  // with its CSS name where it has one, and anew when it changes.
  void colourButtonsSayTheirColour_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("swatch");
    QTest::addColumn<QString>("before");
    QTest::addColumn<QColor>("chosen");
    QTest::addColumn<QString>("after");
    QTest::newRow("start colour") << "BitBtn1"
                                  << "Edit1"
                                  << "#FF0000, red" << QColor(0x12, 0x34, 0x56) << "#123456";
    QTest::newRow("end colour") << "BitBtn2"
                                << "Edit2"
                                << "#0000FF, blue" << QColor(0x80, 0x80, 0x80) << "#808080, gray";
    QTest::newRow("preview background") << "Button1"
                                        << "Edit4"
                                        << "#FFFF80" << QColor(0xFF, 0xFF, 0xE0) << "#FFFFE0, lightyellow";
  }

  void colourButtonsSayTheirColour() {
    QFETCH(QString, button);
    QFETCH(QString, swatch);
    QFETCH(QString, before);
    QFETCH(QColor, chosen);
    QFETCH(QString, after);
    auto form = ShowForm1();
    QVERIFY(form);
    auto* buttonWidget = form->findChild<QPushButton*>(button);
    auto* swatchWidget = form->findChild<QLineEdit*>(swatch);
    const auto heard = [](QWidget* widget) {
      return QAccessible::queryAccessibleInterface(widget)->text(QAccessible::Description);
    };
    QCOMPARE(heard(swatchWidget), before);
    QCOMPARE(heard(buttonWidget), before);
    // As the dialog hides, the desktop gives the focus back to the button, and a screen
    // reader says what the button says at that moment.
    QString heardAsTheDialogHides;
    OnHide watcher([&] { heardAsTheDialogHides = heard(buttonWidget); });
    AnswerColourDialog(chosen, true, false, [&](QColorDialog* dialog) { dialog->installEventFilter(&watcher); });
    QTest::mouseClick(buttonWidget, Qt::LeftButton);
    QCOMPARE(heardAsTheDialogHides, after);
    QCOMPARE(heard(swatchWidget), after);
    QCOMPARE(heard(buttonWidget), after);
  }

  // Every colour Qt knows by a CSS name is heard with a name of that colour: of two names for
  // one colour, the first in alphabetical order.
  void everyNamedColourIsHeardByName_data() {
    QTest::addColumn<QString>("name");
    for (const QString& name : QColor::colorNames()) {
      if (QColor(name).alpha() != 255) continue;  // transparent is no colour of its own
      QTest::newRow(qPrintable(name)) << name;
    }
  }

  void everyNamedColourIsHeardByName() {
    QFETCH(QString, name);
    const QColor colour(name);
    const QString heard = ColourDescription(FromQColor(colour));
    const QString hex = colour.name(QColor::HexRgb).toUpper();
    QVERIFY2(heard.startsWith(hex + ", "), qPrintable(name + " is heard as " + heard));
    const QString said = heard.mid(hex.size() + 2);
    QCOMPARE(QColor(said), colour);
    QVERIFY2(said <= name, qPrintable(name + " is heard as " + said));
  }

  // A screen reader announces the window as a window (AT-SPI's frame) by its caption; the
  // strip inside it and the colour dialog keep the roles Qt gives them.
  void windowIsHeardAsAWindow() {
    auto form = ShowForm1();
    QVERIFY(form);
    QAccessibleInterface* window = QAccessible::queryAccessibleInterface(form.get());
    QCOMPARE(window->role(), QAccessible::Window);
    QCOMPARE(window->text(QAccessible::Name), QString("Tintwright 3.097"));
    QCOMPARE(QAccessible::queryAccessibleInterface(form->Panel1)->role(), QAccessible::Client);
    QAccessible::Role dialog = QAccessible::NoRole;
    WhenModal<QColorDialog>([&dialog](QColorDialog* shown) {
      dialog = QAccessible::queryAccessibleInterface(shown)->role();
      shown->reject();
    });
    QTest::mouseClick(form->BitBtn1, Qt::LeftButton);
    QCOMPARE(dialog, QAccessible::Dialog);
  }

  // After OK the strip is named after the previewed text, so that it is heard as one word;
  // Clear's new strip has no name.
  void previewIsHeardAsOneWord_data() {
    QTest::addColumn<QString>("text");
    QTest::newRow("empty") << QString();
    QTest::newRow("ab") << "ab";
    QTest::newRow("flag, accent and ampersand") << QString::fromUtf8("\U0001F1EB\U0001F1F7 e\u0301 &");
  }

  void previewIsHeardAsOneWord() {
    QFETCH(QString, text);
    auto form = ShowForm1();
    QVERIFY(form);
    const auto heard = [&form] { return QAccessible::queryAccessibleInterface(form->Panel1)->text(QAccessible::Name); };
    QCOMPARE(heard(), QString());
    form->Edit5->setText(text);
    QTest::mouseClick(form->BitBtn3, Qt::LeftButton);
    QCOMPARE(heard(), text);
    QTest::mouseClick(form->BitBtn4, Qt::LeftButton);
    QCOMPARE(heard(), QString());
  }

  // A screen reader walks the window's controls in their order, the strip between OK and
  // Clear; Clear's new strip takes the old one's place there.
  void stripKeepsItsPlaceAmongTheControls() {
    auto form = ShowForm1();
    QVERIFY(form);
    const auto heardInOrder = [&form] {
      QStringList names;
      QAccessibleInterface* window = QAccessible::queryAccessibleInterface(form.get());
      for (int i = 0; i < window->childCount(); ++i) names << window->child(i)->object()->objectName();
      return names;
    };
    const QStringList atStart = heardInOrder();
    QCOMPARE(atStart.indexOf("Panel1"), atStart.indexOf("BitBtn3") + 1);
    QCOMPARE(atStart.indexOf("BitBtn4"), atStart.indexOf("Panel1") + 1);
    form->Edit5->setText("ab");
    QTest::mouseClick(form->BitBtn3, Qt::LeftButton);
    QTest::mouseClick(form->BitBtn4, Qt::LeftButton);
    QCOMPARE(heardInOrder(), atStart);
    QTest::mouseClick(form->BitBtn3, Qt::LeftButton);
    QCOMPARE(heardInOrder(), atStart);
  }

  void customColoursAreSharedByAllThreeButtons() {
    auto form = ShowForm1();
    QVERIFY(form);
    const QColor custom(0x11, 0x88, 0x22);
    AnswerColourDialog(custom, true, true);
    QTest::mouseClick(form->BitBtn1, Qt::LeftButton);
    QList<QColor> offered;
    for (QPushButton* button : {form->BitBtn2, form->Button1}) {
      QColor shown;
      AnswerColourDialog(Qt::black, false, false, [&](QColorDialog*) { shown = QColorDialog::customColor(0); });
      QTest::mouseClick(button, Qt::LeftButton);
      offered << shown;
    }
    QCOMPARE(offered, (QList<QColor>{custom, custom}));
    // A custom colour defined and then cancelled is not kept.
    AnswerColourDialog(QColor(0x99, 0x00, 0x99), false, true);
    QTest::mouseClick(form->BitBtn2, Qt::LeftButton);
    QCOMPARE(QColorDialog::customColor(1), QColor(Qt::white));
    QCOMPARE(QColorDialog::customColor(0), custom);
  }

  void backgroundChangeRecoloursTheShownPreview() {
    auto form = ShowForm1();
    QVERIFY(form);
    form->Edit5->setText("ab");
    QTest::mouseClick(form->BitBtn3, Qt::LeftButton);
    const QColor background(0x20, 0x40, 0x60);
    AnswerColourDialog(background, true);
    QTest::mouseClick(form->Button1, Qt::LeftButton);
    const QList<QLabel*> labels = PreviewLabels(*form);
    QCOMPARE(labels.size(), 2);
    const QImage strip = form->Panel1->grab().toImage();
    QCOMPARE(strip.pixelColor(labels[0]->geometry().topLeft()), background);
    QCOMPARE(strip.pixelColor(labels[1]->geometry().topLeft()), background);
    QCOMPARE(CountPixels(strip, labels[0]->geometry(), kLightYellow), 0);
    QVERIFY(CountPixels(strip, labels[0]->geometry(), Qt::red) > 5);
    QVERIFY(CountPixels(strip, labels[1]->geometry(), Qt::blue) > 5);
    QVERIFY(!form->BitBtn3->isEnabled());

    QTest::mouseClick(form->BitBtn4, Qt::LeftButton);  // the next strip takes the new colour
    QCOMPARE(form->Panel1->Color(), FromQColor(background));
  }

  void startOrEndChangeLeavesTheShownPreview() {
    auto form = ShowForm1();
    QVERIFY(form);
    form->Edit5->setText("ab");
    QTest::mouseClick(form->BitBtn3, Qt::LeftButton);
    const QString markup = form->Edit3->text();
    const QImage before = form->Panel1->grab().toImage();
    AnswerColourDialog(QColor(0, 255, 0), true);
    QTest::mouseClick(form->BitBtn1, Qt::LeftButton);
    AnswerColourDialog(QColor(0, 0, 0), true);
    QTest::mouseClick(form->BitBtn2, Qt::LeftButton);
    QCOMPARE(form->Edit3->text(), markup);
    QCOMPARE(form->Panel1->grab().toImage(), before);

    QTest::mouseClick(form->BitBtn4, Qt::LeftButton);  // the next OK uses the new colours
    QTest::mouseClick(form->BitBtn3, Qt::LeftButton);
    QCOMPARE(form->Edit3->text(), QString("<font color=00FF00>a</font><font color=000000>b</font>"));
    QCOMPARE(QGuiApplication::clipboard()->text(), form->Edit3->text());
  }
};

int main(int argc, char** argv) {
  TApplication application;
  application.SetTitle("Tintwright '97");
  TForm1Test test;
  return QTest::qExec(&test, argc, argv);
}

#include "TForm1Test.moc"
