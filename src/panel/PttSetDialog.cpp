/*
 * Edits a copy of the PTT settings through fields the dialog exposes. The constructor fills those
 * fields from the current settings and the stored "TxTimeout", and builds the port list.
 * ChoosePort, TypePort and CheckViaCat keep portIndex_ and viaCat consistent with each other, and
 * Enabled decides which controls can be used from them. PressOk checks both seconds fields, builds
 * result_ and writes everything to the settings file; a failed check writes nothing.
 */
#include "PttSetDialog.h"

#include "base/Services.h"

namespace olvane {

namespace {
const QString kSetup = QStringLiteral("Setup");
const QString kTxRx = QStringLiteral("TxRx");
// Same order as KeyTexts, so a list index and its key value match: index 3 is 122, the entry shown
// as "F11".
constexpr int kKeys[] = {0, 17, 18, 122, 123};

// A count of seconds typed into a field: a whole number from 0, else -1.
int seconds(const QString& text) {
    bool ok = false;
    const int n = text.trimmed().toInt(&ok);
    // " 12 " gives 12, while "-3", "" and "1.5" all give -1.
    return ok && n >= 0 ? n : -1;
}
}  // namespace

const QStringList& PttSetDialog::PinTexts() {
    static const QStringList texts = {QStringLiteral("RTS"), QStringLiteral("DTR")};
    return texts;
}

const QStringList& PttSetDialog::KeyTexts() {
    static const QStringList texts = {QStringLiteral("NONE"), QStringLiteral("CTRL"),
                                      QStringLiteral("ALT GR"), QStringLiteral("F11"),
                                      QStringLiteral("F12")};
    return texts;
}

int PttSetDialog::KeyOfIndex(int index) {
    return index >= 0 && index < 5 ? kKeys[index] : 0;
}

int PttSetDialog::IndexOfKey(int key) {
    for (int i = 0; i < 5; ++i)
        if (kKeys[i] == key) return i;
    // A stored key that is not in the list shows as "NONE".
    return 0;
}

PttSetDialog::PttSetDialog(Services& app, const PttSettings& current,
                           const QList<SystemPort>& ports, Options options)
    : app_(app), options_(options), ports_(ports, {}), result_(current) {
    viaCat = current.viaCat != 0;
    pin = current.pin != 0 ? 1 : 0;
    keyIndex = IndexOfKey(current.key);
    tuneSeconds = QString::number(current.tuneSeconds);
    copyOn = current.copyOn;
    copyOff = current.copyOff;
    front = current.front != 0;
    txTimeoutResult_ = std::max(0, app_.Ini().GetInt(kTxRx, QStringLiteral("TxTimeout"), 0));
    txTimeout = QString::number(txTimeoutResult_);
    // The ports are searched only when a number or a name is stored. With no match, line stays -1.
    const int line = current.port > 0 || !current.portName.isEmpty()
                         ? ports_.IndexOfSetting(current.port, current.portName, {})
                         : -1;
    // CAT takes precedence over any stored port. A port that is not found falls back to "OFF".
    portIndex_ = viaCat ? kCat : line >= 0 ? kFirstPort + line : kOff;
    portTexts_.clear();
    // A text's position in this list is its portIndex_ value, so the port lines must come after
    // the fixed entries.
    portTexts_ << QStringLiteral("OFF") << QStringLiteral("CAT");
    for (const PortLine& l : ports_.Lines()) portTexts_ << l.text;
}

void PttSetDialog::ChoosePort(int index) {
    if (index < 0 || index >= portTexts_.size()) return;
    portIndex_ = index;
    // Choosing "CAT" is keying by CAT; a port or "OFF" is not.
    viaCat = index == kCat;
}

void PttSetDialog::TypePort(const QString& text) {
    const QString t = text.trimmed();
    if (t.compare(QLatin1String("OFF"), Qt::CaseInsensitive) == 0) return ChoosePort(kOff);
    if (t.compare(QLatin1String("CAT"), Qt::CaseInsensitive) == 0) return ChoosePort(kCat);
    const int line = ports_.IndexOfTyped(t);
    // Text that names no port leaves the current choice unchanged.
    if (line < 0) return;
    // The list is rebuilt from ports_ before the index from IndexOfTyped is used, so that the
    // index points at the matching text.
    portTexts_ = portTexts_.mid(0, kFirstPort);
    for (const PortLine& l : ports_.Lines()) portTexts_ << l.text;
    ChoosePort(kFirstPort + line);
}

void PttSetDialog::CheckViaCat(bool on) {
    viaCat = on;
    // Unchecking turns only a CAT choice to "OFF". A chosen port stays.
    if (on)
        portIndex_ = kCat;
    else if (portIndex_ == kCat)
        portIndex_ = kOff;
}

bool PttSetDialog::Enabled(Control control) const {
    const bool off = portIndex_ == kOff;
    switch (control) {
        case kPort:
            return !viaCat && !(options_.fromConfiguration && options_.driverChosen);
        case kPin:
            return !viaCat && !off && portIndex_ != kCat && !options_.driverChosen;
        case kKey:
        case kTune:
        case kCopyOn:
        case kCopyOff:
            return !off;
        case kFront:
            return options_.fromConfiguration;
        case kViaCat:
        case kTimeout:
            return true;
    }
    return true;
}

bool PttSetDialog::PressOk() {
    const int tune = seconds(tuneSeconds);
    // Stops at the first bad field and marks it in focus_. result_ and the file stay untouched.
    if (tune < 0) {
        focus_ = kTune;
        return false;
    }
    const int timeout = seconds(txTimeout);
    if (timeout < 0) {
        focus_ = kTimeout;
        return false;
    }
    PttSettings r = result_;
    r.viaCat = viaCat ? 1 : 0;
    // "OFF" and CAT leave the port at 0 with no name.
    r.port = 0;
    r.portName.clear();
    if (portIndex_ >= kFirstPort) {
        const PortLine& line = ports_.Lines().at(portIndex_ - kFirstPort);
        // A line with no number is stored as 1, so the port stays nonzero, which
        // PttControl::Configured counts as a way to key.
        r.port = line.number > 0 ? line.number : 1;
        r.portName = line.path;
    }
    r.pin = pin;
    r.key = KeyOfIndex(keyIndex);
    r.tuneSeconds = tune;
    // Line ends would add keys to the settings file.
    r.copyOn = QString(copyOn)
                   .replace(QLatin1Char('\r'), QLatin1Char(' '))
                   .replace(QLatin1Char('\n'), QLatin1Char(' '));
    r.copyOff = QString(copyOff)
                    .replace(QLatin1Char('\r'), QLatin1Char(' '))
                    .replace(QLatin1Char('\n'), QLatin1Char(' '));
    r.front = front ? 1 : 0;
    result_ = r;
    txTimeoutResult_ = timeout;
    Write();
    return true;
}

// "TxTimeout" is written alongside the PTT keys. PttControl::ReadSettings reads it back after OK.
void PttSetDialog::Write() {
    CIni& ini = app_.Ini();
    const PttSettings& p = result_;
    ini.WriteInt(kSetup, QStringLiteral("PTTViaCAT"), p.viaCat);
    ini.WriteInt(kSetup, QStringLiteral("PTTPorta"), p.port);
    ini.WriteString(kSetup, QStringLiteral("PTTPortaNome"), p.portName);
    ini.WriteInt(kSetup, QStringLiteral("PTTPin"), p.pin);
    ini.WriteInt(kSetup, QStringLiteral("PTTKey"), p.key);
    ini.WriteString(kSetup, QStringLiteral("PTTCopyON"), p.copyOn);
    ini.WriteString(kSetup, QStringLiteral("PTTCopyOFF"), p.copyOff);
    ini.WriteInt(kSetup, QStringLiteral("PTTFront"), p.front);
    ini.WriteInt(kTxRx, QStringLiteral("TuneSec"), p.tuneSeconds);
    ini.WriteInt(kTxRx, QStringLiteral("TxTimeout"), txTimeoutResult_);
}

}  // namespace olvane
