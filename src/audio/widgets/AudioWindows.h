#pragma once
// Registers how the audio dialogs of the core are shown on screen: the audio settings, the
// format window and the file-open window of the recorder's play button.

namespace olvane {

class Services;

void RegisterAudioWindows(Services& app);

}  // namespace olvane
