/*
 * Copies the base sked from its own time up to the end time, one copy every step days, and keeps
 * only the copies that fall on ticked weekdays. Generate first asks for confirmation, then checks
 * the end and the interval, and reports which field to focus if either is refused. Each kept copy
 * gets the occurrence's stamp and a numbered description before SkedList::PutGenerated stores it,
 * all while the progress window is open.
 */
#include "SkedRecurrence.h"

#include <algorithm>
#include <limits>

#include "SkedList.h"
#include "base/Progress.h"
#include "base/Services.h"
#include "lists/ListFile.h"

namespace olvane {

namespace {
constexpr int kGenerateQuestion = 1336;
constexpr int kDateNotValid = 1337;
constexpr int kIntervalNotValid = 1338;
constexpr int kAbortQuestion = 1177;
constexpr int kFirstEndDays = 30;
constexpr qint64 kSecondsPerDay = 24 * 3600;
}  // namespace

SkedRecurrence::SkedRecurrence(Services& app, SkedList& list, Progress& progress, Sked base)
    : app_(app), list_(list), progress_(progress), base_(std::move(base)) {
    // The initial end is the sked's own time of day, 30 days later.
    end = Start().addDays(kFirstEndDays);
}

SkedRecurrence::Outcome SkedRecurrence::Generate() {
    // Declining returns the default Outcome, which keeps the dialog open and moves no focus.
    if (app_.ShowText(kGenerateQuestion, mb::kIconQuestion | mb::kYesNo) != IDYES) return {};
    const QDateTime start = Start();
    // Whole days, truncated. An end 36 hours after the start gives 1, an end less than a day ahead
    // or earlier gives 0 or less, and an invalid time gives 0. All of these except the first are
    // refused.
    const qint64 days = start.isValid() && end.isValid() ? start.secsTo(end) / kSecondsPerDay : 0;
    if (days < 1) {
        app_.ShowText(kDateNotValid, mb::kIconError);
        return {false, kEndDate};
    }
    // The step is read from the start of the interval text, and a result below 1 sends focus to
    // the interval field.
    qint64 step = listfile::LeadingNumber(interval);
    if (step < 1) {
        app_.ShowText(kIntervalNotValid, mb::kIconError);
        return {false, kInterval};
    }
    // A step past the end date gives the same single occurrence and keeps the dates valid.
    step = std::min(step, days + 1);

    progress_.OpenProgress(app_.Translate(QStringLiteral("Skeds")));
    progress_.SetProgressRange(
        0, static_cast<int>(std::min<qint64>(days, std::numeric_limits<int>::max())));
    progress_.SetProgressStep(1);
    int n = 1;
    for (QDateTime occurrence = start; occurrence <= end; occurrence = occurrence.addDays(step)) {
        // The position is the number of days since the start.
        progress_.SetProgressPosition(static_cast<int>(start.daysTo(occurrence)));
        if (progress_.AbortRequested() &&
            app_.ShowText(kAbortQuestion, mb::kIconWarning | mb::kYesNo | mb::kDefaultButton2) ==
                IDYES)
            break;
        // dayOfWeek is 1 for Monday through 7 for Sunday, so index 0 is Monday, matching the order
        // of weekdays.
        if (weekdays[occurrence.date().dayOfWeek() - 1]) {
            Sked sked = base_;
            sked.stamp = Sked::StampOf(occurrence);
            // n counts every occurrence, ticked or not. For example, stepping 2 days from Monday
            // with Wednesday unticked gives Monday " r->1" and Friday " r->3", with no " r->2".
            sked.description = base_.description + QStringLiteral(" r->%1").arg(n);
            list_.PutGenerated(sked);
        }
        ++n;
    }
    progress_.CloseProgress();
    // An abort part way also closes the dialog.
    return {true, kNoField};
}

}  // namespace olvane
