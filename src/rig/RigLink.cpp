#include "RigLink.h"

#include "TraceFile.h"

#include <algorithm>

namespace olvane {

RigLink::~RigLink() {
    if (rig_) {
        rig_close(rig_);
        rig_cleanup(rig_);
    }
}

void RigLink::Quiet() {
    rig_set_debug(RIG_DEBUG_NONE);
}

QString RigLink::VersionText() {
    return QString::fromLatin1(rig_version());
}

QString RigLink::ErrorText(int code) {
    const char* text = rigerror2(code);
    return text ? QString::fromLatin1(text).trimmed() : QString();
}

bool RigLink::Init(int model) {
    trace_.Trace("rig_init");
    rig_ = model >= 0 ? rig_init(static_cast<rig_model_t>(model)) : nullptr;
    model_ = rig_ ? model : -1;
    return rig_ != nullptr;
}

int RigLink::Open() {
    if (!rig_) return -RIG_EINVAL;
    trace_.Trace("rig_open");
    const int result = rig_open(rig_);
    trace_.Trace("rig_open", result);
    // Reads must reach the radio: hamlib's cache would answer a read right after a write with
    // the value from before it.
    if (result == RIG_OK) rig_set_cache_timeout_ms(rig_, HAMLIB_CACHE_ALL, 0);
    return result;
}

void RigLink::Close() {
    if (!rig_) return;
    trace_.Trace("rig_close");
    rig_close(rig_);
}

void RigLink::Cleanup() {
    if (!rig_) return;
    trace_.Trace("rig_cleanup");
    rig_cleanup(rig_);
    rig_ = nullptr;
    model_ = -1;
}

void RigLink::SetCivAddress(const QByteArray& text) {
    if (!rig_) return;
    trace_.Trace("rig_set_conf");
    rig_set_conf(rig_, rig_token_lookup(rig_, "civaddr"), text.constData());
}

QString RigLink::Conf(const char* name) const {
    if (!rig_) return {};
    const token_t token = rig_token_lookup(rig_, name);
    if (token == RIG_CONF_END) return {};
    char buffer[1024] = {};  // hamlib copies paths of up to 512 characters without a limit
    if (rig_get_conf(rig_, token, buffer) != RIG_OK) return {};
    return QString::fromLatin1(buffer);
}

std::pair<double, double> RigLink::FirstRxRange() const {
    if (!rig_) return {0, 0};
    return {rig_->state.rx_range_list[0].startf, rig_->state.rx_range_list[0].endf};
}

rmode_t RigLink::ModeList() const {
    return rig_ ? rig_->state.mode_list : RIG_MODE_NONE;
}

vfo_t RigLink::VfoList() const {
    return rig_ ? rig_->state.vfo_list : RIG_VFO_NONE;
}

namespace {
std::vector<int> steps(const int* list) {
    std::vector<int> out;
    for (int i = 0; i < 8 && list[i] != 0; ++i) out.push_back(list[i]);
    return out;
}
}  // namespace

std::vector<int> RigLink::PreampSteps() const {
    return rig_ ? steps(rig_->state.preamp) : std::vector<int>{};
}

std::vector<int> RigLink::AttenuatorSteps() const {
    return rig_ ? steps(rig_->state.attenuator) : std::vector<int>{};
}

dcd_type_t RigLink::DcdType() const {
    return rig_ ? rig_->caps->dcd_type : RIG_DCD_NONE;
}

std::pair<int, int> RigLink::MemoryChannels() const {
    int first = 0;
    int last = -1;
    if (!rig_) return {first, last};
    bool any = false;
    for (const chan_t& range : rig_->state.chan_list) {
        if (range.type == RIG_MTYPE_NONE) break;
        if (range.type != RIG_MTYPE_MEM) continue;
        first = any ? std::min(first, range.startc) : range.startc;
        last = any ? std::max(last, range.endc) : range.endc;
        any = true;
    }
    return {first, last};
}

int RigLink::MemoryBanks() const {
    return rig_ ? rig_->caps->bank_qty : 0;
}

QString RigLink::ModelName() const {
    return rig_ ? QString::fromLatin1(rig_->caps->model_name) : QString();
}

namespace {
void setConf(RIG* rig, const char* name, const QByteArray& value) {
    const token_t token = rig_token_lookup(rig, name);
    if (token != RIG_CONF_END) rig_set_conf(rig, token, value.constData());
}
}  // namespace

void RigLink::SetSerial(const SerialParameters& s) {
    if (!rig_) return;
    static const char* const parities[] = {"None", "Odd", "Even", "Mark", "Space"};
    static const char* const handshakes[] = {"None", "XONXOFF", "Hardware"};
    static const char* const lineStates[] = {"Unset", "ON", "OFF"};
    setConf(rig_, "rig_pathname", s.path.toLocal8Bit());
    setConf(rig_, "serial_speed", QByteArray::number(s.baud));
    setConf(rig_, "data_bits", QByteArray::number(s.dataBits));
    setConf(rig_, "stop_bits", QByteArray::number(s.stopBits));
    setConf(rig_, "serial_parity", parities[s.parity >= 0 && s.parity <= 4 ? s.parity : 0]);
    setConf(rig_, "serial_handshake",
            handshakes[s.handshake >= 0 && s.handshake <= 2 ? s.handshake : 0]);
    setConf(rig_, "rts_state", lineStates[s.rtsState == 1 ? 1 : 0]);
    setConf(rig_, "dtr_state", lineStates[s.dtrState == 1 ? 1 : 0]);
    setConf(rig_, "retry", QByteArray::number(s.retry));
    setConf(rig_, "timeout", QByteArray::number(s.timeoutMs));
    setConf(rig_, "write_delay", QByteArray::number(s.writeDelayMs));
    setConf(rig_, "post_write_delay", QByteArray::number(s.postWriteDelayMs));
}

void RigLink::SetPttPort(PttPort type, const QString& path) {
    if (!rig_) return;
    switch (type) {
        case PttPort::None:
            setConf(rig_, "ptt_type", "None");
            break;
        case PttPort::Cat:
            setConf(rig_, "ptt_type", "RIG");
            break;
        case PttPort::SerialDtr:
            setConf(rig_, "ptt_type", "DTR");
            break;
        case PttPort::SerialRts:
            setConf(rig_, "ptt_type", "RTS");
            break;
    }
    if (type == PttPort::SerialDtr || type == PttPort::SerialRts)
        setConf(rig_, "ptt_pathname", path.toLocal8Bit());
}

#define OLVANE_NEEDS_RIG \
    if (!rig_) return -RIG_EINVAL

int RigLink::GetFreq(double* hz) {
    OLVANE_NEEDS_RIG;
    freq_t f = 0;
    const int r = rig_get_freq(rig_, RIG_VFO_CURR, &f);
    *hz = f;
    return r;
}
int RigLink::SetFreq(double hz) {
    OLVANE_NEEDS_RIG;
    return rig_set_freq(rig_, RIG_VFO_CURR, hz);
}
int RigLink::GetMode(rmode_t* mode, pbwidth_t* width) {
    OLVANE_NEEDS_RIG;
    return rig_get_mode(rig_, RIG_VFO_CURR, mode, width);
}
int RigLink::SetMode(rmode_t mode, pbwidth_t width) {
    OLVANE_NEEDS_RIG;
    return rig_set_mode(rig_, RIG_VFO_CURR, mode, width);
}
pbwidth_t RigLink::PassbandNarrow(rmode_t mode) {
    return rig_ ? rig_passband_narrow(rig_, mode) : 0;
}
pbwidth_t RigLink::PassbandNormal(rmode_t mode) {
    return rig_ ? rig_passband_normal(rig_, mode) : 0;
}
pbwidth_t RigLink::PassbandWide(rmode_t mode) {
    return rig_ ? rig_passband_wide(rig_, mode) : 0;
}
int RigLink::GetVfo(vfo_t* vfo) {
    OLVANE_NEEDS_RIG;
    return rig_get_vfo(rig_, vfo);
}
int RigLink::SetVfo(vfo_t vfo) {
    OLVANE_NEEDS_RIG;
    return rig_set_vfo(rig_, vfo);
}
bool RigLink::HasVfoOp(vfo_op_t op) {
    return rig_ && rig_has_vfo_op(rig_, op) != 0;
}
int RigLink::VfoOp(vfo_op_t op) {
    OLVANE_NEEDS_RIG;
    return rig_vfo_op(rig_, RIG_VFO_CURR, op);
}
int RigLink::SetSplitVfo(vfo_t rx, split_t split, vfo_t tx) {
    OLVANE_NEEDS_RIG;
    return rig_set_split_vfo(rig_, rx, split, tx);
}
int RigLink::SetSplitFreq(vfo_t tx, double hz) {
    OLVANE_NEEDS_RIG;
    return rig_set_split_freq(rig_, tx, hz);
}
int RigLink::SetSplitMode(vfo_t tx, rmode_t mode, pbwidth_t width) {
    OLVANE_NEEDS_RIG;
    return rig_set_split_mode(rig_, tx, mode, width);
}
bool RigLink::HasGetLevel(setting_t level) {
    return rig_ && rig_has_get_level(rig_, level) != 0;
}
int RigLink::GetLevel(setting_t level, value_t* value) {
    OLVANE_NEEDS_RIG;
    return rig_get_level(rig_, RIG_VFO_CURR, level, value);
}
int RigLink::SetLevel(setting_t level, value_t value) {
    OLVANE_NEEDS_RIG;
    return rig_set_level(rig_, RIG_VFO_CURR, level, value);
}
bool RigLink::HasGetFunc(setting_t func) {
    return rig_ && rig_has_get_func(rig_, func) != 0;
}
int RigLink::GetFunc(setting_t func, int* on) {
    OLVANE_NEEDS_RIG;
    return rig_get_func(rig_, RIG_VFO_CURR, func, on);
}
int RigLink::SetFunc(setting_t func, int on) {
    OLVANE_NEEDS_RIG;
    return rig_set_func(rig_, RIG_VFO_CURR, func, on);
}
int RigLink::GetDcd(dcd_t* dcd) {
    OLVANE_NEEDS_RIG;
    return rig_get_dcd(rig_, RIG_VFO_CURR, dcd);
}
int RigLink::GetRptrShift(rptr_shift_t* shift) {
    OLVANE_NEEDS_RIG;
    return rig_get_rptr_shift(rig_, RIG_VFO_CURR, shift);
}
int RigLink::SetRptrShift(rptr_shift_t shift) {
    OLVANE_NEEDS_RIG;
    return rig_set_rptr_shift(rig_, RIG_VFO_CURR, shift);
}
int RigLink::GetRptrOffs(shortfreq_t* offset) {
    OLVANE_NEEDS_RIG;
    return rig_get_rptr_offs(rig_, RIG_VFO_CURR, offset);
}
int RigLink::SetRptrOffs(shortfreq_t offset) {
    OLVANE_NEEDS_RIG;
    return rig_set_rptr_offs(rig_, RIG_VFO_CURR, offset);
}
int RigLink::GetPtt(ptt_t* ptt) {
    OLVANE_NEEDS_RIG;
    return rig_get_ptt(rig_, RIG_VFO_CURR, ptt);
}
int RigLink::SetPtt(ptt_t ptt) {
    OLVANE_NEEDS_RIG;
    return rig_set_ptt(rig_, RIG_VFO_CURR, ptt);
}
int RigLink::SetPowerstat(powerstat_t status) {
    OLVANE_NEEDS_RIG;
    return rig_set_powerstat(rig_, status);
}
int RigLink::SetTrn(int trn) {
    OLVANE_NEEDS_RIG;
    return rig_set_trn(rig_, trn);
}
int RigLink::GetMem(int* channel) {
    OLVANE_NEEDS_RIG;
    return rig_get_mem(rig_, RIG_VFO_MEM, channel);
}
int RigLink::GetChannelBank(int channel, int* bank) {
    OLVANE_NEEDS_RIG;
    channel_t c{};
    c.vfo = RIG_VFO_MEM;
    c.channel_num = channel;
    const int r = rig_get_channel(rig_, RIG_VFO_MEM, &c, 1);
    *bank = c.bank_num;
    return r;
}
int RigLink::SendRaw(const QByteArray& bytes) {
    OLVANE_NEEDS_RIG;
    // Written to the rig's port only: whatever the radio answers is left to the next read.
    return rig_send_raw(rig_, reinterpret_cast<const unsigned char*>(bytes.constData()),
                        static_cast<int>(bytes.size()), nullptr, 0, nullptr);
}

}  // namespace olvane
