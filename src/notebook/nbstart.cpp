#include "notebook/nbstart.h"

#include <filesystem>

#include "base/error.h"
#include "base/errordialog.h"
#include "base/filekinds.h"
#include "base/filename.h"
#include "notebook/nbfiles.h"
#include "notebook/nbwindow.h"
#include "platform/instance.h"

namespace {
constexpr int16_t kErrFileNotFound = -43;

void openPath(const std::string& path) {
  oFilename file;
  if (!oFilenameFromPath(path, &file)) {
    oErrorAuxString(path.c_str());
    oErrorDialog(kErrFileNotFound);
    oDropError();
    return;
  }
  const int16_t code = oPROTECT(oOpenFile(&file, oGetFileType(file)));
  if (!code) return;
  oErrorDialog(code);
  oDropError();
}
}  // namespace

void oOpenFile(const oFilename* filename, char kind) {
  if (filename) OpenFileView(filename, kind == 'N');
  else OpenDefaultFiles();
}

void OpenDocuments(const std::vector<std::string>& paths) {
  if (paths.empty()) {
    const int16_t code = oPROTECT(oOpenFile(nullptr, 0));
    if (code) {
      oErrorDialog(code);
      oDropError();
    }
    return;
  }
  for (const std::string& path : paths) openPath(path);
}

std::vector<std::string> DocumentArguments(int argc, char** argv) {
  std::vector<std::string> paths;
  for (int i = 1; i < argc; ++i) {
    if (argv[i][0] == '-') continue;
    std::error_code failed;
    const std::filesystem::path path = std::filesystem::absolute(argv[i], failed);
    paths.push_back(failed ? std::string(argv[i]) : path.lexically_normal().string());
  }
  return paths;
}

void ServeOpenRequests() {
  for (const std::string& path : oTakeOpenRequests()) openPath(path);
}
