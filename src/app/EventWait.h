#pragma once
// A wait of some milliseconds during which events keep being handled (timers tick, requests
// arrive), ending early when the given flag turns true (the program is closing).

namespace olvane {

void WaitProcessingEvents(int ms, const bool* endEarly = nullptr);

}  // namespace olvane
