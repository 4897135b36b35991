// Outline commands of the notebook: the least forms of dropping props
// between props and of toggling the rows of selected props.
#pragma once

struct oPoint;

// The outline drop tester of a drag: no drop between props yet (0).
int TryOutline(oPoint* pp, bool doit);
// Toggles the collapse of the selected props' rows: none yet (0).
int DoOutline(oPoint* dp);
