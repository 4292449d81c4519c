#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace tintwright {

// Gathers output and writes it to a file descriptor in large pieces with write(2). The first
// failed write is kept and everything after it dropped, so that the caller can stop and say why.
class OutputWriter {
 public:
  explicit OutputWriter(int fd);

  // Where output is appended; call Wrote() after appending.
  std::string& Buffer() { return buffer_; }
  void Wrote() {
    if (buffer_.size() >= kChunkSize) Flush();
  }
  void Write(std::string_view bytes) {
    buffer_.append(bytes);
    Wrote();
  }
  // Writes out everything gathered. False once any write has failed.
  bool Flush();
  bool Failed() const { return error_ != 0; }
  // The errno of the first failed write, 0 if none.
  int Error() const { return error_; }

 private:
  static constexpr std::size_t kChunkSize = std::size_t{1} << 16;

  int fd_;
  std::string buffer_;
  int error_ = 0;
};

}  // namespace tintwright
