/*
 * Loads minizip at run time and resolves every function the backup code calls into one MiniZip
 * table. Get hands out that table, or nullptr when the library or any of those functions is
 * missing. Static locals make the loading happen once, at the first call.
 */
#include "MiniZip.h"

#include "base/SystemLibrary.h"

namespace olvane {

namespace {

const MiniZip* load() {
    // The library object is static, so the resolved function pointers stay valid for the program's
    // whole life.
    static const SystemLibrary library("libminizip.so.1", false);
    static MiniZip z;
    // The && chain stops at the first function not found, and a table that is not complete is
    // never returned.
    const bool complete = library.Loaded() && library.Resolve("zipOpen64", z.zipOpen64) &&
                          library.Resolve("zipOpenNewFileInZip4_64", z.zipOpenNewFileInZip4_64) &&
                          library.Resolve("zipWriteInFileInZip", z.zipWriteInFileInZip) &&
                          library.Resolve("zipCloseFileInZip", z.zipCloseFileInZip) &&
                          library.Resolve("zipClose", z.zipClose) &&
                          library.Resolve("unzOpen64", z.unzOpen64) &&
                          library.Resolve("unzClose", z.unzClose) &&
                          library.Resolve("unzGetGlobalInfo64", z.unzGetGlobalInfo64) &&
                          library.Resolve("unzGoToFirstFile", z.unzGoToFirstFile) &&
                          library.Resolve("unzGoToNextFile", z.unzGoToNextFile) &&
                          library.Resolve("unzGetCurrentFileInfo64", z.unzGetCurrentFileInfo64) &&
                          library.Resolve("unzGetFilePos64", z.unzGetFilePos64) &&
                          library.Resolve("unzGoToFilePos64", z.unzGoToFilePos64) &&
                          library.Resolve("unzOpenCurrentFile", z.unzOpenCurrentFile) &&
                          library.Resolve("unzReadCurrentFile", z.unzReadCurrentFile) &&
                          library.Resolve("unzCloseCurrentFile", z.unzCloseCurrentFile);
    return complete ? &z : nullptr;
}

}  // namespace

const MiniZip* MiniZip::Get() {
    // Initialised once under C++ static-local rules, so a missing library is not tried again on
    // later calls.
    static const MiniZip* const library = load();
    return library;
}

}  // namespace olvane
