#pragma once
// CManualInput's core: a frequency typed by hand, preset with the display's value, with three
// quick buttons (lower limit, a middle value, upper limit) that set their value and confirm.

#include <QString>
#include <array>

namespace olvane {

class ManualInput {
public:
    static constexpr const char* kText = "Input the value and press Enter.\nPress Esc to abort.";

    // Each button text is "%d Hz"; the number before the last blank is its value. upperLimit is
    // the panel's highest frequency: the field takes as many digits as it has.
    ManualInput(int value, const QString& lower, const QString& middle, const QString& upper,
                int upperLimit);

    int value = 0;
    int digits = 9;  // the most digits the field accepts
    std::array<QString, 3> buttons;
    QString limitsText;  // what the static beside the field shows

    static int ValueOfButtonText(const QString& text);
    // A quick button: sets its value (the dialog then closes as with Enter).
    void Press(int button) { value = ValueOfButtonText(buttons[static_cast<size_t>(button)]); }
};

}  // namespace olvane
