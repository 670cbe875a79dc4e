// The sked page as the program builds it around the panel: its "New" and its preset take the
// panel's UTC, which follows the "UTCOffset" setting.

#include <gtest/gtest.h>

#include <QDateTime>
#include <cstdlib>

#include "panel/Clocks.h"
#include "skeds/SkedList.h"
#include "station/Station.h"
#include "support/FakeAudio.h"
#include "support/PanelFixture.h"

namespace olvane {
namespace {

TEST(SkedStationTest, NewAndThePresetFollowTheUtcOffsetSetting) {
    // An offset that puts the panel's UTC hours away from the system's, whatever the zone.
    const int zoneHours = QDateTime::currentDateTime().offsetFromUtc() / 3600;
    const int offset = zoneHours == -7 ? 5 : 7;
    test::PanelFixture f(
        QByteArray(test::kDummySetup) + "UTCOffset=" + QByteArray::number(offset) + "\r\n",
        "[AudioRecorder]\r\nAbilitato=0\r\n");
    Station station(*f.app, *f.panel, f.links->Messages(), std::make_unique<test::FakeAudio>());
    const QDateTime expected = Clocks::Utc(QDateTime::currentDateTime(), offset);
    ASSERT_GT(std::abs(QDateTime::currentDateTimeUtc().secsTo(expected)), 3600);

    EXPECT_LE(std::abs(station.Skeds().Fields().when.secsTo(expected)), 120);
    station.Skeds().Fields().when = QDateTime();
    station.Skeds().NewSked();
    EXPECT_LE(std::abs(station.Skeds().Fields().when.secsTo(expected)), 120);
}

}  // namespace
}  // namespace olvane
