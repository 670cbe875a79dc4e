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

decltype(&snd_strerror) alsaErrorText = nullptr;

void alsaMessage(const char* file, int line, const char* function, int error, const char* format,
                 ...) {
    if (!lcAudio().isDebugEnabled()) return;
    char text[512];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(text, sizeof text, format, arguments);
    va_end(arguments);
    qCDebug(lcAudio, "ALSA: %s:%d (%s) %s%s%s", file, line, function, text, error ? ": " : "",
            error && alsaErrorText ? alsaErrorText(error) : "");
}

// ALSA and JACK's client library come into the process with PortAudio (Debian's is built with
// both); they are looked up rather than linked, since the program itself uses neither. Their
// documented setters replace the functions that print errors to standard error and notes to
// standard output.
void routeAlsaMessages() {
    alsaErrorText =
        reinterpret_cast<decltype(&snd_strerror)>(::dlsym(RTLD_DEFAULT, "snd_strerror"));
    if (auto set = reinterpret_cast<decltype(&snd_lib_error_set_handler)>(
            ::dlsym(RTLD_DEFAULT, "snd_lib_error_set_handler")))
        set(alsaMessage);
}

void routeJackMessages() {
    using Setter = void (*)(void (*)(const char*));
    for (const char* name : {"jack_set_error_function", "jack_set_info_function"})
        if (auto set = reinterpret_cast<Setter>(::dlsym(RTLD_DEFAULT, name))) set(jackMessage);
}

}  // namespace

void RouteSoundLibraryMessages() {
    static const bool routed = [] {
        routeAlsaMessages();
        routeJackMessages();
        return true;
    }();
    (void)routed;
}

}  // namespace olvane
