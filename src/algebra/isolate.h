// Isolating by dragging: the least form of the drop tester that moves a
// term dropped across the relation to the other side.
#pragma once

struct oPoint;

// No drop across a relation yet (0).
int TryIsolate(const oPoint* point, bool doit);
