// Putting a downloaded archive of starter notebooks in place.
//
// The zip archive is unpacked into a fresh hidden folder inside the user
// folder, refusing the whole archive at the first entry that is no plain
// file or folder (links among them) or whose name is absolute or holds a
// ".." part. Only after the whole archive unpacked well are the folders
// turned: an older "Starters-old" is removed, "Starters" becomes
// "Starters-old" and the new folder becomes "Starters". The new folder is
// the archive's top folder "Starters" when it has one (beside it other
// entries are dropped), else everything the archive holds. An archive of
// more than 4000 entries is refused before anything is unpacked, and so is
// one whose entries say they unpack to more than 256 MiB, or to more than
// a hundred times the archive's own size once past 1 MiB; the same sizes
// bound what is really unpacked, whatever the entries said. Any failure
// leaves "Starters" as it was and removes what was unpacked.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

constexpr const char* kOldStartersName = "Starters-old";

constexpr int16_t kErrArchiveUnreadable = 13425;  // not a zip archive, or a damaged one
constexpr int16_t kErrArchiveEntry = 13426;       // an entry that may not be unpacked
constexpr int16_t kErrStartersPlace = 13427;      // the folders could not be written or turned
constexpr int16_t kErrArchiveEntries = 13430;     // more entries than an archive may hold
constexpr int16_t kErrArchiveTooLarge = 13431;    // more bytes unpacked than an archive may give
constexpr int16_t kErrArchiveExpands = 13432;     // far more bytes unpacked than the archive holds

// A new hidden file in the folder for downloading the archive of that
// name into, open for writing and reading: "." and the name, ".part-" and
// six letters or digits. Null when it cannot be made; else *path is its
// path.
FILE* oNewArchiveFile(const std::string& folder, const std::string& name, std::string* path);

// Unpacks the zip archive read from the open file (from its start) into
// the folder into, which exists and is empty. 0 or an error code; on
// failure the folder may hold part of the archive.
int16_t oUnpackZip(int archiveFd, const std::string& into);

// Unpacks the archive aside in the user folder and turns the folders as
// above; 0 or an error code.
int16_t oInstallStarters(int archiveFd, const std::string& userFolder);
