// Printing a notebook: the print command, the drawing of one page with its
// header line, the page set-up command and the print style of the active
// notebook.
#pragma once

#include <cstdint>

class oGraphPort;
class Notebook;

// The page set-up dialog has run since the page markers were last
// computed; a print counts as one, since it paginates again.
extern uint8_t oPageSetupRun;

// oldPrintStyle from the active notebook: pages across when its printHoriz
// is 1.
void SetPrintStyle();
// Prints the notebook, which must be the active one (nothing else is
// printed), through the print dialog, asking dialog 848 first when it prints wider
// than a page across. Whatever happens, the notebook is laid out for the
// screen again afterwards, with its icons, highlight, ports and the
// printing flags as they were.
void PrintNotebook(Notebook* notebook);
// The page callback of the print loop: page (from 1) of the pagination
// drawn on the port, clipped to the page, with its header line.
void DrawOnePage(oGraphPort* port, int32_t page);
// Set-up hook of dialog 848: item 3's format filled with the pages across.
void InitPrintWide();
// The page set-up command; whether the printer takes PostScript.
bool DoPageSetup();
