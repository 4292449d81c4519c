#include "cli/OutputWriter.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace tintwright {

namespace {

// Where written ends inside a control sequence (ESC [, parameters, then a final byte from @ to
// ~) or inside a character's UTF-8, the rest of it from unwritten, which follows it; empty
// where it ends on a whole one. The tool writes each sequence and letter in one piece, so a
// cut one starts among the last bytes written and ends among the next.
std::string CutSequenceRest(std::string_view written, std::string_view unwritten) {
  constexpr std::size_t kLongestSequence = 64;
  // A character cut after its lead byte or some of its continuation bytes.
  std::size_t continuations = 0;
  while (continuations < 3 && continuations < written.size() &&
         (static_cast<unsigned char>(written[written.size() - 1 - continuations]) & 0xC0) == 0x80) {
    ++continuations;
  }
  if (continuations < written.size()) {
    const auto lead = static_cast<unsigned char>(written[written.size() - 1 - continuations]);
    const std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    if (length > continuations + 1) {
      const std::size_t missing = std::min(length - continuations - 1, unwritten.size());
      return std::string(unwritten.substr(0, missing));
    }
  }
  const std::size_t from = written.size() > kLongestSequence ? written.size() - kLongestSequence : 0;
  const std::size_t escape = written.rfind('\x1b');
  if (escape == std::string_view::npos || escape < from) return {};
  const std::string_view started = written.substr(escape + 1);
  const auto ends = [](char c) { return c >= '@' && c <= '~'; };
  if (!started.empty() && (started.front() != '[' || std::any_of(started.begin() + 1, started.end(), ends))) return {};
  std::size_t at = started.empty() ? 1 : 0;  // an ESC alone still needs its '['
  while (at < unwritten.size() && at < kLongestSequence && !ends(unwritten[at])) ++at;
  return at < unwritten.size() ? std::string(unwritten.substr(0, at + 1)) : std::string();
}

}  // namespace

OutputWriter::OutputWriter(int fd) : fd_(fd), buffer_(new char[2 * kChunkSize]), capacity_(2 * kChunkSize) {}

OutputWriter::OutputWriter(std::string& into) : OutputWriter(-1) { into_ = &into; }

char* OutputWriter::Reserve(std::size_t size) {
  if (capacity_ - used_ < size) {
    Flush();
    used_ = flushed_ = 0;
    if (capacity_ < size) {  // a line longer than the buffer: it grows, and stays grown
      buffer_.reset(new char[size]);
      capacity_ = size;
    }
  }
  return buffer_.get() + used_;
}

void OutputWriter::Write(std::string_view bytes) {
  char* room = Reserve(bytes.size());
  std::memcpy(room, bytes.data(), bytes.size());
  Commit(room + bytes.size());
}

bool OutputWriter::Flush() {
  if (into_ != nullptr) {
    into_->append(buffer_.get() + flushed_, used_ - flushed_);
    flushed_ = used_;
    return true;
  }
  while (error_ == 0 && !stopped_ && flushed_ < used_) {
    if (stop_ != nullptr && *stop_ != 0) {
      stopped_ = true;
      cutRest_ = CutSequenceRest({buffer_.get(), flushed_}, {buffer_.get() + flushed_, used_ - flushed_});
      break;
    }
    const ssize_t wrote = write(fd_, buffer_.get() + flushed_, used_ - flushed_);
    if (wrote >= 0) {
      flushed_ += static_cast<std::size_t>(wrote);
    } else if (errno != EINTR) {
      error_ = errno;
    }
  }
  flushed_ = used_;  // after a failure or a stop the rest is dropped
  return error_ == 0;
}

void OutputWriter::EndCut(std::string_view tail) {
  if (into_ != nullptr) {
    into_->append(tail);
    return;
  }
  const std::string end = cutRest_ + std::string(tail);
  for (std::size_t done = 0; done < end.size();) {
    pollfd output{fd_, POLLOUT, 0};
    const int ready = poll(&output, 1, 1000);
    if (ready == 0 || (ready < 0 && errno != EINTR)) return;
    if (ready < 0) continue;
    const ssize_t wrote = write(fd_, end.data() + done, end.size() - done);
    if (wrote > 0)
      done += static_cast<std::size_t>(wrote);
    else if (wrote < 0 && errno != EINTR && errno != EAGAIN)
      return;
  }
}

}  // namespace tintwright
