/*
 * Drives the on-air page's reporting: Open reads the settings and starts a 5-second timer, and
 * Tick advances a seconds counter. Once the counter reaches the refresh interval with reports
 * enabled, Tick builds a report from the station callback and starts the report program with it.
 * Tick also starts the CAT companion through cat_ until it runs or its start fails. User actions
 * write the settings, Changed announces every state change to the page, and only Shutdown closes
 * the CAT process.
 */
#include "OnAir.h"

#include <QDir>
#include <QFile>
#include <tuple>

#include "OnAirText.h"
#include "base/Companion.h"
#include "base/Services.h"

namespace olvane {

namespace {
const QString kSection = QStringLiteral("OnAir");
constexpr int kCallEmpty = 1552;
constexpr int kCodeEmpty = 1553;
constexpr int kDataSent = 1554;
constexpr int kCatDisabledNextRun = 1557;
constexpr int kNotStarted = 2229;  // "The program %1 could not be started: %2"
// Index into RefreshItems, whose third item is 30 seconds; used when the setting is absent or out
// of range.
constexpr int kDefaultRefresh = 2;
}  // namespace

OnAir::OnAir(Services& app, std::function<OnAirStation()> station, QObject* parent)
    : QObject(parent), app_(app), station_(std::move(station)) {
    timer_.setInterval(kTickMs);
    connect(&timer_, &QTimer::timeout, this, &OnAir::Tick);
}

OnAir::~OnAir() = default;

QStringList OnAir::RefreshItems() {
    return {QStringLiteral("10"), QStringLiteral("20"), QStringLiteral("30"),
            QStringLiteral("40"), QStringLiteral("50"), QStringLiteral("60")};
}

void OnAir::Open() {
    const CIni& ini = app_.Ini();
    reportsEnabled_ = ini.GetInt(kSection, QStringLiteral("HrdLog"), 0) != 0;
    catEnabled_ = ini.GetInt(kSection, QStringLiteral("HrdLogCat"), 0) != 0;
    call_ = ini.GetString(kSection, QStringLiteral("HrdCall"),
                          ini.GetString(QStringLiteral("Setup"), QStringLiteral("Nominativo")));
    code_ = UnscrambleUploadCode(ini.GetString(kSection, QStringLiteral("HrdCode")));
    radio_ = ini.GetString(kSection, QStringLiteral("HrdRadio"));
    mode_ = ini.GetString(kSection, QStringLiteral("HrdModo"));
    const int position = ini.GetInt(kSection, QStringLiteral("HrdRefresh"), kDefaultRefresh);
    // A stored position outside the list would leave no interval: the default item is taken.
    refreshPosition_ =
        position >= 0 && position < RefreshItems().size() ? position : kDefaultRefresh;
    refreshInterval_ = RefreshItems().at(refreshPosition_).toInt();
    // Starting below zero delays the first report: with the 30-second interval the counter goes
    // -30, -25, … and reaches 30 on the twelfth tick, 60 seconds after Open. Later reports restart
    // from 0, so they follow every 30 seconds.
    counter_ = kFirstCounter;
    counting_ = true;
    timer_.start();
    emit Changed();
}

void OnAir::Close() {
    timer_.stop();
}

void OnAir::Shutdown() {
    timer_.stop();
    counting_ = false;
    cat_.Close(kCloseWaitMs);
}

void OnAir::Tick() {
    // Retried on each tick while enabled and not yet started; a failed start clears catEnabled_,
    // which ends the retries.
    if (catEnabled_ && !catStarted_) StartCatInterface();
    if (!counting_) return;
    counter_ += kTickSeconds;
    // The counter is reset only when a report is due and enabled; with reports off it keeps
    // growing while counting_ is set.
    if (counter_ >= refreshInterval_ && reportsEnabled_) {
        counter_ = 0;
        SendReport();
    }
    emit Changed();
}

bool OnAir::SendReport() {
    counting_ = false;
    startError_.clear();
    bool sent = false;
    if (!call_.isEmpty() && !code_.isEmpty()) {
        const OnAirStation station = station_ ? station_() : OnAirStation{};
        // Radio falls back from the stored setting to the open rig's model, then to "Generic";
        // mode falls back from the setting to the panel's mode.
        const QString radio = !radio_.isEmpty()          ? radio_
                              : !station.model.isEmpty() ? station.model
                                                         : QStringLiteral("Generic");
        const QString mode = mode_.isEmpty() ? station.mode : mode_;
        // E.g. 14074000 Hz, mode "USB" and radio "Generic" give
        // "HrdLog;14074000;USB;Generic;<call>;<code>;Olvane", passed as one argument.
        const QString report = OnAirReportText(station.frequency, mode, radio, call_, code_);
        // A failed start is told by the user's actions (CheckAndSend); the timer goes on.
        sent = StartCompanion(app_.ProgramFolder(), QString::fromLatin1(kReportProgram), {report},
                              &startError_);
    }
    counting_ = true;
    return sent;
}

bool OnAir::CheckAndSend() {
    // Call is checked before code, so with both empty only the call's message appears and the
    // focus goes to the call field.
    for (const auto& [control, text, message] :
         {std::tuple{kCall, &call_, kCallEmpty}, std::tuple{kCode, &code_, kCodeEmpty}}) {
        if (!text->isEmpty()) continue;
        // Turning reports off keeps later ticks from sending while a field is still empty; the
        // page unchecks the box through Changed.
        reportsEnabled_ = false;
        emit Changed();
        app_.ShowText(message, mb::kIconError);
        emit FocusField(control);
        return false;
    }
    if (SendReport()) return true;
    // Both fields are set here, so a failed send is reported only when the start left a reason in
    // startError_.
    if (!startError_.isEmpty()) ReportNotStarted(QString::fromLatin1(kReportProgram));
    return false;
}

void OnAir::ReportNotStarted(const QString& program) {
    app_.ShowMessage(
        app_.FormatText(kNotStarted, QDir::toNativeSeparators(app_.ProgramFolder() + program),
                        startError_),
        mb::kIconError);
}

void OnAir::SetReportsEnabled(bool on) {
    reportsEnabled_ = on;
    if (on) {
        if (CheckAndSend()) {
            app_.Ini().WriteInt(kSection, QStringLiteral("HrdLog"), 1);
            counting_ = true;
        } else {
            // Nothing went out: the box clears and the setting keeps its value.
            reportsEnabled_ = false;
        }
    } else {
        counting_ = false;
        app_.Ini().WriteInt(kSection, QStringLiteral("HrdLog"), 0);
    }
    emit Changed();
}

void OnAir::SendNow() {
    // "Data sent" only when the report really went out to the "OnAir" program.
    if (CheckAndSend()) app_.ShowText(kDataSent, mb::kIconInformation);
}

void OnAir::SetCatEnabled(bool on) {
    catEnabled_ = on;
    if (on) {
        StartCatInterface();
    } else {
        // A running CAT interface goes on; it is not started again in the next run.
        app_.ShowText(kCatDisabledNextRun, mb::kOk);
        WriteCat();
    }
    emit Changed();
}

void OnAir::WriteCat() {
    app_.Ini().WriteInt(kSection, QStringLiteral("HrdLogCat"), catEnabled_ ? 1 : 0);
}

void OnAir::StartCatInterface() {
    // Written first so that the stored switch follows catEnabled_ even when the start below is
    // skipped.
    WriteCat();
    if (!catEnabled_ || catStarted_) return;
    if (!cat_.Start(app_.ProgramFolder(), QString::fromLatin1(kCatProgram), {QStringLiteral("0")},
                    &startError_)) {
        // Said once: the switch goes off and is written off.
        catEnabled_ = false;
        WriteCat();
        emit Changed();
        ReportNotStarted(QString::fromLatin1(kCatProgram));
        return;
    }
    // catStarted_ stays set for the rest of the run, so neither Tick nor a later enable starts a
    // second copy.
    catStarted_ = true;
    emit Changed();
}

QString OnAir::Field(int control) const {
    switch (control) {
        case kCall:
            return call_;
        case kCode:
            return code_;
        case kRadio:
            return radio_;
        case kMode:
            return mode_;
        default:
            return {};
    }
}

void OnAir::EditField(int control, const QString& text) {
    switch (control) {
        case kCall:
            call_ = text;
            break;
        case kCode:
            // Characters outside printable ASCII are dropped as they are typed, so memory holds
            // only what the scrambled setting can keep.
            code_ = PlainUploadCode(text);
            break;
        case kRadio:
            radio_ = text;
            break;
        case kMode:
            mode_ = text;
            break;
        default:
            break;
    }
}

void OnAir::LeaveField(int control) {
    CIni& ini = app_.Ini();
    switch (control) {
        case kCall:
            ini.WriteString(kSection, QStringLiteral("HrdCall"), call_);
            break;
        case kCode: {
            ini.WriteString(kSection, QStringLiteral("HrdCode"), ScrambleUploadCode(code_));
            // The file now holds the code: only its owner may read it.
            QFile::setPermissions(ini.GetPathName(), QFile::ReadOwner | QFile::WriteOwner);
            break;
        }
        case kRadio:
            ini.WriteString(kSection, QStringLiteral("HrdRadio"), radio_);
            break;
        case kMode:
            ini.WriteString(kSection, QStringLiteral("HrdModo"), mode_);
            break;
        default:
            break;
    }
}

void OnAir::ChooseRefresh(int position) {
    // An out-of-range position is ignored. The counter is not reset, so the new interval applies
    // at the next comparison: a counter at 25 with the interval lowered to 20 sends on the next
    // tick (30 ≥ 20).
    if (position < 0 || position >= RefreshItems().size()) return;
    refreshPosition_ = position;
    refreshInterval_ = RefreshItems().at(position).toInt();
    app_.Ini().WriteInt(kSection, QStringLiteral("HrdRefresh"), position);
    emit Changed();
}

}  // namespace olvane
