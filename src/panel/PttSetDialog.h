#pragma once
// CPTTSet's core, the PTT configuration dialog "Olvane - PTT Configuration": keying by CAT or a
// serial port's line, the PTT key, the Tune time, the clipboard texts, keeping the PTT window in
// front and the transmit time-out. It starts from the stored settings (or the configuration
// dialog's values), applies the dialog's enabling rules, and on OK writes the settings and hands
// them back. The window only shows these fields and forwards the user's choices.

#include <QList>
#include <QString>
#include <QStringList>

#include "base/SerialPorts.h"
#include "rig/SerialSettings.h"

namespace olvane {

class Services;

class PttSetDialog {
public:
    static constexpr const char* kCaption = "Olvane - PTT Configuration";
    // Controls whose enabled state the rules decide.
    enum Control {
        kViaCat = 1210,
        kPort = 1020,
        kPin = 1185,
        kKey = 1021,
        kTune = 1217,
        kCopyOn = 1186,
        kCopyOff = 1104,
        kFront = 1187,
        kTimeout = 1218
    };

    struct Options {
        bool fromConfiguration = false;  // opened from the configuration dialog
        bool driverChosen = false;       // an external driver is chosen there
    };

    PttSetDialog(Services& app, const PttSettings& current, const QList<SystemPort>& ports,
                 Options options);

    // The port list: "OFF", "CAT", then the serial ports and a typed path.
    const QStringList& PortTexts() const { return portTexts_; }
    int PortIndex() const { return portIndex_; }
    void ChoosePort(int index);
    void TypePort(const QString& text);
    static const QStringList& PinTexts();  // "RTS", "DTR"
    static const QStringList& KeyTexts();  // "NONE", "CTRL", "ALT GR", "F11", "F12"
    static int KeyOfIndex(int index);
    static int IndexOfKey(int key);

    // The fields as the window shows them.
    bool viaCat = false;
    int pin = 0;
    int keyIndex = 0;
    QString tuneSeconds;
    QString copyOn;
    QString copyOff;
    bool front = true;
    QString txTimeout;  // seconds keyed before the program unkeys; 0 never

    void CheckViaCat(bool on);
    bool Enabled(Control control) const;

    // OK: false (and nothing written) when a number is not valid; then FocusControl() names it.
    bool PressOk();
    int FocusControl() const { return focus_; }
    // The settings as accepted.
    const PttSettings& Result() const { return result_; }
    int TxTimeoutResult() const { return txTimeoutResult_; }

private:
    enum Fixed { kOff = 0, kCat = 1, kFirstPort = 2 };
    void Write();

    Services& app_;
    Options options_;
    PortList ports_;
    QStringList portTexts_;
    int portIndex_ = kOff;
    int focus_ = 0;
    PttSettings result_;
    int txTimeoutResult_ = 0;
};

}  // namespace olvane
