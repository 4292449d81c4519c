#pragma once

// The application object the window expects: a title, and one failure handler for every
// click handler.

#include <QApplication>
#include <QString>
#include <QWidget>
#include <exception>
#include <optional>

#include "window/RuntimeFolder.h"

namespace tintwright {

// The title the program gives its application object at start.
inline constexpr const char* kApplicationTitle = "Tintwright '97";

// The command line Qt is given: the program's name alone. The program reads no arguments,
// so none of Qt's own (-reverse, -style, ...) can change the window; the display and the
// platform are still chosen through the environment (DISPLAY, WAYLAND_DISPLAY, QT_QPA_PLATFORM).
class ProgramNameOnly {
 protected:
  int argumentCount_ = 1;
  char programName_[11] = "tintwright";
  char* arguments_[2] = {programName_, nullptr};
};

// Made before QApplication, so that no part of Qt finds D-Bus unsettled (see SessionBus.h).
class SessionBusSettled {
 protected:
  SessionBusSettled();
};

// Made before QApplication, so that Qt starts without making a runtime folder of its own
// where the user has none (see RuntimeFolder.h); the application removes it once made.
class RuntimeFolderWhileStarting {
 protected:
  std::optional<StartRuntimeFolder> startRuntimeFolder_{std::in_place};
};

class TApplication : private ProgramNameOnly,
                     private SessionBusSettled,
                     private RuntimeFolderWhileStarting,
                     public QApplication {
 public:
  TApplication();

  // Shown by the desktop for the program and as the caption of its message boxes.
  const QString& Title() const { return title_; }
  void SetTitle(const QString& title) { title_ = title; }

  // Shows the program's main window. Taskbars that label a window with its icon name show
  // the title there (X11: WM_ICON_NAME and _NET_WM_ICON_NAME); the caption stays the window's.
  void ShowMainForm(QWidget& form);

  // What the program does with a failure that escapes a click handler: a message box with
  // the title, the failure's message and an error icon; then the program goes on.
  void HandleException(std::exception_ptr failure);

 private:
  QString title_;
};

}  // namespace tintwright
