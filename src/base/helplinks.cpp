/*
 * Opens help topics and sorts the program's language into a category. A topic goes to its local
 * page when the help folder exists and the page's real path stays inside it, else to an address
 * put together from resource messages. The category comes from the first two letters of the
 * language code, looked up in lists of letter pairs, and is kept in oglcans until it is forgotten.
 */
#include "base/helplinks.h"

#include <string>

#include "base/backend.h"
#include "base/error.h"
#include "base/filekinds.h"
#include "base/filename.h"
#include "base/percent.h"
#include "base/specialfolders.h"
#include "base/surf.h"

namespace {
constexpr const char* rlangs = "cnengbidms";
constexpr const char* wlangs = "ptesfritdedagagdnotlbzqb";
constexpr const char* alangs = "chkozhth";
constexpr const char* xlangs = "elruhusl";

// 0 means not yet computed; oglc returns only letters, so it cannot be mistaken for a result.
char oglcans = 0;

std::string message(int32_t n) {
  const char* text = oGetString(n);
  return text ? text : "";
}


// For example "7.2 [b1]" becomes "7.2__b1_".
std::string versionForQuery(std::string version) {
  for (char& c : version) {
    if (c == ' ' || c == '[' || c == ']') c = '_';
  }
  return version;
}

std::string helpAddress(const char* topic) {
  const std::string version = message(kVersionMessage);
  return message(kHelpServerMessage) + version.substr(0, 3) + "/?type=" + oPercentEncoded(topic, "") +
         "&lang=" + oPercentEncoded(message(kLanguageMessage).substr(0, 2), "") +
         "&ver=" + oPercentEncoded(versionForQuery(version), "");
}
// The slash test keeps "/a/help2" from counting as inside "/a/help"; the folder itself does not
// count either.
bool liesInside(const std::string& path, const std::string& folder) {
  return path.size() > folder.size() && path.compare(0, folder.size(), folder) == 0 && path[folder.size()] == '/';
}

// True when the page's real path lies inside the help folder's: the page's
// own when it exists (links followed), else its folder's with its name.
bool pageInsideHelp(const oFilename& page, const oFilename& helpFolder) {
  std::string pagePath, helpPath;
  if (oPROTECT({
        pagePath = oFilenameToPath(page);
        helpPath = oFilenameToPath(helpFolder);
      })) {
    // A filename that cannot be made into a path counts as outside, and the topic then goes to the
    // server.
    oDropError();
    return false;
  }
  oBackend& backend = oGetBackend();
  std::string help, real;
  if (!backend.canonicalFolder(helpPath, &help)) return false;
  if (backend.canonicalPath(pagePath, &real)) return liesInside(real, help);
  return backend.canonicalFolder(oPathFolder(pagePath), &real) && liesInside(real + "/" + oPathLeaf(pagePath), help);
}
}  // namespace

// A topic whose page would lie outside the local help folder (through a
// link, or a name such as "..") goes to the help server instead.
bool oSurfZelkovar(const char* typestr) {
  oFilename help;
  oGetPrefsFilename(&help, "trovisk");
  if (oGetFileType(help) == 'd') {
    oFilename page = help;
    oGetSubDirectoryFilename(&page, "trovisk");
    oGetSubDirectoryFilename(&page, typestr);
    oConstructFilename(&page, &page, "index.html", nullptr);
    if (pageInsideHelp(page, help)) return oFileSurfTo(&page) != 0;
  }
  return oWebSurfTo(helpAddress(typestr).c_str()) != 0;
}

char oGetLanguageCategory() {
  if (oglcans == 0) oglcans = oglc();
  return oglcans;
}

void oForgetLanguageCategory() { oglcans = 0; }

// The first matching list decides: "en" gives 'r' and "zh" gives 'a'. An unlisted, short or
// missing code gives 'w'.
char oglc() {
  const std::string code = message(kLanguageMessage);
  if (izin(code.c_str(), rlangs)) return 'r';
  if (izin(code.c_str(), wlangs)) return 'w';
  if (code.compare(0, 2, "ja") == 0) return 'j';
  if (izin(code.c_str(), alangs)) return 'a';
  if (izin(code.c_str(), xlangs)) return 'x';
  return 'w';
}

bool izin(const char* langcode, const char* list) {
  if (!langcode[0] || !langcode[1]) return false;
  // Steps by whole pairs, so "ne" does not match across the two pairs of "cnen".
  for (const char* pair = list; pair[0] && pair[1]; pair += 2) {
    if (pair[0] == langcode[0] && pair[1] == langcode[1]) return true;
  }
  return false;
}
