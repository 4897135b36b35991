// File names: a name is one path component in the path it forms, or it is
// refused; a path read into a file name forms the same path again; an
// empty name is the folder itself.
#include <string>

#include "base/error.h"
#include "base/filename.h"
#include "base/macroman.h"
#include "fuzz/support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  StartFuzzRuntime();
  InputScope scope;
  const std::string name(reinterpret_cast<const char*>(data), size);
  oFilename folder;
  mConvertNSPathToFilename(FuzzFolder(), &folder, "");
  oFilename file;
  oConstructFilename(&file, &folder, name.c_str(), nullptr);
  std::string path;
  const int16_t code = oPROTECT(path = oFilenameToPath(file));
  if (code == 0 && file.get_name().empty()) {
    FUZZ_CHECK(path == oFilenameToPath(folder));  // the folder itself
  } else if (code == 0) {
    const std::string prefix = oFilenameToPath(folder);
    FUZZ_CHECK(path.compare(0, prefix.size(), prefix) == 0);
    const std::string leaf = path.substr(prefix.size());
    FUZZ_CHECK(!leaf.empty() && leaf != "/." && leaf != "/.." && leaf.find('/', 1) == std::string::npos);
    FUZZ_CHECK(leaf.substr(1) == oMacRomanToUtf8(file.get_name()));
    oFilename again;
    FUZZ_CHECK(oFilenameFromPath(path, &again));
    FUZZ_CHECK(oFilenameToPath(again) == path);
  } else {
    oDropError();
    FUZZ_CHECK(code == kErrBadName || code == kErrNameTooLong);
  }
  return 0;
}
