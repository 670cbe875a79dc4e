/*
 * Runs every hamlib call on one worker thread and lets the window thread wait for it without
 * freezing. Post queues a job to a QObject living on that thread and then either blocks on a
 * semaphore or, on the window thread, spins nested event loops (Wait) until Finished reports the
 * job's id done. Call, Run and Read add the Handle, Port and OpenRadio checks and keep the first
 * failure, and the radio commands are thin wrappers over Read or Run. The handle and the flags
 * rigOpen_, wantOpen_, portGone_, answered_ and heldBy_ are changed by jobs on the worker.
 * exists_, open_, state_ and caps_ are changed on the window thread, where SetState also starts or
 * stops the look_ timer that drives LookForRadio. Init must come before Open, and Close, Cleanup
 * or the destructor releases the port.
 */
#include "RigLink.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSemaphore>
#include <QTimer>
#include <algorithm>
#include <memory>

#include "DumpState.h"
#include "TraceFile.h"
#include "base/EventWait.h"

namespace olvane {

namespace {

// How often an open nested wait checks the clock and the closing flag, so a time-out or a close is
// noticed within about 20 ms.
constexpr int kCheckIntervalMs = 20;

// What the model offers, read from the handle on the worker thread.
RigCapabilities capabilitiesOf(RIG* rig, int model) {
    RigCapabilities c;
    c.model = model;
    c.modelName = QString::fromLatin1(rig->caps->model_name);
    const rig_state& s = rig->state;
    // Only the first receive range is taken: a model with several ranges reports the start and end
    // of its first one.
    c.rxStart = s.rx_range_list[0].startf;
    c.rxEnd = s.rx_range_list[0].endf;
    c.modes = s.mode_list;
    c.vfos = s.vfo_list;
    // Each list stops at its first zero entry or after eight entries, whichever comes first.
    for (int i = 0; i < 8 && s.preamp[i] != 0; ++i) c.preamp.push_back(s.preamp[i]);
    for (int i = 0; i < 8 && s.attenuator[i] != 0; ++i) c.attenuator.push_back(s.attenuator[i]);
    c.dcd = rig->caps->dcd_type;
    bool any = false;
    // The scan ends at the RIG_MTYPE_NONE end mark, and only plain memory ranges count. The bounds
    // span all of them: MEM 1–99, then EDGE 100–101, then MEM 200–209 give first 1 and last 209.
    // `any` makes the first MEM range set both bounds outright instead of comparing with default
    // values.
    for (const chan_t& range : s.chan_list) {
        if (range.type == RIG_MTYPE_NONE) break;
        if (range.type != RIG_MTYPE_MEM) continue;
        c.memoryFirst = any ? std::min(c.memoryFirst, range.startc) : range.startc;
        c.memoryLast = any ? std::max(c.memoryLast, range.endc) : range.endc;
        any = true;
    }
    c.banks = rig->caps->bank_qty;
    // Asking with every bit set returns the whole mask of levels the model can read; the functions
    // line does the same.
    c.getLevels = rig_has_get_level(rig, ~setting_t(0));
    c.getFuncs = rig_has_get_func(rig, ~setting_t(0));
    c.vfoOps = rig->caps->vfo_ops;
    // Whether the model knows a conf token named civaddr; SetCivAddress does nothing unless this
    // is true.
    c.hasCivAddress = rig_token_lookup(rig, "civaddr") != RIG_CONF_END;
    c.serialPort = rig->caps->port_type == RIG_PORT_SERIAL;
    // Tests each single-bit mode up to the highest set in mode_list, and mode != 0 ends the loop
    // if the shift runs past the top bit. With mode_list 0b0110 it tests 1, 2 and 4, stops at 8 >
    // 6, and stores passbands for 2 and 4.
    for (rmode_t mode = 1; mode != 0 && mode <= s.mode_list; mode <<= 1)
        if (s.mode_list & mode)
            c.passbands[mode] = {rig_passband_narrow(rig, mode), rig_passband_normal(rig, mode),
                                 rig_passband_wide(rig, mode)};
    // The rigctld description is built here, while the handle is at hand on the worker, and is
    // kept with the capabilities.
    const rigctld::DumpState state = rigctld::DescribeRig(rig);
    c.rigctldState = state.body;
    c.rigctldSettings = state.settings;
    return c;
}

// The port's time-out cut short for one exchange, with no retries, and put back afterwards.
class ShortTries {
public:
    // Both values are saved before the early return, so the destructor restores them even when
    // timeoutMs <= 0 left the port unchanged.
    ShortTries(RIG* rig, int timeoutMs) : port_(rig->state.rigport) {
        timeout_ = port_.timeout;
        retry_ = port_.retry;
        if (timeoutMs <= 0) return;
        // Takes the smaller of the model's time-out and the one asked for; a model time-out of 0
        // or less is replaced outright. Port 1000 ms asked 300 gives 300; port 200 asked 300 gives
        // 200.
        port_.timeout = timeout_ > 0 ? std::min(timeout_, timeoutMs) : timeoutMs;
        port_.retry = 0;
    }
    ~ShortTries() {
        port_.timeout = timeout_;
        port_.retry = retry_;
    }
    ShortTries(const ShortTries&) = delete;
    ShortTries& operator=(const ShortTries&) = delete;

private:
    // A reference into the handle's state: a ShortTries must end before the handle is cleaned up,
    // so it is used only as a local on the worker.
    hamlib_port_t& port_;
    int timeout_ = 0;
    int retry_ = 0;
};

// Filter 1 picks narrow and 3 picks wide; any other value, 0 and 2 included, picks the model's
// normal passband.
pbwidth_t passband(RIG* rig, rmode_t mode, int filter) {
    return filter == 1   ? rig_passband_narrow(rig, mode)
           : filter == 3 ? rig_passband_wide(rig, mode)
                         : rig_passband_normal(rig, mode);
}

}  // namespace

// worker_ is a plain QObject moved to thread_, so lambdas invoked on it run on that thread.
// deleteLater on finished destroys it there. The look_ timer lives on the window thread and is
// started only by SetState.
RigLink::RigLink(TraceFile& trace) : trace_(trace) {
    worker_ = new QObject;
    worker_->moveToThread(&thread_);
    connect(&thread_, &QThread::finished, worker_, &QObject::deleteLater);
    thread_.setObjectName(QStringLiteral("hamlib"));
    thread_.start();
    look_.setInterval(kLookEveryMs);
    connect(&look_, &QTimer::timeout, this, &RigLink::LookForRadio);
}

RigLink::~RigLink() {
    // Closes and releases the handle after whatever call is still running on the worker.
    QMetaObject::invokeMethod(
        worker_,
        [this] {
            if (!rig_) return;
            if (rigOpen_) rig_close(rig_);
            rig_cleanup(rig_);
            rig_ = nullptr;
        },
        Qt::QueuedConnection);
    // The destructor returns only after the worker thread's event loop has stopped and the thread
    // has ended.
    thread_.quit();
    thread_.wait();
}

// rig_set_debug is process-wide in hamlib, so this silences debug output for every handle, not
// only this link's.
void RigLink::Quiet() {
    rig_set_debug(RIG_DEBUG_NONE);
}

QString RigLink::VersionText() {
    return QString::fromLatin1(rig_version());
}

// The link's own codes are tested first because hamlib has no text for them. A hamlib code without
// text gives an empty string.
QString RigLink::ErrorText(int code) {
    if (code == kClosing) return QStringLiteral("The program is closing");
    if (code == kOffLine) return QStringLiteral("The RTX does not answer");
    if (code == kPortHeld) return QStringLiteral("The port is in use by another program");
    const char* text = rigerror2(code);
    return text ? QString::fromLatin1(text).trimmed() : QString();
}

// --- Running calls on the worker -------------------------------------------------------------

RigLink::Outcome RigLink::Post(std::function<int()> job, bool evenWhenClosing, int waitMs) {
    // While closing, only jobs marked evenWhenClosing reach the worker. The others return
    // kClosing, not completed, without touching the radio.
    if (Closing() && !evenWhenClosing) return {kClosing, false};
    // The result and the semaphore are shared so the job can still write them after a caller that
    // timed out has already returned.
    auto result = std::make_shared<int>(0);
    auto done = std::make_shared<QSemaphore>();
    // Ids rise by one per post, and the worker runs jobs in the order posted, so Finished(n) also
    // means every id below n is done.
    const quint64 id = ++posted_;
    QMetaObject::invokeMethod(
        worker_,
        [this, job = std::move(job), result, done, id] {
            *result = job();
            // The semaphore is released before Finished is queued, so a blocking caller wakes up
            // without needing the window thread's loop.
            done->release();
            QMetaObject::invokeMethod(
                this, [this, id] { Finished(id); }, Qt::QueuedConnection);
        },
        Qt::QueuedConnection);
    // Without an event loop to keep running (no application, or a call from another thread)
    // the caller simply blocks until the worker is done.
    if (!QCoreApplication::instance() || QThread::currentThread() != thread()) {
        // A negative waitMs waits without limit. On a time-out, -RIG_ETIMEOUT is returned as not
        // completed, while the job may still run later on the worker.
        if (waitMs < 0)
            done->acquire();
        else if (!done->tryAcquire(1, waitMs))
            return {-RIG_ETIMEOUT, false};
        return {*result, true};
    }
    // With waitMs < 0 a wait can only end early by closing, so a failed wait is reported as
    // kClosing; otherwise it is reported as a time-out.
    if (!Wait(id, evenWhenClosing, waitMs)) return {waitMs < 0 ? kClosing : -RIG_ETIMEOUT, false};
    return {*result, true};
}

bool RigLink::Wait(quint64 id, bool evenWhenClosing, int waitMs) {
    // The call's Finished may already have been handled by an outer or earlier loop; then there is
    // nothing to wait for.
    if (finished_ >= id) return true;
    NestedWait nested;
    // waiting_ counts the nested waits that are open; LookForRadio stays away while any is open.
    ++waiting_;
    QEventLoop loop;
    // Every open loop is listed so that Finished can wake all of them, outer ones included, to
    // check their own ids.
    loops_.append(&loop);
    QElapsedTimer elapsed;
    elapsed.start();
    QTimer check;
    check.setInterval(kCheckIntervalMs);
    bool expired = false;
    connect(&check, &QTimer::timeout, &loop, [&] {
        if (Closing() && !evenWhenClosing) loop.quit();
        if (waitMs >= 0 && elapsed.elapsed() >= waitMs) {
            expired = true;
            loop.quit();
        }
        // Waiting(true) is emitted once for a whole nest of waits, when any one of them has lasted
        // kWaitShownAfterMs.
        if (!waitShown_ && elapsed.elapsed() >= kWaitShownAfterMs) {
            waitShown_ = true;
            emit Waiting(true);
        }
    });
    check.start();
    while (finished_ < id && !expired && !(Closing() && !evenWhenClosing)) loop.exec();
    loops_.removeOne(&loop);
    --waiting_;
    // Only the outermost wait, which brings waiting_ back to zero, ends the shown waiting.
    if (waiting_ == 0 && waitShown_) {
        waitShown_ = false;
        emit Waiting(false);
    }
    // Returns true when the call finished even if the time-out struck at the same moment.
    return finished_ >= id;
}

void RigLink::Finished(quint64 id) {
    // finished_ holds the highest id done; a wait for id n is over once finished_ >= n.
    finished_ = std::max(finished_, id);
    // Every wait looks again whether its own call is done (calls finish in the order posted).
    for (QEventLoop* loop : loops_) loop->quit();
}

RigLink::Outcome RigLink::Call(Needs needs, std::function<int(RIG*)> call, bool evenWhenClosing) {
    // Without a handle nothing is posted and -RIG_EINVAL comes back as not completed.
    if (!exists_) return {-RIG_EINVAL, false};
    if (needs == Needs::OpenRadio && (!open_ || state_ != LinkState::OnLine)) {
        // Nothing reaches a radio that is off line: the panel comes back by the ways back.
        if (firstFailure_ == RIG_OK) firstFailure_ = kOffLine;
        return {kOffLine, false};
    }
    // The needs decide the job's preconditions. Port opens the rig first at the model's full
    // time-outs (ReopenOnWorker(0)). OpenRadio fails with -RIG_EIO if the worker no longer has it
    // open. Handle calls it as it is.
    const Outcome o = Post(
        [this, needs, call = std::move(call)] {
            if (needs == Needs::Port) {
                const int opened = ReopenOnWorker(0);
                if (opened != RIG_OK) return opened;
            } else if (needs == Needs::OpenRadio && !rigOpen_) {
                return static_cast<int>(-RIG_EIO);  // its reopening failed: the port is gone
            }
            const int r = call(rig_);
            // Handle calls, such as conf access, do not speak with the radio, so they neither mark
            // an answer nor mark the port gone.
            if (needs != Needs::Handle) NoteAnswer(r);
            return r;
        },
        evenWhenClosing);
    // Only the earliest failure is kept: later codes do not overwrite firstFailure_ while it holds
    // one.
    if (o.code != RIG_OK && firstFailure_ == RIG_OK) firstFailure_ = o.code;
    return o;
}

int RigLink::Run(Needs needs, std::function<int(RIG*)> call, bool evenWhenClosing) {
    return Call(needs, std::move(call), evenWhenClosing).code;
}

template <class T>
int RigLink::Read(Needs needs, T* out, std::function<int(RIG*, T&)> call) {
    // The worker fills a shared box, never the caller's variable. *out is written whenever the job
    // completed, whatever its code, and stays untouched after a time-out or close.
    auto box = std::make_shared<T>();
    const Outcome o = Call(
        needs, [call = std::move(call), box](RIG* rig) { return call(rig, *box); }, false);
    if (o.completed) *out = *box;
    return o.code;
}

// --- The link's state ------------------------------------------------------------------------

void RigLink::SetState(LinkState state, int code) {
    // Setting the same state again changes nothing and emits nothing.
    if (state == state_) return;
    state_ = state;
    // The radio is looked for only when reconnecting is on and the link is Silent, PortGone or
    // OffLineByChoice. OnLine and PoweredOff stop the timer.
    const bool look = reconnect_ && (state == LinkState::Silent || state == LinkState::PortGone ||
                                     state == LinkState::OffLineByChoice);
    if (look && !look_.isActive())
        look_.start();
    else if (!look)
        look_.stop();
    emit StateChanged(state, code);
}

void RigLink::GoneAtPoll(int code) {
    if (!exists_ || state_ != LinkState::OnLine) return;
    // A code that means the device has gone gives PortGone; any other failure gives Silent.
    SetState(IsDeviceGone(code) ? LinkState::PortGone : LinkState::Silent, code);
}

void RigLink::ChooseOffLine() {
    if (exists_) SetState(LinkState::OffLineByChoice, kOffLine);
}

void RigLink::SwitchedOff() {
    if (exists_) SetState(LinkState::PoweredOff, kOffLine);
}

void RigLink::BackOnLine() {
    SetState(LinkState::OnLine, RIG_OK);
}

void RigLink::SetReconnect(bool on) {
    reconnect_ = on;
    // The state is set again so that the looking follows the new choice.
    const LinkState state = state_;
    // Pretending to be OnLine makes SetState see a change, rerun the timer choice and emit
    // StateChanged. An OnLine link returns early, which is harmless because OnLine never looks.
    state_ = LinkState::OnLine;
    SetState(state, kOffLine);
}

void RigLink::LookForRadio() {
    // One look at a time, never inside a call of the window thread, never while closing.
    if (looking_ || waiting_ > 0 || !exists_ || !open_ || Closing() || state_ == LinkState::OnLine)
        return;
    // Set here and cleared only in the queued reply, so later timer ticks cannot post a second
    // look while one is on the worker.
    looking_ = true;
    QMetaObject::invokeMethod(
        worker_,
        [this] {
            // Both the reopening and the frequency read get only short tries. The read is what
            // proves the radio answers, and NoteAnswer records it for later reopenings.
            int r = ReopenOnWorker(kLookTimeoutMs);
            if (r == RIG_OK) {
                const ShortTries shortTries(rig_, kLookTimeoutMs);
                freq_t f = 0;
                r = rig_get_freq(rig_, RIG_VFO_CURR, &f);
                NoteAnswer(r);
            }
            QMetaObject::invokeMethod(
                this,
                [this, r] {
                    looking_ = false;
                    // The state is not changed here. RadioFound is emitted only if the link is
                    // still not OnLine and not closing when the reply arrives.
                    if (r == RIG_OK && state_ != LinkState::OnLine && !Closing()) emit RadioFound();
                },
                Qt::QueuedConnection);
        },
        Qt::QueuedConnection);
}

// --- Life cycle ------------------------------------------------------------------------------

bool RigLink::Init(int model) {
    trace_.Trace("rig_init");
    // A negative model is refused before anything is posted.
    if (model < 0) return false;
    auto caps = std::make_shared<RigCapabilities>();
    // Posted even while closing, so the handle and capabilities are set up however the program
    // stands.
    const Outcome o = Post(
        [this, model, caps] {
            rig_ = rig_init(static_cast<rig_model_t>(model));
            rigOpen_ = false;
            if (!rig_) return static_cast<int>(-RIG_EINVAL);
            *caps = capabilitiesOf(rig_, model);
            return static_cast<int>(RIG_OK);
        },
        true);
    // The link exists only if the worker ran the job and rig_init gave a handle.
    exists_ = o.completed && o.code == RIG_OK;
    open_ = false;
    // The state is reset to OnLine, so no looking runs for a fresh handle. No signal is emitted if
    // it was already OnLine.
    SetState(LinkState::OnLine, RIG_OK);
    caps_ = exists_ ? *caps : RigCapabilities{};
    return exists_;
}

int RigLink::OpenOnWorker() {
    const hamlib_port_t& port = rig_->state.rigport;
    const QString path = QString::fromLocal8Bit(port.pathname);
    // Only serial models whose path is a device file get the lock checks; network and other ports
    // skip them.
    const bool device = rig_->caps->port_type == RIG_PORT_SERIAL && portlock::IsDevice(path);
    heldBy_ = {};
    // A port another program holds is not touched at all: its exchange would mix with ours.
    if (device) {
        if (const auto holder = portlock::LockedBy(path)) {
            heldBy_ = *holder;
            return kPortHeld;
        }
    }
    const int r = rig_open(rig_);
    if (r != RIG_OK) return r;
    // Programs this one starts (the PTT guard, companions) must not inherit the port: an
    // inherited descriptor would hold its lock after this program has ended.
    if (port.fd >= 0) ::fcntl(port.fd, F_SETFD, ::fcntl(port.fd, F_GETFD) | FD_CLOEXEC);
    // The lock is taken after opening. If it fails, the holder is looked up by lock, then by open
    // file, else left empty, and the port is closed again.
    if (device && !portlock::Lock(port.fd)) {
        heldBy_ =
            portlock::LockedBy(path).value_or(portlock::OpenedBy(path).value_or(PortHolder{}));
        rig_close(rig_);
        return kPortHeld;
    }
    rigOpen_ = true;
    // A fresh opening clears the gone mark and expects a new answer before ReopenOnWorker trusts
    // it.
    portGone_ = false;
    answered_ = false;
    // Reads must reach the radio: hamlib's cache would answer a read right after a write with
    // the value from before it.
    rig_set_cache_timeout_ms(rig_, HAMLIB_CACHE_ALL, 0);
    return RIG_OK;
}

void RigLink::NoteAnswer(int code) {
    // answered_ stays true once set until the next opening. A -RIG_EIO marks the port gone, so the
    // next ReopenOnWorker closes and opens it again.
    if (code == RIG_OK) answered_ = true;
    if (code == -RIG_EIO) portGone_ = true;
}

int RigLink::ReopenOnWorker(int timeoutMs) {
    // wantOpen_ is set by Open and cleared by Close and Cleanup, so no call or look reopens a rig
    // that was closed on purpose.
    if (!rig_ || !wantOpen_) return kOffLine;
    // A rig opened while the radio did not answer is opened again: hamlib learns at its opening
    // how the radio answers (an Icom's echo), and what it learnt from silence is wrong.
    if (rigOpen_ && !portGone_ && answered_) return RIG_OK;
    if (rigOpen_) {
        rig_close(rig_);
        rigOpen_ = false;
    }
    // A serial port whose device is not back yet is not worth an opening.
    const QString path = QString::fromLocal8Bit(rig_->state.rigport.pathname);
    // A path containing ':' is not checked as a device; other serial paths must exist as devices
    // before an opening is tried.
    if (rig_->caps->port_type == RIG_PORT_SERIAL && !path.contains(QLatin1Char(':')) &&
        !portlock::IsDevice(path))
        return -RIG_EIO;
    // With timeoutMs 0 the port keeps the model's own time-out and retries.
    const ShortTries shortTries(rig_, timeoutMs);
    return OpenOnWorker();
}

int RigLink::Open() {
    if (!exists_) return -RIG_EINVAL;
    trace_.Trace("rig_open");
    // Starts as a copy of the present capabilities; caps_ is replaced only when the opening
    // succeeded.
    auto caps = std::make_shared<RigCapabilities>(caps_);
    auto holder = std::make_shared<PortHolder>();
    const int model = caps_.model;
    const Outcome o = Post(
        [this, caps, holder, model] {
            // Set before the attempt, so later reopenings are allowed even when this first opening
            // fails.
            wantOpen_ = true;
            const int r = OpenOnWorker();
            *holder = heldBy_;
            if (r != RIG_OK) return r;
            *caps = capabilitiesOf(rig_, model);
            return static_cast<int>(RIG_OK);
        },
        false);
    trace_.Trace("rig_open", o.code);
    // open_ records that an opening was asked for and succeeded; it stays true when the radio
    // later goes silent.
    open_ = o.completed && o.code == RIG_OK;
    holder_ = *holder;
    if (open_) caps_ = *caps;
    return o.code;
}

int RigLink::Reopen() {
    if (!exists_ || !open_) return kOffLine;
    trace_.Trace("rig_close");
    trace_.Trace("rig_open");
    // Always closes and opens again, unlike ReopenOnWorker. It uses the model's full time-outs,
    // skips the device check and leaves open_ as it is.
    const Outcome o = Post(
        [this] {
            if (rigOpen_) rig_close(rig_);
            rigOpen_ = false;
            return OpenOnWorker();
        },
        false);
    trace_.Trace("rig_open", o.code);
    return o.code;
}

void RigLink::Close() {
    if (!exists_) return;
    trace_.Trace("rig_close");
    // Runs even while closing and clears wantOpen_, so no look or call can reopen the port
    // afterwards.
    Post(
        [this] {
            wantOpen_ = false;
            if (rigOpen_) rig_close(rig_);
            rigOpen_ = false;
            return RIG_OK;
        },
        true);
    open_ = false;
}

void RigLink::Cleanup() {
    if (!exists_) return;
    trace_.Trace("rig_cleanup");
    // Posted even while closing; the handle is freed on the worker, and the window thread then
    // forgets the model and resets the state.
    Post(
        [this] {
            wantOpen_ = false;
            if (!rig_) return RIG_OK;
            if (rigOpen_) rig_close(rig_);
            rigOpen_ = false;
            rig_cleanup(rig_);
            rig_ = nullptr;
            return RIG_OK;
        },
        true);
    exists_ = false;
    open_ = false;
    SetState(LinkState::OnLine, RIG_OK);
    caps_ = RigCapabilities{};
}

void RigLink::SetCivAddress(const QByteArray& text) {
    // Only a model with an address takes one; hamlib would refuse it on the others.
    if (!exists_ || !caps_.hasCivAddress) return;
    // The trace shows the set_conf attempt; refusals are traced separately by ApplyConf with their
    // codes.
    trace_.Trace("rig_set_conf");
    ApplyConf({{"civaddr", text}});
}

QString RigLink::Conf(const char* name) {
    const QByteArray key(name);
    QByteArray value;
    // Needs::Handle lets configuration be read with the port closed or the radio off line.
    const int r = Read<QByteArray>(Needs::Handle, &value, [key](RIG* rig, QByteArray& out) {
        const token_t token = rig_token_lookup(rig, key.constData());
        if (token == RIG_CONF_END) return -RIG_EINVAL;
        char buffer[1024] = {};  // hamlib copies paths of up to 512 characters without a limit
        const int result = rig_get_conf(rig, token, buffer);
        // The text ends at its first NUL byte.
        out = QByteArray(buffer);
        return result;
    });
    // Any failure, including an unknown name or a job that did not complete, gives an empty
    // string.
    return r == RIG_OK ? QString::fromLatin1(value) : QString();
}

// --- Port settings ---------------------------------------------------------------------------

bool RigLink::ModemLinesSwitchable(const QString& path) {
    struct stat info {};
    // An empty path or one stat cannot reach has no switchable lines.
    if (path.isEmpty() || ::stat(path.toLocal8Bit().constData(), &info) != 0) return false;
    // Only character devices can have modem lines.
    if (!S_ISCHR(info.st_mode)) return false;
    // Pseudo-terminal slaves (Unix98 136-143, legacy 3) have no modem lines to switch.
    const unsigned major = ::major(info.st_rdev);
    return !(major == 3 || (major >= 136 && major <= 143));
}

QList<ConfValue> RigLink::SerialConf(const SerialParameters& s, const PttLine& ptt, PortKind port) {
    static const char* const parities[] = {"None", "Odd", "Even", "Mark", "Space"};
    static const char* const handshakes[] = {"None", "XONXOFF", "Hardware"};
    auto number = [](int n) { return QByteArray::number(n); };
    auto state = [](int on) { return QByteArray(on != 0 ? "ON" : "OFF"); };
    QList<ConfValue> v;
    v.append({"rig_pathname", s.path.toLocal8Bit()});
    // Without a serial port only the pathname, retries, time-out and delays are set.
    if (port != PortKind::None) {
        // Out-of-range indices fall back to entry 0: parity 7 gives "None", and handshake -1 gives
        // "None".
        const int parity = s.parity >= 0 && s.parity <= 4 ? s.parity : 0;
        const int handshake = s.handshake >= 0 && s.handshake <= 2 ? s.handshake : 0;
        v.append({"serial_speed", number(s.baud)});
        v.append({"data_bits", number(s.dataBits)});
        v.append({"stop_bits", number(s.stopBits)});
        v.append({"serial_parity", QByteArray(parities[parity])});
        v.append({"serial_handshake", QByteArray(handshakes[handshake])});
        // A line that hardware handshake or the PTT on this same port uses is left to them.
        const bool lines = port == PortKind::Serial;
        // The PTT is on this port when it keys with RTS or DTR and has no path of its own or the
        // same path.
        const bool pttHere = (ptt.type == PttPort::SerialRts || ptt.type == PttPort::SerialDtr) &&
                             (ptt.path.isEmpty() || ptt.path == s.path);
        // RTS is left alone under hardware handshake (index 2) or when the PTT keys with RTS here.
        // With handshake 2 and a DTR PTT on the same path, neither line is set.
        if (lines && handshake != 2 && !(pttHere && ptt.type == PttPort::SerialRts))
            v.append({"rts_state", state(s.rtsState)});
        if (lines && !(pttHere && ptt.type == PttPort::SerialDtr))
            v.append({"dtr_state", state(s.dtrState)});
    }
    // Negative retries and delays are stored as 0.
    v.append({"retry", number(std::max(0, s.retry))});
    // No time-out stored: the model's own stays.
    if (s.timeoutMs > 0) v.append({"timeout", number(s.timeoutMs)});
    v.append({"write_delay", number(std::max(0, s.writeDelayMs))});
    v.append({"post_write_delay", number(std::max(0, s.postWriteDelayMs))});
    return v;
}

QList<ConfValue> RigLink::PttConf(const PttLine& ptt) {
    switch (ptt.type) {
        case PttPort::Cat:
            return {{"ptt_type", "RIG"}};
        case PttPort::SerialDtr:
            return {{"ptt_type", "DTR"}, {"ptt_pathname", ptt.path.toLocal8Bit()}};
        case PttPort::SerialRts:
            return {{"ptt_type", "RTS"}, {"ptt_pathname", ptt.path.toLocal8Bit()}};
        case PttPort::None:
            break;
    }
    // PttPort::None, and any value outside the enum, gives "None".
    return {{"ptt_type", "None"}};
}

void RigLink::ApplyConf(const QList<ConfValue>& values) {
    auto refused = std::make_shared<QList<QPair<ConfValue, int>>>();
    // Each value is tried on its own, and an unknown name counts as -RIG_EINVAL. The job always
    // returns RIG_OK, so refusals never become firstFailure_; they are traced on the window thread
    // afterwards.
    Run(Needs::Handle, [values, refused](RIG* rig) {
        for (const ConfValue& v : values) {
            const token_t token = rig_token_lookup(rig, v.name.constData());
            const int r =
                token == RIG_CONF_END ? -RIG_EINVAL : rig_set_conf(rig, token, v.value.constData());
            if (r != RIG_OK) refused->append({v, r});
        }
        return RIG_OK;
    });
    for (const auto& [value, code] : *refused)
        trace_.Trace("rig_set_conf " + value.name + "=" + value.value, code);
}

QList<ConfValue> RigLink::SerialConfOf(const SerialParameters& serial, const PttLine& ptt) const {
    // A model without a serial port gets None. A device with modem lines gets Serial, and anything
    // else, such as a pseudo-terminal, gets SerialWithoutLines.
    const PortKind port = !caps_.serialPort                   ? PortKind::None
                          : ModemLinesSwitchable(serial.path) ? PortKind::Serial
                                                              : PortKind::SerialWithoutLines;
    return SerialConf(serial, ptt, port);
}

void RigLink::SetSerial(const SerialParameters& serial, const PttLine& ptt) {
    if (!exists_) return;
    ApplyConf(SerialConfOf(serial, ptt));
}

void RigLink::SetPttPort(const PttLine& ptt) {
    if (!exists_) return;
    ApplyConf(PttConf(ptt));
}

// --- Commands --------------------------------------------------------------------------------

int RigLink::GetFreq(double* hz) {
    return Read<double>(Needs::OpenRadio, hz, [](RIG* rig, double& out) {
        freq_t f = 0;
        const int r = rig_get_freq(rig, RIG_VFO_CURR, &f);
        out = f;
        return r;
    });
}

int RigLink::TestFreq(double* hz) {
    // Unlike GetFreq, Needs::Port opens the port first, so the radio can be tested while the link
    // is not OnLine.
    return Read<double>(Needs::Port, hz, [](RIG* rig, double& out) {
        freq_t f = 0;
        const int r = rig_get_freq(rig, RIG_VFO_CURR, &f);
        out = f;
        return r;
    });
}

int RigLink::SetFreq(double hz) {
    return Run(Needs::OpenRadio, [hz](RIG* rig) { return rig_set_freq(rig, RIG_VFO_CURR, hz); });
}

int RigLink::GetMode(rmode_t* mode, pbwidth_t* width, pbwidth_t* normal) {
    struct Reading {
        rmode_t mode = RIG_MODE_NONE;
        pbwidth_t width = 0;
        pbwidth_t normal = 0;
    } reading;
    const int r = Read<Reading>(Needs::OpenRadio, &reading, [](RIG* rig, Reading& out) {
        const int result = rig_get_mode(rig, RIG_VFO_CURR, &out.mode, &out.width);
        if (result == RIG_OK) out.normal = rig_passband_normal(rig, out.mode);
        return result;
    });
    *mode = reading.mode;
    *width = reading.width;
    // normal may be null. mode and width are always written and keep RIG_MODE_NONE and 0 when the
    // job did not complete.
    if (normal) *normal = reading.normal;
    return r;
}

int RigLink::SetMode(rmode_t mode, int filter) {
    return Run(Needs::OpenRadio, [mode, filter](RIG* rig) {
        return rig_set_mode(rig, RIG_VFO_CURR, mode, passband(rig, mode, filter));
    });
}

int RigLink::GetVfo(vfo_t* vfo) {
    return Read<vfo_t>(Needs::OpenRadio, vfo,
                       [](RIG* rig, vfo_t& out) { return rig_get_vfo(rig, &out); });
}

int RigLink::SetVfo(vfo_t vfo) {
    return Run(Needs::OpenRadio, [vfo](RIG* rig) { return rig_set_vfo(rig, vfo); });
}

int RigLink::VfoOp(vfo_op_t op) {
    return Run(Needs::OpenRadio, [op](RIG* rig) { return rig_vfo_op(rig, RIG_VFO_CURR, op); });
}

int RigLink::GetSplit(bool* on) {
    return Read<bool>(Needs::OpenRadio, on, [](RIG* rig, bool& out) {
        split_t split = RIG_SPLIT_OFF;
        vfo_t tx = RIG_VFO_NONE;
        const int r = rig_get_split_vfo(rig, RIG_VFO_CURR, &split, &tx);
        // Only whether split is on is kept; the transmit VFO is discarded.
        out = split == RIG_SPLIT_ON;
        return r;
    });
}

int RigLink::SetSplitVfo(vfo_t rx, split_t split, vfo_t tx) {
    return Run(Needs::OpenRadio,
               [rx, split, tx](RIG* rig) { return rig_set_split_vfo(rig, rx, split, tx); });
}

int RigLink::SetSplitFreq(vfo_t tx, double hz) {
    return Run(Needs::OpenRadio, [tx, hz](RIG* rig) { return rig_set_split_freq(rig, tx, hz); });
}

int RigLink::SetSplitMode(vfo_t tx, rmode_t mode, int filter) {
    return Run(Needs::OpenRadio, [tx, mode, filter](RIG* rig) {
        return rig_set_split_mode(rig, tx, mode, passband(rig, mode, filter));
    });
}

int RigLink::GetLevel(setting_t level, value_t* value) {
    return Read<value_t>(Needs::OpenRadio, value, [level](RIG* rig, value_t& out) {
        return rig_get_level(rig, RIG_VFO_CURR, level, &out);
    });
}

int RigLink::SetLevel(setting_t level, value_t value) {
    return Run(Needs::OpenRadio,
               [level, value](RIG* rig) { return rig_set_level(rig, RIG_VFO_CURR, level, value); });
}

int RigLink::GetFunc(setting_t func, int* on) {
    return Read<int>(Needs::OpenRadio, on, [func](RIG* rig, int& out) {
        return rig_get_func(rig, RIG_VFO_CURR, func, &out);
    });
}

int RigLink::SetFunc(setting_t func, int on) {
    return Run(Needs::OpenRadio,
               [func, on](RIG* rig) { return rig_set_func(rig, RIG_VFO_CURR, func, on); });
}

int RigLink::GetDcd(dcd_t* dcd) {
    return Read<dcd_t>(Needs::OpenRadio, dcd,
                       [](RIG* rig, dcd_t& out) { return rig_get_dcd(rig, RIG_VFO_CURR, &out); });
}

int RigLink::GetRptrShift(rptr_shift_t* shift) {
    return Read<rptr_shift_t>(Needs::OpenRadio, shift, [](RIG* rig, rptr_shift_t& out) {
        return rig_get_rptr_shift(rig, RIG_VFO_CURR, &out);
    });
}

int RigLink::SetRptrShift(rptr_shift_t shift) {
    return Run(Needs::OpenRadio,
               [shift](RIG* rig) { return rig_set_rptr_shift(rig, RIG_VFO_CURR, shift); });
}

int RigLink::GetRptrOffs(shortfreq_t* offset) {
    return Read<shortfreq_t>(Needs::OpenRadio, offset, [](RIG* rig, shortfreq_t& out) {
        return rig_get_rptr_offs(rig, RIG_VFO_CURR, &out);
    });
}

int RigLink::SetRptrOffs(shortfreq_t offset) {
    return Run(Needs::OpenRadio,
               [offset](RIG* rig) { return rig_set_rptr_offs(rig, RIG_VFO_CURR, offset); });
}

int RigLink::GetPtt(ptt_t* ptt) {
    return Read<ptt_t>(Needs::OpenRadio, ptt,
                       [](RIG* rig, ptt_t& out) { return rig_get_ptt(rig, RIG_VFO_CURR, &out); });
}

int RigLink::SetPtt(ptt_t ptt) {
    return Run(Needs::OpenRadio, [ptt](RIG* rig) { return rig_set_ptt(rig, RIG_VFO_CURR, ptt); });
}

int RigLink::Unkey(int waitMs) {
    // Posted even while closing and bounded by waitMs, so the radio can be unkeyed during shutdown
    // without blocking it forever.
    if (!exists_) return -RIG_EINVAL;
    const Outcome o = Post(
        [this] {
            // A port that went away is opened again as soon as it is back, as the guard does:
            // a radio plugged in again may still be transmitting. One short try each time: a
            // silent radio must not hold the worker (and the shutdown) for the model's full
            // time-out and retries.
            const int opened = ReopenOnWorker(kUnkeyTimeoutMs);
            // -RIG_EIO passes through, and any other reopening failure is reported as kOffLine.
            if (opened != RIG_OK) return opened == -RIG_EIO ? opened : kOffLine;
            const ShortTries shortTries(rig_, kUnkeyTimeoutMs);
            const int r = rig_set_ptt(rig_, RIG_VFO_CURR, RIG_PTT_OFF);
            NoteAnswer(r);
            return r;
        },
        true, waitMs);
    if (o.code != RIG_OK && firstFailure_ == RIG_OK) firstFailure_ = o.code;
    return o.code;
}

int RigLink::SetPowerstat(powerstat_t status) {
    // Switching on uses Needs::Port because a radio that is off is not OnLine; switching off
    // requires an OnLine radio.
    return Run(status == RIG_POWER_ON ? Needs::Port : Needs::OpenRadio,
               [status](RIG* rig) { return rig_set_powerstat(rig, status); });
}

int RigLink::SetTrn(int trn) {
    return Run(Needs::OpenRadio, [trn](RIG* rig) { return rig_set_trn(rig, trn); });
}

int RigLink::GetMem(int* channel) {
    return Read<int>(Needs::OpenRadio, channel,
                     [](RIG* rig, int& out) { return rig_get_mem(rig, RIG_VFO_MEM, &out); });
}

int RigLink::GetChannelBank(int channel, int* bank) {
    return Read<int>(Needs::OpenRadio, bank, [channel](RIG* rig, int& out) {
        channel_t c{};
        c.vfo = RIG_VFO_MEM;
        c.channel_num = channel;
        // The last argument 1 is hamlib's read-only flag: the channel is read, not selected.
        const int r = rig_get_channel(rig, RIG_VFO_MEM, &c, 1);
        out = c.bank_num;
        return r;
    });
}

int RigLink::SetMem(int channel) {
    return Run(Needs::OpenRadio,
               [channel](RIG* rig) { return rig_set_mem(rig, RIG_VFO_MEM, channel); });
}

int RigLink::SetBank(int bank) {
    return Run(Needs::OpenRadio, [bank](RIG* rig) { return rig_set_bank(rig, RIG_VFO_MEM, bank); });
}

int RigLink::SendRaw(const QByteArray& bytes) {
    // Written to the rig's port only: whatever the radio answers is left to the next read.
    return Run(Needs::OpenRadio, [bytes](RIG* rig) {
        // No reply buffer is given, so nothing is read back here.
        return rig_send_raw(rig, reinterpret_cast<const unsigned char*>(bytes.constData()),
                            static_cast<int>(bytes.size()), nullptr, 0, nullptr);
    });
}

}  // namespace olvane
