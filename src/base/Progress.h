#pragma once
// CProgressDlg's core: the progress window of long sequences (synchronisation, sked
// generation, printing), with a bar, a text and an "Abort" button that only raises a flag the
// sequence polls. The window layer shows it while it is open.

#include <QObject>
#include <QString>
#include <functional>

namespace olvane {

class Progress : public QObject {
    Q_OBJECT
public:
    static constexpr const char* kAbort = "Abort";

    bool OpenProgress(const QString& caption = {});
    void SetProgressRange(int lower, int upper, const QString& label = {});
    void SetProgressStep(int step);
    // Lets waiting events run, then moves the bar to n and shows "label : n".
    void SetProgressPosition(int n);
    void StepIt() { SetProgressPosition(position_ + step_); }
    // Lets waiting events run; returns whether Abort was pressed since the last call.
    bool AbortRequested();
    void CloseProgress();

    // The Abort button (also Enter and Escape): the window stays open.
    void RequestAbort() { abort_ = true; }

    bool IsOpen() const { return open_; }
    const QString& Caption() const { return caption_; }
    const QString& Text() const { return text_; }
    int Lower() const { return lower_; }
    int Upper() const { return upper_; }
    int Position() const { return position_; }

    // Called each time the sequence lets events run (tests press Abort from here).
    void SetEventHook(std::function<void(Progress&)> hook) { hook_ = std::move(hook); }

signals:
    void Opened();
    void Changed();
    void Closed();

private:
    void LetEventsRun();

    bool open_ = false;
    bool abort_ = false;
    int lower_ = 0;
    int upper_ = 100;
    int step_ = 10;
    int position_ = 0;
    QString label_;
    QString text_ = QStringLiteral(" 0 ");
    QString caption_;
    std::function<void(Progress&)> hook_;
};

}  // namespace olvane
