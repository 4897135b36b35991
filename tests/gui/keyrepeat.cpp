// The display repeats no key while a test runs. xdotool presses and
// releases each key at once, but a busy machine can hold the X server or
// xdotool between the two for longer than the repeat delay, and the key
// then types twice: a letter doubled in a typed line, a second Return that
// closes the dialog the first one opened. The setting is the display's and
// is put back when the test program ends.
#include <gtest/gtest.h>
// After gtest: Xlib defines None.
#include <X11/Xlib.h>

namespace {
class KeysDoNotRepeat : public testing::Environment {
 public:
  void SetUp() override {
    display = XOpenDisplay(nullptr);
    if (!display) return;
    XKeyboardState state = {};
    XGetKeyboardControl(display, &state);
    repeated = state.global_auto_repeat == AutoRepeatModeOn;
    XAutoRepeatOff(display);
    XSync(display, False);
  }
  void TearDown() override {
    if (!display) return;
    if (repeated) XAutoRepeatOn(display);
    XCloseDisplay(display);
    display = nullptr;
  }

 private:
  Display* display = nullptr;
  bool repeated = false;
};

const testing::Environment* const keysDoNotRepeat = testing::AddGlobalTestEnvironment(new KeysDoNotRepeat);
}  // namespace
