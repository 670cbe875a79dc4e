/*
 * Turns F2..F9 releases into signed tuning steps, keeping Shift's last state between calls.
 */
#include "FunctionKeys.h"

#include <Qt>

namespace olvane {

int FunctionKeys::OnKey(int key, bool pressed, bool* handled) {
    if (handled) *handled = false;
    if (key == Qt::Key_Shift) {
        shift_ = pressed;
        return 0;
    }
    if (key < Qt::Key_F2 || key > Qt::Key_F9) return 0;
    if (handled) *handled = !pressed;
    if (pressed) return 0;
    int step = 10000000;
    // Each key past F2 divides by ten: F5 gives 10000.
    for (int k = Qt::Key_F2; k < key; ++k) step /= 10;
    return shift_ ? step : -step;
}

}  // namespace olvane
