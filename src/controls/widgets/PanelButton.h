#pragma once
// CMyBtnST: a panel push button with a lit state, drawn in the panel's colours; a lit button
// is filled with the pressed-key colour, its caption in black or white, whichever reads better.

#include <QPushButton>

#include "controls/PanelColours.h"

namespace olvane {

class PanelButton : public QPushButton {
    Q_OBJECT
public:
    PanelButton(const QString& caption, int id, QWidget* parent = nullptr);

    int Id() const { return id_; }
    void SetLit(bool lit);
    bool Lit() const { return lit_; }
    void ApplyColours(const PanelColours& colours);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int id_;
    bool lit_ = false;
    PanelColours colours_;
};

}  // namespace olvane
