#pragma once

#include <csignal>
#include <cstddef>

namespace tintwright {

// What a run of the tool needs of the terminal and the signals around it, which the page has
// none of: the native tool's is cli/Terminal's, built apart so that nothing here needs a
// terminal. A signal is only ever noted by its handler, and answered here in the run's own time.
class Screen {
 public:
  virtual ~Screen() = default;

  // Whether standard output is a terminal.
  virtual bool IsTerminal() = 0;

  // From now on SIGINT, SIGTERM and SIGHUP ask the run to stop where they would end it at once
  // (but where they are ignored): it stops at its next write or read, leaves the terminal as it
  // found it, and ends as the signal would have ended it.
  virtual void CatchStops() = 0;
  // Set to a stop signal's number when one comes; 0 while none has.
  virtual const volatile std::sig_atomic_t* StopFlag() = 0;

  // While a line plays, Ctrl+Z (SIGTSTP), SIGCONT and a change of the window's size (SIGWINCH)
  // are noted too, rather than acted on at once.
  virtual void CatchPlaySignals(bool on) = 0;
  struct Size {
    std::size_t columns = 0, rows = 0;  // 0: not known
  };
  virtual Size WindowSize() = 0;
  // The screen the output is shown on: the window's where standard output is a terminal, else
  // as COLUMNS and LINES say (0 where they say nothing).
  virtual Size ShownSize() = 0;
  enum class Wake { Time, Stop, Suspend, Continued, Resized };
  // Waits milliseconds, or less when a signal noted needs an answer, and says which; each is
  // answered once.
  virtual Wake Wait(std::size_t milliseconds) = 0;
  // Stops the process as Ctrl+Z asked, the caller having left the terminal as it found it;
  // returns once it is continued.
  virtual void Suspend() = 0;
};

}  // namespace tintwright
