#pragma once
// What hamlib knows of a transceiver model before any port is opened: its default CI-V address
// and its serial parameters. The configuration dialogs use it when the user picks a model; a
// rig of that model is created, read and released at once.

#include <QString>

namespace olvane {

struct ModelDefaults {
    bool known = false;  // hamlib has the model
    QString civAddress;  // decimal text as hamlib reports it ("148"); empty when it has none
    int maxBaud = 0;     // highest serial speed, 0 for a model without a serial port
    int dataBits = 8;
    int stopBits = 1;
    int parity = 0;     // 0 none, 1 odd, 2 even, 3 mark, 4 space
    int handshake = 0;  // 0 none, 1 XON/XOFF, 2 hardware
    int retries = 0;
    int timeoutMs = 0;
    int writeDelayMs = 0;
    int postWriteDelayMs = 0;
};

ModelDefaults ReadModelDefaults(int model);

}  // namespace olvane
