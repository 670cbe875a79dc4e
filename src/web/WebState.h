#pragma once
// WebState: what the web page shows, read from the panel's state as one JSON object (the
// "state" message): the display as the panel shows it (its grouping, OFF LINE, Power OFF), mode,
// filter, VFO, split with the other VFO, the S-meter, the transmit state and time, and the
// choices the page offers (the panel's mode and filter menus, its band menu). The pages get it
// whenever it differs from the one sent last.

#include <QByteArray>
#include <QJsonObject>

namespace olvane {

class Panel;

namespace web {

// The state message of the panel as it is now. allowTx: the page may key the transmitter.
QJsonObject PanelSnapshot(Panel& panel, bool allowTx);
// A message as it goes out: compact JSON text.
QByteArray Encode(const QJsonObject& message);

}  // namespace web
}  // namespace olvane
