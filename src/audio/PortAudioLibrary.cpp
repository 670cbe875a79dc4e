/*
 * Loads the PortAudio shared library once and fills a table of pointers to its functions, handing
 * out the whole table or nullptr when the library or any one function is missing. Get keeps the
 * result of load in a function-local static, so loading and the routing of the sound libraries'
 * messages happen at most once per process, and every caller gets the same answer.
 */
#include "PortAudioLibrary.h"

#include "SoundLibraryMessages.h"
#include "base/SystemLibrary.h"

namespace olvane {

namespace {

const PortAudioLibrary* load() {
    // Global, so that the sound libraries it brings (ALSA, JACK's client library) can be found
    // by name to take their messages.
    static const SystemLibrary library("libportaudio.so.2", true);
    // Static, so the pointer handed out stays valid for the life of the process.
    static PortAudioLibrary pa;
    // The && chain stops at the first name that does not resolve, so a partly filled table is
    // never handed out.
    const bool complete =
        library.Loaded() && library.Resolve("Pa_Initialize", pa.Initialize) &&
        library.Resolve("Pa_Terminate", pa.Terminate) &&
        library.Resolve("Pa_HostApiTypeIdToHostApiIndex", pa.HostApiTypeIdToHostApiIndex) &&
        library.Resolve("Pa_GetHostApiInfo", pa.GetHostApiInfo) &&
        library.Resolve("Pa_HostApiDeviceIndexToDeviceIndex", pa.HostApiDeviceIndexToDeviceIndex) &&
        library.Resolve("Pa_GetDeviceInfo", pa.GetDeviceInfo) &&
        library.Resolve("Pa_IsFormatSupported", pa.IsFormatSupported) &&
        library.Resolve("Pa_OpenStream", pa.OpenStream) &&
        library.Resolve("Pa_CloseStream", pa.CloseStream) &&
        library.Resolve("Pa_StartStream", pa.StartStream) &&
        library.Resolve("Pa_StopStream", pa.StopStream) &&
        library.Resolve("Pa_AbortStream", pa.AbortStream) &&
        library.Resolve("Pa_IsStreamStopped", pa.IsStreamStopped) &&
        library.Resolve("Pa_ReadStream", pa.ReadStream) &&
        library.Resolve("Pa_WriteStream", pa.WriteStream);
    if (!complete) return nullptr;
    // Runs only after a complete load and before any caller holds the table, so the handlers are
    // in place before Pa_Initialize can be called through it.
    RouteSoundLibraryMessages();
    return &pa;
}

}  // namespace

const PortAudioLibrary* PortAudioLibrary::Get() {
    // Initialized on the first call only (thread-safe in C++11); a failed load is not retried,
    // later calls get the same nullptr.
    static const PortAudioLibrary* const library = load();
    return library;
}

}  // namespace olvane
