// How the program enters the notebook layer: once early at start-up, to
// open documents (those of its command line when it starts, and those a
// later start hands over to it, platform/instance.h) or print them, and
// when the pictures cached for the screen no longer match it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class oFilename;
struct oOpenAnswer;
struct oOpenRequest;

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
// Starts hearing the requests of later starts: true when this program is
// now the one they reach (false when another one runs, or without a
// runtime folder).
bool mInitAppleEvents();
// Answers an error of a request: its code and message go into the reply
// as the error dialog says it (when there is a reply), and when the error
// decides a later start's request its answer is sent, then the dialog
// shows.
void HandleError(int16_t code, oOpenAnswer* reply);
// Shows the error of a document that did not open though nothing was
// raised (a read error); while it opens for a later start, the error is
// that document's, answered as HandleError answers.
void ReportOpenError(int16_t code);
// A start without documents: a new notebook. The code of its error, or 0.
int16_t MyOpenApp(oOpenAnswer* reply);
// Opens each path (UTF-8) as a document, each in its own error frame: an
// error is answered and dropped, and the next document opens. The code
// of the last document, or 0 when it opened. The last document's error
// answers the request it came with (when there is one) before its dialog.
int16_t MyOpenFile(const std::vector<std::string>& paths, oOpenAnswer* reply, const oOpenRequest* request = nullptr);
// Prints each path's document as oPrintFile does, each in its own error
// frame as MyOpenFile opens them.
int16_t MyPrintFile(const std::vector<std::string>& paths, oOpenAnswer* reply, const oOpenRequest* request = nullptr);
// A quit request: the save question takes the answer given (-1 asks, 1
// saves, 2 does not save) for this quit only, and every window is asked to
// close; a quit refused by a window is no error. Its code, or 0.
int16_t MyQuit(int16_t saveAnswer, oOpenAnswer* reply);
// The documents of the command line, or a new notebook when there are
// none; without a reply.
void OpenDocuments(const std::vector<std::string>& paths);
// The documents of the command line printed; without a reply.
void PrintDocuments(const std::vector<std::string>& paths);
// Serves the requests later starts handed over since the last call (opens
// their documents, a new notebook for a start without any; prints them;
// quits) and answers each start.
void ServeOpenRequests();
// While a dialog waits for its answer, nothing is opened: each later start
// is answered at once that the program is in a dialog (13406).
void TurnAwayOpenRequests();
// The documents of the command line: every argument not starting with
// "-", as an absolute path.
std::vector<std::string> DocumentArguments(int argc, char** argv);
// What the command line asks of the program: its documents opened, or
// printed with "--print", or a quit with "--quit=save", "--quit=discard"
// or "--quit=ask" (the answer the save question takes). False for a quit
// option with any other answer.
bool RequestOfArguments(int argc, char** argv, oOpenRequest* request);
