#include "base/zone.h"
#include "notebook/notebook.h"

// The arrow without help, good for the whole view, until the cursor shapes
// of the notebook's parts are built.
void Notebook::cursor(oPoint*, int* newcurs, int32_t* newhelp, oZone*, int32_t, int32_t) {
  *newcurs = 0;
  *newhelp = 0;
}
