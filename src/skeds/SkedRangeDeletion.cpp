/*
 * Asks for confirmation, then walks the sked list once and removes every line whose stamp, read
 * back as a time, lies between the two ends, both ends included. Both ends go through the stamp
 * format first, so they compare at the same precision as the lines. The progress window counts
 * each line it visits. Its Abort stops the walk only after a second question, and any lines
 * already removed stay removed.
 */
#include "SkedRangeDeletion.h"

#include <QLocale>

#include "SkedList.h"
#include "base/Progress.h"
#include "base/Services.h"
#include "lists/ListFile.h"

namespace olvane {

namespace {
constexpr int kDeleteQuestion = 1175;
constexpr int kAbortQuestion = 1177;
// The second button, No, is the default, so pressing Enter declines.
constexpr unsigned kAskNoFirst = mb::kIconQuestion | mb::kYesNo | mb::kDefaultButton2;
}  // namespace

SkedRangeDeletion::SkedRangeDeletion(Services& app, SkedList& list, Progress& progress,
                                     QDateTime fromTime, QDateTime toTime)
    : from(std::move(fromTime)),
      to(std::move(toTime)),
      app_(app),
      list_(list),
      progress_(progress) {}

QString SkedRangeDeletion::EndText(const QDateTime& time) {
    return QLocale().toString(time.date(), QLocale::ShortFormat) + QLatin1Char(' ') +
           time.toString(QStringLiteral("HH:mm"));
}

bool SkedRangeDeletion::Proceed() {
    const QString question =
        listfile::Fill(app_.LoadText(kDeleteQuestion), {EndText(from), EndText(to)});
    // Any answer but Yes leaves the list untouched and returns false, so the caller's dialog stays
    // open.
    if (app_.ShowMessage(question, kAskNoFirst) != IDYES) return false;
    // Whole minutes, as the stamps hold them.
    const QDateTime first = Sked::TimeOf(Sked::StampOf(from));
    const QDateTime last = Sked::TimeOf(Sked::StampOf(to));

    progress_.OpenProgress(app_.Translate(QStringLiteral("Skeds")));
    // One position per line visited, 0 up to the original count minus one.
    progress_.SetProgressRange(0, static_cast<int>(list_.Lines().size()) - 1);
    progress_.SetProgressStep(1);
    int counted = 0;
    // i moves on only when a line stays. After RemoveAt(i) the next line has moved down into slot
    // i, so it is tested without moving. For example, with [in, out, in] the walk removes slot 0,
    // keeps the new slot 0 and then removes slot 1, while counted runs 0, 1, 2.
    for (int i = 0; i < list_.Lines().size();) {
        progress_.SetProgressPosition(counted++);
        // Abort without a Yes to the question lets the walk go on.
        if (progress_.AbortRequested() &&
            app_.ShowText(kAbortQuestion, mb::kIconWarning | mb::kYesNo | mb::kDefaultButton2) ==
                IDYES)
            break;
        const QDateTime when = Sked::TimeOf(Sked::StampOfLine(list_.Lines()[i]));
        // A line whose stamp gives no valid time is always kept.
        if (when.isValid() && first <= when && when <= last)
            list_.RemoveAt(i);
        else
            ++i;
    }
    progress_.CloseProgress();
    // Also true after an abort, with only part of the range removed.
    return true;
}

}  // namespace olvane
