/*
 * Checks that companion programs start from the data folder. A missing starter or one that cannot
 * be executed counts as a failed start. A started script proves which arguments it received by
 * writing them to a file, and the test polls for that file.
 */
#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QFile>
#include <QThread>

#include "base/Companion.h"
#include "support/TestFolder.h"

namespace olvane {
namespace {

TEST(CompanionTest, TheStarterRunsFromTheDataFolderAndAMissingOneIsAFailedStart) {
    test::TestFolder folder;
    // A fresh folder holds no starter yet, so the start must fail.
    EXPECT_FALSE(StartCompanion(folder.Data(), kHamlibVersionStarter));

    folder.Write(kHamlibVersionStarter, "#!/bin/sh\necho \"$1\" > started.txt\n");
    EXPECT_FALSE(StartCompanion(folder.Data(), kHamlibVersionStarter));  // not executable
    QFile::setPermissions(folder.Path(kHamlibVersionStarter),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    ASSERT_TRUE(StartCompanion(folder.Data(), kHamlibVersionStarter, {"hamlib"}));
    // The child runs on its own, so the test checks its output file every 20 ms for up to 15
    // seconds instead of reading it once.
    const QDeadlineTimer deadline(15000);
    while (folder.Read("started.txt") != "hamlib\n" && !deadline.hasExpired()) QThread::msleep(20);
    EXPECT_EQ(folder.Read("started.txt"), "hamlib\n");
}

TEST(CompanionTest, TheHamlibVersionStarterGetsTheSameFolders) {
    test::TestFolder folder;
    folder.Write(kHamlibVersionStarter, "#!/bin/sh\necho \"$@\" > started.txt\n");
    QFile::setPermissions(folder.Path(kHamlibVersionStarter),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    ASSERT_TRUE(StartHamlibVersionStarter(folder.Data(), folder.Config()));
    // The script echoes "$@", so the expected line is the four arguments joined by single spaces,
    // in the local 8-bit encoding the shell writes.
    const QByteArray expected =
        ("--data-dir " + folder.Data() + " --config-dir " + folder.Config() + "\n").toLocal8Bit();
    const QDeadlineTimer deadline(15000);
    while (folder.Read("started.txt") != expected && !deadline.hasExpired()) QThread::msleep(20);
    EXPECT_EQ(folder.Read("started.txt"), expected);
}

}  // namespace
}  // namespace olvane
