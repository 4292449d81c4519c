#include "window/Platform.h"

#include <QFontDatabase>
#include <QMessageBox>
#include <QPalette>
#include <QSettings>
#include <QStyleFactory>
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
