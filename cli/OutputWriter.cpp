#include "cli/OutputWriter.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace tintwright {

OutputWriter::OutputWriter(int fd)
    : fd_(fd), buffer_(new char[2 * kChunkSize]), capacity_(2 * kChunkSize) {}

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
  while (error_ == 0 && flushed_ < used_) {
    const ssize_t wrote = write(fd_, buffer_.get() + flushed_, used_ - flushed_);
    if (wrote >= 0) {
      flushed_ += static_cast<std::size_t>(wrote);
    } else if (errno != EINTR) {
      error_ = errno;
    }
  }
  flushed_ = used_;  // after a failure the rest is dropped
  return error_ == 0;
}

}  // namespace tintwright
