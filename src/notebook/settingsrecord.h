// The settings record "~f" of a document: the notebook's Prefs as a fixed
// sequence of fields, some of them placeholders "?", and the reader that
// fills what older documents do not carry with defaults.
#pragma once

struct Prefs;

// Writes the record to putstream.
void WriteOutPrefs(const Prefs* prefs);
// The printout header: the expression font's character mapping letter,
// then the header in double quotes with every byte outside 32-127, the
// backslash and the double quote as a backslash and two letters.
void WriteOutPrintHeader(const Prefs* prefs);
// Reads the fields after the record's letter from getstream into prefs,
// up to the end of the record's last line, and makes its fonts.
void ReadPrefsFields(Prefs* prefs);
void ReadInPrintoutHeader(Prefs* prefs);
