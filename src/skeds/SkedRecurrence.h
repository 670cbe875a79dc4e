#pragma once
// CSkedRicorsivo's core, "Olvane - Generate recur sked": repeats the page's sked every few days
// up to an end date on the ticked weekdays. Each occurrence is a sked of its own, described
// with " r->N" (N counts every occurrence, ticked or not) and replacing any sked on its stamp
// or with its description. Days are calendar days of UTC, so daylight saving never moves one.

#include <QDateTime>
#include <QString>
#include <array>

#include "Sked.h"

namespace olvane {

class Services;
class Progress;
class SkedList;

class SkedRecurrence {
public:
    static constexpr const char* kCaption = "Olvane - Generate recur sked";
    enum Field { kNoField = 0, kEndDate = 1248, kInterval = 1249 };
    // The weekday check boxes, Monday first.
    static constexpr std::array<int, 7> kWeekdayBoxes = {1210, 1211, 1212, 1213, 1214, 1215, 1209};

    SkedRecurrence(Services& app, SkedList& list, Progress& progress, Sked base);

    const Sked& Base() const { return base_; }
    QDateTime Start() const { return Sked::TimeOf(base_.stamp); }

    // The dialog's fields: the interval as typed, the end (UTC; the sked's time 30 days on at
    // first), and the weekdays, Monday first, all ticked at first.
    QString interval = QStringLiteral("1");
    QDateTime end;
    std::array<bool, 7> weekdays{true, true, true, true, true, true, true};

    struct Outcome {
        bool close = false;
        Field focus = kNoField;
    };
    // "Generate"
    Outcome Generate();

private:
    Services& app_;
    SkedList& list_;
    Progress& progress_;
    Sked base_;
};

}  // namespace olvane
