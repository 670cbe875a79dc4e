/*
 * Tests HamlibVersions. It finds the system's Hamlib library and copies under the data folder's
 * "hamlib" directory, and records the chosen index in the ini under Setup/HamLibD. It also builds
 * the library path, arguments and program path for starting the program on a chosen library.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "base/Ini.h"
#include "starter/HamlibVersions.h"
#include "support/TestFolder.h"

namespace olvane {
namespace {

// The system's library file, as a user's own build would be copied into the data folder.
QString SystemLibraryFile() {
    // The first folder holding the library file wins. An empty result makes the test below stop.
    for (const char* folder :
         {"/usr/lib/x86_64-linux-gnu", "/usr/lib/aarch64-linux-gnu", "/usr/lib64", "/usr/lib"}) {
        const QString path = QDir(folder).filePath(HamlibVersions::kLibraryName);
        if (QFile::exists(path)) return path;
    }
    return {};
}

// The copy under "hamlib/4.6/lib" is listed with its absolute path. The file holding text is left
// out, and the empty "local" folder adds nothing. The system's entry has an empty path.
TEST(HamlibVersionsTest, ListsTheSystemsLibraryAndTheUsersBuilds) {
    test::TestFolder folder;
    const QString system = SystemLibraryFile();
    ASSERT_FALSE(system.isEmpty());
    QDir().mkpath(folder.Path("hamlib/4.6/lib"));
    QDir().mkpath(folder.Path("hamlib/broken"));
    ASSERT_TRUE(QFile::copy(system, folder.Path("hamlib/4.6/lib/libhamlib.so.4")));
    folder.Write("hamlib/broken/libhamlib.so.4", "not a library");
    QDir().mkpath(folder.Path("local"));

    const QList<HamlibLibrary> found = HamlibVersions::Find(folder.Data(), {folder.Path("local")});
    ASSERT_EQ(found.size(), 2);
    EXPECT_TRUE(found[0].path.isEmpty());  // the system's comes first
    EXPECT_TRUE(found[0].version.startsWith("Hamlib 4.")) << found[0].version.toStdString();
    EXPECT_EQ(found[1].path,
              QFileInfo(folder.Path("hamlib/4.6/lib/libhamlib.so.4")).absoluteFilePath());
    EXPECT_TRUE(found[1].version.startsWith("Hamlib 4."));
}

// Recorded falls back to 0 when nothing is stored, or when the stored index is not below the count
// given (2 with 2 found).
TEST(HamlibVersionsTest, TheChoiceIsRecordedAndPutFirstOnTheLibraryPath) {
    test::TestFolder folder;
    CIni ini(folder.Path("Olvane.ini"));
    EXPECT_EQ(HamlibVersions::Recorded(ini, 3), 0);
    ASSERT_TRUE(HamlibVersions::Record(ini, 2));
    EXPECT_EQ(ini.GetInt("Setup", "HamLibD", -1), 2);
    EXPECT_EQ(HamlibVersions::Recorded(ini, 3), 2);
    EXPECT_EQ(HamlibVersions::Recorded(ini, 2), 0);  // that library is gone: the system's

    QProcessEnvironment env;
    env.insert("LD_LIBRARY_PATH", "/opt/x");
    // The chosen library's directory is put before the existing LD_LIBRARY_PATH with a colon; the
    // system's entry leaves the variable as it was.
    EXPECT_EQ(HamlibVersions::Environment({"/home/u/hamlib/4.6/libhamlib.so.4", "v"}, env)
                  .value("LD_LIBRARY_PATH"),
              "/home/u/hamlib/4.6:/opt/x");
    EXPECT_EQ(HamlibVersions::Environment({QString(), "v"}, env).value("LD_LIBRARY_PATH"),
              "/opt/x");
    EXPECT_EQ(HamlibVersions::Arguments("/d/", "/c"),
              QStringList({"--data-dir", "/d/", "--config-dir", "/c"}));

    folder.Write("olvane", "#!/bin/sh\n");
    QFile::setPermissions(folder.Path("olvane"), QFile::ReadOwner | QFile::ExeOwner);
    // When no program exists at the first path, the executable "olvane" in the second folder is
    // returned.
    EXPECT_EQ(HamlibVersions::ProgramPath("/nonexistent", folder.Data()),
              QFileInfo(folder.Path("olvane")).absoluteFilePath());
}

}  // namespace
}  // namespace olvane
