#include <gtest/gtest.h>

#include "app/ComSetDialog.h"
#include "support/SetupFixture.h"

namespace olvane {
namespace {

using test::EntryOf;
using test::SetupFixture;

// An on-board port (COM3) and a USB adapter with a udev link, as a system reports them.
const QList<SystemPort> kPorts = {
    {"/dev/ttyS2", "ttyS2", "16550A UART", {}},
    {"/dev/ttyUSB0", "ttyUSB0", "CP2102 USB to UART", "/dev/serial/by-id/usb-Silicon_CP2102-if00"},
};

class ComSetTest : public ::testing::Test {
protected:
    ComSetDialog Open(const SerialSettings& serial, int model = 1, int lastRtx = 1) {
        return ComSetDialog(*f.app, {EntryOf(1), EntryOf(3011), EntryOf(3073)},
                            {model, serial, lastRtx}, kPorts);
    }
    static SerialSettings Port(int port, const QString& name = {}) {
        SerialSettings s;
        s.port = port;
        s.portName = name;
        return s;
    }
    static QString Chosen(const ComSetDialog& d) {
        return d.PortIndex() < 0 ? QString() : d.PortLines()[d.PortIndex()].text;
    }
    SetupFixture f;
};

TEST_F(ComSetTest, ThePortListHasTheComLinesTheSystemsPortsAndTheirNames) {
    ComSetDialog d = Open(Port(1));
    const QList<PortLine>& lines = d.PortLines();
    ASSERT_EQ(lines.size(), 51);
    EXPECT_EQ(lines[0].text, "COM1");
    EXPECT_EQ(lines[2].text, "16550A UART (COM3)");  // shown by its description
    EXPECT_EQ(lines[2].name, "COM3");                // the hidden name stays
    EXPECT_EQ(lines[49].text, "COM50");
    EXPECT_EQ(lines[50].text, "CP2102 USB to UART (ttyUSB0)");
    EXPECT_EQ(lines[50].name, "/dev/serial/by-id/usb-Silicon_CP2102-if00");
}

TEST_F(ComSetTest, APortIsStoredAsTheSamePortWhateverItIsShownAs) {
    const struct {
        const char* typed;  // nullptr: choose line `line` from the list
        int line;
        int port;
        const char* portName;
    } cases[] = {
        {nullptr, 2, 3, ""},  // "16550A UART (COM3)"
        {nullptr, 0, 1, ""},
        {nullptr, 50, 51, "/dev/serial/by-id/usb-Silicon_CP2102-if00"},
        {"COM3", -1, 3, ""},
        {"com12", -1, 12, ""},
        {"COM57", -1, 57, ""},
        {"16550A UART (COM3)", -1, 3, ""},
        {"/dev/pts/4", -1, 52, "/dev/pts/4"},  // typed: a port of its own, after the others
        {" 127.0.0.1:4532 ", -1, 52, "127.0.0.1:4532"},
        {"/dev/ttyUSB0", -1, 51, "/dev/serial/by-id/usb-Silicon_CP2102-if00"},
    };
    for (const auto& c : cases) {
        ComSetDialog d = Open(Port(7));
        if (c.typed)
            d.TypePort(c.typed);
        else
            d.ChoosePort(c.line);
        d.PressOk();
        ASSERT_TRUE(d.Accepted());
        const SerialSettings& s = d.Result().serial;
        const QString label = c.typed ? c.typed : QString::number(c.line);
        EXPECT_EQ(s.port, c.port) << label.toStdString();
        EXPECT_EQ(s.portName, c.portName) << label.toStdString();
        EXPECT_EQ(s.driver, "");

        // Opened again on what was stored, the same line is chosen.
        ComSetDialog again = Open(s);
        EXPECT_EQ(Chosen(again), Chosen(d)) << label.toStdString();
    }
}

TEST_F(ComSetTest, AStoredPortIsChosenAgainEvenWhenTheSystemNoLongerHasIt) {
    const struct {
        int port;
        const char* portName;
        const char* shown;
    } cases[] = {
        {3, "", "16550A UART (COM3)"},  // written on Windows
        {63, "", "COM63"},
        {52, "/dev/pts/11", "/dev/pts/11"},
        {51, "/dev/ttyUSB0", "CP2102 USB to UART (ttyUSB0)"},  // by the adapter's own name
        {0, "", ""},                                           // nothing chosen
    };
    for (const auto& c : cases) {
        ComSetDialog d = Open(Port(c.port, c.portName));
        EXPECT_EQ(Chosen(d), c.shown) << c.port;
        d.PressOk();
        EXPECT_EQ(d.Result().serial.port, c.port) << c.port;
        EXPECT_EQ(d.Result().serial.portName,
                  c.port == 51 ? "/dev/serial/by-id/usb-Silicon_CP2102-if00" : c.portName);
    }
}

TEST_F(ComSetTest, ParametersAreReadFromTheModelWhenItChanges) {
    SerialSettings s = Port(1);
    s.baud = "4800";
    s.retries = 9;
    // The model's parameters were read before: the stored ones stay.
    EXPECT_EQ(Open(s, 3073, 3073).Edit().baud, "4800");
    // Another model than last time: read at once.
    ComSetDialog d = Open(s, 3073, 1);
    EXPECT_EQ(d.Edit().baud, "115200");
    EXPECT_EQ(d.Edit().retries, "3");
    EXPECT_EQ(d.Edit().retryInterval, "1000");
    EXPECT_EQ(d.Edit().dataBits, "8");
    EXPECT_EQ(d.Edit().flow, 0);
    d.ChooseRtx(EntryOf(3011));
    EXPECT_EQ(d.Edit().baud, "19200");
    d.Edit().baud = "57600";
    d.ReadParametersFromRtx();
    EXPECT_EQ(d.Edit().baud, "19200");
    // The Dummy has no serial port: the speed shown stays.
    d.ChooseRtx(EntryOf(1));
    EXPECT_EQ(d.Edit().baud, "19200");
    d.Edit().dataBits = "7x";  // stored as typed: its leading digits
    d.Edit().parity = 2;
    d.PressOk();
    EXPECT_EQ(d.Result().model, 1);
    EXPECT_EQ(d.Result().lastRtx, 1);
    EXPECT_EQ(d.Result().serial.dataBits, 7);
    EXPECT_EQ(d.Result().serial.parity, "E");
}

}  // namespace
}  // namespace olvane
