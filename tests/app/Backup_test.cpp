/*
 * Tests how backup archives name data files, which entry names a restore accepts, and
 * BackupRestore's full backup and restore cycle. The fixture's folder dialog takes answer as the
 * chosen folder, and its prompts are queued and recorded. BackupTest seeds the data folder with
 * two .Dat files, the ini file, a recording, and notes.txt, which is never archived. Backup and
 * Restore set the folder answer and clear the prompts before each call. Refused restores are
 * checked by snapshotting the whole tree above the data folder before and after, so not one byte
 * may change.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QBuffer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QRandomGenerator>

#include "base/FolderChoice.h"
#include "base/TextLines.h"
#include "support/SetupFixture.h"
#include "utility/BackupArchive.h"
#include "utility/BackupRestore.h"
#include "utility/ZipArchive.h"

namespace olvane {
namespace {

// One file for a test archive; unixMode carries file type and permission bits, for example S_IFLNK
// | 0777 for a symbolic link entry.
struct ArchiveEntry {
    QString name;
    QByteArray bytes;
    unsigned unixMode = 0;
};

// ASSERT_ inside a void helper returns only from the helper, so a caller carries on after a failed
// write.
void writeArchive(const QString& path, const QList<ArchiveEntry>& entries) {
    ZipWriter zip(path);
    ASSERT_TRUE(zip.IsOpen());
    for (const ArchiveEntry& e : entries) {
        QBuffer source;
        source.setData(e.bytes);
        source.open(QIODevice::ReadOnly);
        ASSERT_TRUE(zip.Add(e.name, source, QDateTime::currentDateTime(), e.unixMode));
    }
    ASSERT_TRUE(zip.Close());
}

// Every entry of an archive with its content, in archive order.
QList<std::pair<QString, QByteArray>> readArchive(const QString& path) {
    QList<std::pair<QString, QByteArray>> entries;
    ZipReader zip(path);
    // An archive whose directory cannot be read yields an empty list, not a test failure.
    if (!zip.ReadEntries()) return entries;
    for (int i = 0; i < zip.Entries().size(); ++i) {
        QBuffer target;
        target.open(QIODevice::WriteOnly);
        EXPECT_TRUE(zip.Extract(i, target));
        entries.append({zip.Entries()[i].name, target.data()});
    }
    return entries;
}

void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// Every file and folder below root with its content.
QMap<QString, QByteArray> snapshot(const QString& root) {
    QMap<QString, QByteArray> files;
    // Hidden and system entries are listed too, so a restored dot-file or a stray link would show
    // up as a difference.
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile file(path);
        // Folders and files that cannot be opened all read as "<other>", so only their presence is
        // compared.
        files.insert(path, it.fileInfo().isFile() && file.open(QIODevice::ReadOnly)
                               ? file.readAll()
                               : QByteArray("<other>"));
    }
    return files;
}

TEST(BackupNamesTest, DataFilesGetTheirArchiveExtensions) {
    const struct {
        const char* file;
        const char* entry;
    } cases[] = {{"Skeds.Dat", "Skeds.da_"},
                 {"Olvane.INI", "Olvane.bkp"},
                 {"Rec1.wav", "Rec1.wa_"},
                 {"Ch.MEM", "Ch.me_"},
                 {"a.b.dat", "a.b.da_"},
                 {"notes.txt", ""},
                 {"Startup", ""},
                 {"dat", ""}};
    // The extension is matched in any letter case and written in lower case with its last letter
    // replaced ("Ch.MEM" gives "Ch.me_"); only the last dot counts ("a.b.dat"), and names with no
    // archived extension give an empty name.
    for (const auto& c : cases) EXPECT_EQ(BackupEntryName(c.file), c.entry) << c.file;
}

TEST(BackupNamesTest, ARestoreTakesOnlyPlainNamesWithTheArchiveExtensions) {
    // A restore matches extensions in any letter case and allows a space inside the name, as in
    // "REC 1.WA_".
    for (const char* name : {"Skeds.da_", "Olvane.bkp", "REC 1.WA_", "Ch.me_", "a.b.da_"})
        EXPECT_TRUE(IsRestorableEntryName(name)) << name;
    // Refused: any folder part, a leading slash or dot, names without an archive extension
    // (including the live names), control characters including DEL, and the empty name.
    for (const char* name :
         {"../evil.da_", "sub/x.da_", "sub\\x.da_", "/etc/x.da_", ".hidden.da_", ".da_", "OnAir",
          "VXNDriver.so", "Skeds.dat", "Olvane.ini", "a\x01.da_", "a\nb.da_", "a\x7F.da_", ""})
        EXPECT_FALSE(IsRestorableEntryName(QString::fromLatin1(name))) << name;
}

class BackupTest : public ::testing::Test {
protected:
    // saves counts each call of the save callback; cancelled or failed backups leave it unchanged.
    BackupTest() : backup(*f.app, [this] { ++saves; }) {
        f.app->Dialogs().On<FolderChoice>([this](FolderChoice& choice) {
            choices.append(choice);
            // A null answer rejects the dialog, which is how a cancelled choice is simulated.
            if (answer.isNull()) return int(kDialogRejected);
            choice.folder = answer;
            return int(kDialogAccepted);
        });
        QObject::connect(&backup, &BackupRestore::RestoreCompleted, [this] { ++completed; });
        f.folder.Write("Skeds.Dat", "sked 1\r\nsked 2\r\n");
        f.folder.Write("Split.Dat", "split\r\n");
        // The ini value is changed later to see whether a restore brings this one back.
        f.folder.Write("Olvane.ini", "[Setup]\r\nHrdLogCode=scrambled\r\n");
        f.folder.Write("Rec1.wav", QByteArray(3000, 'w'));
        f.folder.Write("notes.txt", "not backed up");
        // The archive folder sits beside the data folder under Root, so snapshots of Root include
        // the archive.
        archiveFolder = QDir::cleanPath(f.folder.Data() + "../backups");
        archive = archiveFolder + "/Olvane_BACKUP.ZIP";
    }
    QString Text(int number, const QString& value = {}) {
        // A null value loads the plain text; any other value, even an empty one, is formatted into
        // it.
        return value.isNull() ? f.app->LoadText(number) : f.app->FormatText(number, value);
    }
    bool Backup() {
        answer = archiveFolder;
        QDir().mkpath(archiveFolder);
        f.prompt.Clear();
        return backup.Backup();
    }
    bool Restore(int overwriteAnswer = IDYES) {
        answer = archiveFolder;
        f.prompt.Clear();
        // The queued answer goes to the yes/no question a restore asks before it overwrites
        // anything.
        f.prompt.Answer(overwriteAnswer);
        return backup.Restore();
    }
    QString Root() const { return QDir::cleanPath(f.folder.Data() + ".."); }
    QStringList Asked() const {
        QStringList texts;
        for (const PromptRequest& r : f.prompt.Asked()) texts.append(r.text);
        return texts;
    }

    test::SetupFixture f;
    BackupRestore backup;
    QList<FolderChoice> choices;
    QString answer;
    QString archiveFolder;
    QString archive;
    int saves = 0;
    int completed = 0;
};

TEST_F(BackupTest, TheArchiveHoldsTheRenamedDataFilesReadableByItsOwnerOnly) {
    ASSERT_TRUE(Backup());
    EXPECT_EQ(saves, 1);
    EXPECT_EQ(Asked(), QStringList({Text(1145)}));
    EXPECT_EQ(choices.last().prompt, Text(1142));
    const auto entries = readArchive(archive);
    // notes.txt is left out, leaving four entries, with the ini file's entry last.
    ASSERT_EQ(entries.size(), 4);
    const QStringList names = {entries[0].first, entries[1].first, entries[2].first,
                               entries[3].first};
    EXPECT_EQ(names, QStringList({"Skeds.da_", "Split.da_", "Rec1.wa_", "Olvane.bkp"}));
    EXPECT_EQ(entries[0].second, f.folder.Read("Skeds.Dat"));
    EXPECT_EQ(entries[2].second, f.folder.Read("Rec1.wav"));
    EXPECT_EQ(entries[3].second, f.folder.Read("Olvane.ini"));
    struct stat info {};
    ASSERT_EQ(::stat(QFile::encodeName(archive).constData(), &info), 0);
    // Only the owner may read and write the archive: 0600.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    // The archive's path is remembered, and the next backup's dialog starts in its folder.
    EXPECT_EQ(f.app->GetProfileString("CurrentSet", "Backup"), archive);

    // The next backup starts in the same folder and replaces the archive.
    f.folder.Write("Skeds.Dat", "changed");
    QFile::remove(f.folder.Path("Rec1.wav"));
    ASSERT_TRUE(Backup());
    EXPECT_EQ(choices.last().start, QDir::cleanPath(archiveFolder));
    const auto second = readArchive(archive);
    // Rec1.wav is gone, so the replacing archive holds three entries and nothing of the old one.
    ASSERT_EQ(second.size(), 3);
    EXPECT_EQ(second[0], std::make_pair(QString("Skeds.da_"), QByteArray("changed")));
    // No temporary or earlier archive is left beside the new one.
    EXPECT_EQ(QDir(archiveFolder).entryList(QDir::Files | QDir::Hidden),
              QStringList({"Olvane_BACKUP.ZIP"}));
}

TEST_F(BackupTest, FilesThatCannotComeBackAreLeftOutAndNamed) {
    // A recording that cannot be opened, one whose reading fails part-way (this works for every
    // user, root included), and a second "Skeds" whose name differs only in letter case: a
    // restore would put both under one name.
    f.folder.Write("Locked.wav", "x");
    QFile::setPermissions(f.folder.Path("Locked.wav"), {});
    ASSERT_TRUE(QFile::link("/proc/self/mem", f.folder.Path("Rec2.wav")));
    f.folder.Write("Skeds.dat", "the other one");
    ASSERT_TRUE(Backup());
    ASSERT_EQ(f.prompt.Asked().size(), 1);
    const QString text = Asked()[0];
    EXPECT_TRUE(text.startsWith(Text(1145) + "\n\n" + Text(2224))) << text.toStdString();
    // The left-out Skeds.dat is named together with the Skeds.Dat it clashes with.
    EXPECT_TRUE(text.contains("\nSkeds.dat: " + Text(2225, "Skeds.Dat"))) << text.toStdString();
    EXPECT_TRUE(text.contains("\nRec2.wav: ")) << text.toStdString();
    // root can open a file that has no permissions, so Locked.wav is expected to be named only for
    // other users.
    if (::geteuid() != 0) {
        EXPECT_TRUE(text.contains("\nLocked.wav: ")) << text.toStdString();
    }

    QStringList names;
    for (const auto& entry : readArchive(archive)) names << entry.first;
    EXPECT_TRUE(names.contains("Skeds.da_"));
    EXPECT_FALSE(names.contains("Rec2.wa_"));
    EXPECT_EQ(names.count("Skeds.da_"), 1);
    // The stored Skeds.da_ holds the content of Skeds.Dat, not of the clashing Skeds.dat.
    EXPECT_EQ(readArchive(archive)[0].second, f.folder.Read("Skeds.Dat"));

    // What was stored comes back.
    QFile::remove(f.folder.Path("Rec2.wav"));
    ASSERT_TRUE(Restore());
    EXPECT_EQ(completed, 1);
}

TEST_F(BackupTest, AnArchiveOfTooManyEntriesOrTooManyBytesIsRefusedBeforeWriting) {
    QDir().mkpath(archiveFolder);
    QList<ArchiveEntry> many;
    // The loop runs up to kMaxBackupEntries inclusive, which is one entry over the limit.
    for (int i = 0; i <= kMaxBackupEntries; ++i) many.append({QString("f%1.da_").arg(i), "1"});
    writeArchive(archive, many);
    auto before = snapshot(Root());
    EXPECT_FALSE(Restore());
    // The overwrite question comes first, then the refusal formatted with the limit.
    EXPECT_EQ(Asked(), QStringList({Text(1144), Text(2227, QString::number(kMaxBackupEntries))}));
    EXPECT_EQ(snapshot(Root()), before);

    // An entry that declares more bytes than a restore writes.
    writeArchive(archive, {{"Skeds.da_", "good"}, {"Split.da_", "x"}});
    QByteArray bytes = f.folder.Read(archive);
    // The last central directory header, found by its signature, belongs to the last entry,
    // Split.da_.
    const qsizetype central = bytes.lastIndexOf("PK\x01\x02");
    ASSERT_GT(central, 0);
    const quint32 declared = 0xF0000000u;
    // Offset 24 of a central directory header holds the uncompressed size; the value is copied in
    // host byte order.
    bytes.replace(central + 24, 4, reinterpret_cast<const char*>(&declared), 4);
    writeFile(archive, bytes);
    // Guards the test: the forged size must exceed what RestoreSizeLimit allows for this archive
    // and folder.
    ASSERT_GT(qint64{declared}, RestoreSizeLimit(archive, f.folder.Data()));
    before = snapshot(Root());
    EXPECT_FALSE(Restore());
    // The refusal is formatted with kRestoreSizeFloor, so for this small archive the limit equals
    // the floor.
    EXPECT_EQ(Asked(), QStringList({Text(1144), Text(2228, SizeText(kRestoreSizeFloor))}));
    EXPECT_EQ(snapshot(Root()), before);
    EXPECT_EQ(completed, 0);
}

TEST_F(BackupTest, AnEntryHoldingMoreThanItDeclaresStopsAtItsDeclaredSize) {
    QDir().mkpath(archiveFolder);
    writeArchive(archive, {{"Skeds.da_", "good"}, {"Split.da_", QByteArray(100000, 'x')}});
    // The directory says 10 bytes; the data inflates to 100000.
    QByteArray bytes = f.folder.Read(archive);
    const qsizetype central = bytes.lastIndexOf("PK\x01\x02");
    ASSERT_GT(central, 0);
    quint32 size = 10;
    bytes.replace(central + 24, 4, reinterpret_cast<const char*>(&size), 4);
    writeFile(archive, bytes);
    ZipReader zip(archive);
    ASSERT_TRUE(zip.ReadEntries());
    // The reader reports the forged 10 bytes from the directory.
    ASSERT_EQ(zip.Entries()[1].size, 10u);
    QBuffer target;
    target.open(QIODevice::WriteOnly);
    // Extraction fails and writes at most the declared 10 bytes, although the data inflates to
    // 100000.
    EXPECT_FALSE(zip.Extract(1, target));
    EXPECT_LE(target.size(), 10);
}

TEST_F(BackupTest, TheChosenFolderIsCheckedAndAMissingOneCreatedOnYes) {
    // With the dialog cancelled, no prompt follows.
    answer = QString();
    EXPECT_FALSE(backup.Backup());  // cancelled
    EXPECT_TRUE(f.prompt.Asked().isEmpty());

    // A relative folder is refused with a message that names it.
    answer = "backups";
    EXPECT_FALSE(backup.Backup());
    EXPECT_EQ(Asked(), QStringList({Text(132, "backups")}));

    const QString missing = f.folder.Data() + "../new/folder";
    answer = missing;
    f.prompt.Clear();
    // A missing folder is offered for creation; No leaves it uncreated and the backup fails.
    f.prompt.Answer(IDNO);
    EXPECT_FALSE(backup.Backup());
    EXPECT_EQ(Asked(), QStringList({Text(131, missing)}));
    EXPECT_FALSE(QDir(missing).exists());

    f.prompt.Clear();
    f.prompt.Answer(IDYES);
    EXPECT_TRUE(backup.Backup());
    EXPECT_TRUE(QFile::exists(missing + "/Olvane_BACKUP.ZIP"));
    EXPECT_EQ(saves, 1);

    // A file standing in the path makes creating the folder fail, even after Yes.
    f.folder.Write("blocker", "a file where a folder should go");
    answer = f.folder.Path("blocker/sub");
    f.prompt.Clear();
    f.prompt.Answer(IDYES);
    EXPECT_FALSE(backup.Backup());
    EXPECT_EQ(Asked().last(), Text(133, answer));
}

TEST_F(BackupTest, ARestoredArchiveComesBackByteForByteAtTheNextStart) {
    ASSERT_TRUE(Backup());
    const QByteArray skeds = f.folder.Read("Skeds.Dat");
    const QByteArray ini = f.folder.Read("Olvane.ini");
    f.folder.Write("Skeds.Dat", "changed after the backup");
    f.folder.Write("Olvane.ini", "[Setup]\r\nHrdLogCode=other\r\n");

    ASSERT_TRUE(Restore());
    EXPECT_EQ(choices.last().prompt, Text(1143));
    EXPECT_EQ(Asked(), QStringList({Text(1144), Text(1146)}));
    // The overwrite question is a yes/no question with No as the default.
    EXPECT_EQ(f.prompt.Asked()[0].style, mb::kIconQuestion | mb::kYesNo | mb::kDefaultButton2);
    EXPECT_EQ(completed, 1);
    // The copies wait next to the live files, readable by their owner only.
    EXPECT_EQ(f.folder.Read("Skeds.da_"), skeds);
    EXPECT_EQ(QFile::permissions(f.folder.Path("Olvane.bkp")),
              QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser);
    EXPECT_EQ(f.folder.Read("Skeds.Dat"), "changed after the backup");

    // FinishRestore puts each copy in place of its live file, and the listing below shows that no
    // copy is left behind.
    f.app->FinishRestore();
    EXPECT_EQ(f.folder.Read("Skeds.Dat"), skeds);
    EXPECT_EQ(f.folder.Read("Olvane.ini"), ini);
    EXPECT_EQ(
        QDir(f.folder.Data()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
        QStringList({"notes.txt", "Olvane.ini", "Rec1.wav", "Skeds.Dat", "Split.Dat"}));
}

TEST_F(BackupTest, ArchivesWithAnUnsafeEntryAreRefusedWholeAndChangeNothing) {
    const struct {
        ArchiveEntry bad;
    } cases[] = {
        {{"../evil.da_", "x"}},
        {{"sub/x.da_", "x"}},
        {{"sub\\x.da_", "x"}},
        {{"Link.da_", "/etc/passwd", S_IFLNK | 0777}},
        {{"Folder.da_", "", S_IFDIR | 0755}},
        {{"OnAir", "#!/bin/sh\n"}},
        {{"VXNDriver.so",
          "\x7F"
          "ELF"}},
        {{".hidden.da_", "x"}},
        {{"bad\x01name.da_", "x"}},
    };
    for (const auto& c : cases) {
        QDir().mkpath(archiveFolder);
        // The good entry comes first, so an unchanged snapshot shows the whole archive was refused
        // before anything was written.
        writeArchive(archive, {{"Skeds.da_", "good"}, c.bad});
        const auto before = snapshot(Root());
        EXPECT_FALSE(Restore()) << c.bad.name.toStdString();
        EXPECT_EQ(snapshot(Root()), before) << c.bad.name.toStdString();
        ASSERT_EQ(f.prompt.Asked().size(), 2);
        // After the overwrite question, the refusal names the offending entry after a blank line.
        EXPECT_EQ(Asked()[1], Text(1178) + "\n\n" + c.bad.name);
        EXPECT_EQ(completed, 0);
    }
}

TEST_F(BackupTest, NoArchiveAnEmptyOneOrADamagedOneChangeNothing) {
    QDir().mkpath(archiveFolder);
    const auto before = snapshot(Root());
    EXPECT_FALSE(Restore());
    // With no archive, only a message naming the folder appears, and no overwrite question is
    // asked.
    EXPECT_EQ(Asked(), QStringList({Text(135, QDir::cleanPath(archiveFolder))}));
    EXPECT_EQ(snapshot(Root()), before);

    writeArchive(archive, {});
    EXPECT_FALSE(Restore());
    EXPECT_EQ(Asked(), QStringList({Text(1144), Text(1178)}));

    writeFile(archive, "not a zip file at all");
    EXPECT_FALSE(Restore());
    EXPECT_EQ(Asked(), QStringList({Text(1144), Text(1178)}));

    // A flipped byte inside an entry's data: its checksum or its inflation fails.
    QByteArray noise(5000, '\0');
    // Seed 7 makes the noise, and so the damage, the same on every run; noise hardly compresses,
    // so the damaged byte still falls inside the entry's data.
    QRandomGenerator(7).fillRange(reinterpret_cast<quint32*>(noise.data()), noise.size() / 4);
    writeArchive(archive, {{"Skeds.da_", "good"}, {"Split.da_", noise}});
    QByteArray bytes = f.folder.Read(archive);
    // The first "Split.da_" is the name in the local header, and its 9 characters end where the
    // entry's data begins when there is no extra field.
    const qsizetype data = bytes.indexOf("Split.da_") + 9;
    bytes[data + 20] = static_cast<char>(bytes[data + 20] ^ 0x55);
    writeFile(archive, bytes);
    const auto beforeDamaged = snapshot(Root());
    EXPECT_FALSE(Restore());
    // The damaged entry is named, and nothing from the good entry before it was written.
    EXPECT_EQ(Asked(), QStringList({Text(1144), Text(1178) + "\n\nSplit.da_"}));
    EXPECT_EQ(snapshot(Root()), beforeDamaged);
    EXPECT_EQ(completed, 0);
}

TEST_F(BackupTest, TheArchiveIsFoundInAnyLetterCaseAndNoKeepsEverything) {
    QDir().mkpath(archiveFolder);
    // The archive name is written in lower case, yet the restore still finds it.
    writeArchive(archiveFolder + "/olvane_backup.zip", {{"Skeds.da_", "restored"}});
    const auto before = snapshot(Root());
    // Answering No to the overwrite question returns false and changes nothing.
    EXPECT_FALSE(Restore(IDNO));
    EXPECT_EQ(snapshot(Root()), before);

    // Yes on the same archive restores its entry and signals completion once.
    EXPECT_TRUE(Restore());
    EXPECT_EQ(f.folder.Read("Skeds.da_"), "restored");
    EXPECT_EQ(completed, 1);
}

}  // namespace
}  // namespace olvane
