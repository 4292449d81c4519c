#include "window/RuntimeFolder.h"

#include <unistd.h>

#include <cstdlib>
#include <vector>

namespace tintwright {

StartRuntimeFolder::StartRuntimeFolder() {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (runtime != nullptr && *runtime != '\0') return;
  wasSet_ = runtime != nullptr;
  const char* temporary = std::getenv("TMPDIR");
  std::string pattern =
      std::string(temporary != nullptr && *temporary != '\0' ? temporary : "/tmp") + "/tintwright-XXXXXX";
  std::vector<char> path(pattern.begin(), pattern.end());
  path.push_back('\0');
  if (mkdtemp(path.data()) == nullptr) return;  // then Qt falls back on its own folder
  folder_ = path.data();
  setenv("XDG_RUNTIME_DIR", folder_.c_str(), 1);
}

StartRuntimeFolder::~StartRuntimeFolder() {
  if (folder_.empty()) return;
  rmdir(folder_.c_str());  // only while empty: what another put there is not the program's to remove
  if (wasSet_) {
    setenv("XDG_RUNTIME_DIR", "", 1);
  } else {
    unsetenv("XDG_RUNTIME_DIR");
  }
}

}  // namespace tintwright
