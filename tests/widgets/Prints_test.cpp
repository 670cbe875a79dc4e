// The Utility page's prints on PDF files, read back with pdftotext and pdffonts.

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include "print/widgets/PrinterModule.h"
#include "print/widgets/printer/CPrinter.h"
#include "support/PanelFixture.h"
#include "support/WindowControls.h"
#include "utility/UtilityPage.h"
#include "utility/widgets/CUtility.h"

using namespace olvane;
using test::control;

namespace {

// Starts the program, waits up to 30 seconds for it to end and returns its standard output as
// UTF-8. If the program cannot start or is still running at the timeout, the result is whatever
// arrived, possibly empty, so the callers' checks fail instead of the test hanging.
QString run(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished(30000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

// The Utility page of an opened panel whose print dialog answers with PDF files print1.pdf,
// print2.pdf ... in the data folder.
struct PrintFixture {
    // QVERIFY records a failure and returns from the constructor, so a panel that fails to open
    // leaves page and window null.
    PrintFixture() {
        QVERIFY(f.OpenPanel());
        // The page calls this factory once per print job. Each call increments pdfs before naming
        // the file, so the first job writes print1.pdf, the second print2.pdf, and pdfs ends equal
        // to the number of surfaces handed out.
        page = std::make_unique<UtilityPage>(*f.panel, [this] {
            // Resolution, PDF output and A4 are set here so the page size does not come from the
            // system's defaults.
            auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
            printer->setOutputFormat(QPrinter::PdfFormat);
            printer->setPageSize(QPageSize(QPageSize::A4));
            printer->setOutputFileName(f.folder.Path(QString("print%1.pdf").arg(++pdfs)));
            // The CPrinter is given the QPrinter, and the pointer is converted to the PrintSurface
            // base that the page's factory returns.
            return std::unique_ptr<PrintSurface>(std::make_unique<CPrinter>(std::move(printer)));
        });
        // Built after page because the window is given a reference to it.
        window = std::make_unique<CUtility>(*page, *f.app);
    }
    // All three job boxes are set, ticked or not, so ticks from an earlier call do not carry over.
    // The callers read pdfs and the files straight after click(), so the jobs are expected to
    // finish inside the click.
    void Print(bool split, bool skeds, bool limits) {
        control<QCheckBox>(window.get(), CUtility::kPrintSplit)->setChecked(split);
        control<QCheckBox>(window.get(), CUtility::kPrintSkeds)->setChecked(skeds);
        control<QCheckBox>(window.get(), CUtility::kPrintLimits)->setChecked(limits);
        control<QPushButton>(window.get(), CUtility::kPrint)->click();
    }
    // -layout keeps the columns apart as runs of spaces, which the callers' regular expressions
    // rely on, and "-" sends the text to standard output. Pages are separated by form feeds.
    QString Text(int pdf) {
        return run("pdftotext", {"-layout", f.folder.Path(QString("print%1.pdf").arg(pdf)), "-"});
    }

    test::PanelFixture f;
    std::unique_ptr<UtilityPage> page;
    std::unique_ptr<CUtility> window;
    // Counts factory calls, not files actually written.
    int pdfs = 0;
};

}  // namespace

class PrintsTest : public QObject {
    Q_OBJECT

private slots:
    void splitAndBandLimitsComeOutAsTwoPdfs() {
        PrintFixture p;
        // Three records with "~"-separated fields; each must come out as one line under the
        // Description, Hz, Mode and Filter columns.
        p.f.folder.Write("Split.Dat",
                         "20m DX ~ +5.000 ~ USB ~ 1\n40m FT8 ~ -1.500 ~ LSB ~ 0\n"
                         "Contest ~ +10.000 ~ CW ~ 2\n");
        // The prompt's answers are queued before the print, since its questions are asked during
        // the click.
        p.f.prompt.Answer(IDYES);
        p.f.prompt.Answer(IDYES);
        // Split list and band limits are ticked, schedules are not, so two PDFs are expected: the
        // split list first, the limits second.
        p.Print(true, false, true);
        QCOMPARE(p.pdfs, 2);
        const QStringList split = p.Text(1).split('\n');
        // Only the first 20 characters of the panel's caption are looked for on the page.
        QVERIFY(!split.filter(p.f.panel->Caption().left(20)).isEmpty());
        QVERIFY(!split.filter("List the Split :").isEmpty());
        const QStringList header = split.filter("Description");
        // A list this short fits on one page, so the column header appears exactly once.
        QCOMPARE(header.size(), 1);
        QVERIFY2(header[0].contains(QRegularExpression("Description +Hz +Mode +Filter")),
                 qPrintable(split.join('\n')));
        // Each pattern is anchored at the line's end and escapes "+" and ".", so "20m DX +\+5\.000
        // +USB +1$" also requires the sign of +5.000 to be kept.
        for (const char* record : {"20m DX +\\+5\\.000 +USB +1$", "40m FT8 +-1\\.500 +LSB +0$",
                                   "Contest +\\+10\\.000 +CW +2$"})
            QCOMPARE(split.filter(QRegularExpression(record)).size(), 1);

        const QString limits = p.Text(2);
        QVERIFY(limits.contains("Band Limits :"));
        QVERIFY(limits.contains(
            QRegularExpression("General coverage of the transceiver from [0-9.]+ Hz to "
                               "[0-9.]+ Hz")));
        QVERIFY(
            limits.contains(QRegularExpression("Band 160mt +from +1\\.[0-9.]+ Hz to +[0-9.]+ Hz")));
        // A band that must not appear in the printed limits.
        QVERIFY(!limits.contains("Band 23mt"));

        // pdffonts lists the fonts each file uses; both must use Liberation Mono, a fixed-width
        // font.
        for (const char* pdf : {"print1.pdf", "print2.pdf"})
            QVERIFY(run("pdffonts", {p.f.folder.Path(pdf)}).contains("LiberationMono"));
    }

    // With no job ticked, a single prompt is the whole result: the factory is never called, so
    // pdfs stays 0 and no file is written.
    void nothingChosenPrintsNothing() {
        PrintFixture p;
        p.Print(false, false, false);
        QCOMPARE(p.f.prompt.Asked().size(), 1);
        QCOMPARE(p.f.prompt.Asked()[0].text, QString("Select one or more printjobs"));
        QCOMPARE(p.pdfs, 0);
        QVERIFY(!p.f.folder.Exists("print1.pdf"));
    }

    // 150 records are enough to force at least three pages.
    void everyPageRepeatsItsHeader() {
        PrintFixture p;
        QByteArray splits;
        for (int i = 0; i < 150; ++i)
            splits += QByteArray("Split ") + QByteArray::number(100 + i) + " ~ +1.000 ~ USB ~ 1\n";
        p.f.folder.Write("Split.Dat", splits);
        p.f.prompt.Answer(IDYES);
        p.Print(true, false, false);
        // pdftotext ends each page with a form feed; SkipEmptyParts drops the empty piece after
        // the last one.
        const QStringList pages = p.Text(1).split('\f', Qt::SkipEmptyParts);
        QVERIFY(pages.size() >= 3);
        int records = 0;
        for (int n = 0; n < pages.size(); ++n) {
            // Blank lines are skipped so that indices 0, 1 and 2 are always the title, the section
            // line and the column header.
            const QStringList lines = pages[n].split('\n', Qt::SkipEmptyParts);
            // The title and the page number on the first line, then the header lines.
            QVERIFY(lines[0].contains(p.f.panel->Caption().left(20)));
            // The first line ends in the page's number, counting from 1: the third page ends in
            // "3".
            QVERIFY(lines[0].trimmed().endsWith(QString::number(n + 1)));
            QVERIFY(lines[1].contains("List the Split :"));
            QVERIFY(lines[2].contains(QRegularExpression("Description +Hz +Mode +Filter")));
            // "^ *Split [0-9]{3} " counts only records such as "Split 142 ..."; "List the Split :"
            // has no digits after Split and is not counted. A total of 150 shows that no record is
            // lost or repeated across page breaks.
            records +=
                static_cast<int>(lines.filter(QRegularExpression("^ *Split [0-9]{3} ")).size());
        }
        QCOMPARE(records, 150);
    }

    // The program prints through the module it loads at the first print: the print dialog
    // comes from there, and the printer it confirms is a surface to print on.
    void thePrintDialogComesFromTheLoadedModule() {
        // A folder without the module gives null rather than an error.
        QVERIFY(PrinterModule::Load({QDir::tempPath() + "/no-such-folder"}) == nullptr);
        const PrinterModule::ChooseFunction choose = PrinterModule::Load({PRINTER_MODULE_DIR});
        QVERIFY(choose != nullptr);
        // The file is removed first, so the final pdftotext check can only pass on a file written
        // by this run.
        const QString pdf = QDir::temp().filePath("olvane-module-print.pdf");
        QFile::remove(pdf);
        QWidget parent;
        bool dialogShown = false;
        // Two rounds: in the first the dialog is rejected and choose must return null; in the
        // second a PDF printer and a file name are picked and the dialog is accepted.
        for (const bool accept : {false, true}) {
            // The timer fires inside the dialog's own event loop, which runs while choose is
            // blocked. If no modal dialog is up after 300 ms, the lambda does nothing and the
            // dialogShown check fails.
            QTimer::singleShot(300, [&] {
                auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
                if (!dialog) return;
                dialogShown = true;
                if (!accept) return dialog->reject();
                // Print to a PDF file, the choice every system has.
                for (QComboBox* printers : dialog->findChildren<QComboBox*>())
                    for (int i = 0; i < printers->count(); ++i)
                        if (printers->itemText(i).contains("PDF")) printers->setCurrentIndex(i);
                // The file field is found by an object name containing "filename" in any case.
                for (QLineEdit* file : dialog->findChildren<QLineEdit*>())
                    if (file->objectName().contains("filename", Qt::CaseInsensitive))
                        file->setText(pdf);
                dialog->accept();
            });
            // choose returns only once the dialog closes; the surface is owned here and released
            // at the end of each round.
            std::unique_ptr<PrintSurface> surface(choose(&parent));
            QVERIFY(dialogShown);
            dialogShown = false;
            // The surface must be null exactly when the dialog was rejected.
            QCOMPARE(surface != nullptr, accept);
            if (!surface) continue;
            // Non-zero resolution and page width show that a real device stands behind the
            // surface.
            QVERIFY(surface->DpiX() > 0 && surface->PageWidth() > 0);
            QVERIFY(surface->BeginDocument("module"));
            surface->BeginPage();
            surface->DrawText(0, 0, "printed by the module");
            surface->EndDocument();
        }
        // The text drawn in the accepted round must be in the PDF written through the module.
        QVERIFY(run("pdftotext", {pdf, "-"}).contains("printed by the module"));
        QFile::remove(pdf);
    }
};

QTEST_MAIN(PrintsTest)
#include "Prints_test.moc"
