#pragma once
// The sound libraries under PortAudio print their own complaints on standard error while
// PortAudio lists the devices: JACK's client library that no JACK server runs, ALSA each
// configured device it cannot open. Those lines go to the olvane.audio category instead (debug
// level, off unless QT_LOGGING_RULES asks for them), so starting the audio engine leaves the
// terminal quiet.

namespace olvane {

// Installs the message handlers of ALSA and JACK's client library, as far as loading PortAudio
// brought them in. Call after loading PortAudio and before Pa_Initialize; later calls do
// nothing.
void RouteSoundLibraryMessages();

}  // namespace olvane
