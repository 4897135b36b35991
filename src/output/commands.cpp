#include "output/commands.h"

#include "base/error.h"

void DoCopyHTMLEmbedder() { oError(kErrUnimplemented); }
void GenerateEPSPICT(char) { oError(kErrUnimplemented); }
void DoGenerateVRML() { oError(kErrUnimplemented); }
