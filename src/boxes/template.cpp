#include "boxes/template.h"

#include <algorithm>

#include "boxes/click.h"
#include "boxes/driver.h"
#include "boxes/selection.h"
#include "boxes/string.h"

void eTemplate::init(int n) {
  eExpr::init(n);
  std::fill(subs, subs + n, nullptr);
}

eTemplate::~eTemplate() {
  for (int i = 0; i < count; ++i) delete subs[i];
}

eExpr* eTemplate::take(int i) {
  eExpr* child = subs[i];
  subs[i] = nullptr;
  if (child) child->parent = nullptr;
  return child;
}

void eTemplate::set(int i, eExpr* e) {
  delete take(i);
  if (e) {
    e->parent = this;
    e->parentindex = i;
  }
  subs[i] = e;
}

void eTemplate::click(oPoint* from, oPoint* to, esel* sel) { clickAt(from, to, sel, eLocateClick); }

void eTemplate::rclick(oPoint* from, oPoint* to, esel* sel) { clickAt(from, to, sel, eLocateRClick); }

// A slot that holds both points takes the click; else the template is
// selected in its row, or a caret put before or after it from its outer
// quarters.
void eTemplate::clickAt(oPoint* from, oPoint* to, esel* sel, bool (*locate)(eExpr*, oPoint*, oPoint*, esel*)) {
  for (int i = 0; i < count; ++i) {
    if (subs[i] && locate(subs[i], from, to, sel)) return;
  }
  const int32_t i = parentindex;
  *sel = {parent, i, i + 1, 0, 1};
  if (from->x < (3 * eWhere.left + eWhere.right) / 4 && to->x < (3 * eWhere.left + eWhere.right) / 4) {
    sel->right = i;
  } else if (from->x > (eWhere.left + 3 * eWhere.right) / 4 && to->x > (eWhere.left + 3 * eWhere.right) / 4) {
    sel->left = i + 1;
  }
}

eHeader* eNewHeader(eString* child, void* extra) {
  mObjectExtraSize = sizeof(void*);
  auto* header = new eHeader;
  header->subs[1] = static_cast<eExpr*>(extra);
  InitExpr(header);
  header->init(1);
  header->debugclass = 'H';
  header->info = 0;
  header->set(0, child);
  return header;
}

void eHeader::size() {
  eExpr::size();
  eExpr* child = subs[0];
  fontsize = child->fontsize;
  eOffsetSub(child, 0, 0);
  where = child->where;
  where.right -= where.left;
  where.bottom -= where.top;
  where.left = where.top = 0;
}
