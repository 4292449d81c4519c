#include "cli/Terminal.h"

#include <poll.h>
#include <sys/ioctl.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>

namespace tintwright {

namespace {

// What the handlers note. A handler does nothing but set one of these, which the run reads in
// its own time: they are the program's only mutable globals, because a signal handler can reach
// nothing else safely.
volatile std::sig_atomic_t gStop = 0;
volatile std::sig_atomic_t gSuspend = 0;
volatile std::sig_atomic_t gContinued = 0;
volatile std::sig_atomic_t gResized = 0;

extern "C" void NoteStop(int signal) { gStop = signal; }
extern "C" void NoteSuspend(int) { gSuspend = 1; }
extern "C" void NoteContinued(int) { gContinued = 1; }
extern "C" void NoteResized(int) { gResized = 1; }

constexpr int kStopSignals[] = {SIGINT, SIGTERM, SIGHUP};
constexpr int kPlaySignals[] = {SIGTSTP, SIGCONT, SIGWINCH};

// Sets handler for signal, unless the signal was ignored when the process started, as a shell
// leaves it for a job in the background or nohup does; flags as sigaction(2) takes them. No
// SA_RESTART: a signal cuts a read, a write or a wait short, so that it is answered at once.
void Catch(int signal, void (*handler)(int), int flags) {
  struct sigaction old {};
  if (sigaction(signal, nullptr, &old) != 0 || old.sa_handler == SIG_IGN) return;
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = flags;
  sigaction(signal, &action, nullptr);
}

void Default(int signal) {
  struct sigaction old {};
  if (sigaction(signal, nullptr, &old) != 0 || old.sa_handler == SIG_IGN) return;
  struct sigaction action {};
  action.sa_handler = SIG_DFL;
  sigemptyset(&action.sa_mask);
  sigaction(signal, &action, nullptr);
}

// The handled signals, blocked while the run looks at what they noted and let through only
// while it waits, so that none comes between the look and the wait unanswered.
sigset_t NotedSignals() {
  sigset_t set;
  sigemptyset(&set);
  for (const int signal : kStopSignals) sigaddset(&set, signal);
  for (const int signal : kPlaySignals) sigaddset(&set, signal);
  return set;
}

long long NowMilliseconds() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<long long>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

}  // namespace

bool Terminal::IsTerminal() { return isatty(STDOUT_FILENO) == 1; }

void Terminal::CatchStops() {
  // Once only: a second Ctrl+C ends the process at once, should the first go unanswered.
  for (const int signal : kStopSignals) Catch(signal, NoteStop, SA_RESETHAND);
}

const volatile std::sig_atomic_t* Terminal::StopFlag() { return &gStop; }

void Terminal::CatchPlaySignals(bool on) {
  gSuspend = 0;
  gContinued = 0;
  gResized = 0;
  if (on) {
    Catch(SIGTSTP, NoteSuspend, 0);
    Catch(SIGCONT, NoteContinued, 0);
    Catch(SIGWINCH, NoteResized, 0);
  } else {
    for (const int signal : kPlaySignals) Default(signal);
  }
}

Screen::Size Terminal::WindowSize() {
  winsize size{};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) != 0) return {};
  return {size.ws_col, size.ws_row};
}

Screen::Size Terminal::ShownSize() {
  if (IsTerminal()) return WindowSize();
  const auto number = [](const char* name) {
    std::size_t value = 0;
    for (const char* c = std::getenv(name); c != nullptr && *c >= '0' && *c <= '9' && value < 100000; ++c)
      value = value * 10 + static_cast<std::size_t>(*c - '0');
    return value;
  };
  return {number("COLUMNS"), number("LINES")};
}

Screen::Wake Terminal::Wait(std::size_t milliseconds) {
  const sigset_t noted = NotedSignals();
  sigset_t open;
  sigprocmask(SIG_BLOCK, &noted, &open);
  const long long deadline = NowMilliseconds() + static_cast<long long>(milliseconds);
  Wake wake = Wake::Time;
  for (;;) {
    if (gStop != 0) {
      wake = Wake::Stop;
    } else if (gSuspend != 0) {
      gSuspend = 0;
      wake = Wake::Suspend;
    } else if (gContinued != 0) {
      gContinued = 0;
      wake = Wake::Continued;
    } else if (gResized != 0) {
      gResized = 0;
      wake = Wake::Resized;
    } else if (const long long left = deadline - NowMilliseconds(); left > 0) {
      const timespec timeout{static_cast<time_t>(left / 1000), static_cast<long>(left % 1000) * 1000000};
      ppoll(nullptr, 0, &timeout, &open);  // lets the signals through while it sleeps, and only then
      continue;
    }
    break;
  }
  sigprocmask(SIG_SETMASK, &open, nullptr);
  return wake;
}

void Terminal::Suspend() {
  Default(SIGTSTP);
  raise(SIGTSTP);  // stops here until continued; SIGCONT's handler notes it
  gContinued = 0;
  Catch(SIGTSTP, NoteSuspend, 0);
}

void Terminal::EndBy(int signal) {
  struct sigaction action {};
  action.sa_handler = SIG_DFL;
  sigemptyset(&action.sa_mask);
  sigaction(signal, &action, nullptr);
  sigset_t only;
  sigemptyset(&only);
  sigaddset(&only, signal);
  sigprocmask(SIG_UNBLOCK, &only, nullptr);
  raise(signal);
  std::_Exit(128 + signal);  // should the signal not end it
}

}  // namespace tintwright
