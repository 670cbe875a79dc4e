#pragma once
// CSkedsCancella's core, "Olvane - Delete Skeds": removes from the sked list every sked whose
// stamp lies between two UTC times, both included, counting through the list in the progress
// window, whose Abort stops the deletion after a question.

#include <QDateTime>
#include <QString>

namespace olvane {

class Services;
class Progress;
class SkedList;

class SkedRangeDeletion {
public:
    static constexpr const char* kCaption = "Olvane - Delete Skeds";

    // from: the first sked's time; to: the current UTC.
    SkedRangeDeletion(Services& app, SkedList& list, Progress& progress, QDateTime from,
                      QDateTime to);

    // The two ends as the window's date pickers and time fields show them (UTC).
    QDateTime from;
    QDateTime to;

    // "Proceed": true when the skeds were deleted and the dialog closes.
    bool Proceed();

    // "date time" of an end as its date picker and time field show it.
    static QString EndText(const QDateTime& time);

private:
    Services& app_;
    SkedList& list_;
    Progress& progress_;
};

}  // namespace olvane
