#pragma once
// The application-wide keyboard filter: the PTT key keys the transmitter while it is held, and
// F2..F9 (with and without Shift) tune the panel, from whichever window has the focus.

#include <QObject>

namespace olvane {

class Panel;

class KeyFilter : public QObject {
    Q_OBJECT
public:
    explicit KeyFilter(Panel& panel, QObject* parent = nullptr) : QObject(parent), panel_(panel) {}
    // The settings' code of a key that can be the PTT key; 0 for any other.
    static int VirtualKeyOf(int qtKey);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Seen {
        const void* event = nullptr;
        quint64 timestamp = 0;
        int type = 0;
        bool operator==(const Seen&) const = default;
    };
    Panel& panel_;
    Seen last_;
};

}  // namespace olvane
