/*
 * Tests the printing code in three layers: PrintLayout's text formatting (columns, grouped
 * numbers, split and sked lines, band limits), PrintPages' paging on a recorded surface, and
 * PrintJobs' sequence of questions, print dialogs and aborts. RecordedSurface stands in for a
 * printer and keeps each page's drawn texts in order, so the tests compare plain strings.
 * JobsFixture connects PrintJobs to data the tests can change and to a surface factory that can
 * refuse. The last test sends a D-Bus request during a print and checks that it runs only after
 * the print has ended.
 */
#include <gtest/gtest.h>

#include <QDate>
#include <QRegularExpression>

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QDeadlineTimer>
#include <QThread>

#include "base/Progress.h"
#include "links/DBusPanelService.h"
#include "panel/BandTable.h"
#include "print/PrintJobs.h"
#include "print/PrintLayout.h"
#include "print/PrintPages.h"
#include "print/PrintSurface.h"
#include "support/PanelFixture.h"
#include "support/QtPrinters.h"
#include "support/SetupFixture.h"

namespace olvane {
namespace {

// A page of 100 by 100 pixels at 10 pixels an inch, lines 4 pixels high, characters 1 pixel
// wide: margins of 5, 90 characters a line. Pages are recorded as their texts.
class RecordedSurface : public PrintSurface {
public:
    // charsPerLine is stored as the page width in pixels; since characters are 1 pixel wide, it is
    // also the number of characters across the page, margins included.
    explicit RecordedSurface(int height = 100, int charsPerLine = 100)
        : height_(height), width_(charsPerLine) {}
    int DpiX() const override { return 10; }
    int DpiY() const override { return 10; }
    int PageWidth() const override { return width_; }
    int PageHeight() const override { return height_; }
    int LineHeight() const override { return 4; }
    int MaxCharWidth() const override { return 1; }
    bool BeginDocument(const QString&) override {
        ++documents;
        return true;
    }
    void BeginPage() override { pages.append(QStringList()); }
    void EndPage() override { ++endedPages; }
    void EndDocument() override { ++endedDocuments; }
    void DrawText(int, int, const QString& text) override { pages.last() << text; }
    // A "#" prefix marks right-aligned text, so each page number shows up as "#1", "#2" and so on.
    void DrawTextEndingAt(int, int, const QString& text) override { pages.last() << "#" + text; }
    void DrawRule(int, int, int, int, const Rgb& c) override {
        // Only a pure red rule is recorded as "red rule"; any other colour is recorded as "rule".
        pages.last() << (c == Rgb{255, 0, 0} ? "red rule" : "rule");
    }

    // One list per BeginPage, holding the page's texts in drawing order; the counters record how
    // many times each begin or end call ran.
    QList<QStringList> pages;
    int documents = 0, endedPages = 0, endedDocuments = 0;

private:
    int height_;
    int width_;
};

// Column pads text up to the width. Text longer than the width is cut to width minus one plus a
// blank ("abcdef" at 5 gives "abcd "), while text of exactly the width stays whole. Right pads on
// the left and never cuts. Grouped puts a dot before each group of three digits and drops the
// sign.
TEST(PrintLayoutTest, ColumnsPadToTheFullWidthAndCutOneShort) {
    const struct {
        QString text;
        int width;
        QString column;
    } cases[] = {
        {"abc", 5, "abc  "},    {"abcde", 5, "abcde"},
        {"abcdef", 5, "abcd "}, {"abc", 0, " "},  // a width computed as zero or less is one
        {"", -12, " "},         {"x", 400, "x" + QString(399, ' ')},  // more than 300 blanks
    };
    for (const auto& c : cases)
        EXPECT_EQ(PrintLayout::Column(c.text, c.width), c.column) << c.width;
    EXPECT_EQ(PrintLayout::Right("12", 5), "   12");
    EXPECT_EQ(PrintLayout::Right("1234567", 5), "1234567");  // never cut
    EXPECT_EQ(PrintLayout::Grouped(1800000), "1.800.000");
    EXPECT_EQ(PrintLayout::Grouped(1299000000), "1.299.000.000");
    EXPECT_EQ(PrintLayout::Grouped(999), "999");
    EXPECT_EQ(PrintLayout::Grouped(-1500), "1.500");
}

TEST(PrintLayoutTest, SplitAndSkedLines) {
    test::SetupFixture f;
    const PrintLayout layout(*f.app, QLocale::c());
    // Chars per line 40: the description column is 13 characters.
    EXPECT_EQ(PrintLayout::SplitLine("20m DX ~ +5.000 ~ USB ~ 1", 40),
              QString("20m DX       ") + "       +5.000" + "  USB" + "      1");
    EXPECT_EQ(PrintLayout::SplitLine("A description that is long ~ +5 ~ CW ~ 0", 40)->left(13),
              "A descriptio ");
    EXPECT_EQ(PrintLayout::SplitLine("Exactly13char ~ +5 ~ CW ~ 0", 40)->left(14),
              "Exactly13char ");
    EXPECT_FALSE(PrintLayout::SplitLine("no separators", 40));
    EXPECT_FALSE(PrintLayout::SplitLine("two ~ seps ~ only", 40));
    EXPECT_EQ(layout.SplitHeader(40)[3], "Description             Hz Mode Filter");

    // The leading field 202401311830 is read as 31 January 2024 at 18:30. The date is printed in
    // the locale's short format, right-aligned in 11 characters.
    const QString sked =
        "202401311830 ~ FT8 40m ~ 7.074.000 ~ USB ~ 1 ~ 0 ~ USB ~ 1 ~ NOSPLIT"
        " ~ VFO A ~ 0 ~ 0 ~ ";
    const QString date = QLocale::c().toString(QDate(2024, 1, 31), QLocale::ShortFormat);
    // At 89 characters each sked takes three lines (the second starts with the VFO and split
    // fields, the third is blank) under a 6-line header. At 90 characters it fits on one line
    // under a 4-line header. A record with too few fields gives an empty optional.
    const auto narrow = layout.SkedLines(sked, 89);
    ASSERT_TRUE(narrow);
    ASSERT_EQ(narrow->size(), 3);
    EXPECT_EQ(narrow->at(0).size(), 46 + 41);
    EXPECT_TRUE(narrow->at(0).startsWith("FT8 40m "));
    EXPECT_TRUE(
        narrow->at(0).endsWith(PrintLayout::Right(date, 11) + " 18:30   7.074.000  USB      1"));
    EXPECT_TRUE(narrow->at(1).startsWith("VFO A   NOSPLIT "));
    EXPECT_TRUE(narrow->at(1).endsWith("           0  USB      1"));
    EXPECT_EQ(narrow->at(2), "");
    EXPECT_EQ(layout.SkedHeader(89).size(), 6);

    const auto wide = layout.SkedLines(sked, 90);
    ASSERT_TRUE(wide);
    ASSERT_EQ(wide->size(), 1);
    EXPECT_EQ(wide->at(0), "FT8 40m" + PrintLayout::Right(date, 11) + " 18:30" + "    VFO A" +
                               "  NOSPLIT" + "   7.074.000" + "  USB" + "      1" + "           0" +
                               "  USB" + "      1");
    EXPECT_EQ(layout.SkedHeader(90).size(), 4);
    EXPECT_FALSE(layout.SkedLines("202401311830 ~ FT8 ~ 7.074.000 ~ USB ~ 1 ~ ", 90));
}

TEST(PrintLayoutTest, BandLimitsInTheirOrder) {
    test::SetupFixture f;
    const PrintLayout layout(*f.app);
    BandTable bands;
    BandLimits& l160 = bands.Row(0).limits;
    // Row 0's limits: the band from 1,810,000 to 2,000,000, a CW range, an LSB range, an empty USB
    // range, FM from 0 to 0, and RTTY with a low of 0. The line checks below show that only the CW
    // and LSB ranges get mode lines.
    l160 = {1810000, 2000000, {1810000, 1838000}, {1840000, 2000000}, {}, {0, 0}, {0, 1838000}};
    bands.Row(12).limits.low = 1240000000;  // the 23 cm row is not printed
    // The first line gives the transceiver's general coverage in grouped digits, followed by a
    // blank line. Each band then gets a "Band" line, its mode lines and a blank line. That makes
    // 12 band lines ending at 70mt, because row 12 is skipped even with a low limit set.
    const QStringList lines = layout.BandLimitLines(bands, 30000, 1299000000);
    EXPECT_EQ(lines[0], "General coverage of the transceiver from 30.000 Hz to 1.299.000.000 Hz");
    EXPECT_EQ(lines[1], "");
    EXPECT_EQ(lines[2], "Band 160mt    from   1.810.000 Hz to   2.000.000 Hz");
    EXPECT_EQ(lines[3], "Mode CW   from   1.810.000 Hz to   1.838.000 Hz");
    EXPECT_EQ(lines[4], "Mode LSB  from   1.840.000 Hz to   2.000.000 Hz");
    EXPECT_EQ(lines[5], "");  // no USB, FM 0..0, RTTY with low 0: no lines
    EXPECT_EQ(lines.filter("Band ").size(), 12);
    EXPECT_TRUE(lines.filter("Band 23mt").isEmpty());
    EXPECT_EQ(lines.filter("Band ").last().left(14), "Band 70mt     ");
}

TEST(PrintPagesTest, EveryPageStartsWithTheHeader) {
    // Margins of 5 on a 100-pixel page leave 90 characters a line.
    RecordedSurface surface;  // lines from y 5 to 95: 23 lines a page
    PrintPages pages(surface);
    pages.title = "Olvane";
    pages.header = {" ", "List", " ", "Columns"};
    ASSERT_TRUE(pages.StartPrint("Olvane"));
    EXPECT_EQ(pages.CharsPerLine(), 90);  // between the margins
    for (int i = 1; i <= 30; ++i) pages.PrintLine(QString("line %1").arg(i));
    pages.EndPrint();
    ASSERT_EQ(surface.pages.size(), 2);
    for (int p = 0; p < 2; ++p)
        EXPECT_EQ(surface.pages[p].mid(0, 5), QStringList({"Olvane", QString("#%1").arg(p + 1),
                                                           "red rule", "List", "Columns"}));
    EXPECT_EQ(surface.pages[0].last(), "line 19");  // under 2 header lines and 2 blank ones
    EXPECT_EQ(surface.pages[1][5], "line 20");
    EXPECT_EQ(surface.endedPages, 2);
    EXPECT_EQ(surface.endedDocuments, 1);
}

TEST(PrintPagesTest, APageTooShortForItsHeaderStillEnds) {
    // With a 12-pixel page, no body line fits under the header. Each page still takes its whole
    // header and exactly one body line, so three lines make three pages of 3 + 9 + 1 texts.
    RecordedSurface surface(12);  // the bottom margin lies above the first line
    PrintPages pages(surface);
    pages.header = {"h1", "h2", "h3", "h4", "h5", "h6", "h7", "h8", "h9"};
    ASSERT_TRUE(pages.StartPrint("x"));
    for (int i = 0; i < 3; ++i) pages.PrintLine("body");
    pages.EndPrint();
    ASSERT_EQ(surface.pages.size(), 3);  // one line a page, each under its whole header
    EXPECT_EQ(surface.pages[2].size(), 3 + 9 + 1);
}

TEST(PrintPagesTest, NoLinesNoPage) {
    // Page width 0 gives a CharsPerLine of 0 or less, which is raised to 1. Since nothing is
    // printed, no page is begun, yet destroying PrintPages still ends the document.
    RecordedSurface surface(100, 0);  // a font wider than the page: still one column
    {
        PrintPages pages(surface);
        ASSERT_TRUE(pages.StartPrint("x"));
        EXPECT_EQ(pages.CharsPerLine(), 1);
    }  // the document ends with the pages
    EXPECT_TRUE(surface.pages.isEmpty());
    EXPECT_EQ(surface.endedDocuments, 1);
}

// The prints of the Utility page on recorded surfaces, their questions answered.
struct JobsFixture {
    // The data sources capture this, so a test can change splits or bands after construction. The
    // surface factory counts every print dialog, returns no surface when cancelDialog is set, and
    // otherwise keeps a pointer to each surface it hands out.
    JobsFixture() {
        PrintJobs::Sources sources;
        sources.splitRecords = [this] { return splits; };
        sources.skedLines = [] { return QStringList(); };
        sources.bands = [this]() -> const BandTable& { return bands; };
        sources.limits = [] { return std::pair<int, int>{30000, 60000000}; };
        sources.title = [] { return QString("Olvane 0.1"); };
        jobs = std::make_unique<PrintJobs>(*f.app, progress, sources, [this] {
            ++dialogs;
            if (cancelDialog) return std::unique_ptr<PrintSurface>();
            auto surface = std::make_unique<RecordedSurface>();
            printed.append(surface.get());
            return std::unique_ptr<PrintSurface>(std::move(surface));
        });
    }
    // The texts of every prompt asked so far, in the order they were asked.
    QStringList Questions() const {
        QStringList texts;
        for (const PromptRequest& r : f.prompt.Asked()) texts << r.text;
        return texts;
    }
    test::SetupFixture f;
    Progress progress;
    BandTable bands;
    QStringList splits;
    std::unique_ptr<PrintJobs> jobs;
    QList<RecordedSurface*> printed;  // only read while the print runs
    int dialogs = 0;
    bool cancelDialog = false;
};

TEST(PrintJobsTest, QuestionsDecideWhatIsPrinted) {
    JobsFixture j;
    // Print's three flags choose the split list, the skeds and the band limits. With all three
    // false, only an error prompt is shown and no print dialog opens.
    j.jobs->Print(false, false, false);
    EXPECT_EQ(j.Questions(), QStringList({"Select one or more printjobs"}));
    EXPECT_EQ(j.f.prompt.Asked().last().style, mb::kIconError);
    EXPECT_EQ(j.dialogs, 0);

    j.f.prompt.Clear();
    j.f.prompt.Answer(IDNO);
    // A No to the split question ends the sequence, so the band limits, though requested, are
    // never asked about.
    j.jobs->Print(true, false, true);  // No to the first ends the sequence
    EXPECT_EQ(j.Questions(), QStringList({"Print the Split?"}));
    EXPECT_EQ(j.dialogs, 0);

    j.f.prompt.Clear();
    j.cancelDialog = true;  // a print dialog left: the next print is still asked for
    j.f.prompt.Answer(IDYES);
    j.f.prompt.Answer(IDYES);
    j.f.prompt.Answer(IDYES);
    // Each of the three prints is asked about in turn (split, skeds, band limits), and each opens
    // a dialog even when the one before was cancelled.
    j.jobs->Print(true, true, true);
    EXPECT_EQ(j.Questions(), QStringList({"Print the Split?", "Print the Skeds ?",
                                          "Print the band limit settings?"}));
    EXPECT_EQ(j.dialogs, 3);
}

TEST(PrintJobsTest, AbortAsksAndNoGoesOn) {
    JobsFixture j;
    j.splits = {"A ~ +1.000 ~ USB ~ 1", "B ~ -2.000 ~ LSB ~ 0", "broken", "C ~ +3 ~ CW ~ 2"};
    QStringList printedLines;
    int positions = 0;
    // The hook runs at each progress event. Positions 3 and 7 request an abort, matching the
    // second and fourth records. Each event copies the last recorded page, so the printed lines
    // are kept for the checks below.
    j.progress.SetEventHook([&](Progress& p) {
        // Abort at the second record, answered No; at the fourth, Yes.
        if (++positions == 3 || positions == 7) p.RequestAbort();
        if (!j.printed.isEmpty() && !j.printed[0]->pages.isEmpty())
            printedLines = j.printed[0]->pages.last();
    });
    j.f.prompt.Answer(IDYES);  // print the split list
    j.f.prompt.Answer(IDNO);   // go on
    j.f.prompt.Answer(IDYES);  // abort
    j.jobs->Print(true, false, false);
    // Each abort request asks a Yes/No question whose second button is the default. No keeps
    // printing, so A and B are printed without their " ~ " separators; Yes stops before C and
    // closes the progress window.
    EXPECT_EQ(j.Questions(), QStringList({"Print the Split?", "Abort the print in progress ?",
                                          "Abort the print in progress ?"}));
    EXPECT_EQ(j.f.prompt.Asked()[1].style, mb::kYesNo | mb::kIconWarning | mb::kDefaultButton2);
    EXPECT_FALSE(j.progress.IsOpen());
    EXPECT_EQ(printedLines.filter(" ~ ").size(), 0);
    EXPECT_EQ(printedLines.filter(QRegularExpression("^[ABC] ")).size(), 2);  // A and B
    EXPECT_EQ(printedLines.first(), "Olvane 0.1");
}

// A request of another program that arrives while a list prints waits until the print has
// ended: it neither changes the radio between two records nor closes the print's progress
// window.
TEST(PrintJobsTest, ARequestArrivingDuringAPrintRunsAfterIt) {
    // This test uses the real session bus: the panel serves DBusPanelService, and a second, named
    // connection calls it the way another program would.
    test::PanelFixture f;
    ASSERT_TRUE(f.OpenPanel());
    ASSERT_NE(f.links->Bus(), nullptr);  // the panel answers on the bus from its opening
    QDBusConnection caller = QDBusConnection::connectToBus(
        qEnvironmentVariable("DBUS_SESSION_BUS_ADDRESS"), "print-caller");
    const int before = f.State().displayFrequency;
    // The requested frequency always differs from the current one, so a change shows once the
    // request has run.
    const int requested = before == 7100000 ? 7050000 : 7100000;

    // Each printed line notes the panel's frequency and whether the progress window is open.
    QStringList seen;  // the surface goes with the print: what it saw stays here
    // After each drawn text, the surface notes the panel's displayed frequency and whether its
    // progress window is open.
    struct Surface : RecordedSurface {
        Surface(test::PanelFixture& fixture, QStringList& lines) : f(fixture), seen(lines) {}
        void DrawText(int x, int y, const QString& text) override {
            RecordedSurface::DrawText(x, y, text);
            seen << QString("%1 %2")
                        .arg(f.State().displayFrequency)
                        .arg(f.panel->ProgressWindow().IsOpen());
        }
        test::PanelFixture& f;
        QStringList& seen;
    };
    bool printed = false;
    PrintJobs::Sources sources;
    sources.splitRecords = [] {
        QStringList records;
        for (int i = 0; i < 20; ++i) records << QString("Split %1 ~ +5.000 ~ USB ~ 1").arg(i);
        return records;
    };
    // PrintJobs runs on the panel's own progress window, so the hook set on it below fires between
    // records of this print.
    PrintJobs jobs(*f.app, f.panel->ProgressWindow(), sources, [&] {
        printed = true;
        return std::unique_ptr<PrintSurface>(std::make_unique<Surface>(f, seen));
    });
    // Starts as an already completed empty call, so pending holds a valid object before the
    // request is sent.
    QDBusPendingCall pending = QDBusPendingCall::fromCompletedCall(QDBusMessage());
    bool sent = false;
    f.panel->ProgressWindow().SetEventHook([&](Progress& p) {
        // The request is sent only once, from the first event at position 3 or later. The sleep
        // gives the call time to arrive while the print is still running.
        if (sent || p.Position() < 3) return;
        sent = true;
        QDBusMessage call =
            QDBusMessage::createMethodCall(DBusPanelService::kService, DBusPanelService::kPath,
                                           DBusPanelService::kInterface, "Request");
        call.setArguments({1, requested});
        pending = caller.asyncCall(call, 20000);
        // The request reaches the program before the next record lets events run.
        QThread::msleep(300);
    });
    ASSERT_TRUE(jobs.PrintSplitList());
    ASSERT_TRUE(sent);
    ASSERT_TRUE(printed);
    ASSERT_FALSE(seen.isEmpty());
    // Every line drawn during the print must show the old frequency with the progress window open
    // ("1").
    const QString during = QString("%1 1").arg(before);
    for (const QString& line : seen) EXPECT_EQ(line, during);
    // After the print, events are pumped for up to 10 seconds so the deferred request can run and
    // its reply arrive.
    QDeadlineTimer deadline(10000);
    while (!pending.isFinished() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_TRUE(pending.isFinished());
    EXPECT_EQ(f.State().displayFrequency, requested);
    QDBusConnection::disconnectFromBus("print-caller");
}

}  // namespace
}  // namespace olvane
