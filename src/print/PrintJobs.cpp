/*
 * Prints the split list, the sked list and the band limits to a surface made by a printer factory.
 * Print asks about each chosen job in that fixed order. The two list jobs share PrintList, which
 * takes a header builder and a per-record printer, and PrintRecords, which drives the progress
 * display and abort handling. Data comes from optional callables in Sources; a missing one gives
 * an empty list or limits of 0.
 */
#include "PrintJobs.h"

#include "PrintLayout.h"
#include "PrintPages.h"
#include "PrintSurface.h"
#include "base/Progress.h"
#include "base/Services.h"
#include "panel/BandTable.h"

namespace olvane {

namespace {
// Text ids that app_.LoadText turns into the progress labels.
constexpr int kSplitLabel = 1121;
constexpr int kSkedLabel = 1183;

// Copies at most kHeaderLines lines; extra lines are dropped.
void fillHeader(PrintPages& pages, const QStringList& lines) {
    for (int i = 0; i < lines.size() && i < PrintPages::kHeaderLines; ++i)
        pages.header[static_cast<size_t>(i)] = lines[i];
}
}  // namespace

PrintJobs::PrintJobs(Services& app, Progress& progress, Sources sources, PrinterChoice printer)
    : app_(app), progress_(progress), sources_(std::move(sources)), printer_(std::move(printer)) {}

void PrintJobs::Print(bool split, bool skeds, bool bandLimits) {
    // With nothing chosen, the user gets an error message and no printer is asked for.
    if (!split && !skeds && !bandLimits) {
        app_.ShowText(kNothingChosen, mb::kIconError);
        return;
    }
    const struct {
        bool chosen;
        int question;
        bool (PrintJobs::*print)();
    } jobs[] = {{split, kSplitQuestion, &PrintJobs::PrintSplitList},
                {skeds, kSkedsQuestion, &PrintJobs::PrintSkedList},
                {bandLimits, kLimitsQuestion, &PrintJobs::PrintBandLimits}};
    for (const auto& job : jobs) {
        if (!job.chosen) continue;
        // Any answer but Yes ends the whole run, so the jobs after it are skipped as well. The
        // print methods' results are not checked.
        if (app_.ShowText(job.question, mb::kYesNo | mb::kIconQuestion) != IDYES) return;
        (this->*job.print)();
    }
}

template <class PrintRecord>
void PrintJobs::PrintRecords(const QStringList& records, const QString& label, PrintRecord print) {
    progress_.OpenProgress(label);
    progress_.SetProgressRange(0, static_cast<int>(records.size()) - 1, label);
    progress_.SetProgressStep(1);
    for (int n = 1; n <= records.size(); ++n) {
        progress_.SetProgressPosition(n);
        // Abort is checked before each record. Answering No to the question prints the record and
        // goes on; Yes stops, and PrintList still ends the print job and closes the progress
        // display.
        if (progress_.AbortRequested() &&
            app_.ShowText(kAbortQuestion, mb::kYesNo | mb::kIconWarning | mb::kDefaultButton2) ==
                IDYES)
            break;
        // Positions run from 1, so record n-1 is printed at position n.
        print(records[n - 1]);
    }
}

bool PrintJobs::PrintList(const QStringList& records, int label, const ListPrint& list) {
    // Without a factory, or when it returns null, nothing is printed and no progress display is
    // opened.
    std::unique_ptr<PrintSurface> surface = printer_ ? printer_() : nullptr;
    if (!surface) return false;
    PrintPages pages(*surface);
    pages.title = sources_.title ? sources_.title() : Services::ProgramTitle();
    // When StartPrint fails, the job returns before the header or progress display are set up.
    if (!pages.StartPrint(Services::ProgramTitle())) return false;
    const PrintLayout layout(app_);
    // The header is built after StartPrint because it needs the line width from the started page.
    const int cpl = pages.CharsPerLine();
    fillHeader(pages, list.header(layout, cpl));
    PrintRecords(records, app_.LoadText(label),
                 [&](const QString& record) { list.print(pages, layout, cpl, record); });
    pages.EndPrint();
    progress_.CloseProgress();
    return true;
}

bool PrintJobs::PrintSplitList() {
    return PrintList(sources_.splitRecords ? sources_.splitRecords() : QStringList(), kSplitLabel,
                     {[](const PrintLayout& layout, int cpl) { return layout.SplitHeader(cpl); },
                      [](PrintPages& pages, const PrintLayout&, int cpl, const QString& record) {
                          // A record for which SplitLine returns nothing is skipped silently.
                          if (const auto line = PrintLayout::SplitLine(record, cpl))
                              pages.PrintLine(*line);
                      }});
}

bool PrintJobs::PrintSkedList() {
    return PrintList(
        sources_.skedLines ? sources_.skedLines() : QStringList(), kSkedLabel,
        {[](const PrintLayout& layout, int cpl) { return layout.SkedHeader(cpl); },
         [](PrintPages& pages, const PrintLayout& layout, int cpl, const QString& line) {
             // One sked record can take several printed lines.
             if (const auto printed = layout.SkedLines(line, cpl))
                 for (const QString& text : *printed) pages.PrintLine(text);
         }});
}

bool PrintJobs::PrintBandLimits() {
    // Band limits need the band source; the limits source is optional and falls back to 0 and 0.
    if (!sources_.bands) return false;
    std::unique_ptr<PrintSurface> surface = printer_ ? printer_() : nullptr;
    if (!surface) return false;
    PrintPages pages(*surface);
    pages.title = sources_.title ? sources_.title() : Services::ProgramTitle();
    const PrintLayout layout(app_);
    // Unlike the list jobs, the header is filled before StartPrint, does not depend on the line
    // width, and no progress display is used.
    fillHeader(pages, layout.BandLimitHeader());
    if (!pages.StartPrint(Services::ProgramTitle())) return false;
    const auto [lower, upper] = sources_.limits ? sources_.limits() : std::pair<int, int>{0, 0};
    for (const QString& line : layout.BandLimitLines(sources_.bands(), lower, upper))
        pages.PrintLine(line);
    pages.EndPrint();
    return true;
}

}  // namespace olvane
