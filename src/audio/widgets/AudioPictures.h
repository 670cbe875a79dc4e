#pragma once
// The pictures of the recorder's buttons, drawn at run time: settings, record, play and pause,
// each in its normal and its active form (the pause picture's two forms blink while paused).

#include <QIcon>

namespace olvane::AudioPictures {

QIcon Settings();
QIcon Record(bool active);
QIcon Play(bool active);
QIcon Pause(bool active);

}  // namespace olvane::AudioPictures
