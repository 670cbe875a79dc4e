#pragma once
// CMyCustomWinApp: the per-user profile that Windows keeps in the registry under
// "Software\ZZ9VXN\<name>". On Linux each such key is a profile file "<config>/ZZ9VXN/<name>.reg",
// one section per subkey, each value stored with its type ("dword:" or "sz:") so that a value of
// the wrong type reads as the caller's default, as a registry read would.

#include <QString>

#include "ProfileFile.h"

namespace olvane {

class CMyCustomWinApp {
public:
    // configDir holds the "ZZ9VXN" folder; the base path names the key, for example
    // "Software\ZZ9VXN\Olvane".
    CMyCustomWinApp() = default;
    CMyCustomWinApp(const QString& configDir, const QString& basePath) {
        SetRegistryBase(configDir, basePath);
    }

    void SetRegistryBase(const QString& configDir, const QString& basePath);
    QString RegistryFile() const { return file_.path(); }

    int GetProfileInt(const QString& section, const QString& key, int defaultValue) const;
    QString GetProfileString(const QString& section, const QString& key,
                             const QString& defaultText = {}) const;
    bool WriteProfileInt(const QString& section, const QString& key, int value);
    bool WriteProfileString(const QString& section, const QString& key, const QString& text);
    // A missing section or value is not an error.
    bool DeleteProfileValue(const QString& section, const QString& key);

    // The file that stands for registry key "Software\ZZ9VXN\<name>" (or any path below
    // "Software\").
    static QString FileForKey(const QString& configDir, const QString& basePath);

private:
    ProfileFile file_;
};

}  // namespace olvane
