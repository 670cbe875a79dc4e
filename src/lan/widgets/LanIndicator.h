#pragma once
// The LAN indicator of the panel: three pictures at one place, one for each state of the LAN
// server (1110 running, 1109 a client connected, 1113 a request received), none while it is off.

#include <QWidget>

class QLabel;

namespace olvane {

class LanServer;

class LanIndicator : public QWidget {
    Q_OBJECT
public:
    explicit LanIndicator(LanServer& server, QWidget* parent = nullptr);

    // The picture shown (its control number), 0 when none is.
    int ShownPicture() const;

private:
    void Show(int state);

    QLabel* pictures_[3];
};

}  // namespace olvane
