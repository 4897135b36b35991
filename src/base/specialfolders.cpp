/*
 * Finds the program's special files and folders and hands each back as a file name, filling in
 * missing user items from the defaults in the resource folder on the way. The getters that do so
 * test for the item, make the folders the copy needs, copy, and then let nameInFolder build the
 * result whether or not the copy worked. No path is kept between calls, so the backend is asked
 * afresh each time. oGetAllFiles goes the other way, from a folder to the entries that match a
 * kind.
 */
#include "base/specialfolders.h"

#include <string>

#include "base/backend.h"
#include "base/filekinds.h"
#include "base/macroman.h"

namespace {
std::string userFolder() { return oGetBackend().userDataFolder() + "/" + kUserFolderName; }
std::string defaultUserFolder() { return oGetBackend().resourceFolder() + "/" + kUserFolderName; }

// The entry of an existing folder; for a missing folder the full path as
// the name of a file name without folder.
void nameInFolder(const std::string& folderPath, std::string_view entry, oFilename* filename) {
  oFilename named;
  std::string missing;
  const std::string full = folderPath + (entry.empty() ? "" : "/" + oMacRomanToUtf8(entry));
  // Only the folder is tested, so an entry missing from an existing folder still gets its ordinary
  // name. A full path that Mac Roman cannot express leaves the file name as constructed.
  if (oGetBackend().pathIsFolder(folderPath)) {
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
  // actual has no initial value, so it may be compared only after the lookup has succeeded.
  return mGetMacFileType(entry.vRefNum, entry.parID, entry.get_name(), &actual, &stationery) && actual == wanted;
}

// The kind's default ending in exact case, or any name for kinds without
// one; never a name that begins with ".".
bool matchesByEnding(const std::string& name, char type) {
  const std::string ending = getEndingForType(type);
  if (name.empty() || name[0] == '.') return false;
  // The length test keeps the subtraction from wrapping round. With the ending ".vsk", "Note.vsk"
  // is compared from position 8 - 4 = 4.
  return ending == "." ||
         (name.size() >= ending.size() && name.compare(name.size() - ending.size(), ending.size(), ending) == 0);
}
}  // namespace

void oGetPrefsFilename(oFilename* filename, std::string_view basename) {
  const std::string user = userFolder();
  if (oGetBackend().pathExists(defaultUserFolder()) && !oGetBackend().pathExists(user)) {
    // Only the parent is made here; the copy brings the user folder itself.
    oGetBackend().makeFolders(oPathFolder(user));
    oGetBackend().copyPath(defaultUserFolder(), user);
  }
  nameInFolder(user, basename, filename);
}

void oGetNewNotebook(oFilename* filename) {
  const std::string user = userFolder();
  const std::string templatePath = user + "/" + kTemplateName;
  if (!oGetBackend().pathExists(templatePath)) {
    // Here the user folder itself is made, and from then on oGetPrefsFilename finds it and copies
    // no defaults.
    if (!oGetBackend().pathExists(user)) oGetBackend().makeFolders(user);
    const std::string defaultTemplate = defaultUserFolder() + "/" + kTemplateName;
    if (oGetBackend().pathExists(defaultTemplate)) oGetBackend().copyPath(defaultTemplate, templatePath);
  }
  nameInFolder(user, kTemplateName, filename);
}

void oGetStarterDirectory(oFilename* filename) {
  const std::string user = userFolder();
  const std::string starters = user + "/" + kStartersName;
  const std::string defaultStarters = defaultUserFolder() + "/" + kStartersName;
  if (!oGetBackend().pathExists(starters) && oGetBackend().pathExists(defaultStarters)) {
    oGetBackend().makeFolders(user);
    oGetBackend().copyPath(defaultStarters, starters);
  }
  nameInFolder(starters, "", filename);
}

void oGetEditStarters(oFilename* filename) { oGetStarterDirectory(filename); }

void oGetDesktopFilename(oFilename* filename) { nameInFolder(oGetBackend().desktopFolder(), "", filename); }

void oGetVoskTextCat(oFilename* filename) {
  nameInFolder(oGetBackend().resourceFolder(), "VoskText.cat", filename);
}

std::vector<oFilename> oGetAllFiles(const oFilename& folder, char type) {
  std::vector<oFilename> listed;
  std::string path;
  if (!folder.exists() || !oGetBackend().pathIsFolder(path = oFilenameToPath(folder))) return listed;
  oGetBackend().visitFolder(path, [&](const oFolderEntry& found) {
    oFilename entry;
    std::string name;
    if (oUtf8ToMacRoman(found.name, &name)) {
      mConvertNSPathToFilename(path, &entry, name);
      // Either test is enough, and the one by ending looks at folders too. Names that Mac Roman
      // cannot express never get here.
      if (matchesByType(entry, found.isFolder, type) || matchesByEnding(name, type)) listed.push_back(entry);
    }
    return listed.size() < kMaxListedFiles;
  });
  return listed;
}
