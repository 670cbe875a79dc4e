#pragma once
// Keying: how Auto CQ keys and unkeys the transmitter. The program's PTT control provides it;
// tests give a fake. SetPtt returns 0 when done, anything else when it failed. An adapter for a
// station without any PTT path returns 0 and does nothing, so the phrase still plays.

namespace olvane {

class Keying {
public:
    virtual ~Keying() = default;
    virtual int SetPtt(bool on) = 0;
};

}  // namespace olvane
