/*
 * Keeps one program-wide table in which a family's id is its index, so ids count up from 0 until
 * initFamTab empties it. Registration does not look for duplicates: a name registered twice takes
 * two ids, and getFamID finds the lower.
 */
#include "eqedit/familytable.h"

#include <string>
#include <vector>

#include "base/error.h"

namespace {
struct FamilyEntry {
  char mapping;
  std::string name;
};
std::vector<FamilyEntry>& famtab() {
  static std::vector<FamilyEntry> table;
  return table;
}
}  // namespace

void initFamTab() { famtab().clear(); }

int getFamID(const char* famname) {
  const std::vector<FamilyEntry>& table = famtab();
  for (size_t id = 0; id < table.size(); ++id) {
    if (table[id].name == famname) return static_cast<int>(id);
  }
  return -1;
}

int registerFamID(const char* famname, char mapping) {
  std::vector<FamilyEntry>& table = famtab();
  // Tested before the push, so the 50th family still enters, as id 49.
  if (table.size() >= kMaxBlockFamilies) oError(kErrTooManyFamilies);
  table.push_back({mapping, famname});
  return static_cast<int>(table.size()) - 1;
}

// The returned name points into the table, so use it before the next registration or clearing; on
// false neither output is written.
bool lookupFamID(int famid, const char** familyname, char* mapping) {
  const std::vector<FamilyEntry>& table = famtab();
  if (famid < 0 || famid >= static_cast<int>(table.size())) return false;
  *familyname = table[famid].name.c_str();
  *mapping = table[famid].mapping;
  return true;
}
