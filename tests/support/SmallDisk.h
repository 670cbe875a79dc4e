#pragma once
// A small tmpfs mounted over a test's folder, to run the program on a disk that fills up: the
// mount needs root (Mounted() is false elsewhere, and the test skips with that reason). Fill()
// takes every free block, Free() gives them back; the folder is unmounted at the end.

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QString>

namespace olvane::test {

class SmallDisk {
public:
    SmallDisk(const QString& folder, const QString& size = QStringLiteral("2m")) : folder_(folder) {
        QProcess mount;
        mount.start(QStringLiteral("mount"),
                    {"-t", "tmpfs", "-o", "size=" + size, "olvane-test", folder});
        mounted_ = mount.waitForFinished(10000) && mount.exitCode() == 0;
        why_ = QString::fromLocal8Bit(mount.readAllStandardError()).trimmed();
        if (mount.error() == QProcess::FailedToStart) why_ = QStringLiteral("no mount program");
    }
    ~SmallDisk() {
        if (!mounted_) return;
        QProcess::execute(QStringLiteral("umount"), {"-l", folder_});
    }
    bool Mounted() const { return mounted_; }
    const QString& Why() const { return why_; }

    // Fills the disk to its last block.
    void Fill() {
        QFile filler(QDir(folder_).filePath(QStringLiteral(".filler")));
        filler.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered);
        const QByteArray block(4096, 'f');
        while (filler.write(block) == block.size()) {
        }
        // The last partial block, byte by byte.
        while (filler.write("f", 1) == 1) {
        }
    }
    void Free() { QFile::remove(QDir(folder_).filePath(QStringLiteral(".filler"))); }

private:
    QString folder_;
    bool mounted_ = false;
    QString why_;
};

}  // namespace olvane::test
