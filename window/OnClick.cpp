/*
 * Passes a failure to the running TApplication, or drops it silently when there is none.
 */
#include "window/OnClick.h"

#include "window/Application.h"

namespace tintwright {

void HandleException(std::exception_ptr failure) {
  if (auto* application = dynamic_cast<TApplication*>(QCoreApplication::instance())) {
    application->HandleException(failure);
  }
}

}  // namespace tintwright
