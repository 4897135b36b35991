// Reading a document, or pasted text in its form. The reader parses no
// expression: every byte outside a record is typed at every selected place
// through the typing path, as a person would type it, while the records
// ("~" and a letter, then fields) make props, select where the next text
// goes and set fields. Reading works at every selected place at once; each
// place keeps the container its props go into and where reading started.
#pragma once

#include <cstdint>

#include "base/zone.h"
#include "expr/selection.h"
#include "notebook/notebook.h"

class Notebook;
class oIStream;
struct Obj;

// What each reading place keeps, by the index of its selection entry.
extern Obj** rTheory[kMaxSelItems + 1];       // the container its props go into
extern int32_t rStartIndex[kMaxSelItems + 1];  // the slot where reading started in it
extern uint8_t rStartLevels[kMaxSelItems + 1];  // the outline level after which it started
extern uint8_t rTheoryLevel[kMaxSelItems + 1];  // case theories it is inside
// The place being served.
extern int32_t rWhichSel;
// Cleared by the end record.
extern bool StillReading;
// Set while a whole document is read (ReadInObj); pasted text may open no
// locked section.
extern bool ReadingDocument;

// The reading loop over getstream at the active notebook's selection.
void InterpText();
// One record at every selected place; at one place.
void InterpEscape();
void Interp1Escape(Sel* sel);
// Reads the text (which need not end in a zero byte) at the active
// notebook's selection as a piece of a document, as pasting reads it: from
// a stream of its own, in the document's typing mode. However the reading
// ends, the input stream, the typing mode and the version rules (the older
// precedences among them) that a version record in the text put in force
// are as before; an error of the reading is passed on after that.
void ReadPastedText(const char* data, int32_t size);
// Reads getstream into the active notebook at its selection with the
// document's typing mode, then applies the settings read and lays the
// notebook out afresh; the version rules end with it, error or not.
void ReadInObj();

// What the head of a document tells: from the window record the window's
// zone on the screen, its scroll position and the extents of what it
// shows; from the saver records of older documents the saver's name and
// e-mail (empty without them).
struct DocumentWindow {
  oZone zone;
  oPoint scroll;
  oPoint extent;
  char saverName[kSaverNameSize] = "";
  char saverEMail[kSaverNameSize] = "";
};
// The head of a document on getstream, up to and including the window
// record: 13340 for an empty document; 13136 when it has no version or
// window record.
void ReadDocumentHead(DocumentWindow* window);
void ReadWinInfo(DocumentWindow* window);

// Opens a document: reads the stream (which the caller closes) into nb,
// which becomes the active notebook, with the main theory as the reading
// place. With the Option flag (ReadingWithOption) a damaged document keeps
// what was read before the damage; otherwise its error is raised with the
// byte where reading stopped as the error's extra text. nb is left
// unchanged-marked.
void ReadDocument(Notebook* nb, oIStream* in, DocumentWindow* window);
