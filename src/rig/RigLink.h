#pragma once
// RigLink: the one door to hamlib. It owns the hamlib rig handle and makes every hamlib call of
// the program; nothing else includes a hamlib call. Calls are synchronous on the caller's
// thread, so this is also the one place to move to a worker thread. The connection traces the
// life-cycle calls; the command set traces its own labels around the command calls.

#include <hamlib/rig.h>
#include <QByteArray>
#include <QString>
#include <utility>
#include <vector>

namespace olvane {

class TraceFile;

struct SerialParameters {
    QString path;  // device path, or host:port for a networked rig
    int baud = 9600;
    int dataBits = 8;
    int stopBits = 1;
    int parity = 0;     // 0 none, 1 odd, 2 even, 3 mark, 4 space
    int handshake = 0;  // 0 none, 1 XON/XOFF, 2 hardware
    int rtsState = 1;   // 0 unset, 1 on
    int dtrState = 1;
    int retry = 0;
    int timeoutMs = 0;
    int writeDelayMs = 0;
    int postWriteDelayMs = 0;
};

enum class PttPort { None, Cat, SerialDtr, SerialRts };

class RigLink {
public:
    explicit RigLink(TraceFile& trace) : trace_(trace) {}
    ~RigLink();
    RigLink(const RigLink&) = delete;
    RigLink& operator=(const RigLink&) = delete;

    // Library-wide
    static void Quiet();                 // hamlib prints only errors
    static QString VersionText();        // rig_version()
    static QString ErrorText(int code);  // one line
    static bool IsTimeout(int code) {
        return code == 5 || code == -RIG_ETIMEOUT || code == -RIG_BUSERROR;
    }
    static bool IsDeviceGone(int code) { return code == -RIG_EIO; }

    // Life cycle (traced)
    bool Init(int model);
    int Open();
    void Close();
    void Cleanup();
    void SetCivAddress(const QByteArray& text);
    // A configuration value as hamlib reports it (rig_get_conf); empty when unknown.
    QString Conf(const char* name) const;
    // The CI-V address as decimal text; empty when the model has none.
    QString CivAddress() const { return Conf("civaddr"); }

    bool Exists() const { return rig_ != nullptr; }
    int Model() const { return model_; }
    QString ModelName() const;
    const rig_caps* Caps() const { return rig_ ? rig_->caps : nullptr; }
    const rig_state* State() const { return rig_ ? &rig_->state : nullptr; }
    // The first receive range of the open rig (start, end in Hz); 0, 0 without a rig.
    std::pair<double, double> FirstRxRange() const;
    // What the open model offers: its mode bits, VFO bits, preamplifier and attenuator steps
    // in dB (up to 8, without the terminating 0) and how it detects the squelch.
    rmode_t ModeList() const;
    vfo_t VfoList() const;
    std::vector<int> PreampSteps() const;
    std::vector<int> AttenuatorSteps() const;
    dcd_type_t DcdType() const;
    // The model's memory channels (first, last; last < first when it has none) and banks.
    std::pair<int, int> MemoryChannels() const;
    int MemoryBanks() const;

    void SetSerial(const SerialParameters& serial);
    void SetPttPort(PttPort type, const QString& path);

    // Commands (the caller traces)
    int GetFreq(double* hz);
    int SetFreq(double hz);
    int GetMode(rmode_t* mode, pbwidth_t* width);
    int SetMode(rmode_t mode, pbwidth_t width);
    pbwidth_t PassbandNarrow(rmode_t mode);
    pbwidth_t PassbandNormal(rmode_t mode);
    pbwidth_t PassbandWide(rmode_t mode);
    int GetVfo(vfo_t* vfo);
    int SetVfo(vfo_t vfo);
    bool HasVfoOp(vfo_op_t op);
    int VfoOp(vfo_op_t op);
    int SetSplitVfo(vfo_t rx, split_t split, vfo_t tx);
    int SetSplitFreq(vfo_t tx, double hz);
    int SetSplitMode(vfo_t tx, rmode_t mode, pbwidth_t width);
    bool HasGetLevel(setting_t level);
    int GetLevel(setting_t level, value_t* value);
    int SetLevel(setting_t level, value_t value);
    bool HasGetFunc(setting_t func);
    int GetFunc(setting_t func, int* on);
    int SetFunc(setting_t func, int on);
    int GetDcd(dcd_t* dcd);
    int GetRptrShift(rptr_shift_t* shift);
    int SetRptrShift(rptr_shift_t shift);
    int GetRptrOffs(shortfreq_t* offset);
    int SetRptrOffs(shortfreq_t offset);
    int GetPtt(ptt_t* ptt);
    int SetPtt(ptt_t ptt);
    int SetPowerstat(powerstat_t status);
    int SetTrn(int trn);
    int GetMem(int* channel);
    int GetChannelBank(int channel, int* bank);
    int SendRaw(const QByteArray& bytes);

private:
    TraceFile& trace_;
    RIG* rig_ = nullptr;
    int model_ = -1;
};

}  // namespace olvane
