#pragma once
// PortAudio's functions, from the library loaded when the audio engine first starts rather
// than with the program: a station without the recorder, the voice keyer or Auto CQ in use
// keeps PortAudio, ALSA and JACK's client library out of its memory. Loaded once, kept for
// the life of the process (their threads and exit handlers stay valid).

#include <portaudio.h>

namespace olvane {

struct PortAudioLibrary {
    decltype(&Pa_Initialize) Initialize;
    decltype(&Pa_Terminate) Terminate;
    decltype(&Pa_HostApiTypeIdToHostApiIndex) HostApiTypeIdToHostApiIndex;
    decltype(&Pa_GetHostApiInfo) GetHostApiInfo;
    decltype(&Pa_HostApiDeviceIndexToDeviceIndex) HostApiDeviceIndexToDeviceIndex;
    decltype(&Pa_GetDeviceInfo) GetDeviceInfo;
    decltype(&Pa_IsFormatSupported) IsFormatSupported;
    decltype(&Pa_OpenStream) OpenStream;
    decltype(&Pa_CloseStream) CloseStream;
    decltype(&Pa_StartStream) StartStream;
    decltype(&Pa_StopStream) StopStream;
    decltype(&Pa_AbortStream) AbortStream;
    decltype(&Pa_IsStreamStopped) IsStreamStopped;
    decltype(&Pa_ReadStream) ReadStream;
    decltype(&Pa_WriteStream) WriteStream;

    // The loaded library, or nullptr (said on the olvane.audio category) when it or one of its
    // functions is missing.
    static const PortAudioLibrary* Get();
};

}  // namespace olvane
