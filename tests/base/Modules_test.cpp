// Modules loaded at first use: found in the folders given, their entries reached, and what
// they answer the same as the library they wrap gives in-process.

#include <gtest/gtest.h>

#include <QSerialPortInfo>

#include "base/Modules.h"
#include "base/SerialPorts.h"

namespace olvane {
namespace {

TEST(ModulesTest, TheSerialPortModuleListsWhatQtsSerialPortLibraryReports) {
    const QStringList nowhere{"/nonexistent-folder"};
    EXPECT_EQ(Modules::Entry("olvane-serial.so", "olvane_system_serial_ports", nowhere), nullptr);
    EXPECT_TRUE(SystemSerialPortsUnsorted(nowhere).isEmpty());
    ASSERT_NE(Modules::Entry("olvane-serial.so", "olvane_system_serial_ports", {MODULE_DIR}),
              nullptr);
    EXPECT_EQ(Modules::Entry("olvane-serial.so", "no_such_entry", {MODULE_DIR}), nullptr);

    QStringList expected, listed;
    for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts())
        expected << info.systemLocation() + " " + info.portName() + " " + info.description();
    for (const SystemPort& port : SystemSerialPortsUnsorted({MODULE_DIR}))
        listed << port.location + " " + port.name + " " + port.description;
    EXPECT_EQ(listed, expected);
}

}  // namespace
}  // namespace olvane
