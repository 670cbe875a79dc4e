#pragma once
// The panel's record of the transceiver and of itself: what was last read or written, the
// flags that keep exchanges apart, and what the capability probe found. Plain data, owned by
// the Panel and written by the rig command set and the panel operations.

#include <QString>
#include <QStringList>
#include <array>

#include "controls/PanelColours.h"

namespace olvane {

struct OtherVfo {
    int frequency = 0;
    QString modeText;
    int filter = 0;  // 1 narrow, 2 normal, 3 wide, 0 none
};

struct PanelState {
    // What the display shows, in Hz (the display's value); the last frequency read or written.
    int displayFrequency = 0;
    int currentFrequency = 0;
    int modeIndex = 255;  // 255: none
    QString modeName;
    int filter = 255;  // 255: none
    int vfo = 0;       // 1 A, 2 B, 3 C, 4 memory, 0 none
    OtherVfo otherVfo;

    // Flags
    bool commandRunning = false;
    bool pollingEnabled = false;
    bool offLine = false;
    bool poweredOff = false;
    bool closing = false;
    bool panelNotReady = true;
    bool bandTracking = false;
    bool refreshing = false;
    int readAlternation = 0;       // 0: the next poll reads the frequency, 1: the mode
    bool activity = false;         // toggled by every exchange with the radio
    bool waitingForRadio = false;  // a radio call has been waiting for a while

    // Meter and squelch
    int sMeterMode = 0;  // 0 none, 1 raw, 2 calibrated
    bool squelchReadable = true;
    int meterValue = 0;
    QString meterText;
    int meterBar = 0;
    bool squelchClosed = false;
    bool sMeterSwitch = false;

    // Tuning
    int lowerLimit = 30000;
    int upperLimit = 469999999;

    // What the probe offers in the menus
    QStringList menuModes;
    std::array<QString, 8> attTexts;
    std::array<QString, 8> preTexts;
    QStringList agcNames;
    QStringList filterTexts;  // "Narrow", "Normal", "Wide"

    int duplexValue = 0;
    int restartRequest = 0;  // 1: restart after closing; 2: start the hamlib-version starter

    // Display settings read at every opening of the rig
    PanelColours colours;
    bool showAudioRecorder = true;
    bool showPtt = true;
    bool showCustomKey = true;
    int tickCounter = 0;
    int lastMinute = -1;
};

}  // namespace olvane
