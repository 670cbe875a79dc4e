/*
 * Tests the sked page's range-deletion and recurrence dialogs on the SkedFixture. Each dialog is
 * answered by a handler registered with app.Dialogs().On, which edits the dialog's fields and
 * calls Proceed or Generate itself. Answers to the prompt are queued beforehand in the order the
 * questions come. The progress window's event hook stands in for an Abort press. Results are read
 * back from the list's lines, stamps and entries and from the bytes of "Skeds.Dat".
 */
#include <gtest/gtest.h>

#include <QLocale>

#include "SkedFixture.h"
#include "skeds/SkedRangeDeletion.h"
#include "skeds/SkedRecurrence.h"

namespace olvane {
namespace {

using test::SkedLine;
using test::Utc;

class SkedDialogsTest : public ::testing::Test, public test::SkedFixture {
protected:
    // The recurrence dialog of the page's fields: the test sets it up and presses Generate.
    void Recur(const std::function<void(SkedRecurrence&)>& setUp) {
        // The handler must be registered before CreateRecurSked opens the dialog. Generate's close
        // flag decides whether the dialog counts as accepted.
        app.Dialogs().On<SkedRecurrence>([&](SkedRecurrence& r) {
            setUp(r);
            return r.Generate().close ? kDialogAccepted : kDialogRejected;
        });
        list.CreateRecurSked();
    }
    // Fills the page of a new sked. {7074000, 1, 1} is the frequency, the mode index (USB in the
    // fixture's list) and the filter, so the page passes CreateRecurSked's frequency check.
    void PageSked(const char* stamp, const QString& description) {
        list.NewSked();
        list.Fields().when = Utc(stamp);
        list.Fields().description = description;
        list.Fields().a = {7074000, 1, 1};
    }
};

// Five skeds, one a day. The end of the range is 30 seconds past the fourth sked's minute, so the
// fourth is inside it and both ends are removed.
TEST_F(SkedDialogsTest, RangeDeletionRemovesTheSkedsBetweenBothEndsIncluded) {
    Start({SkedLine("202401010900", "1"), SkedLine("202401020900", "2"),
           SkedLine("202401030900", "3"), SkedLine("202401040900", "4"),
           SkedLine("202401050900", "5")});
    QDateTime presetFrom, presetTo;
    int runs = 0;
    app.Dialogs().On<SkedRangeDeletion>([&](SkedRangeDeletion& d) {
        presetFrom = d.from;
        presetTo = d.to;
        d.from = Utc("202401020900");
        d.to = Utc("202401040900").addSecs(30);
        // Answers are consumed in order: this No makes the first Proceed refuse and remove
        // nothing, and the Yes below lets the second one go on.
        prompt.Answer(IDNO);
        EXPECT_FALSE(d.Proceed());
        EXPECT_EQ(list.Lines().size(), 5);
        prompt.Answer(IDYES);
        EXPECT_TRUE(d.Proceed());
        ++runs;
        return kDialogAccepted;
    });
    // The fifth sked is chosen, yet the "from" preset is the earliest listed stamp and the "to"
    // preset is the fixture's clock.
    list.Choose(4);
    list.DeleteSkedRange();
    ASSERT_EQ(runs, 1);
    EXPECT_EQ(presetFrom, Utc("202401010900"));
    EXPECT_EQ(presetTo, now);
    EXPECT_EQ(list.Stamps(), QStringList({"202401010900", "202401050900"}));
    EXPECT_EQ(list.Selected(), 0);
    // The question writes the start date in the locale's short format, so the expected text is
    // built the same way.
    const QString day = QLocale().toString(QDate(2024, 1, 2), QLocale::ShortFormat);
    EXPECT_TRUE(prompt.Asked()[0].text.startsWith("Cancel all skeds programmed from " + day +
                                                  " 09:00 to "));
    EXPECT_EQ(prompt.Asked()[0].style & mb::kDefaultMask, mb::kDefaultButton2);
    EXPECT_FALSE(progress.IsOpen());
    EXPECT_EQ(progress.Caption(), "Skeds");

    // With nothing listed, DeleteSkedRange opens no dialog, so runs stays at 1.
    Start({});
    list.DeleteSkedRange();  // nothing listed: no dialog
    EXPECT_EQ(runs, 1);
}

// Six skeds and an end in 2030 put every sked in the range. The hook requests Abort when the
// progress reaches position 2, which is after two removals.
TEST_F(SkedDialogsTest, AbortInTheProgressWindowStopsAfterAYes) {
    QStringList lines;
    for (int day = 1; day <= 6; ++day)
        lines << SkedLine(QString("2024010%1").arg(day) + "0900", QString::number(day));
    bool pressed = false;  // Abort pressed once, while the third sked is counted
    progress.SetEventHook([&pressed](Progress& p) {
        // The flag keeps the Abort to one request per run. It is reset before the second run
        // because the hook stays set across Start.
        if (!pressed && p.Position() == 2) p.RequestAbort(), pressed = true;
    });
    Start(lines);
    app.Dialogs().On<SkedRangeDeletion>([&](SkedRangeDeletion& d) {
        d.to = Utc("203001010000");
        prompt.Answer(IDYES);  // proceed
        prompt.Answer(IDNO);   // go on after the first Abort
        return d.Proceed() ? kDialogAccepted : kDialogRejected;
    });
    list.DeleteSkedRange();
    EXPECT_TRUE(list.Lines().isEmpty());
    EXPECT_EQ(prompt.Asked()[1].text, "Cancel the operation?");

    Start(lines);
    pressed = false;
    app.Dialogs().On<SkedRangeDeletion>([&](SkedRangeDeletion& d) {
        d.to = Utc("203001010000");
        prompt.Answer(IDYES);
        prompt.Answer(IDYES);  // stop
        return d.Proceed() ? kDialogAccepted : kDialogRejected;
    });
    list.DeleteSkedRange();
    // Stopping leaves the two removals already done; the other four skeds remain.
    EXPECT_EQ(list.Lines().size(), 4);  // the two removed before the stop stay removed
    EXPECT_EQ(prompt.Unexpected(), 0);
}

// The page sked is Monday 7 Jan 2030 at 18:30, and the end preset is 30 days later. Case 2 ticks
// only index 0 and still gets both Mondays, so index 0 is Monday. The r->N suffix counts interval
// steps, not created skeds: with interval 1, 14 Jan is step 8. In case 3 the steps fall on 7 (Mon,
// unticked), 10 (Thu, ticked) and 13 (Sun) January, so only the 10th is made and the page sked
// itself is not kept.
TEST_F(SkedDialogsTest, RecurrenceRepeatsOnTheTickedWeekdaysUpToTheEnd) {
    const struct {
        const char* interval;
        std::array<bool, 7> days;
        const char* end;
        QStringList expected;
    } cases[] = {
        {"7",
         {true, true, true, true, true, true, true},
         "203001141830",
         {"203001071830 ~ Net r->1", "203001141830 ~ Net r->2"}},
        {"1",
         {true, false, false, false, false, false, false},
         "203001141830",
         {"203001071830 ~ Net r->1", "203001141830 ~ Net r->8"}},
        {"3",
         {false, false, true, true, true, false, false},
         "203001142000",
         {"203001101830 ~ Net r->2"}},
        {"2",
         {true, true, true, true, true, true, true},
         "203001101829",
         {"203001071830 ~ Net r->1", "203001091830 ~ Net r->2"}},
    };
    for (const auto& c : cases) {
        Start({});
        PageSked("203001071830", "Net");  // a Monday
        Recur([&](SkedRecurrence& r) {
            EXPECT_EQ(r.end, Utc("203002061830"));
            r.interval = c.interval;
            r.weekdays = c.days;
            r.end = Utc(c.end);
            prompt.Answer(IDYES);
        });
        EXPECT_EQ(list.Entries(), c.expected) << c.interval;
        // Every generated sked is also written to the file, one LF-ended line each.
        EXPECT_EQ(folder.Read("Skeds.Dat").count('\n'), c.expected.size()) << c.interval;
    }
}

// TZ is switched to a zone with daylight saving and restored afterwards; tzset makes the C library
// reread it. With the default interval, one sked a day stays at 01:30 UTC across the change.
TEST_F(SkedDialogsTest, RecurrenceKeepsTheUtcTimeAcrossADaylightSavingChange) {
    const QByteArray zone = qgetenv("TZ");
    qputenv("TZ", "Europe/Rome");
    tzset();
    Start({});
    PageSked("203003300130", "Night");  // daylight saving starts on 31 March 2030
    Recur([&](SkedRecurrence& r) {
        r.end = Utc("203004010130");
        prompt.Answer(IDYES);
    });
    qputenv("TZ", zone);
    tzset();
    EXPECT_EQ(list.Stamps(), QStringList({"203003300130", "203003310130", "203004010130"}));
}

// "Old" sits on a generated stamp, and "net r->1" matches the first generated description apart
// from case. Both are replaced without a question of their own, since only the confirmation is
// asked.
TEST_F(SkedDialogsTest, RecurrenceReplacesSkedsOnItsStampsOrWithItsDescriptions) {
    Start({SkedLine("203001081830", "Old"), SkedLine("203001200000", "net r->1")});
    PageSked("203001071830", "Net");
    Recur([&](SkedRecurrence& r) {
        r.end = Utc("203001081830");
        prompt.Answer(IDYES);
    });
    EXPECT_EQ(list.Entries(), QStringList({"203001071830 ~ Net r->1", "203001081830 ~ Net r->2"}));
    EXPECT_EQ(prompt.Asked().size(), 1);
}

// CreateRecurSked checks the description first and then VFO A's frequency, returning the failing
// field without opening the dialog. The direct cases then show that a No, an end one minute short
// of the first repeat, and an interval of 0 or non-digits each keep the dialog open, focus the
// given field and create nothing.
TEST_F(SkedDialogsTest, RecurrenceChecksItsInputsAndThePagesFirst) {
    Start({});
    PageSked("203001071830", "");
    int opened = 0;
    app.Dialogs().On<SkedRecurrence>([&](SkedRecurrence&) { return ++opened, kDialogRejected; });
    EXPECT_EQ(list.CreateRecurSked(), SkedList::kDescription);
    list.Fields().description = "x";
    list.Fields().a.frequency = 0;
    EXPECT_EQ(list.CreateRecurSked(), SkedList::kFrequencyA);
    EXPECT_EQ(opened, 0);

    list.Fields().a.frequency = 7074000;
    const struct {
        const char* interval;
        const char* end;
        int answer;
        SkedRecurrence::Field field;
        const char* text;
    } cases[] = {
        {"1", "203001081830", IDNO, SkedRecurrence::kNoField, "Create the new skeds ?"},
        {"1", "203001081829", IDYES, SkedRecurrence::kEndDate, "Date not valid."},
        {"0", "203001081830", IDYES, SkedRecurrence::kInterval, "Days interval not valid."},
        {"x", "203001081830", IDYES, SkedRecurrence::kInterval, "Days interval not valid."},
    };
    for (const auto& c : cases) {
        SkedRecurrence r(app, list, progress, list.SkedOfFields());
        r.interval = c.interval;
        r.end = Utc(c.end);
        prompt.Answer(c.answer);
        const SkedRecurrence::Outcome outcome = r.Generate();
        EXPECT_FALSE(outcome.close) << c.text;
        EXPECT_EQ(outcome.focus, c.field) << c.text;
        EXPECT_EQ(LastText(), c.text);
    }
    EXPECT_TRUE(list.Lines().isEmpty());
}

}  // namespace
}  // namespace olvane
