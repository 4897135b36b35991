#include "notebook/manipulate.h"

#include "base/error.h"
#include "layout/usercommand.h"
#include "numeric/calculate.h"

// Until SingleManipulate is built the manipulations report that they are
// not available yet.
void DoTransform() { oError(kErrUnimplemented); }
void DoCalculate() { oError(kErrUnimplemented); }

void DoRoundIt() { tUserCommand(kCmdRoundIt, 0); }
void DoRoundItUp() { tUserCommand(kCmdRoundItUp, 0); }
void DoRoundItDown() { tUserCommand(kCmdRoundItDown, 0); }
void DoGetRealPart() { tUserCommand(kCmdGetRealPart, 0); }
void DoGetImagPart() { tUserCommand(kCmdGetImagPart, 0); }
void DoGetComplexConjugate() { tUserCommand(kCmdGetComplexConjugate, 0); }
