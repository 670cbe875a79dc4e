// The two status lines under the display, and the S-meter and duplex state they carry.

#include "ControlIds.h"
#include "Panel.h"
#include "controls/NumEditBuffer.h"

namespace olvane {

namespace {
QString filterTag(int code) {
    switch (code) {
        case 1:
            return QStringLiteral(" NW");
        case 2:
            return QStringLiteral(" NO");
        case 3:
            return QStringLiteral(" WI");
        default:
            return {};
    }
}
}  // namespace

void Panel::UpdateStatusLines() {
    const bool a = controls_.Lit(ctl::kVfoA);
    const bool b = controls_.Lit(ctl::kVfoB);
    const bool c = controls_.Lit(ctl::kVfoC);

    QString first = controls_.Caption(ctl::kMode);
    if (a) first += QStringLiteral(" VFO-A");
    if (b) first += QStringLiteral(" VFO-B");
    if (c) first += QStringLiteral(" VFO-C");
    if (controls_.Lit(ctl::kSplit)) first += QStringLiteral(" SPL");
    first += filterTag(commands_.FilterCodeOfCaption(controls_.Caption(ctl::kFilter)));

    QString second;
    if (a) second = QStringLiteral("VFO-B : ");
    if (b || c) second = QStringLiteral("VFO-A : ");
    const OtherVfo& other = state_.otherVfo;
    if (other.frequency != 0) {
        second += NumEditBuffer::Grouped(other.frequency) + QStringLiteral("  ") + other.modeText +
                  filterTag(other.filter);
        emit OtherVfoAnnounced(other.frequency);
    }
    controls_.SetCaption(ctl::kStatusLine2, second);

    // The S-meter switch decides whether the meter and the squelch indicator are in use.
    const bool meter = state_.sMeterSwitch;
    controls_.SetLit(ctl::kSMeterSwitch, meter);
    controls_.SetEnabled(ctl::kSMeterBar, meter && state_.sMeterMode != 0);
    controls_.SetEnabled(ctl::kSMeterValue, meter && state_.sMeterMode != 0);
    controls_.SetEnabled(ctl::kSqlIndicator, meter && state_.squelchReadable);
    controls_.SetShown(ctl::kSqlIndicator, meter && state_.squelchClosed);

    // Duplex and split exclude each other; the line says which shift is on.
    if (controls_.Lit(ctl::kDupMinus)) {
        controls_.SetLit(ctl::kDupPlus, false);
        first += QStringLiteral(" DUP-");
    }
    if (controls_.Lit(ctl::kDupPlus)) {
        controls_.SetLit(ctl::kDupMinus, false);
        first += QStringLiteral(" DUP+");
    }
    controls_.SetCaption(ctl::kStatusLine1, first);
    emit Changed();
}

}  // namespace olvane
