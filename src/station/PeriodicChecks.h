#pragma once
// The checks the panel runs once a minute: the automatic update check every "GiorniUpd" days
// and the weekly report, both carried out by the companion program "VadiRide" of the data
// folder. The program itself opens no network connection; without the companion nothing
// happens, silently, and the time stamps stay as they are so that a companion installed later
// runs at the next minute.
//
// The time stamps "UltimoCheckUpd" and "UltimoIns" of "Setup" are seconds since 1970 (UTC),
// kept as the 8 bytes of a little-endian 64-bit number in 16 hexadecimal digits.

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>

namespace olvane {

class Services;

class PeriodicChecks {
public:
    static constexpr const char* kCompanion = "VadiRide";
    static constexpr const char* kUpdateMode = "GetUpdateFromWeb";
    static constexpr const char* kReportMode = "VardaChiLaDupera";
    static constexpr qint64 kWeek = 604799;  // a report is due when more time has passed

    // starter: starts a companion (data folder, name, arguments); StartCompanion unless a test
    // puts in its own.
    using CompanionStarter =
        std::function<bool(const QString& folder, const QString& name, const QStringList&)>;
    explicit PeriodicChecks(Services& app);
    PeriodicChecks(Services& app, CompanionStarter starter);

    // Once a minute, with the current time.
    void RunPeriodicChecks(const QDateTime& now);
    // "Check for update": the update check at once, whatever the days.
    bool CheckForUpdate() { return RunCompanion(QString::fromLatin1(kUpdateMode)); }

    // Starts the companion with mode, the settings file and the configured model number;
    // false when it is missing or did not start.
    bool RunCompanion(const QString& mode);
    // The arguments RunCompanion passes.
    QStringList CompanionArguments(const QString& mode) const;
    bool CompanionPresent() const;

    qint64 Stamp(const char* key) const;
    void WriteStamp(const char* key, qint64 seconds);

private:
    Services& app_;
    CompanionStarter start_;
};

}  // namespace olvane
