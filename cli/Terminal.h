#pragma once

#include "cli/Screen.h"

namespace tintwright {

// The native tool's terminal: standard output's, and the signals of a process on it. Only the
// tool itself links this; the page runs without a Screen.
class Terminal final : public Screen {
 public:
  Terminal() = default;
  Terminal(const Terminal&) = delete;
  Terminal& operator=(const Terminal&) = delete;

  bool IsTerminal() override;
  void CatchStops() override;
  const volatile std::sig_atomic_t* StopFlag() override;
  void CatchPlaySignals(bool on) override;
  Size WindowSize() override;
  Size ShownSize() override;
  Wake Wait(std::size_t milliseconds) override;
  void Suspend() override;

  // Ends the process as signal ends it by default, after the run it cut short has left the
  // terminal as found, so that whoever started it (a shell, a script) sees it so ended.
  [[noreturn]] static void EndBy(int signal);
};

}  // namespace tintwright
