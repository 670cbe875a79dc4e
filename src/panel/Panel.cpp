#include "Panel.h"

#include <QDateTime>

#include "app/Application.h"
#include "app/EventWait.h"

namespace olvane {

namespace {
const QString kSetup = QStringLiteral("Setup");
const QString kCurrentSet = QStringLiteral("CurrentSet");
constexpr int kFirstTabTitle = 2000;
constexpr int kStationText = 106;
constexpr int kRestartNotice = 149;
constexpr int kLocalLabel = 1169;
constexpr int kUtcLabel = 1170;
}  // namespace

Panel::Panel(COlvaneApp& app) : app_(app) {
    timer_.setInterval(kTimerPeriodMs);
    connect(&timer_, &QTimer::timeout, this, &Panel::OnTimer);
}

Panel::~Panel() = default;

QStringList Panel::TabTitles() const {
    QStringList titles;
    for (int i = 0; i < kTabCount; ++i) titles << app_.LoadText(kFirstTabTitle + i);
    return titles;
}

void Panel::SetCurrentTab(int index) {
    if (index >= 0 && index < kTabCount) currentTab_ = index;
}

bool Panel::OnInitDialog() {
    CIni& ini = app_.Ini();

    // The rig connection loop, the one-time LAN check and the restart it may ask for come
    // with the rig connection.
    if (restartRequest_ == 1) {
        app_.ShowText(kRestartNotice, mb::kIconInformation);
        app_.Restart();
        return false;
    }

    const int child = ini.GetInt(kCurrentSet, QStringLiteral("Child"), 8);
    currentTab_ = child >= 0 && child < kTabCount ? child : 8;

    SetCaption();
    ini.WriteString(kSetup, QStringLiteral("Version"), COlvaneApp::ProgramVersion());

    stationText_ = app_.FormatText(
        kStationText, ini.GetString(kSetup, QStringLiteral("Nominativo"), QStringLiteral("ZZ9VXN")),
        ini.GetString(kSetup, QStringLiteral("Nome"), QStringLiteral(" ")));
    localLabel_ = app_.LoadText(kLocalLabel);
    utcLabel_ = app_.LoadText(kUtcLabel);

    timer_.start();

    const QDateTime now = QDateTime::currentDateTime();
    startTime_ = ((now.date().day() * 24LL + now.time().hour()) * 60 + now.time().minute()) * 60 +
                 now.time().second();
    pollingEnabled_ = true;
    running_ = true;
    return true;
}

void Panel::SetCaption() {
    caption_ = COlvaneApp::ProgramTitle() + QStringLiteral(" - ") + COlvaneApp::ProgramVersion() +
               QStringLiteral(" - ") + app_.HamlibVersion();
}

void Panel::OnTimer() {
    emit TimerTick();
}

std::optional<QPoint> Panel::SavedWindowPlace(const QRect& desktop) const {
    const int top = app_.GetProfileInt(kCurrentSet, QStringLiteral("MainTop"), 0);
    const int bottom = app_.GetProfileInt(kCurrentSet, QStringLiteral("MainBottom"), 0);
    const int left = app_.GetProfileInt(kCurrentSet, QStringLiteral("MainLeft"), 0);
    if (top == 0 && bottom == 0) return std::nullopt;
    // bottom is exclusive, as a Windows rectangle's is
    if (top < desktop.top() || bottom > desktop.top() + desktop.height()) return std::nullopt;
    return QPoint(left, top);
}

void Panel::SetWindowState(bool visible, bool minimized, bool maximized, const QRect& rect) {
    window_ = {visible, minimized, maximized, rect};
}

void Panel::SaveWindowRect() {
    if (!window_.visible || window_.minimized || window_.maximized) return;
    const QRect& r = window_.rect;
    app_.WriteProfileInt(kCurrentSet, QStringLiteral("MainTop"), r.top());
    app_.WriteProfileInt(kCurrentSet, QStringLiteral("MainBottom"), r.top() + r.height());
    app_.WriteProfileInt(kCurrentSet, QStringLiteral("MainLeft"), r.left());
    app_.WriteProfileInt(kCurrentSet, QStringLiteral("MainRight"), r.left() + r.width());
}

void Panel::SavePanelData() {
    emit BusyChanged(true);
    CIni& ini = app_.Ini();
    ini.WriteInt(kSetup, QStringLiteral("DelayMemory"), delayMemory_);
    ini.WriteInt(kCurrentSet, QStringLiteral("Child"), currentTab_);
    emit BusyChanged(false);
}

void Panel::Exit() {
    if (!exitEnabled_ || closing_) return;
    emit BusyChanged(true);

    closing_ = true;
    pollingEnabled_ = false;
    WaitProcessingEvents(500);

    SavePanelData();

    exitEnabled_ = false;
    timer_.stop();

    SaveWindowRect();
    emit BusyChanged(false);
    running_ = false;
    emit EndModal();
}

}  // namespace olvane
