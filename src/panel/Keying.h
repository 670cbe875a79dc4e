#pragma once
// Keying: how Auto CQ keys and unkeys the transmitter. The program's PTT control provides it;
// tests give a fake. SetPtt returns 0 when done, anything else when it failed. CanKey is false
// for a station without any way to key: its phrases play without keying.

namespace olvane {

class Keying {
public:
    virtual ~Keying() = default;
    virtual int SetPtt(bool on) = 0;
    virtual bool CanKey() const { return true; }
};

}  // namespace olvane
