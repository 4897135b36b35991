// The record of a table prop "~N": its kind, grid and number of values on
// one line, the values one a line, then its name and its info record.
#pragma once

struct Obj;

// Reads the record's fields and values after its letter from getstream:
// a new table, not yet placed, whose name is still to be typed.
Obj** ReadTableRecord();
// Puts the table writer into the text table.
void InstallTableRecordWriter();
