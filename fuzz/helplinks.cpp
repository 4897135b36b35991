// Help links: whatever the topic, the page opened lies inside the local help
// folder by its real path, or the topic goes to the help server. The help
// folder holds a topic, a link to another topic and links that lead out.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "base/helplinks.h"
#include "base/surf.h"
#include "fuzz/support.h"
#include "platform/resources.h"

namespace {
namespace fs = std::filesystem;

std::vector<std::string> launched;

void write(const fs::path &path, const std::string &text) {
  fs::create_directories(path.parent_path());
  std::ofstream(path) << text;
}

// A user folder with the help folder, and the texts of version, language
// and server; once a process.
const fs::path &helpFolder() {
  static const fs::path help = [] {
    const fs::path home = FuzzFolder() + "/home";
    setenv("HOME", home.c_str(), 1);
    setenv("XDG_DATA_HOME", (home / "data").c_str(), 1);
    const fs::path folder = home / "data/Zelkovar/trovisk";
    write(folder / "faq/index.html", "");
    write(home / "outside/index.html", "");
    write(home / "data/Zelkovar/secret/index.html", "");
    fs::create_directory_symlink(folder / "faq", folder / "again");
    fs::create_directory_symlink(home / "outside", folder / "out");
    fs::create_directory_symlink(home / "data/Zelkovar/secret", folder / "up");
    fs::create_directories(folder / "page");
    fs::create_symlink(home / "outside/index.html", folder / "page/index.html");
    write(home / "texts.rsrc", "messages 256\n  592 \"en\"\n  628 \"1.0\"\n  "
                               "640 \"https://help.example/\"\nend\n");
    std::string error;
    if (!oOpenResourceFile((home / "texts.rsrc").string(), &error))
      FuzzFailure(__FILE__, __LINE__, error.c_str());
    oSetLaunchRecorder([](const std::string &uri) {
      launched.push_back(uri);
      return true;
    });
    return fs::canonical(folder);
  }();
  return help;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  StartFuzzRuntime();
  const fs::path &help = helpFolder();
  InputScope scope;
  const std::string topic(reinterpret_cast<const char *>(data), size);
  launched.clear();
  oSurfZelkovar(topic.c_str());
  FUZZ_CHECK(launched.size() == 1);
  const std::string &uri = launched[0];
  if (uri.compare(0, 8, "https://") == 0)
    return 0;
  FUZZ_CHECK(uri.compare(0, 7, "file://") == 0);
  std::error_code error;
  fs::path page = fs::weakly_canonical(uri.substr(7), error);
  FUZZ_CHECK(!error);
  const std::string inside = help.string() + "/";
  FUZZ_CHECK(page.string().compare(0, inside.size(), inside) == 0);
  return 0;
}
