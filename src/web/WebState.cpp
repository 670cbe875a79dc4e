/*
 * Builds the "state" message the web page gets as one JSON object, read at the moment of the call
 * from the panel's State, Controls, Ptt, band menu and status lines. Encode turns any message into
 * compact JSON bytes. The texts helper turns string lists into JSON arrays. The vfoName helper
 * maps VFO numbers 1 to 3 to names and any other number to an empty string, so an unknown VFO
 * shows as no name rather than failing.
 */
#include "WebState.h"

#include <QJsonArray>
#include <QJsonDocument>

#include "base/Services.h"
#include "controls/NumEditBuffer.h"
#include "panel/BandTable.h"
#include "panel/ControlIds.h"
#include "panel/Panel.h"

namespace olvane::web {

namespace {

QJsonArray texts(const QStringList& list) {
    QJsonArray array;
    for (const QString& s : list) array.append(s);
    return array;
}

QString vfoName(int vfo) {
    switch (vfo) {
        case 1:
            return QStringLiteral("VFO-A");
        case 2:
            return QStringLiteral("VFO-B");
        case 3:
            return QStringLiteral("VFO-C");
        default:
            return {};
    }
}

}  // namespace

QJsonObject PanelSnapshot(Panel& panel, bool allowTx) {
    const PanelState& s = panel.State();
    const PanelControls& c = panel.Controls();
    QJsonObject m;
    m[QStringLiteral("t")] = QStringLiteral("state");
    m[QStringLiteral("frequency")] = s.displayFrequency;
    m[QStringLiteral("display")] = panel.DisplayText();
    m[QStringLiteral("offLine")] = s.offLine;
    m[QStringLiteral("poweredOff")] = s.poweredOff;
    // Either a panel that is not ready or one that is closing makes the page not ready.
    m[QStringLiteral("ready")] = !s.panelNotReady && !s.closing;
    m[QStringLiteral("waiting")] = s.waitingForRadio;

    m[QStringLiteral("mode")] = c.Caption(ctl::kMode);
    m[QStringLiteral("modes")] = texts(s.menuModes);
    // filter carries the command code found for the shown caption, and filterText the caption
    // itself, so the page can both show it and send it back.
    m[QStringLiteral("filter")] = panel.Commands().FilterCodeOfCaption(c.Caption(ctl::kFilter));
    m[QStringLiteral("filterText")] = c.Caption(ctl::kFilter);
    m[QStringLiteral("filters")] = texts(s.filterTexts);

    m[QStringLiteral("vfo")] = s.vfo;
    m[QStringLiteral("vfoName")] = vfoName(s.vfo);
    // VFO-C is offered only when its control is both enabled and shown.
    m[QStringLiteral("vfoC")] = c.Enabled(ctl::kVfoC) && c.Shown(ctl::kVfoC);
    m[QStringLiteral("split")] = c.Lit(ctl::kSplit);
    QJsonObject other;
    // Picks the other VFO's number: 1 (VFO-A) gives 2 (VFO-B), 2 or 3 gives 1 (VFO-A), and any
    // other value gives 0, whose name is empty.
    other[QStringLiteral("name")] = vfoName(s.vfo == 1 ? 2 : s.vfo >= 2 && s.vfo <= 3 ? 1 : 0);
    other[QStringLiteral("frequency")] = s.otherVfo.frequency;
    other[QStringLiteral("display")] =
        s.otherVfo.frequency != 0 ? NumEditBuffer::Grouped(s.otherVfo.frequency) : QString();
    other[QStringLiteral("mode")] = s.otherVfo.modeText;
    m[QStringLiteral("other")] = other;

    QJsonObject meter;
    // The meter counts as on only when its switch is on and its mode is not 0.
    meter[QStringLiteral("on")] = s.sMeterSwitch && s.sMeterMode != 0;
    meter[QStringLiteral("bar")] = s.meterBar;
    meter[QStringLiteral("max")] = 114;  // the panel's bar: S9+60
    meter[QStringLiteral("text")] = s.meterText;
    m[QStringLiteral("meter")] = meter;

    PttControl& ptt = panel.Ptt();
    QJsonObject tx;
    tx[QStringLiteral("on")] = ptt.Transmitting();
    tx[QStringLiteral("keyed")] = ptt.Keyed();
    tx[QStringLiteral("time")] = ptt.Partial().Text();
    tx[QStringLiteral("total")] = ptt.Total().Text();
    // The page may key the transmitter only when the settings allow it and the panel's PTT is
    // configured.
    tx[QStringLiteral("allowed")] = allowTx && ptt.Configured();
    m[QStringLiteral("ptt")] = tx;

    QJsonArray bands;
    for (int row : panel.BandMenu()) {
        QJsonObject band;
        band[QStringLiteral("row")] = row;
        // Each band row's menu text is sent translated into the program's language.
        band[QStringLiteral("text")] = panel.App().Translate(BandTable::MenuText(row));
        bands.append(band);
    }
    m[QStringLiteral("bands")] = bands;
    m[QStringLiteral("band")] = panel.CurrentBand();
    m[QStringLiteral("status")] =
        texts({c.Caption(ctl::kStatusLine1), c.Caption(ctl::kStatusLine2)});
    return m;
}

QByteArray Encode(const QJsonObject& message) {
    return QJsonDocument(message).toJson(QJsonDocument::Compact);
}

}  // namespace olvane::web
