// What every dialog host does alike with a described dialog's answers
// record (base/dialogdesc.h): the items read back into it, and the lists
// and widgets it points at released with its pointers nulled.
#pragma once

#include <cstdint>

#include "base/dialogdesc.h"

// The value of a check box (0 or 1), a radio run (the index from its
// first button, -1 none) or a popup (its program value) as the host
// keeps it.
using oDescribedValue = int32_t (*)(const oDescribedItem& item, void* answers);

// Texts, check boxes, radio runs, popups and lists back into the record,
// in item order.
void oReadBackDescribed(const oDialogDescription& description, void* answers, oDescribedValue valueOf);
// Deletes the lists and widgets of the record and nulls every pointer
// field it has (popups too).
void oReleaseDescribed(const oDialogDescription& description, void* answers);
