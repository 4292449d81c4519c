#include "window/Platform.h"

#include <QFile>
#include <QFontDatabase>
#include <QMessageBox>
#include <QPalette>
#include <QRawFont>
#include <QSettings>
#include <QStandardPaths>
#include <QStyleFactory>
#include <algorithm>
#include <cstdint>

#if QT_CONFIG(xcb)
#include <xcb/xcb.h>
#endif

namespace tintwright {

TColor FromQColor(const QColor& color) {
  const QColor rgb = color.toRgb();
  return static_cast<TColor>(rgb.red()) | (static_cast<TColor>(rgb.green()) << 8) |
         (static_cast<TColor>(rgb.blue()) << 16);
}

void SetSwatchColor(QLineEdit* swatch, TColor color) {
  QPalette palette = swatch->palette();
  for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
    palette.setColor(group, QPalette::Base, ToQColor(color));
  }
  swatch->setPalette(palette);
}

TColor SwatchColor(const QLineEdit* swatch) { return FromQColor(swatch->palette().color(QPalette::Disabled, QPalette::Base)); }

void MakeSwatch(QLineEdit* swatch, TColor color) {
  swatch->setEnabled(false);
  swatch->setReadOnly(true);
  swatch->setFocusPolicy(Qt::NoFocus);
  swatch->setAttribute(Qt::WA_TransparentForMouseEvents);
  SetSwatchColor(swatch, color);
}

namespace {

// The wanted families this machine has, in order of preference: asking for a missing family
// first sends every font lookup through fontconfig's slow search for a substitute.
QStringList InstalledFamilies(const QStringList& wanted) {
  QStringList installed;
  for (const QString& family : wanted) {
    if (QFontDatabase::hasFamily(family)) installed << family;
  }
  return installed.isEmpty() ? wanted : installed;
}

// Empties the table tagged tag, if the face has one: its length in the table directory
// becomes 0, so that nothing reading the face finds any of it.
// Precondition: face is a single-face OpenType file (a 12-byte header, then one 16-byte
// record per table: tag, checksum, offset, length).
void EmptyTable(QByteArray& face, QByteArrayView tag) {
  if (face.size() < 12) return;
  const qsizetype tables = (static_cast<uchar>(face[4]) << 8) | static_cast<uchar>(face[5]);
  for (qsizetype record = 12; record < 12 + 16 * tables && record + 16 <= face.size(); record += 16) {
    if (QByteArrayView(face).sliced(record, 4) == tag) std::fill_n(face.begin() + record + 12, 4, '\0');
  }
}

// The stand-in for "Courier New": Liberation Mono, which has its metrics. Debian may hold
// two faces of that name and style: fonts-liberation2's, which has the combining marks, and
// the older one of fonts-liberation, which has none. Qt keeps whichever of the two
// fontconfig lists last, and draws a mark its face lacks from another face, shaped apart
// from its letter: the mark lands on the next letter, or beyond a preview label's edge.
// So the face with the marks is added here, after the system's faces, and takes the place
// of the other.
// Its mark positions (GPOS) cover only basic Latin letters; a mark on a Cyrillic letter or
// on an accented one would stay where it is drawn, at the right edge of the letter and a
// capital's accent high, over the text box's frame. Without that table the shaper places
// every mark by the letter's own outline, centred over or under it, marks stacked in turn.
void AddCourierStandIn() {
  if (QFontDatabase::hasFamily("Courier New")) return;
  for (const char* path : {"fonts/truetype/liberation2/LiberationMono-Bold.ttf", "fonts/truetype/liberation/LiberationMono-Bold.ttf"}) {
    QFile file(QStandardPaths::locate(QStandardPaths::GenericDataLocation, path));
    if (!file.open(QIODevice::ReadOnly)) continue;
    QByteArray face = file.readAll();
    if (!QRawFont(face, 16).supportsCharacter(QChar(0x0301))) continue;  // the older face
    EmptyTable(face, "GPOS");
    QFontDatabase::families();  // the system's faces first: a face added later replaces its namesake
    QFontDatabase::addApplicationFontFromData(face);
    return;
  }
}

}  // namespace

QFont WindowFont() {
  QFont font;
  font.setFamilies(InstalledFamilies({"MS Sans Serif", "Liberation Sans", "DejaVu Sans"}));
  font.setPixelSize(11);
  font.setBold(true);
  return font;
}

QFont CourierFont() {
  QFont font;
  font.setFamilies(InstalledFamilies({"Courier New", "Liberation Mono", "DejaVu Sans Mono"}));
  font.setStyleHint(QFont::TypeWriter);
  font.setPixelSize(16);
  font.setBold(true);
  return font;
}

TApplication::TApplication() : QApplication(argumentCount_, arguments_) {
  setApplicationName("Tintwright");
  setApplicationVersion("3.97.0.0");
  setDesktopFileName("tintwright");
  // No application display name: Qt would append it to every window caption.
  setStyle(QStyleFactory::create("Fusion"));  // the same look on every desktop
  // Every run starts afresh and keeps nothing. Qt's colour dialog would otherwise read and
  // write its custom colours in the user's QtProject.conf, so user and system settings are
  // pointed at a path that can never exist: nothing is read and nothing can be written.
  for (QSettings::Format format : {QSettings::NativeFormat, QSettings::IniFormat}) {
    for (QSettings::Scope scope : {QSettings::UserScope, QSettings::SystemScope}) {
      QSettings::setPath(format, scope, "/dev/null/tintwright-keeps-no-settings");
    }
  }
  AddCourierStandIn();
}

void TApplication::ShowMainForm(QWidget& form) {
  form.setWindowIconText(title_);  // Qt sets _NET_WM_ICON_NAME from it
#if QT_CONFIG(xcb)
  // Qt leaves the older WM_ICON_NAME unset; some taskbars read only that one. Only on the
  // X11 platform: the others (offscreen included, which may still offer an X11 interface
  // without a connection) have no such property.
  auto* x11 = nativeInterface<QNativeInterface::QX11Application>();
  xcb_connection_t* connection = x11 != nullptr && platformName() == "xcb" ? x11->connection() : nullptr;
  if (connection != nullptr) {
    const QByteArray name = title_.toLatin1();  // a STRING property holds Latin-1
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, static_cast<xcb_window_t>(form.winId()),
                        XCB_ATOM_WM_ICON_NAME, XCB_ATOM_STRING, 8, static_cast<std::uint32_t>(name.size()),
                        name.constData());
    xcb_flush(connection);
  }
#endif
  form.show();
}

void TApplication::HandleException(std::exception_ptr failure) {
  QString message = "Unknown error";
  try {
    std::rethrow_exception(failure);
  } catch (const std::exception& error) {
    message = QString::fromLocal8Bit(error.what());
  } catch (...) {
  }
  QMessageBox box(QMessageBox::Critical, title_, message, QMessageBox::Ok, activeWindow());
  box.exec();
}

void HandleException(std::exception_ptr failure) {
  if (auto* application = dynamic_cast<TApplication*>(QCoreApplication::instance())) {
    application->HandleException(failure);
  }
}

}  // namespace tintwright
