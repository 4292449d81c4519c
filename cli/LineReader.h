#pragma once

#include <csignal>
#include <cstddef>

#include "markup/frames/LineAssembler.h"

namespace tintwright {

// Reads a file descriptor as it fills, with read(2), and hands the bytes on (to a LineAssembler):
// a line typed at a terminal or written to a pipe is passed on as soon as it is there, not
// when a buffer is full, and the first end of input ends it.
class LineReader {
 public:
  // fd -1 is an input that is empty.
  LineReader(int fd, ByteSink& lines);

  // Waits for input if there is none, reads what there is and hands it on. Returns false once
  // the input has ended (the last line then handed on too) or a read has failed (see Error).
  bool ReadSome();
  // Whether more input can be read at once, without waiting.
  bool MoreReady() const;
  // Whether input comes within milliseconds (or a signal cut the wait short).
  bool ReadyWithin(int milliseconds) const;
  // The errno of a failed read, 0 if none.
  int Error() const { return error_; }
  // From now on a read cut short by a signal ends the reading, nothing more handed on, once
  // *stop is set (by the signal's handler).
  void StopOn(const volatile std::sig_atomic_t* stop) { stop_ = stop; }

 private:
  static constexpr std::size_t kBufferSize = std::size_t{1} << 16;

  int fd_;
  ByteSink& lines_;
  bool regularFile_;      // always has more ready until its end
  std::size_t kept_ = 0;  // bytes of a code point cut by the last read, at the buffer's front
  int error_ = 0;
  const volatile std::sig_atomic_t* stop_ = nullptr;
  char buffer_[kBufferSize];
};

}  // namespace tintwright
