#pragma once
// What the warning window "Olvane - Warning" does when the radio stopped answering: it shows the
// hamlib error and ends with the user's choice: exit, setup, or work off line (after the
// off-line explanation was accepted).

#include <QString>

namespace olvane {

class Services;

class NoPortWarning {
public:
    static constexpr const char* kCaption = "Olvane - Warning";
    enum Choice { kStayOpen = 0, kExit = 1, kSetup = 2, kWorkOffLine = 3 };

    NoPortWarning(Services& app, int code, bool showSetup);

    const QString& Text() const { return text_; }
    bool SetupShown() const { return showSetup_; }
    int Code() const { return code_; }

    // The buttons; each returns the choice that closes the window, or kStayOpen.
    int PressSetup() const { return showSetup_ ? kSetup : kStayOpen; }
    int PressExit() const { return kExit; }
    int PressWorkOffLine();
    // Escape and the close box count as "Exit".
    int Escape() const { return kExit; }

private:
    Services& app_;
    int code_;
    bool showSetup_;
    QString text_;
};

}  // namespace olvane
