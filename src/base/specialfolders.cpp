#include "base/specialfolders.h"

#include <string>

#include "base/filekinds.h"
#include "platform/folders.h"
#include "platform/fsys.h"
#include "platform/macroman.h"
#include "platform/resources.h"

namespace {
std::string userFolder() { return oUserDataFolderPath() + "/" + kUserFolderName; }
std::string defaultUserFolder() { return oResourceFolder() + "/" + kUserFolderName; }

// The entry of an existing folder; for a missing folder the full path as
// the name of a file name without folder.
void nameInFolder(const std::string& folderPath, std::string_view entry, oFilename* filename) {
  oFilename named;
  std::string missing;
  const std::string full = folderPath + (entry.empty() ? "" : "/" + oMacRomanToUtf8(entry));
  if (oPathIsFolder(folderPath)) {
    mConvertNSPathToFilename(folderPath, &named, entry);
  } else if (oUtf8ToMacRoman(full, &missing)) {
    named.set_name(missing);
  }
  *filename = named;
}

bool matchesByType(const oFilename& entry, bool isFolder, char type) {
  const oMacType wanted = mGetMacType(type);
  if (isFolder) return wanted == kFolderType;
  oMacType actual;
  bool stationery;
  return mGetMacFileType(entry.vRefNum, entry.parID, entry.get_name(), &actual, &stationery) && actual == wanted;
}

// The kind's default ending in exact case, or any name for kinds without
// one; never a name that begins with ".".
bool matchesByEnding(const std::string& name, char type) {
  const std::string ending = getEndingForType(type);
  if (name.empty() || name[0] == '.') return false;
  return ending == "." ||
         (name.size() >= ending.size() && name.compare(name.size() - ending.size(), ending.size(), ending) == 0);
}
}  // namespace

void oGetPrefsFilename(oFilename* filename, std::string_view basename) {
  const std::string user = userFolder();
  if (oPathExists(defaultUserFolder()) && !oPathExists(user)) {
    oMakeFolders(oPathFolder(user));
    oCopyPath(defaultUserFolder(), user);
  }
  nameInFolder(user, basename, filename);
}

void oGetNewNotebook(oFilename* filename) {
  const std::string user = userFolder();
  const std::string templatePath = user + "/" + kTemplateName;
  if (!oPathExists(templatePath)) {
    if (!oPathExists(user)) oMakeFolders(user);
    const std::string defaultTemplate = defaultUserFolder() + "/" + kTemplateName;
    if (oPathExists(defaultTemplate)) oCopyPath(defaultTemplate, templatePath);
  }
  nameInFolder(user, kTemplateName, filename);
}

void oGetStarterDirectory(oFilename* filename) {
  const std::string starters = userFolder() + "/" + kStartersName;
  if (!oPathExists(starters)) oCopyPath(defaultUserFolder() + "/" + kStartersName, starters);
  nameInFolder(starters, "", filename);
}

void oGetEditStarters(oFilename* filename) { oGetStarterDirectory(filename); }

void oGetDesktopFilename(oFilename* filename) { nameInFolder(oDesktopFolderPath(), "", filename); }

void oGetVoskTextCat(oFilename* filename) { nameInFolder(oResourceFolder(), "VoskText.cat", filename); }

std::vector<oFilename> oGetAllFiles(const oFilename& folder, char type) {
  std::vector<oFilename> listed;
  std::string path;
  if (!folder.exists() || !oPathIsFolder(path = oFilenameToPath(folder))) return listed;
  oVisitFolder(path, [&](const oFolderEntry& found) {
    oFilename entry;
    std::string name;
    if (oUtf8ToMacRoman(found.name, &name)) {
      mConvertNSPathToFilename(path, &entry, name);
      if (matchesByType(entry, found.isFolder, type) || matchesByEnding(name, type)) listed.push_back(entry);
    }
    return listed.size() < kMaxListedFiles;
  });
  return listed;
}
