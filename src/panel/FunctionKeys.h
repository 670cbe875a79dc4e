#pragma once
// The function keys F2..F9 that tune from anywhere in the program: released without Shift they
// step down, with Shift up, by 10 MHz (F2) down to 1 Hz (F9). A press alone does nothing.

namespace olvane {

class FunctionKeys {
public:
    // A key event (Qt key code); returns the frequency step of a released F2..F9, 0 otherwise.
    // handled is set when the event is one of those keys and must not reach a window.
    int OnKey(int key, bool pressed, bool* handled = nullptr);
    bool Shift() const { return shift_; }

private:
    bool shift_ = false;
};

}  // namespace olvane
