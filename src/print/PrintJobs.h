#pragma once
// The Utility page's "Prints" group: the chosen lists printed one after the other (split list,
// sked list, band limits), each after its question, each in a document of its own on a printer
// the user confirms. The split and sked prints show the progress window, whose Abort asks
// before it stops. The lists come from their owners through the sources; the printer from the
// window layer (the print dialog), so the core draws on any PrintSurface.

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <utility>

namespace olvane {

class BandTable;
class Services;
class PrintLayout;
class PrintPages;
class PrintSurface;
class Progress;

class PrintJobs {
public:
    static constexpr int kNothingChosen = 1109;
    static constexpr int kSplitQuestion = 1110;
    static constexpr int kSkedsQuestion = 1179;
    static constexpr int kLimitsQuestion = 1128;
    static constexpr int kAbortQuestion = 1124;

    struct Sources {
        std::function<QStringList()> splitRecords;  // the split list's record lines
        std::function<QStringList()> skedLines;     // the sked list's full lines
        std::function<const BandTable&()> bands;
        std::function<std::pair<int, int>()> limits;  // the tuning lower and upper limit
        std::function<QString()> title;               // the main window's caption
    };
    // The printer the user confirmed in the print dialog; none when the dialog was left.
    using PrinterChoice = std::function<std::unique_ptr<PrintSurface>()>;

    PrintJobs(Services& app, Progress& progress, Sources sources, PrinterChoice printer);

    // "Print": message 1109 when nothing is chosen; otherwise each chosen list in the order
    // split, skeds, band limits after its question, the first No ending the sequence.
    void Print(bool split, bool skeds, bool bandLimits);

    // Each print: false when the print dialog was left (or the document could not start).
    bool PrintSplitList();
    bool PrintSkedList();
    bool PrintBandLimits();

private:
    // The records printed one by one under the progress window, until Abort is confirmed.
    template <class PrintRecord>
    void PrintRecords(const QStringList& records, const QString& label, PrintRecord print);
    // A record list: its header lines, and how one record is printed.
    struct ListPrint {
        std::function<QStringList(const PrintLayout&, int charsPerLine)> header;
        std::function<void(PrintPages&, const PrintLayout&, int charsPerLine,
                           const QString& record)>
            print;
    };
    bool PrintList(const QStringList& records, int label, const ListPrint& list);

    Services& app_;
    Progress& progress_;
    Sources sources_;
    PrinterChoice printer_;
};

}  // namespace olvane
