#include "notebook/notebook.h"

// Until the windows' selection tracking, idle work and key routing are
// built, a view's presses, keys and idle passes do nothing.
void Notebook::click(oPoint*) {}
void Notebook::rclick(oPoint*) {}
void Notebook::keystroke(int) {}
void Notebook::asianKeystroke(uint16_t) {}
void Notebook::activate(oPane*) {}
void Notebook::deactivate(oPane*) {}
uint8_t Notebook::background() { return bgmanips() || bggraphs() || bgsaving(); }
uint8_t Notebook::bgmanips() { return 0; }
uint8_t Notebook::bggraphs() { return 0; }
uint8_t Notebook::bgsaving() { return 0; }
