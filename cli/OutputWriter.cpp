#include "cli/OutputWriter.h"

#include <unistd.h>

#include <cerrno>

namespace tintwright {

OutputWriter::OutputWriter(int fd) : fd_(fd) { buffer_.reserve(2 * kChunkSize); }

bool OutputWriter::Flush() {
  std::size_t done = 0;
  while (error_ == 0 && done < buffer_.size()) {
    const ssize_t wrote = write(fd_, buffer_.data() + done, buffer_.size() - done);
    if (wrote >= 0) {
      done += static_cast<std::size_t>(wrote);
    } else if (errno != EINTR) {
      error_ = errno;
    }
  }
  buffer_.clear();
  return error_ == 0;
}

}  // namespace tintwright
