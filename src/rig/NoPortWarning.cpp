/*
 * Builds the warning text once from message 103 and maps the buttons to the choices that close the
 * window.
 */
#include "NoPortWarning.h"

#include "RigLink.h"
#include "base/Services.h"

namespace olvane {

namespace {
constexpr int kRigError = 103;
constexpr int kOffLineExplanation = 179;
}  // namespace

NoPortWarning::NoPortWarning(Services& app, int code, bool showSetup)
    : app_(app), code_(code), showSetup_(showSetup) {
    // Code 0 passes an empty error text to the message.
    text_ = app.FormatText(kRigError, code == 0 ? QString() : RigLink::ErrorText(code));
}

int NoPortWarning::PressWorkOffLine() {
    // Any answer but Yes keeps the window open.
    if (app_.ShowText(kOffLineExplanation, mb::kIconQuestion | mb::kYesNo) != IDYES)
        return kStayOpen;
    return kWorkOffLine;
}

}  // namespace olvane
