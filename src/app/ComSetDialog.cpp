/*
 * Holds the serial dialog's state between opening and OK. The constructor copies the configuration
 * dialog's SerialSettings into Fields as text and list indexes and picks the matching port line.
 * ChooseRtx and ReadParametersFromRtx overwrite the fields from the model's defaults. PressOk
 * turns the fields back into SerialSettings and stores them with the model in Result, the only way
 * values leave.
 */
#include "ComSetDialog.h"

#include "Application.h"
#include "base/ExternalDriver.h"
#include "rig/ModelDefaults.h"
#include "rig/ModelList.h"

namespace olvane {

namespace {

// Each external driver becomes a port line with its display line and file name, offered beside the
// system ports.
QList<PortList::DriverEntry> driverEntries(const QString& programFolder) {
    QList<PortList::DriverEntry> entries;
    for (const ExternalDriver::Candidate& c : ExternalDriver::List(programFolder))
        entries.append({c.Line(), c.fileName});
    return entries;
}

int numberOf(const QString& text) {
    return CIni::ParseInt(text.toLatin1());
}

// Out-of-range indexes fall back to 0, the first entry of the list.
int indexIn(const QStringList& list, int index) {
    return index >= 0 && index < list.size() ? index : 0;
}

}  // namespace

// Each list is a function-local static, built on the first call and shared by every dialog.
const QStringList& ComSetDialog::Bauds() {
    static const QStringList list = {"300",   "1200",  "2400",  "4800",  "9600",
                                     "19200", "38400", "57600", "115200"};
    return list;
}

const QStringList& ComSetDialog::Parities() {
    static const QStringList list = {"N", "O", "E", "M", "S"};
    return list;
}

const QStringList& ComSetDialog::LineStates() {
    static const QStringList list = {"OFF", "ON"};
    return list;
}

const QStringList& ComSetDialog::PortModes() {
    static const QStringList list = {"SERIAL"};
    return list;
}

const QStringList& ComSetDialog::FlowModes() {
    static const QStringList list = {"NONE", "XON/XOFF", "HARDWARE"};
    return list;
}

ComSetDialog::ComSetDialog(COlvaneApp& app, const QStringList& rtxEntries, const Values& current,
                           const QList<SystemPort>& ports)
    : current_(current),
      rtxEntries_(rtxEntries),
      model_(current.model),
      ports_(ports, driverEntries(app.ProgramFolder())) {
    const SerialSettings& s = current.serial;
    // When this is -1, PressOk keeps the stored port number, port name and driver.
    portIndex_ = ports_.IndexOfSetting(s.port, s.portName, s.driver);
    fields_.baud = s.baud;
    fields_.dataBits = QString::number(s.dataBits);
    fields_.stopBits = QString::number(s.stopBits);
    // An unknown parity letter gives indexOf -1, which becomes 0, "N".
    fields_.parity = std::max<int>(0, static_cast<int>(Parities().indexOf(s.parity)));
    // Any non-zero stored value shows as "ON".
    fields_.rts = s.rts != 0 ? 1 : 0;
    fields_.dtr = s.dtr != 0 ? 1 : 0;
    fields_.portMode = indexIn(PortModes(), s.portMode);
    fields_.flow = indexIn(FlowModes(), s.flow);
    fields_.retries = QString::number(s.retries);
    fields_.retryInterval = QString::number(s.retryInterval);
    fields_.writeDelay = QString::number(s.writeDelay);
    fields_.postWriteDelay = QString::number(s.postWriteDelay);
    // Defaults are read only when LastRTX names another model; otherwise the stored values are
    // shown as they are.
    if (current.lastRtx != model_) ReadParametersFromRtx();
}

QString ComSetDialog::RtxText() const {
    // The first entry whose model number matches; empty when none does.
    for (const QString& entry : rtxEntries_)
        if (ModelList::ModelOfText(entry) == model_) return entry;
    return {};
}

void ComSetDialog::ChooseRtx(const QString& entry) {
    const int model = ModelList::ModelOfText(entry);
    // Text that names no model leaves the model and the fields unchanged.
    if (model < 0) return;
    model_ = model;
    ReadParametersFromRtx();
}

void ComSetDialog::ChoosePort(int index) {
    if (index >= 0 && index < ports_.Lines().size()) portIndex_ = index;
}

void ComSetDialog::TypePort(const QString& text) {
    const int index = ports_.IndexOfTyped(text);
    if (index >= 0) portIndex_ = index;
}

void ComSetDialog::ReadParametersFromRtx() {
    const ModelDefaults d = ReadModelDefaults(model_);
    // An unknown model leaves every field as it is.
    if (!d.known) return;
    // A model without a serial port (a networked rig) keeps the speed shown.
    if (d.maxBaud > 0) fields_.baud = QString::number(d.maxBaud);
    fields_.dataBits = QString::number(d.dataBits);
    fields_.stopBits = QString::number(d.stopBits);
    // Parity and handshake arrive as list indexes; out-of-range values become 0, that is "N" and
    // "NONE".
    fields_.parity = indexIn(Parities(), d.parity);
    fields_.flow = indexIn(FlowModes(), d.handshake);
    fields_.retries = QString::number(d.retries);
    // The model's time-out in milliseconds fills the retry interval field.
    fields_.retryInterval = QString::number(d.timeoutMs);
    fields_.writeDelay = QString::number(d.writeDelayMs);
    fields_.postWriteDelay = QString::number(d.postWriteDelayMs);
}

void ComSetDialog::PressOk() {
    // Starts from the stored settings, so anything the dialog does not show keeps its value.
    SerialSettings s = current_.serial;
    if (portIndex_ >= 0) {
        const PortLine& line = ports_.Lines()[portIndex_];
        // A driver line stores the driver name and clears the port number and name; a system port
        // line stores its number and path and clears the driver.
        const bool driver = line.kind == PortLine::kDriver;
        s.driver = driver ? line.text : QString();
        s.port = driver ? 0 : line.number;
        s.portName = driver ? QString() : line.path;
    }
    s.baud = fields_.baud.trimmed();
    s.dataBits = numberOf(fields_.dataBits);
    s.stopBits = numberOf(fields_.stopBits);
    // Parity is stored as its letter, e.g. index 2 as "E".
    s.parity = Parities()[indexIn(Parities(), fields_.parity)];
    s.rts = fields_.rts != 0 ? 1 : 0;
    s.dtr = fields_.dtr != 0 ? 1 : 0;
    s.portMode = fields_.portMode;
    s.flow = indexIn(FlowModes(), fields_.flow);
    s.retries = numberOf(fields_.retries);
    s.retryInterval = numberOf(fields_.retryInterval);
    s.writeDelay = numberOf(fields_.writeDelay);
    s.postWriteDelay = numberOf(fields_.postWriteDelay);
    // lastRtx is set to the model, so the next opening does not read the defaults again unless the
    // model changes.
    result_ = {model_, s, model_};
    accepted_ = true;
}

}  // namespace olvane
