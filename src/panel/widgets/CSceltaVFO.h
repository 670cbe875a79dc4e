#pragma once
// The VFO choice dialog: "Choose the VFO in Use", VFO A or VFO B.

#include <QDialog>

namespace olvane {

struct VfoChoice;

class CSceltaVFO : public QDialog {
    Q_OBJECT
public:
    explicit CSceltaVFO(VfoChoice& choice, QWidget* parent = nullptr);
};

}  // namespace olvane
