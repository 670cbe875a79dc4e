#pragma once
// The state of the panel's controls: caption, lit, enabled and shown, by control identifier
// (ControlIds.h). The core changes it; the window follows the Changed signal.

#include <QHash>
#include <QObject>
#include <QString>

namespace olvane {

class PanelControls : public QObject {
    Q_OBJECT
public:
    struct Control {
        QString caption;
        bool lit = false;
        bool enabled = true;
        bool shown = true;
    };

    const Control& Get(int id) const;
    bool Lit(int id) const { return Get(id).lit; }
    bool Enabled(int id) const { return Get(id).enabled; }
    bool Shown(int id) const { return Get(id).shown; }
    const QString& Caption(int id) const { return Get(id).caption; }

    void SetLit(int id, bool lit);
    void SetEnabled(int id, bool enabled);
    void SetShown(int id, bool shown);
    void SetCaption(int id, const QString& caption);

signals:
    void Changed(int id);

private:
    Control& Edit(int id) { return controls_[id]; }
    QHash<int, Control> controls_;
};

}  // namespace olvane
