#pragma once
// The rig command set: every exchange with the radio after the connection is open. Each
// operation traces its label, marks frequency/mode/VFO/split exchanges as running (so the poll
// keeps out), calls hamlib through the RigLink, and on success updates the panel state and
// controls and announces the change through its signals. A failed frequency, mode, VFO or split
// exchange resets the connection. Operations keep the Italian names they write to the trace.

#include <hamlib/rig.h>
#include <QObject>
#include <QString>
#include <functional>

namespace olvane {

class Services;
class PanelControls;
class RigLink;
class TraceFile;
struct PanelState;

// What the S-meter shows for a level read: its text, the stored meter value and the bar.
struct MeterReading {
    QString text;
    int value = 0;
    int bar = 0;
    static MeterReading Of(int level);
};

// The fifteen on/off functions of the panel.
enum class Function {
    NB,
    NR,
    ANF,
    Tone,
    Tsql,
    Vox,
    SBkin,
    Comp,
    FBkin,
    Fagc,
    Aip,
    SqlM,
    Mn,
    Mon,
    Apf
};

struct FunctionInfo {
    Function function;
    const char* readLabel;   // "LeggiNB"
    const char* writeLabel;  // "SettaNB"
    setting_t bit;           // RIG_FUNC_NB
    int control;             // button identifier
    int event;               // panel event code
};

class RigCommands : public QObject {
    Q_OBJECT
public:
    static constexpr int kNotAvailable = 4;  // the model lacks the level or function
    static constexpr int kNoVfoOp = 11;      // the VFO operation is not available

    RigCommands(Services& app, RigLink& link, TraceFile& trace, PanelState& state,
                PanelControls& controls);

    // Called after a failed frequency, mode, VFO or split exchange (the connection's ResetRtx).
    void SetResetHandler(std::function<int(int)> reset) { reset_ = std::move(reset); }

    // Frequency, mode, VFO, split
    int LeggiFrequenza();
    int ScriviFrequenza(int hz);
    int LeggiModo();
    int ScriviModo(int modeIndex, int filter);
    int ScriviVFO(int vfo);  // 1 A, 2 B, 4 C, 0 copy A to B
    int LeggiVfo(bool lightButtons);
    int ScriviSplitVfo(vfo_t rx, bool on, vfo_t tx);
    int ScriviSplitFreq(vfo_t tx, int hz);
    int ScriviSplitModo(vfo_t tx, rmode_t mode, int filter);
    // The speed test read of Synchronize (a frequency read under its own label), which reaches
    // the radio whatever the link's state: every way back on line starts with it.
    int TestVelocita();
    // Split on or off as the radio holds it: the Split button follows.
    int LeggiSplit();

    // Levels
    int LeggiAtt();
    int SettaAtt(int dB);  // 1 on success, 0 on failure
    int LeggiPre();
    int SettaPre(int dB);  // 1 on success, 0 on failure
    int LeggiAgc();
    int SettaAgc(int agc);
    int LeggiSegnaleCalibrato();
    int LeggiSegnaleNonCalibrato();
    // The reading the probe chose (calibrated or raw); 1 when none or switched off.
    int LeggiSMeter();

    // Functions
    static const FunctionInfo& Info(Function f);
    static const FunctionInfo* InfoOfControl(int control);
    int LeggiFunzione(Function f);
    int SettaFunzione(Function f, bool on);

    // Squelch and repeater
    int LeggiSql();
    int LeggiDup();
    int SettaDup(int direction);  // -1 minus, 0 none, +1 plus
    int LeggiDupVal();
    int ScriviDupVal(int offset);

    // Power
    int SetPower(bool on);

    // Memory operation: the memory VFO selected, and its channel and bank. A failure resets
    // nothing (some models refuse the memory VFO while they switch to it).
    int SettaModoMem();
    int ScriviMemoria(int channel);
    int ScriviBanco(int bank);

    // The filter code of a Filter caption (1..3, 0 for any other text).
    int FilterCodeOfCaption(const QString& caption) const;
    QString FilterCaption(int code) const;

signals:
    void PanelEvent(int code, int value);
    // The frequency (Hz) and mode name the links publish.
    void FrequencyAnnounced(int hz);
    void ModeAnnounced(const QString& name);
    void VfoAActive(bool active);
    void SMeterAnnounced(const QString& text);
    void SquelchChanged(bool closed);
    // The display took a frequency read from the radio: band tracking follows.
    void DisplayedFrequencyRead();
    // The duplex buttons changed: the status lines must be rebuilt.
    void StatusLinesStale();
    void MemoryIndicator(bool on);
    // The split state read from the radio changed the Split button.
    void SplitRead(bool on);

private:
    void Begin(const QByteArray& label, bool running);
    int End(const QByteArray& label, int result);
    int Reset(int result);
    void ToggleActivity();
    void ShowMeter(int v);
    QString LevelCaption(int dB) const;

    Services& app_;
    RigLink& link_;
    TraceFile& trace_;
    PanelState& state_;
    PanelControls& controls_;
    std::function<int(int)> reset_;
};

}  // namespace olvane
