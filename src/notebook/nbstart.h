// How the program enters the notebook layer to open documents: those of
// its command line when it starts, and those a later start hands over to
// it (platform/instance.h).
#pragma once

#include <string>
#include <vector>

class oFilename;

// Opens a document (untitled for stationery, kind 'N'), or a new notebook
// from the template when filename is null.
void oOpenFile(const oFilename* filename, char kind);
// Opens each path (UTF-8) as a document, showing what goes wrong with each;
// a new notebook when there are none.
void OpenDocuments(const std::vector<std::string>& paths);
// Opens the documents later starts handed over since the last call.
void ServeOpenRequests();
// The documents of the command line: every argument not starting with
// "-", as an absolute path.
std::vector<std::string> DocumentArguments(int argc, char** argv);
