#pragma once

// Click handlers wired to the application's one failure handler.

#include <QAbstractButton>
#include <QObject>
#include <exception>

namespace tintwright {

// The application-wide failure handler, reached from any handler: TApplication's, when the
// application is one.
void HandleException(std::exception_ptr failure);

// Runs receiver->handler() on each click of button; a failure it throws reaches the
// application's failure handler instead of leaving through Qt.
template <typename Receiver>
void OnClick(QAbstractButton* button, Receiver* receiver, void (Receiver::*handler)()) {
  QObject::connect(button, &QAbstractButton::clicked, receiver, [receiver, handler] {
    try {
      (receiver->*handler)();
    } catch (...) {
      HandleException(std::current_exception());
    }
  });
}

}  // namespace tintwright
