#include "PortAudioLibrary.h"

#include <dlfcn.h>

#include "SoundLibraryMessages.h"
#include "base/LogCategories.h"

namespace olvane {

namespace {

template <typename F>
bool resolve(void* library, const char* name, F& function) {
    function = reinterpret_cast<F>(::dlsym(library, name));
    if (!function) qCWarning(lcModules, "PortAudio: %s is missing", name);
    return function != nullptr;
}

const PortAudioLibrary* load() {
    // Global, so that the sound libraries it brings (ALSA, JACK's client library) can be found
    // by name to take their messages.
    void* library = ::dlopen("libportaudio.so.2", RTLD_NOW | RTLD_GLOBAL);
    if (!library) {
        qCWarning(lcModules, "PortAudio cannot be loaded: %s", ::dlerror());
        return nullptr;
    }
    static PortAudioLibrary pa;
    const bool complete =
        resolve(library, "Pa_Initialize", pa.Initialize) &&
        resolve(library, "Pa_Terminate", pa.Terminate) &&
        resolve(library, "Pa_HostApiTypeIdToHostApiIndex", pa.HostApiTypeIdToHostApiIndex) &&
        resolve(library, "Pa_GetHostApiInfo", pa.GetHostApiInfo) &&
        resolve(library, "Pa_HostApiDeviceIndexToDeviceIndex",
                pa.HostApiDeviceIndexToDeviceIndex) &&
        resolve(library, "Pa_GetDeviceInfo", pa.GetDeviceInfo) &&
        resolve(library, "Pa_IsFormatSupported", pa.IsFormatSupported) &&
        resolve(library, "Pa_OpenStream", pa.OpenStream) &&
        resolve(library, "Pa_CloseStream", pa.CloseStream) &&
        resolve(library, "Pa_StartStream", pa.StartStream) &&
        resolve(library, "Pa_StopStream", pa.StopStream) &&
        resolve(library, "Pa_AbortStream", pa.AbortStream) &&
        resolve(library, "Pa_IsStreamStopped", pa.IsStreamStopped) &&
        resolve(library, "Pa_ReadStream", pa.ReadStream) &&
        resolve(library, "Pa_WriteStream", pa.WriteStream);
    if (!complete) return nullptr;
    RouteSoundLibraryMessages();
    return &pa;
}

}  // namespace

const PortAudioLibrary* PortAudioLibrary::Get() {
    static const PortAudioLibrary* const library = load();
    return library;
}

}  // namespace olvane
