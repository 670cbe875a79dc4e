#pragma once
// CToolTipLoc: the tooltips of one window. A tool is added with a string-table number or a
// text, both shown translated; while "ToolTips" is 0 no tooltip of the window appears.

#include <QObject>
#include <QString>

class QWidget;

namespace olvane {

class Services;

class CToolTipLoc : public QObject {
    Q_OBJECT
public:
    CToolTipLoc(QWidget* window, Services& app);

    void AddTool(QWidget* control, int stringNumber);
    void AddTool(QWidget* control, const QString& text);

    // Swallows tooltip events while tooltips are switched off.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* window_;
    Services& app_;
};

}  // namespace olvane
