#pragma once
// CPlugIn: the "Plug-In" page of the panel's tab control. Eight buttons show the plug-ins of a
// PlugInPage (caption, tooltip and the program's icon); "Config." opens the plug-in manager.

#include <QWidget>
#include <array>

class QPushButton;

namespace olvane {

class Services;
class PlugInPage;

class CPlugIn : public QWidget {
    Q_OBJECT
public:
    // The page loads the plug-ins when it is created.
    CPlugIn(PlugInPage& model, Services& app, QWidget* parent = nullptr);

    QPushButton* Button(int slot) const { return buttons_.at(slot); }

private:
    void ShowSlots();

    PlugInPage& model_;
    std::array<QPushButton*, 8> buttons_{};
};

}  // namespace olvane
