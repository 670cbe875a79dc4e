#pragma once
// minizip's functions, from the library loaded at the first backup or restore rather than
// with the program.

#include <minizip/unzip.h>
#include <minizip/zip.h>

namespace olvane {

struct MiniZip {
    decltype(&::zipOpen64) zipOpen64;
    decltype(&::zipOpenNewFileInZip4_64) zipOpenNewFileInZip4_64;
    decltype(&::zipWriteInFileInZip) zipWriteInFileInZip;
    decltype(&::zipCloseFileInZip) zipCloseFileInZip;
    decltype(&::zipClose) zipClose;
    decltype(&::unzOpen64) unzOpen64;
    decltype(&::unzClose) unzClose;
    decltype(&::unzGetGlobalInfo64) unzGetGlobalInfo64;
    decltype(&::unzGoToFirstFile) unzGoToFirstFile;
    decltype(&::unzGoToNextFile) unzGoToNextFile;
    decltype(&::unzGetCurrentFileInfo64) unzGetCurrentFileInfo64;
    decltype(&::unzGetFilePos64) unzGetFilePos64;
    decltype(&::unzGoToFilePos64) unzGoToFilePos64;
    decltype(&::unzOpenCurrentFile) unzOpenCurrentFile;
    decltype(&::unzReadCurrentFile) unzReadCurrentFile;
    decltype(&::unzCloseCurrentFile) unzCloseCurrentFile;

    // The loaded library, or nullptr (said on the olvane.modules category) when it or one of
    // its functions is missing.
    static const MiniZip* Get();
};

}  // namespace olvane
