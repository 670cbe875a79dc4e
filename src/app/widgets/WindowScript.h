#pragma once
// Drives the program's real windows from a script, for runs without a user (end-to-end tests):
// each step acts on the window that is modal at that moment (with none, on the visible window
// holding the control), through the same widgets and signals a user's click would reach. Steps,
// separated by "|":
//   file:PATH             wait until the file exists (a driving test says "go on")
//   window:TITLE          wait until the modal window has this title
//   tab:N                 show page N of the panel (0 Split ... 8 Info), as a click on its tab
//   text:ID:TEXT          type TEXT into the edit field (or editable list) named ID
//   choose:ID:TEXT        choose the list item that is TEXT, else the first that contains it
//   check:ID:0|1          clear or tick the check box ID
//   click:ID              press the button ID
//   report:ID:FILE        write the control's place on the screen ("x y width height") and, on
//                         a second line, its text into FILE, once it is shown (a driving test
//                         that clicks and types as a user finds it there, and reads the result)
// An ID of the form PAGE/ID names a control inside the page named PAGE (the tab pages reuse
// identifiers of the panel). A step waits until its window and control exist; every step taken
// is printed to standard error.

#include <QObject>
#include <QStringList>
#include <QTimer>

namespace olvane {

class WindowScript : public QObject {
    Q_OBJECT
public:
    explicit WindowScript(const QString& script, QObject* parent = nullptr);

    bool Finished() const { return next_ >= steps_.size(); }

private:
    void Step();
    // True when the step was taken; false to try again later.
    bool Take(const QString& step);

    QStringList steps_;
    qsizetype next_ = 0;
    QTimer timer_;
};

}  // namespace olvane
