// Dependencies between props: conclusions derived from props that changed
// are derived again.
#pragma once

struct Obj;

// Invalidates the props of a theory (and of its sub-theories) that depend
// on prop; deleting is set when prop is being deleted.
void DQScan(Obj** theory, Obj** prop, bool deleting);
