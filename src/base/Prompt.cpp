#include "Prompt.h"

namespace olvane {

namespace {
// Maps a button position to its answer, clamped to the last button: kDefaultButton3 on a Yes/No
// box gives IDNO, and an OK box gives IDOK.
int nthAnswer(unsigned style, int index) {
    switch (style & mb::kButtonMask) {
        case mb::kOkCancel: {
            const int answers[] = {IDOK, IDCANCEL};
            return answers[std::min(index, 1)];
        }
        case mb::kYesNoCancel: {
            const int answers[] = {IDYES, IDNO, IDCANCEL};
            return answers[std::min(index, 2)];
        }
        case mb::kYesNo: {
            const int answers[] = {IDYES, IDNO};
            return answers[std::min(index, 1)];
        }
        default:
            return IDOK;
    }
}
}  // namespace

int Prompt::DefaultAnswer(unsigned style) {
    // The default field is bits 8 to 11: kDefaultButton2 (0x100) shifts to 1, the second button;
    // no bits give 0, the first.
    const unsigned which = (style & mb::kDefaultMask) >> 8;
    return nthAnswer(style, static_cast<int>(which));
}

int Prompt::EscapeAnswer(unsigned style) {
    switch (style & mb::kButtonMask) {
        case mb::kOkCancel:
        case mb::kYesNoCancel:
            return IDCANCEL;
        case mb::kYesNo:
            return IDNO;
        default:
            return IDOK;
    }
}

}  // namespace olvane
