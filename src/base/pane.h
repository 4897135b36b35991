// Panes: the contents of every window are a tree of panes, each a widget
// covering a rectangle (subzone) of its parent with local coordinates of
// its own. Clicks and cursor questions go down to the first child, in the
// order added, that holds the point (right and bottom edges outside);
// invalidation, titles and closing go up to the window; keys and blinking
// reach the window's main pane (base/window.h). The desktop pane is the
// root and its own parent.
#pragma once

#include <cstdint>
#include <string>

#include "base/nativeport.h"

class oPane : public oWidget {
 public:
  oPane* next = nullptr;    // the next sibling
  oPane* child = nullptr;   // the first child
  oPane* parent = nullptr;  // the desktop is its own parent
  oZone subzone = {};       // in the parent's coordinates
  // Sticky edges follow the parent's size changes (see resize).
  uint8_t topsticks : 1 = 0;
  uint8_t leftsticks : 1 = 0;
  uint8_t bottomsticks : 1 = 0;
  uint8_t rightsticks : 1 = 0;
  uint8_t needsrepaint : 1 = 0;
  uint8_t needsactivate : 1 = 0;
  void* internalwin = nullptr;  // the platform window the pane lies in

  // Links the pane as the last child of par over subz, with local origin
  // topleft; it follows par's right and bottom edges.
  void initPane(oPane* par, const oZone* subz, const oPoint* topleft);
  // Makes a window for this pane, whose main pane and only content it is.
  void initNormalPane(const char* name, const oZone* area, int32_t winflags);
  // Deletes the children first, then unlinks the pane from its parent.
  ~oPane() override;

  // Requests that concern the whole window go to the parent; the desktop
  // answers them itself, neutrally.
  virtual void birth();
  virtual void focus();
  virtual void getLocation(oZone* where) const;
  virtual void setTitle(const char* title);
  virtual void getTitle(std::string* title);
  // The zone (null: the whole pane) cut to the pane, in the parent's
  // coordinates, goes up to the window.
  virtual void invalidate(const oZone* zp);
  virtual uint8_t needsRepaint(const oZone* zp);
  virtual uint8_t close();
  virtual uint8_t keystroke(int c);
  virtual uint8_t asianKeystroke(UniChar c);
  // The cursor number (0 the arrow) and help message (0 none) at a point,
  // and the zone of this pane within which they hold.
  virtual void cursor(const oPoint* p, int* newcurs, int32_t* newhelp, oZone* goodfor);
  virtual void click(const oPoint* pnt);
  virtual void rclick(const oPoint* pnt);
  // True when every child agrees; the first refusal ends the asking.
  virtual uint8_t confirmClose();
  virtual void resize(const oPoint* change);
  virtual void resetOffset();
  virtual void repaint();
  virtual void repaintFrameGhost(unsigned char apply);
  virtual void activateAux();
  virtual void deactivateAux();
  virtual void activate();
  virtual void deactivate();
  virtual void blink();
  virtual uint8_t background();

 protected:
  bool isDesktop() const { return parent == this; }
  // The first child whose subzone holds the point, or null.
  oPane* childAt(const oPoint* p) const;
  // A point of this pane in the child's local coordinates.
  static oPoint intoChild(const oPane* c, const oPoint* p);
};

// An accented Latin-1 vowel (or Y with acute) as its plain letter; any
// other character unchanged.
unsigned char RemoveAncientModifierFromChar(unsigned char ancient);
