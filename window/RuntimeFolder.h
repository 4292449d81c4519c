#pragma once

#include <string>

namespace tintwright {

// Qt looks into the user's runtime folder once, while the application is made (for the file
// a sandbox puts there). Without XDG_RUNTIME_DIR it makes TMPDIR/runtime-USER for that, says
// so on standard error and leaves the folder behind. While it exists, an object of this class
// puts a folder of its own in that place: made empty, private, removed again with it.
class StartRuntimeFolder {
 public:
  StartRuntimeFolder();  // does nothing when XDG_RUNTIME_DIR names a folder
  ~StartRuntimeFolder();
  StartRuntimeFolder(const StartRuntimeFolder&) = delete;
  StartRuntimeFolder& operator=(const StartRuntimeFolder&) = delete;

 private:
  std::string folder_;   // the folder it made; empty when it made none
  bool wasSet_ = false;  // XDG_RUNTIME_DIR was set, though empty
};

}  // namespace tintwright
