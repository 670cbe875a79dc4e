#pragma once
// The maker's external driver: an optional shared library that can stand in for the serial
// link. Candidates lie in "Drivers/" of the data folder; the chosen one is installed by copying
// it onto "VXNDriver.so" there. Only these exports are used (C linkage, all optional):
//   int  VXNDriver_DrivesPtt(void)     operation 9: non-zero when the driver keys the PTT
//   int  VXNDriver_SetsAudio(void)     operation 8: non-zero when the driver sets the audio
//   void VXNDriver_Close(void)         operation 2: the driver lets go of its port
//   const char VXNDriver_Description[] the text shown in the driver list
//   const int  VXNDriver_Version[2]    major and minor version
// The configuration dialog lists and installs drivers; the program's run-time use of the
// installed one goes through the object the application owns.

#include <QLibrary>
#include <QList>
#include <QString>
#include <functional>

namespace olvane {

class ExternalDriver {
public:
    static constexpr const char* kInstalledName = "VXNDriver.so";
    static constexpr const char* kFolder = "Drivers/";

    // A library of "Drivers/" as the serial dialog lists it.
    struct Candidate {
        QString fileName;
        QString description;
        int major = 0;
        int minor = 0;
        // "file - description - Ver. major.minor"
        QString Line() const;
    };
    static QList<Candidate> List(const QString& programFolder);
    // The file name a driver line starts with: the text before its first " - ", without any
    // folder.
    static QString FileOfLine(const QString& line);

    // Operations 9 and 8 of the library at path (loaded for the question and let go at once);
    // false when it cannot be loaded or lacks the export.
    struct Answers {
        bool drivesPtt = false;
        bool setsAudio = false;
    };
    static Answers Ask(const QString& libraryPath);

    // The installed driver as the program holds it.
    explicit ExternalDriver(QString path = {}) : library_(path) {}
    void SetPath(const QString& path);
    bool Load();
    bool IsActive() const { return library_.isLoaded(); }
    // Operation 2, then the library is unloaded; wait gives the driver time before and after.
    void Close(const std::function<void(int ms)>& wait);

    // Copies "Drivers/<fileName>" of programFolder onto "VXNDriver.so", replacing it in one
    // step. An active driver is closed and unloaded first. Returns the file system's message
    // on failure, an empty text on success.
    static QString Install(const QString& programFolder, const QString& fileName,
                           ExternalDriver* active, const std::function<void(int ms)>& wait);

private:
    QLibrary library_;
};

}  // namespace olvane
