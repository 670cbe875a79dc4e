#pragma once
// The program replaces its files through a temporary file beside each ("Olvane.ini.AbCdEf"),
// and a restore stages its files in a hidden folder (".restore-AbCdEf"). A run that was killed
// in the middle leaves them behind: the next start removes them before anything is written.

#include <QString>
#include <QStringList>

namespace olvane {

// The temporaries of the named files in folder: the name, a dot and six letters or digits, as
// the program makes them (six small letters, "backup" for instance, is a name a person gives a
// copy, and stays), and the restore's staging folders. Returns how many were removed.
int RemoveStaleTemporaries(const QString& folder, const QStringList& names);

}  // namespace olvane
