// A tiny external driver for the tests: it keys the PTT, leaves the audio alone, and writes
// "close" to the file named by OLVANE_TEST_DRIVER_LOG when told to close.

#include <cstdio>
#include <cstdlib>

extern "C" {

__attribute__((visibility("default"))) extern const char VXNDriver_Description[] = "Test driver";
__attribute__((visibility("default"))) extern const int VXNDriver_Version[2] = {2, 5};

__attribute__((visibility("default"))) int VXNDriver_DrivesPtt() {
    return 1;
}

__attribute__((visibility("default"))) int VXNDriver_SetsAudio() {
    return 0;
}

__attribute__((visibility("default"))) void VXNDriver_Close() {
    if (const char* log = std::getenv("OLVANE_TEST_DRIVER_LOG")) {
        if (std::FILE* file = std::fopen(log, "a")) {
            std::fputs("close\n", file);
            std::fclose(file);
        }
    }
}
}
