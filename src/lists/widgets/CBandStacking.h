#pragma once
// The band stacking dialog: "Recall" or "Save" the register of the button that opened it;
// closing it otherwise cancels.

#include <QDialog>

namespace olvane {

class Services;
struct BandStackingChoice;

class CBandStacking : public QDialog {
    Q_OBJECT
public:
    CBandStacking(BandStackingChoice& choice, Services& app, QWidget* parent = nullptr);
};

}  // namespace olvane
