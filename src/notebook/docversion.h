// Versions of documents: the program's own, written in every document's
// version record, and the rules by which a document's version decides how
// it is read.
#pragma once

#include <cstdint>
#include <string>

// The version text of the program: the digits of general string 628 and
// what follows its fifth character, up to a blank ("3.1.2b4 x" gives
// "312b4").
std::string ProgramVersionText();
// 100, 10 and 1 times those three digits.
int32_t ProgramVersionNumber();

// The version of the document being read, and what it implies.
extern int16_t VersionReadIn;
extern bool Version100;   // exactly 100
extern bool Version110;   // 110 or less
extern bool Version150;   // 150 or less: the older operator precedences

// Reads the version and minimum reader numbers of a version record from
// getstream; shows 13337 when the document needs a newer program and 13338
// when it is too old (reading goes on), and puts the older precedences in
// force for documents of 150 or less.
void ReadVersion();
// Ends what ReadVersion set for one document.
void ForgetVersion();

// The version rules in force, kept where a reading may change them and
// put back after it.
struct VersionRules {
  int16_t readIn = VersionReadIn;
  bool v100 = Version100;
  bool v110 = Version110;
  bool v150 = Version150;
};
void PutBackVersion(const VersionRules& rules);
