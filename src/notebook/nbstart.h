// How the program enters the notebook layer: once early at start-up, to
// open documents (those of its command line when it starts, and those a
// later start hands over to it, platform/instance.h) or print them, and
// when the pictures cached for the screen no longer match it.
#pragma once

#include <string>
#include <vector>

class oFilename;

// The notebook layer's first moment, before anything else is set up: it
// has nothing to do then.
void oTheFirstTime();
// Opens a document (untitled for stationery, kind 'N'), or a new notebook
// from the template when filename is null.
void oOpenFile(const oFilename* filename, char kind);
// Opens a document as oOpenFile does, prints its notebook and closes the
// window again; a document whose window was open already is printed from
// it and stays open. Printing's error comes after the window closed. A
// file that opens no window (a catalogue, a web page, a read error) prints
// nothing.
void oPrintFile(const oFilename* filename, char kind);
// Drops the pictures cached for the screen: the palette and every
// notebook are drawn again, their graphs, comments and tables (inside
// case theories too) from scratch.
void oInvalidatePixMaps();
// Opens each path (UTF-8) as a document, showing what goes wrong with each;
// a new notebook when there are none.
void OpenDocuments(const std::vector<std::string>& paths);
// Opens the documents later starts handed over since the last call.
void ServeOpenRequests();
// The documents of the command line: every argument not starting with
// "-", as an absolute path.
std::vector<std::string> DocumentArguments(int argc, char** argv);
