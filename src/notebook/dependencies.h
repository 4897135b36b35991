// Dependencies between props: conclusions derived from props that changed
// are derived again.
#pragma once

struct Obj;

// Invalidates the props of a theory (and of its sub-theories) that depend
// on prop; deleting is set when prop is being deleted.
void DQScan(Obj** theory, Obj** prop, bool deleting);

// The change hook every edit ends with: knowledge is to be compiled again,
// the notebook is changed, and what rests on the changed prop is to be
// derived again.
void ChangeObj(Obj** obj);
// Clean-up before a prop is deleted: what rested on it is cut loose.
void PropFuneral(Obj** prop);
