#include "notebook/notebook.h"

// Until the windows' selection tracking and idle work are built, a view's
// presses and idle passes do nothing.
void Notebook::click(oPoint*) {}
void Notebook::rclick(oPoint*) {}
void Notebook::asianKeystroke(uint16_t) {}
void Notebook::activate(oPane*) {}
void Notebook::deactivate(oPane*) {}
uint8_t Notebook::background() { return bgmanips() || bggraphs() || bgsaving(); }
uint8_t Notebook::bgmanips() { return 0; }
uint8_t Notebook::bggraphs() { return 0; }
uint8_t Notebook::bgsaving() { return 0; }
