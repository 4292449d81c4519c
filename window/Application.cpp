#include "window/Application.h"

#include <QAccessibleWidget>
#include <QLibraryInfo>
#include <QLocale>
#include <QMessageBox>
#include <QSettings>
#include <QStyleFactory>
#include <QTranslator>
#include <cstdint>

#include "tintwright/Version.h"
#include "window/Fonts.h"
#include "window/SessionBus.h"

#if QT_CONFIG(xcb)
#include <xcb/xcb.h>
#endif

namespace tintwright {

namespace {

// A form (a window made straight from QWidget) is heard as a window. Qt gives a plain widget
// the role of a client area, which a screen reader hears as a filler, not as the window it
// announces on activation; dialogs and main windows have their roles from Qt already.
QAccessibleInterface* FormAsWindow(const QString& className, QObject* object) {
  auto* widget = qobject_cast<QWidget*>(object);
  const QMetaObject* type = object->metaObject();
  if (widget == nullptr || !widget->isWindow() || className != QLatin1String(type->className()) ||
      type->superClass() != &QWidget::staticMetaObject) {
    return nullptr;
  }
  return new QAccessibleWidget(widget, QAccessible::Window);
}

}  // namespace

SessionBusSettled::SessionBusSettled() { KeepToARunningSessionBus(); }

TApplication::TApplication() : QApplication(argumentCount_, arguments_) {
  startRuntimeFolder_.reset();  // Qt looked into it while it started, and never again
  QAccessible::installFactory(FormAsWindow);
  setApplicationName("Tintwright");
  setApplicationVersion(kTintwrightVersion);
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
  // Qt's own texts (the colour dialog, the text box's context menu, the message box's button)
  // in the user's language. The window's own texts are the layout's and stay as they are.
  auto* qtTexts = new QTranslator(this);
  if (qtTexts->load(QLocale(), "qtbase", "_", QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    installTranslator(qtTexts);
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

}  // namespace tintwright
