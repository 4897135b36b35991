#include "output/commands.h"

#include "base/error.h"

void DoPageSetup() { oError(kErrUnimplemented); }
void PrintNotebook(Notebook*) { oError(kErrUnimplemented); }
void DoCopyHTMLEmbedder() { oError(kErrUnimplemented); }
void GenerateEPSPICT(char) { oError(kErrUnimplemented); }
void DoGenerateVRML() { oError(kErrUnimplemented); }
