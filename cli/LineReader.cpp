/*
 * Moves bytes from a descriptor to the sink through one fixed buffer: what Feed leaves unused
 * slides to the front, and the next read fills in behind it. At the end of input, or when a read
 * fails, that remainder is handed on with atEnd set.
 */
#include "cli/LineReader.h"

#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace tintwright {

namespace {
bool IsRegularFile(int fd) {
  struct stat status {};
  return fstat(fd, &status) == 0 && S_ISREG(status.st_mode);
}
}  // namespace

LineReader::LineReader(int fd, ByteSink& lines) : fd_(fd), lines_(lines), regularFile_(fd >= 0 && IsRegularFile(fd)) {}

bool LineReader::ReadSome() {
  if (fd_ < 0) {  // no input at all: it ends at once
    lines_.Feed({}, true);
    return false;
  }
  ssize_t got;
  do {
    if (stop_ != nullptr && *stop_ != 0) return false;
    got = read(fd_, buffer_ + kept_, kBufferSize - kept_);
  } while (got < 0 && errno == EINTR);
  if (got <= 0) {
    if (got < 0) error_ = errno;
    lines_.Feed({buffer_, kept_}, true);
    kept_ = 0;
    return false;
  }
  const std::size_t total = kept_ + static_cast<std::size_t>(got);
  const std::size_t used = lines_.Feed({buffer_, total}, false);
  kept_ = total - used;
  // The tail may overlap its new place, hence memmove. It must stay shorter than the buffer: a
  // read of 0 bytes would return 0 and pass for the end of input.
  std::memmove(buffer_, buffer_ + used, kept_);
  return true;
}

bool LineReader::MoreReady() const {
  if (regularFile_) return true;
  pollfd input{fd_, POLLIN, 0};
  return poll(&input, 1, 0) > 0;
}

bool LineReader::ReadyWithin(int milliseconds) const {
  if (regularFile_ || fd_ < 0) return true;
  pollfd input{fd_, POLLIN, 0};
  const int ready = poll(&input, 1, milliseconds);
  return ready != 0;
}

}  // namespace tintwright
