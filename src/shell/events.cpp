#include "shell/events.h"

#include <algorithm>
#include <vector>

#include "base/backend.h"
#include "base/breath.h"
#include "base/cursors.h"
#include "base/error.h"
#include "base/menus.h"
#include "base/dialoghost.h"
#include "base/errordialog.h"
#include "base/fileops.h"
#include "base/window.h"
#include "layout/snoop.h"
#include "notebook/nbstart.h"
#include "notebook/quit.h"
#include "notebook/undo.h"
#include "platform/desktop.h"
#include "platform/eventqueue.h"
#include "shell/keyboard.h"
#include "shell/genmenu.h"
#include "shell/menubar.h"
#include "shell/startup.h"

uint8_t mInitiateQuit = 0;
uint8_t mNotifyActive = 0;
uint16_t oldmodifiers = 0;

namespace {
constexpr uint8_t kPaletteKind = 8;
constexpr uint32_t kSplashTicks = 240;
constexpr int32_t kEventSleep = 10;

bool isPalette(const oWindow* w) { return w && (w->flags & kPaletteKind) != 0; }

oWindow* ownerOf(oPlatformWindow* w) { return w ? oGetBackend().windowOwner(w) : nullptr; }

// An error while a window repaints or changes its activation, or while the
// program is suspended or resumed, shows its message and quits with
// recovery copies of the open notebooks.
template <class Body>
void guardedWindowWork(Body&& body) {
  const int16_t code = oProtect(__FILE__, __LINE__, std::forward<Body>(body));
  if (!code) return;
  oErrorDialog(code);
  oDropError();
  oDoQuit(true);
}

// The windows kept off the screen while the splash is up come on it
// painted: each waiting for repainting is repainted before the splash goes.
void takeSplashDown() {
  for (oPane* p = oDesktop ? oDesktop->child : nullptr; p; p = p->next) {
    auto* w = static_cast<oWindow*>(p);
    if (w->needsRepaint(nullptr)) mUpdateEvent(oGetBackend().platformWindowOf(w));
  }
  mDisposeSplash();
}

// The button is held, or a press waits in the queue: a click quicker
// than the waiting's look at the button counts too.
bool pressed(oBackend& backend) {
  oEventRecord press;
  return backend.buttonDown() || backend.eventAvail(kMouseDownMask, &press);
}

// Takes the splash down when a window comes forward, after it has been up
// 240 ticks or as soon as the button is pressed; the press is taken out of
// the queue.
void takeSplashDownForWindow() {
  oBackend& backend = oGetBackend();
  while (static_cast<uint32_t>(oGetTicks()) < mSplashDialogStartTime + kSplashTicks && !pressed(backend))
    backend.delay(6);
  if (pressed(backend)) {
    oEventRecord press;
    backend.waitNextEvent(kMouseDownMask, 0, nullptr, &press);
  }
  takeSplashDown();
}

oPoint localPoint(const oWindow* ow, oPoint global) {
  return {global.x - ow->subzone.left, global.y - ow->subzone.top};
}

void contentPress(oWindow* ow) {
  if (ow) {
    const oPoint p = localPoint(ow, mTheEvent->where);
    if (mControlModifier) ow->rclick(&p);
    else ow->click(&p);
  }
  mAdjustCursor();
}

// A close request: the menu bar's quits, a program window's closes it.
void closeRequest(oPlatformWindow* w) {
  if (w && w == mMenuBarWindow) {
    mInitiateQuit = 1;
    return;
  }
  if (oWindow* ow = ownerOf(w)) ow->close();
  mAdjustCursor();
}

// Ctrl+Shift+Z redoes through the Edit menu's first item when the next
// undo would redo, and otherwise does nothing.
bool redoKey() {
  if (!mCommandModifier || mOptionModifier || !mShiftModifier) return false;
  const uint8_t c = mTheEvent->message & 0xFF;
  if (c != 'Z' && c != 'z') return false;
  if (UndoWouldRedo()) genMenu(mEditMenuID, 1);
  return true;
}

// A key with Ctrl and neither Alt nor Shift that some menu item has as its
// key equivalent chooses that item.
bool menuKey() {
  if (redoKey()) return true;
  if (!mCommandModifier || mOptionModifier || mShiftModifier) return false;
  const mMenuChoice choice = mMenuKey(static_cast<uint8_t>(mTheEvent->message & 0xFF));
  if (!choice.menu) return false;
  genMenu(choice.menu, choice.item);
  mAdjustCursor();
  return true;
}

void keyEvent() {
  oSnoopKeystrokes(static_cast<int>(mTheEvent->message));
  mQualifyModifiers();
  if (menuKey() || !oActiveWindow) return;
  mKeyboardEvent();
  mAdjustCursor();
  mObscureCursor();
}

// The wheel scrolls the view of the window under the mouse, active or
// not; with Shift a turn up or down scrolls it sideways.
void wheelEvent() {
  oWindow* ow = ownerOf(mTheEvent->window);
  if (!ow || !(ow->flags & kScrollPaneWindow) || !ow->mainpane) return;
  oPoint turn = mTheEvent->turn;
  if (mTheEvent->modifiers & kShiftKey) turn = {turn.x + turn.y, 0};
  static_cast<oScrollPane*>(ow->mainpane)->turnWheel(turn);
}

// The emergency quit of a termination signal asks nothing: every changed
// notebook is saved under its recovery name, the messages of failed saves
// go to standard error, and the program ends even when a save failed.
void quitForTermination() {
  mTermination = oTermination::quitting;
  oSetDialogHost(nullptr);
  mPhoneySaveAnswer = 1;
  if (!oDoQuit(true)) oQuit();
}

void suspendOrResume() {
  if (mTheEvent->message & kResumeFlag) {
    if (mFrontmostWindow) mFrontmostWindow->activate();
    mWeAreInFront = 1;
    if (mDeferredHiliteMenu != -1) {
      mHiliteMenu(mDeferredHiliteMenu);
      mDeferredHiliteMenu = -1;
    }
  } else {
    mHandleSuspendEvent();
  }
}
}  // namespace

void ProgramEvent() {
  mErrorCountCheckup(1);
  if (mTermination == oTermination::requested) {
    quitForTermination();
    return;
  }
  if (oActiveWindow) oActiveWindow->idle();
  if (mInitiateQuit) {
    oDoQuit(false);
    mInitiateQuit = 0;
  }
  ServeOpenRequests();
  if (mNextActiveWindow && mWeAreInFront) {
    if (mSplashDialog) takeSplashDownForWindow();
    mBringToFront(oGetBackend().platformWindowOf(mNextActiveWindow));
    mNextActiveWindow = nullptr;
  }
  MarkUndoItem();
  const bool got = mGetNextImportantEvent(kEveryEvent);
  mResetBusy();
  if (mTheEvent->modifiers != oldmodifiers) {
    mAdjustCursor();
    oldmodifiers = mTheEvent->modifiers;
  }
  if (got) mDoEvent();
  else oNoteProgramIdle(!mNullSituation());
}

bool mGetNextImportantEvent(uint16_t mask) {
  if (!mWeAreInFront) {
    if (oActiveWindow) oActiveWindow->deactivate();
    if (mWorthyOfNote && !mNotifyActive) mNotifyUser();
  }
  if (mWeAreInFront && mNotifyActive) mStopNotifyingUser();
  const bool got = oGetBackend().waitNextEvent(mask, kEventSleep, mCursorSameRect, mTheEvent);
  oSnoopMouse(mTheEvent->where.x, mTheEvent->where.y);
  mUserAnxious = 0;
  return got;
}

void mDoEvent() {
  switch (mTheEvent->what) {
    case kMouseDown:
      mQualifyClick(mTheEvent);
      if (mIsObscured()) {
        mCursorObscured = 0;
        mAdjustCursor();
      }
      mMouseEvent();
      break;
    case kKeyDown:
    case kAutoKey: keyEvent(); break;
    case kUpdateEvent:
      mCheckScreenDepth();
      mUpdateEvent(mTheEvent->window);
      mAdjustCursor();
      break;
    case kActivateEvent: mActivateEvent(); break;
    case kOSEvent: mOSEvent(); break;
    case kHighLevelEvent:
      if (mTheEvent->message == kQuitRequestMessage) mInitiateQuit = 1;
      break;
    case kWindowCloseRequest: closeRequest(mTheEvent->window); break;
    case kScrollWheel: wheelEvent(); break;
    case kWindowMoved:
    case kWindowResized:
    case kWindowMaximizeToggled:
      if (oWindow* ow = ownerOf(mTheEvent->window)) mFollowWindowFrame(ow);
      break;
    default: break;
  }
}

// The menu-bar window stands for the screen's menu bar: a press in it
// brings nothing forward, and the document in front stays active.
void mMouseEvent() {
  oPlatformWindow* w = mTheEvent->window;
  oWindow* ow = ownerOf(w);
  if (w && w != mMenuBarWindow && !isPalette(ow)) mBringToFront(w);
  if (mSplashDialog) {
    takeSplashDown();
    if (mTheEvent->part == kInContent || mTheEvent->part == kInDrag) return;
  }
  switch (mTheEvent->part) {
    case kInMenuBar: {
      oGetBackend().setCursor(-1);
      const mMenuChoice choice = mMenuBarChoice(mTheEvent->message);
      if (choice.menu) genMenu(choice.menu, choice.item);
      mAdjustCursor();
      break;
    }
    case kInContent:
    case kInGrow: contentPress(ow); break;
    case kInDrag:
      if (ow) ow->repaint();
      break;
    case kInGoAway:
      if (ow) ow->close();
      mAdjustCursor();
      break;
    default: break;
  }
}

bool mNullSituation() {
  bool worked = oActiveWindow && mNullEvent(oActiveWindow);
  for (oPane* p = oDesktop && !worked ? oDesktop->child : nullptr; p && !worked; p = p->next)
    worked = mNullEvent(static_cast<oWindow*>(p));
  if (mMenuBarRepaint && mWeAreInFront) {
    oGetBackend().menusChanged(0);
    mMenuBarRepaint = 0;
  }
  return worked;
}

bool mNullEvent(oWindow* w) {
  mQualifyModifiers();
  const bool worked = w->work();
  mAdjustCursor();
  return worked;
}

void mUpdateEvent(oPlatformWindow* w) {
  oWindow* ow = ownerOf(w);
  if (!ow) return;
  mInhibitClockCursor = 1;
  guardedWindowWork([ow]() {
    mResetThePort();
    ow->repaintFrameGhost(false);
    ow->repaint();
    ow->repaintFrameGhost(true);
  });
  mInhibitClockCursor = 0;
  mWorthyOfNote = 0;
}

void mActivateEvent() {
  oWindow* ow = ownerOf(mTheEvent->window);
  if (!ow) return;
  guardedWindowWork([ow]() {
    if (mTheEvent->modifiers & kActiveFlag) {
      WindowActivate(ow);
    } else {
      ow->deactivate();
      mFrontmostWindow = nullptr;
    }
  });
  mAdjustCursor();
}

namespace {
// The first program window behind the palette in the stacking that is no
// palette; null when there is none.
oWindow* documentBehind(const oWindow* palette) {
  oBackend& backend = oGetBackend();
  const std::vector<oPlatformWindow*> stacked = backend.stackedWindows();
  auto it = std::find(stacked.begin(), stacked.end(), backend.platformWindowOf(palette));
  for (it = it == stacked.end() ? stacked.begin() : it + 1; it != stacked.end(); ++it) {
    oWindow* ow = backend.windowOwner(*it);
    if (ow && !isPalette(ow)) return ow;
  }
  return nullptr;
}
}  // namespace

// A palette hands the activation to the first program window behind it
// that is no palette.
void WindowActivate(oWindow* ow) {
  oWindow* target = isPalette(ow) ? documentBehind(ow) : ow;
  mFrontmostWindow = target;
  if (target) target->activate();
}

void mOSEvent() {
  const uint32_t which = mTheEvent->message >> 24;
  if (which == 1) {
    guardedWindowWork(suspendOrResume);
  } else if (mTheEvent->message == kMouseMovedMessage) {
    mAdjustCursor();
    mNullSituation();
  }
}

void mHandleSuspendEvent() {
  mFrontmostWindow = oActiveWindow;
  if (oActiveWindow) oActiveWindow->deactivate();
  mWeAreInFront = 0;
}

void mNotifyUser() {
  oGetBackend().requestAttention(true);
  mWorthyOfNote = 0;
  mNotifyActive = 1;
}

void mStopNotifyingUser() {
  oGetBackend().requestAttention(false);
  mWorthyOfNote = 0;
  mNotifyActive = 0;
}
