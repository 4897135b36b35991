// The PostScript pass-through of a print job whose pages are the
// program's own PostScript (a PostScript file; platform/printfile.cpp):
// each page's sections lie between "%%BeginDocument: page" and
// "%%EndDocument", so that readers of the document's structure see only
// its pages.
#pragma once

#include <cstdint>

struct oPrintJob;

// Whether the job's pages are PostScript text rather than drawn on its
// surfaces.
bool oPrintJobTakesPostScript(const oPrintJob* job);
// A section of the page opened, text (CR or LF line ends, written as LF)
// added to the page, the section closed.
void oPrintPostScriptBegin(oPrintJob* job);
void oPrintPostScriptData(oPrintJob* job, const char* text, int32_t length);
void oPrintPostScriptEnd(oPrintJob* job);
