/*
 * Runs a tree of panes in which requests about the window, such as title, focus and invalidation,
 * climb through the parents, while clicks, cursor queries, resizing and repainting go down to the
 * children. A pane's subzone is in its parent's coordinates and its portzone in its own; offset
 * leads from its own to the window's. initPane links a pane into its parent's list, which the
 * destructor relies on to delete the children and unlink the pane.
 */
#include "base/pane.h"

#include "base/window.h"

namespace {
oPoint topLeft(const oZone& z) { return {z.left, z.top}; }
}  // namespace

void oPane::initPane(oPane* par, const oZone* subz, const oPoint* topleft) {
  subzone = *subz;
  // Right and bottom edges follow a resize by default, so the pane grows with its window.
  topsticks = leftsticks = 0;
  rightsticks = bottomsticks = 1;
  parent = par;
  child = nullptr;
  next = nullptr;
  // Appended at the end: childAt takes the first match, so where siblings overlap the older one
  // gets the click.
  oPane** link = &par->child;
  while (*link) link = &(*link)->next;
  *link = this;
  internalport = par->internalport;
  internalwin = par->internalwin;
  // With a parent offset of 10, subz->left 30 and topleft->x 5 the offset is 35, so the pane's own
  // x of 5 lands at 40 in the window.
  offset = {par->offset.x + subz->left - topleft->x, par->offset.y + subz->top - topleft->y};
  oZone own = *subz;
  oMoveZone(&own, topleft->x, topleft->y);
  initWidget(&own);
}

void oPane::initNormalPane(const char* name, const oZone* area, int32_t winflags) {
  auto* window = new oWindow;
  parent = window;
  window->initWindow(name, area, winflags);
  window->mainpane = this;
  const oPoint origin = {0, 0};
  // Needs initWindow first: the port, window and zone are taken from the window.
  initPane(window, &window->portzone, &origin);
}

oPane::~oPane() {
  for (oPane* c = child; c;) {
    // Read before the delete, which frees c and also takes it off this pane's list.
    oPane* following = c->next;
    delete c;
    c = following;
  }
  if (!parent || isDesktop()) return;
  if (parent->child == this) {
    parent->child = next;
    return;
  }
  for (oPane* sibling = parent->child; sibling; sibling = sibling->next) {
    if (sibling->next == this) {
      sibling->next = next;
      return;
    }
  }
}

void oPane::birth() {
  if (!isDesktop()) parent->birth();
}

void oPane::focus() {
  if (!isDesktop()) parent->focus();
}

void oPane::getLocation(oZone* where) const {
  if (isDesktop()) {
    *where = subzone;
    return;
  }
  parent->getLocation(where);
}

void oPane::setTitle(const char* title) {
  if (!isDesktop()) parent->setTitle(title);
}

void oPane::getTitle(std::string* title) {
  if (isDesktop()) {
    title->clear();
    return;
  }
  parent->getTitle(title);
}

void oPane::invalidate(const oZone* zp) {
  if (isDesktop()) return;
  oZone zone = subzone;
  if (zp) {
    oZone moved = *zp;
    oOffsetZone(&moved, subzone.left, subzone.top);
    oSectZone(&moved, &subzone, &zone);
  }
  parent->invalidate(&zone);
}

uint8_t oPane::needsRepaint(const oZone* zp) {
  if (isDesktop()) return 0;
  oZone zone = subzone;
  if (zp) {
    zone = *zp;
    oOffsetZone(&zone, subzone.left, subzone.top);
  }
  return parent->needsRepaint(&zone);
}

uint8_t oPane::close() { return isDesktop() ? 0 : parent->close(); }

uint8_t oPane::keystroke(int) { return 0; }
uint8_t oPane::asianKeystroke(UniChar) { return 0; }

oPane* oPane::childAt(const oPoint* p) const {
  for (oPane* c = child; c; c = c->next)
    if (oPtInZone(&c->subzone, p)) return c;
  return nullptr;
}

oPoint oPane::intoChild(const oPane* c, const oPoint* p) {
  return {p->x - c->subzone.left + c->portzone.left, p->y - c->subzone.top + c->portzone.top};
}

void oPane::cursor(const oPoint* p, int* newcurs, int32_t* newhelp, oZone* goodfor) {
  oPane* c = childAt(p);
  if (!c) {
    *newcurs = 0;
    *newhelp = 0;
    *goodfor = portzone;
    return;
  }
  const oPoint local = intoChild(c, p);
  c->cursor(&local, newcurs, newhelp, goodfor);
  // The child answered in its own coordinates; this undoes intoChild's shift, level by level on
  // the way up.
  oOffsetZone(goodfor, c->subzone.left - c->portzone.left, c->subzone.top - c->portzone.top);
}

void oPane::click(const oPoint* pnt) {
  if (oPane* c = childAt(pnt)) {
    const oPoint local = intoChild(c, pnt);
    c->click(&local);
  }
}

void oPane::rclick(const oPoint* pnt) {
  if (oPane* c = childAt(pnt)) {
    const oPoint local = intoChild(c, pnt);
    c->rclick(&local);
  }
}

uint8_t oPane::confirmClose() {
  // The first child that refuses ends the round; later ones are not asked.
  for (oPane* c = child; c; c = c->next)
    if (!c->confirmClose()) return 0;
  return 1;
}

// Each flag moves one edge. With dx 20 a subzone from 0 to 100 becomes 0 to 120 if only the right
// sticks, 20 to 100 if only the left does, and 20 to 120, same width, if both do. The portzone's
// left and top never change here, so the pane's own coordinates keep their origin.
void oPane::resize(const oPoint* change) {
  const int32_t dx = change->x;
  const int32_t dy = change->y;
  if (topsticks) {
    offset.y += dy;
    size.y -= dy;
    portzone.bottom -= dy;
    clipzone.bottom -= dy;
    subzone.top += dy;
  }
  if (bottomsticks) {
    size.y += dy;
    portzone.bottom += dy;
    clipzone.bottom += dy;
    subzone.bottom += dy;
  }
  if (leftsticks) {
    offset.x += dx;
    size.x -= dx;
    portzone.right -= dx;
    clipzone.right -= dx;
    subzone.left += dx;
  }
  if (rightsticks) {
    size.x += dx;
    portzone.right += dx;
    clipzone.right += dx;
    subzone.right += dx;
  }
  for (oPane* c = child; c; c = c->next) c->resize(change);
}

void oPane::resetOffset() {
  if (parent && !isDesktop()) {
    const oPoint sub = topLeft(subzone);
    const oPoint own = topLeft(portzone);
    offset = {parent->offset.x + sub.x - own.x, parent->offset.y + sub.y - own.y};
  }
  // Children come after their parent, as each child's offset builds on the one just set.
  for (oPane* c = child; c; c = c->next) c->resetOffset();
}

void oPane::repaint() {
  for (oPane* c = child; c; c = c->next)
    if (needsRepaint(&c->subzone)) c->repaint();
}

void oPane::repaintFrameGhost(unsigned char apply) {
  for (oPane* c = child; c; c = c->next)
    if (needsRepaint(&c->subzone)) c->repaintFrameGhost(apply);
}

void oPane::activateAux() {
  for (oPane* c = child; c; c = c->next) c->activateAux();
}

void oPane::deactivateAux() {
  for (oPane* c = child; c; c = c->next) c->deactivateAux();
}

void oPane::activate() {}
void oPane::deactivate() {}
void oPane::blink() {}
uint8_t oPane::background() { return 0; }

// 0xC9 lies between 0xC8 and 0xCB and gives 'E'; a code in no row, such as 0xC7, comes back
// unchanged.
unsigned char RemoveAncientModifierFromChar(unsigned char ancient) {
  static constexpr struct {
    unsigned char result, first, last;
  } kAccented[] = {
      {'A', 0xC0, 0xC5}, {'a', 0xE0, 0xE5}, {'E', 0xC8, 0xCB}, {'e', 0xE8, 0xEB},
      {'I', 0xCC, 0xCF}, {'i', 0xEC, 0xEF}, {'O', 0xD2, 0xD6}, {'o', 0xF2, 0xF6},
      {'U', 0xD9, 0xDC}, {'u', 0xF9, 0xFC}, {'Y', 0xDD, 0xDD},
  };
  for (const auto& row : kAccented)
    if (ancient >= row.first && ancient <= row.last) return row.result;
  return ancient;
}
