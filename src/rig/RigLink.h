#pragma once
// RigLink: the one door to hamlib. It owns the hamlib rig handle and makes every hamlib call of
// the program; nothing else includes a hamlib call on the handle. Each call runs on one worker
// thread that owns the handle, while the window thread waits for its result with events flowing
// (the window repaints, timers tick, other programs' requests arrive), so a silent or unplugged
// radio never freezes the window. Results stay synchronous for the callers.
//
// The link also holds the one state machine of the radio's reachability (LinkState), which the
// panel follows through StateChanged. Only the poll's frequency read decides that the radio is
// gone (GoneAtPoll); a failed call of any other kind changes nothing. While the radio is not on
// line commands return kOffLine without touching the port, and the link looks for the radio
// every two seconds off the window thread (a port that vanished is opened again once its path
// is back); RadioFound tells the panel, which comes back on line by the same path as
// Synchronize. While the rig is open its serial port is held exclusively (PortLock). The
// connection traces the life-cycle calls; the command set traces its own labels around the
// command calls.

#include <hamlib/rig.h>
#include <QByteArray>
#include <QEventLoop>
#include <QList>
#include <QObject>
#include <QString>
#include <QThread>
#include <QTimer>
#include <array>
#include <functional>
#include <map>
#include <utility>
#include <vector>

#include "PortLock.h"

namespace olvane {

class TraceFile;

struct SerialParameters {
    QString path;  // device path, or host:port for a networked rig
    int baud = 9600;
    int dataBits = 8;
    int stopBits = 1;
    int parity = 0;     // 0 none, 1 odd, 2 even, 3 mark, 4 space
    int handshake = 0;  // 0 none, 1 XON/XOFF, 2 hardware
    int rtsState = 1;   // 0 off, 1 on
    int dtrState = 1;
    int retry = 0;
    int timeoutMs = 0;  // 0: the model's own time-out
    int writeDelayMs = 0;
    int postWriteDelayMs = 0;
};

enum class PttPort { None, Cat, SerialDtr, SerialRts };

struct PttLine {
    PttPort type = PttPort::None;
    QString path;  // the serial port of a DTR/RTS line
};

// One configuration value for hamlib (rig_set_conf), by its token name.
struct ConfValue {
    QByteArray name;
    QByteArray value;
    bool operator==(const ConfValue& o) const { return name == o.name && value == o.value; }
};

// What hamlib knows of the model, read once after rig_init and again after rig_open (a network
// model learns its ranges from the far end), so the window thread never reads the handle.
struct RigCapabilities {
    int model = -1;
    QString modelName;
    double rxStart = 0;  // the first receive range, Hz
    double rxEnd = 0;
    rmode_t modes = RIG_MODE_NONE;
    vfo_t vfos = RIG_VFO_NONE;
    std::vector<int> preamp;      // dB steps, without the terminating 0
    std::vector<int> attenuator;  // dB steps
    dcd_type_t dcd = RIG_DCD_NONE;
    int memoryFirst = 0;  // memory channels; last < first when there are none
    int memoryLast = -1;
    int banks = 0;
    setting_t getLevels = 0;
    setting_t getFuncs = 0;
    vfo_op_t vfoOps = RIG_OP_NONE;
    bool hasCivAddress = false;
    bool serialPort = false;  // the model talks over a serial port (not a network or nothing)
    // Each mode's narrow, normal and wide passband in Hz (the model's filter list).
    std::map<rmode_t, std::array<long, 3>> passbands;
    // rigctld's "\dump_state" description of the open rig and its key=value lines.
    QByteArray rigctldState;
    QByteArray rigctldSettings;
};

// Whether the radio can be reached, and why not.
enum class LinkState {
    OnLine,
    Silent,           // the poll's frequency read got no answer
    PortGone,         // the port went away (an unplugged cable, a vanished device)
    OffLineByChoice,  // the user chose to work without the radio for now
    PoweredOff,       // switched off from the panel
};

class RigLink : public QObject {
    Q_OBJECT
public:
    // Results of calls that never reached hamlib.
    static constexpr int kClosing = -1001;   // the program is closing: the wait was given up
    static constexpr int kOffLine = -1002;   // the radio is off line: nothing was sent
    static constexpr int kPortHeld = -1003;  // another program holds the serial port
    static constexpr int kWaitShownAfterMs = 300;
    // The safety unkeying's time-out for the radio's answer, and how long the caller waits for
    // the worker (a call to a silent radio may still hold it) before reporting no answer.
    static constexpr int kUnkeyTimeoutMs = 300;
    static constexpr int kUnkeyWaitMs = 1500;
    // Looking for a radio that went away: how often, and the time-out of each look's reads.
    static constexpr int kLookEveryMs = 2000;
    static constexpr int kLookTimeoutMs = 300;

    explicit RigLink(TraceFile& trace);
    ~RigLink() override;
    RigLink(const RigLink&) = delete;
    RigLink& operator=(const RigLink&) = delete;

    // Waits for the radio end early once *closing turns true (calls made for the shutdown pass
    // evenWhenClosing and always run).
    void SetClosingFlag(const bool* closing) { closing_ = closing; }

    // Library-wide
    static void Quiet();                 // hamlib prints only errors
    static QString VersionText();        // rig_version()
    static QString ErrorText(int code);  // one line
    static bool IsTimeout(int code) {
        return code == 5 || code == -RIG_ETIMEOUT || code == -RIG_BUSERROR;
    }
    static bool IsDeviceGone(int code) { return code == -RIG_EIO; }
    // A result that says the radio or its port did not answer at all (rather than refusing).
    static bool IsLost(int code) { return IsTimeout(code) || IsDeviceGone(code); }

    // The port settings given to hamlib, in the order they are set: only the path for a model
    // without a serial port. Lines are driven only where the port can switch them and neither
    // hardware handshake nor the PTT uses them.
    enum class PortKind { None, Serial, SerialWithoutLines };
    static QList<ConfValue> SerialConf(const SerialParameters& serial, const PttLine& ptt,
                                       PortKind port);
    static QList<ConfValue> PttConf(const PttLine& ptt);
    // False for ports whose modem lines cannot be switched: pseudo-terminals (socat and ser2net
    // pairs, emulators) and networked rigs.
    static bool ModemLinesSwitchable(const QString& path);

    // Life cycle (traced)
    bool Init(int model);
    // Opens the port and the rig. kPortHeld when another program holds the serial port (then
    // PortHolder says who, where that can be found); the port is not touched then.
    int Open();
    // Closes and opens the rig again (a reset after a failed command); a failure leaves the
    // rig wanted open, so the poll's next read finds the port gone.
    int Reopen();
    void Close();
    void Cleanup();
    const PortHolder& PortHolderFound() const { return holder_; }
    void SetCivAddress(const QByteArray& text);
    // A configuration value as hamlib reports it (rig_get_conf); empty when unknown.
    QString Conf(const char* name);
    // The CI-V address as decimal text; empty when the model has none.
    QString CivAddress() { return Conf("civaddr"); }

    bool Exists() const { return exists_; }
    // The rig was opened and not closed since (its port may have gone away meanwhile: State).
    bool IsOpen() const { return open_; }
    // The first failed command since ClearFailure (a caller that runs a whole operation learns
    // hamlib's code for what went wrong).
    int FirstFailure() const { return firstFailure_; }
    void ClearFailure() { firstFailure_ = 0; }
    // --- The link's state ---
    LinkState State() const { return state_; }
    bool OnLine() const { return state_ == LinkState::OnLine; }
    // The poll's frequency read failed with code: the radio is silent, or its port went away.
    void GoneAtPoll(int code);
    void ChooseOffLine();
    void SwitchedOff();
    // The radio answered again (Synchronize, Power ON, or a look that found it).
    void BackOnLine();
    // Looking for the radio by itself while it is off line (on by default).
    void SetReconnect(bool on);
    bool Reconnects() const { return reconnect_; }
    // True while a call is on its way to the radio.
    bool Busy() const { return waiting_ > 0; }

    int Model() const { return caps_.model; }
    QString ModelName() const { return caps_.modelName; }
    const RigCapabilities& Capabilities() const { return caps_; }
    std::pair<double, double> FirstRxRange() const { return {caps_.rxStart, caps_.rxEnd}; }
    rmode_t ModeList() const { return caps_.modes; }
    vfo_t VfoList() const { return caps_.vfos; }
    std::vector<int> PreampSteps() const { return caps_.preamp; }
    std::vector<int> AttenuatorSteps() const { return caps_.attenuator; }
    dcd_type_t DcdType() const { return caps_.dcd; }
    std::pair<int, int> MemoryChannels() const { return {caps_.memoryFirst, caps_.memoryLast}; }
    int MemoryBanks() const { return caps_.banks; }
    bool HasGetLevel(setting_t level) const { return (caps_.getLevels & level) != 0; }
    bool HasGetFunc(setting_t func) const { return (caps_.getFuncs & func) != 0; }
    bool HasVfoOp(vfo_op_t op) const { return (caps_.vfoOps & op) != 0; }

    // Port settings before opening; a refused value is traced with its name.
    void SetSerial(const SerialParameters& serial, const PttLine& ptt);
    // What SetSerial gives hamlib for this model's port.
    QList<ConfValue> SerialConfOf(const SerialParameters& serial, const PttLine& ptt) const;
    void SetConf(const QList<ConfValue>& values) { ApplyConf(values); }
    void SetPttPort(const PttLine& ptt);

    // Commands (the caller traces). Filter codes: 1 narrow, 2 normal, 3 wide passband.
    int GetFreq(double* hz);
    // A frequency read that reaches the radio whatever the link's state, opening a port that
    // went away first (the test read of a way back on line).
    int TestFreq(double* hz);
    int SetFreq(double hz);
    // The mode, its passband and the model's normal passband for that mode.
    int GetMode(rmode_t* mode, pbwidth_t* width, pbwidth_t* normal = nullptr);
    int SetMode(rmode_t mode, int filter);
    int GetVfo(vfo_t* vfo);
    int SetVfo(vfo_t vfo);
    int VfoOp(vfo_op_t op);
    int GetSplit(bool* on);
    int SetSplitVfo(vfo_t rx, split_t split, vfo_t tx);
    int SetSplitFreq(vfo_t tx, double hz);
    int SetSplitMode(vfo_t tx, rmode_t mode, int filter);
    int GetLevel(setting_t level, value_t* value);
    int SetLevel(setting_t level, value_t value);
    int GetFunc(setting_t func, int* on);
    int SetFunc(setting_t func, int on);
    int GetDcd(dcd_t* dcd);
    int GetRptrShift(rptr_shift_t* shift);
    int SetRptrShift(rptr_shift_t shift);
    int GetRptrOffs(shortfreq_t* offset);
    int SetRptrOffs(shortfreq_t offset);
    int GetPtt(ptt_t* ptt);
    // Keys (or sets any PTT state) like every other command: refused while the radio is lost.
    int SetPtt(ptt_t ptt);
    // The safety unkeying: tried on the radio whenever hamlib holds the port open, also after
    // the radio was taken as lost and while the program closes, with a short time-out and no
    // retries, and waited for at most waitMs. 0 only when the radio took it; -RIG_ETIMEOUT
    // when no answer came in time (the call may still reach the radio later).
    int Unkey(int waitMs = kUnkeyWaitMs);
    // Power: switching on reaches the radio whatever the link's state (with the wake-up hamlib
    // sends for the model), opening a port that went away first.
    int SetPowerstat(powerstat_t status);
    int SetTrn(int trn);
    int GetMem(int* channel);
    int GetChannelBank(int channel, int* bank);
    // Memory channel and bank of the memory VFO.
    int SetMem(int channel);
    int SetBank(int bank);
    int SendRaw(const QByteArray& bytes);

signals:
    // A call has waited for the radio longer than kWaitShownAfterMs (true), or ended (false).
    void Waiting(bool waiting);
    // The link's state changed; code is the failure that took the radio off line.
    void StateChanged(LinkState state, int code);
    // Off line, a look found the radio answering again.
    void RadioFound();

private:
    // What a call needs: the handle only; the radio on line; the port, opened again when it
    // went away, whatever the state (the ways back and the safety unkeying).
    enum class Needs { Handle, OpenRadio, Port };
    struct Outcome {
        int code = 0;
        bool completed = false;  // false: the wait was given up and the call may still run
    };
    // Runs job on the worker and waits for it with events flowing. The job may keep running
    // after a given-up wait, so it must own whatever it writes (shared boxes, never the
    // caller's stack).
    // waitMs >= 0 bounds the wait: a call not done by then is not completed.
    Outcome Post(std::function<int()> job, bool evenWhenClosing, int waitMs = -1);
    // Post for a command: refused while there is no handle or the radio is lost, and a time-out
    // or I/O failure marks the radio lost.
    Outcome Call(Needs needs, std::function<int(RIG*)> call, bool evenWhenClosing);
    int Run(Needs needs, std::function<int(RIG*)> call, bool evenWhenClosing = false);
    // Run for a call that reads into out: out is written only when the call completed.
    template <class T>
    int Read(Needs needs, T* out, std::function<int(RIG*, T&)> call);
    bool Wait(quint64 id, bool evenWhenClosing, int waitMs);
    void Finished(quint64 id);
    bool Closing() const { return closing_ && *closing_; }
    void ApplyConf(const QList<ConfValue>& values);
    void SetState(LinkState state, int code);
    void LookForRadio();
    // On the worker thread: the port's exclusive opening, and its reopening when it went away
    // and the rig is still wanted open, with the port's time-out cut to timeoutMs (0: as set).
    int OpenOnWorker();
    int ReopenOnWorker(int timeoutMs);
    void NoteAnswer(int code);

    TraceFile& trace_;
    QThread thread_;
    QObject* worker_ = nullptr;  // lives on thread_
    RIG* rig_ = nullptr;         // touched on the worker thread only
    bool rigOpen_ = false;       // likewise: hamlib's own open state
    bool wantOpen_ = false;      // likewise: opened by the owner and not closed since
    bool portGone_ = false;      // likewise: a call met an I/O error (the device went away)
    bool answered_ = false;      // likewise: the radio answered since the rig was opened
    PortHolder heldBy_;          // likewise: who holds the port when an opening found it held
    RigCapabilities caps_;
    const bool* closing_ = nullptr;
    bool exists_ = false;
    bool open_ = false;
    LinkState state_ = LinkState::OnLine;
    PortHolder holder_;
    bool reconnect_ = true;
    bool looking_ = false;
    QTimer look_;
    int firstFailure_ = 0;
    quint64 posted_ = 0;
    quint64 finished_ = 0;
    int waiting_ = 0;
    bool waitShown_ = false;
    QList<QEventLoop*> loops_;  // the waits in progress, innermost last
};

}  // namespace olvane
