/*
 * Turns a document's version record into the globals that steer its reading, and checks it against
 * the program's own version, taken from a message text. ReadVersion sets the flags and the
 * operator precedences together. ForgetVersion or PutBackVersion has to follow, or later text is
 * read by the rules of that document.
 */
#include "notebook/docversion.h"

#include "base/error.h"
#include "base/errordialog.h"
#include "expr/construct.h"
#include "notebook/fields.h"

int16_t VersionReadIn = 0;
bool Version100 = false;
bool Version110 = false;
bool Version150 = false;

namespace {
constexpr int32_t kVersionMessage = 628;
constexpr int16_t kErrNeedsNewerProgram = 13337;
constexpr int16_t kErrDocumentTooOld = 13338;
// Documents before version 200 carry no minimum reader number.
constexpr int16_t kReaderOfOldDocuments = 163;

// A position past the end counts as 0, so a missing message gives program number 0.
int digitAt(const std::string& text, size_t i) { return i < text.size() ? text[i] - '0' : 0; }

std::string versionString() {
  const char* text = oGetString(kVersionMessage);
  return text ? text : "";
}
}  // namespace

std::string ProgramVersionText() {
  const std::string version = versionString();
  if (version.size() < 5) return "";
  const std::string text = std::string{version[0], version[2], version[4]} + version.substr(5);
  return text.substr(0, text.find(' '));
}

int32_t ProgramVersionNumber() {
  const std::string version = versionString();
  return 100 * digitAt(version, 0) + 10 * digitAt(version, 2) + digitAt(version, 4);
}

void ReadVersion() {
  const int16_t version = GetLeadingShort(0, 4000);
  const int16_t minimumReader = version >= 200 ? GetShort(0, 999) : kReaderOfOldDocuments;
  const int32_t program = ProgramVersionNumber();
  // Both numbers must exceed the program's: with program 312, a document of version 320 whose
  // minimum reader is 200 raises nothing.
  if (version > program && minimumReader > program) oErrorDialog(kErrNeedsNewerProgram);
  if (version <= 99) oErrorDialog(kErrDocumentTooOld);
  VersionReadIn = version;
  Version100 = version == 100;
  Version110 = version <= 110;
  Version150 = version <= 150;
  RetroGradePrecedence(Version150);
}

void ForgetVersion() {
  // VersionReadIn keeps its last value; only the flags and the precedences are reset.
  Version100 = Version110 = Version150 = false;
  RetroGradePrecedence(false);
}

void PutBackVersion(const VersionRules& rules) {
  VersionReadIn = rules.readIn;
  Version100 = rules.v100;
  Version110 = rules.v110;
  Version150 = rules.v150;
  RetroGradePrecedence(Version150);
}
