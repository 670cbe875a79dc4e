#pragma once
// CComSet's core, the serial dialog "Olvane - setting COM": the transceiver model, the port
// (or external driver) and the serial parameters. It starts from the configuration dialog's
// values and hands its result back on OK; it writes nothing itself. The window shows these
// fields and forwards the user's choices.

#include <QList>
#include <QString>
#include <QStringList>

#include "SetupSettings.h"
#include "base/SerialPorts.h"

namespace olvane {

class COlvaneApp;

class ComSetDialog {
public:
    static constexpr const char* kCaption = "Olvane - setting COM";

    // What the configuration dialog hands over and gets back.
    struct Values {
        int model = -1;
        SerialSettings serial;
        int lastRtx = 0;  // the model whose parameters were last read ("LastRTX")
    };

    // The control texts; the numbers stay as typed until OK.
    struct Fields {
        QString baud;
        QString dataBits;
        QString stopBits;
        int parity = 0;  // index of Parities()
        int rts = 1;     // index of LineStates(): 0 "OFF", 1 "ON"
        int dtr = 1;
        int portMode = 0;
        int flow = 0;  // index of FlowModes()
        QString retries;
        QString retryInterval;
        QString writeDelay;
        QString postWriteDelay;
    };

    static const QStringList& Bauds();
    static const QStringList& Parities();
    static const QStringList& LineStates();
    static const QStringList& PortModes();
    static const QStringList& FlowModes();

    // Opening: fills the lists, copies the values in, and reads the model's parameters when
    // they were last read for another model.
    ComSetDialog(COlvaneApp& app, const QStringList& rtxEntries, const Values& current,
                 const QList<SystemPort>& ports);

    const QStringList& RtxEntries() const { return rtxEntries_; }
    QString RtxText() const;
    // A new model: its parameters are read at once.
    void ChooseRtx(const QString& entry);

    const QList<PortLine>& PortLines() const { return ports_.Lines(); }
    int PortIndex() const { return portIndex_; }
    void ChoosePort(int index);
    // The text of the editable port list: a line's text, "COMn", or a path of its own.
    void TypePort(const QString& text);

    Fields& Edit() { return fields_; }
    const Fields& Edit() const { return fields_; }

    // "Read Parameters From RTX": speed, data and stop bits, parity, handshake, retries,
    // time-out and delays from the chosen model's data.
    void ReadParametersFromRtx();

    // OK: the result for the configuration dialog.
    void PressOk();
    bool Accepted() const { return accepted_; }
    const Values& Result() const { return result_; }

private:
    Values current_;
    QStringList rtxEntries_;
    int model_;
    PortList ports_;
    int portIndex_ = -1;
    Fields fields_;
    bool accepted_ = false;
    Values result_;
};

}  // namespace olvane
