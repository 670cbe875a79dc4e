#pragma once
// The suite's companion programs ("OlvaneStart", the hamlib-version starter, among them) live
// in the data folder under their own names. The program starts them without waiting; a missing
// one is a failed start.

#include <QString>
#include <QStringList>

namespace olvane {

// The starter the program runs when it closes after "Change HamLib Version".
inline constexpr const char* kHamlibVersionStarter = "OlvaneStart";

// Starts programFolder + name detached, in the data folder; false when it is missing, not
// executable or did not start, with the system's description of why in error (when given).
bool StartCompanion(const QString& programFolder, const QString& name,
                    const QStringList& arguments = {}, QString* error = nullptr,
                    qint64* pid = nullptr);
// Why programFolder + name cannot be started: missing or not executable; empty when it can.
QString CompanionProblem(const QString& programFolder, const QString& name);

// Starts the hamlib-version starter of the data folder, else the one installed beside this
// program, on the same data and configuration folders; false when neither starts.
bool StartHamlibVersionStarter(const QString& programFolder, const QString& configFolder);

}  // namespace olvane
