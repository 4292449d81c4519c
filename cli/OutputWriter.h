#pragma once

#include <csignal>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "markup/frames/LineOutput.h"

namespace tintwright {

// Gathers output and writes it to a file descriptor in large pieces with write(2), or appends
// it to a string (the page runs the tool so). The first failed write is kept and everything
// after it dropped, so that the caller can stop and say why.
class OutputWriter final : public LineSink {
 public:
  explicit OutputWriter(int fd);
  explicit OutputWriter(std::string& into);

  // Room for at least size bytes of output, to be ended by Commit before the next call.
  char* Reserve(std::size_t size) override;
  // Ends the output written into the room at end; writes out a full buffer.
  void Commit(char* end) override {
    used_ = static_cast<std::size_t>(end - buffer_.get());
    if (used_ - flushed_ >= kChunkSize) Flush();
  }
  void Write(std::string_view bytes) override;
  // Writes out everything gathered. False once any write has failed. May come between Reserve
  // and Commit: the room reserved stays where it is, and only what follows it is written later.
  bool Flush() override;
  bool Failed() const { return error_ != 0; }
  // The errno of the first failed write, 0 if none.
  int Error() const { return error_; }
  bool Halted() const override { return Failed() || Stopped(); }

  // From now on the writing stops once *stop is set (by a signal's handler): at the next write,
  // or where the signal cut one short. Everything after that is dropped, as after a failure,
  // but it is no failure.
  void StopOn(const volatile std::sig_atomic_t* stop) { stop_ = stop; }
  bool Stopped() const { return stopped_; }
  // Ends output that was stopped, or failed, on a whole escape sequence and a whole character:
  // writes the rest of a control sequence (ESC [ ... final byte) or of a character's UTF-8 that
  // the stop cut, then tail, giving up on a destination that takes nothing for a second.
  void EndCut(std::string_view tail);

 private:
  static constexpr std::size_t kChunkSize = std::size_t{1} << 17;

  int fd_;
  std::string* into_ = nullptr;
  std::unique_ptr<char[]> buffer_;  // not cleared between uses: only used_ bytes count
  std::size_t capacity_;
  std::size_t used_ = 0;
  std::size_t flushed_ = 0;  // buffer_[0 .. flushed_) has been written out
  int error_ = 0;
  const volatile std::sig_atomic_t* stop_ = nullptr;
  bool stopped_ = false;
  std::string cutRest_;  // what completes the control sequence the stop cut, if it cut one
};

}  // namespace tintwright
