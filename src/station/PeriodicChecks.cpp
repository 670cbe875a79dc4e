/*
 * Starts the companion program for the update check and for the report, from the minute tick, and
 * keeps the time of each last start as a stamp in the settings. RunPeriodicChecks does nothing
 * when the companion file is missing or not executable. Otherwise it compares the given time with
 * each stamp read by Stamp and, when a check is due, writes the new stamp with WriteStamp before
 * starting the companion through start_. The stamp therefore moves on whether or not the start
 * succeeds.
 */
#include "PeriodicChecks.h"

#include <QFileInfo>
#include <array>

#include "base/Companion.h"
#include "base/Services.h"

namespace olvane {

namespace {
constexpr const char* kLastUpdateCheck = "UltimoCheckUpd";
constexpr const char* kLastReport = "UltimoIns";
constexpr qint64 kDay = 86400;
const QString kSetup = QStringLiteral("Setup");
}  // namespace

PeriodicChecks::PeriodicChecks(Services& app)
    : PeriodicChecks(app,
                     [](const QString& folder, const QString& name, const QStringList& arguments) {
                         return StartCompanion(folder, name, arguments);
                     }) {}

PeriodicChecks::PeriodicChecks(Services& app, CompanionStarter starter)
    : app_(app), start_(std::move(starter)) {}

bool PeriodicChecks::CompanionPresent() const {
    // The name is appended to ProgramFolder() with no separator added.
    const QFileInfo program(app_.ProgramFolder() + QLatin1String(kCompanion));
    return program.isFile() && program.isExecutable();
}

QStringList PeriodicChecks::CompanionArguments(const QString& mode) const {
    // The third argument is "RTX" of "Setup", or -1 when it is not set.
    return {mode, app_.ProgramFolder() + QLatin1String(Services::kIniName),
            QString::number(app_.Ini().GetInt(kSetup, QStringLiteral("RTX"), -1))};
}

bool PeriodicChecks::RunCompanion(const QString& mode) {
    return start_(app_.ProgramFolder(), QLatin1String(kCompanion), CompanionArguments(mode));
}

qint64 PeriodicChecks::Stamp(const char* key) const {
    // The bytes start zeroed, so any byte the read does not fill counts as 0.
    std::array<uint8_t, 8> bytes{};
    app_.Ini().GetHexBytes(QLatin1String(key), bytes.data());
    quint64 value = 0;
    // Byte 0 ends up lowest: the bytes 00 E1 F5 05 00 00 00 00 give 0x05F5E100, which is 100000000
    // seconds.
    for (int i = 7; i >= 0; --i) value = (value << 8) | bytes[i];
    return static_cast<qint64>(value);
}

void PeriodicChecks::WriteStamp(const char* key, qint64 seconds) {
    std::array<uint8_t, 8> bytes{};
    auto value = static_cast<quint64>(seconds);
    // Writes the low byte first, the reverse of Stamp, so the two round-trip.
    for (uint8_t& b : bytes) {
        b = static_cast<uint8_t>(value & 0xFF);
        value >>= 8;
    }
    app_.Ini().WriteHexBytes(QLatin1String(key), bytes);
}

void PeriodicChecks::RunPeriodicChecks(const QDateTime& now) {
    if (!CompanionPresent()) return;
    const qint64 seconds = now.toSecsSinceEpoch();
    // A negative day count would make every minute's check due; it means never, as 0 does.
    const int days = app_.Ini().GetInt(kSetup, QStringLiteral("GiorniUpd"), 30);
    // Whole days, by truncating division: with 30 days set, 29.9 days since the stamp gives 29, so
    // the check is not due. A stamp ahead of now gives a negative count, which is never due.
    if (days > 0 && (seconds - Stamp(kLastUpdateCheck)) / kDay >= days) {
        WriteStamp(kLastUpdateCheck, seconds);
        RunCompanion(QString::fromLatin1(kUpdateMode));
    }
    const qint64 sinceReport = seconds - Stamp(kLastReport);
    // A stamp ahead of now is never due. Because the test is strictly greater, a report needs at
    // least 604800 seconds, which is seven full days.
    if (sinceReport >= 0 && sinceReport > kWeek) {
        WriteStamp(kLastReport, seconds);
        RunCompanion(QString::fromLatin1(kReportMode));
    }
}

}  // namespace olvane
