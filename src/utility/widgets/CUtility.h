#pragma once
// CUtility: the panel's Utility page. Its buttons go to UtilityPage; its three tool window
// switches show the stored options; the "Prints" group's boxes choose the lists to print.

#include <QWidget>

class QCheckBox;

namespace olvane {

class Services;
class UtilityPage;

class CUtility : public QWidget {
    Q_OBJECT
public:
    enum Control {
        kConfiguration = 1026,
        kCheckForUpdate = 1114,
        kBandLimits = 1050,
        kBackup = 1113,
        kRestore = 1027,
        kStartup = 1028,
        kPrintSplit = 1128,
        kPrintSkeds = 1133,
        kPrintLimits = 1131,
        kPrint = 1124,
        kAudioRecorder = 1211,
        kPtt = 1212,
        kCustomKeys = 1213,
        kResetPosition = 1115,
    };

    CUtility(UtilityPage& page, Services& app, QWidget* parent = nullptr);

    // The switches show the stored options again.
    void ShowSwitches();

private:
    UtilityPage& page_;
    QCheckBox* switches_[3];
};

}  // namespace olvane
