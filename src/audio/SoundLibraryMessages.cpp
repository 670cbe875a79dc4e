#include "SoundLibraryMessages.h"

#include <alsa/asoundlib.h>
#include <dlfcn.h>

#include <cstdarg>
#include <cstdio>

#include "base/LogCategories.h"

namespace olvane {

namespace {

void jackMessage(const char* text) {
    qCDebug(lcAudio, "JACK: %s", text);
}

void alsaMessage(const char* file, int line, const char* function, int error, const char* format,
                 ...) {
    if (!lcAudio().isDebugEnabled()) return;
    char text[512];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(text, sizeof text, format, arguments);
    va_end(arguments);
    qCDebug(lcAudio, "ALSA: %s:%d (%s) %s%s%s", file, line, function, text, error ? ": " : "",
            error ? snd_strerror(error) : "");
}

// JACK's client library is in the process when PortAudio was built with JACK (Debian's is); it
// is looked up rather than linked, since the program itself does not use JACK. Its documented
// setters replace the functions that print errors to standard error and notes to standard
// output.
void routeJackMessages() {
    using Setter = void (*)(void (*)(const char*));
    for (const char* name : {"jack_set_error_function", "jack_set_info_function"})
        if (auto set = reinterpret_cast<Setter>(::dlsym(RTLD_DEFAULT, name))) set(jackMessage);
}

}  // namespace

void RouteSoundLibraryMessages() {
    static const bool routed = [] {
        snd_lib_error_set_handler(alsaMessage);
        routeJackMessages();
        return true;
    }();
    (void)routed;
}

}  // namespace olvane
