#pragma once
// CPrinter: a print drawn on a QPrinter (a printer through CUPS, or a PDF file) in "Courier
// New" at 10 points (Liberation Mono, of the same metrics, where that font is missing). The
// first page starts with the first line, so a print without lines puts nothing out.
// ChoosePrinter shows the print dialog and gives the confirmed printer.

#include <QFont>
#include <QPainter>
#include <memory>

#include "print/PrintSurface.h"

class QPrinter;
class QWidget;

namespace olvane {

class CPrinter : public PrintSurface {
public:
    explicit CPrinter(std::unique_ptr<QPrinter> printer);
    ~CPrinter() override;

    QPrinter& Printer() { return *printer_; }

    int DpiX() const override;
    int DpiY() const override;
    int PageWidth() const override;
    int PageHeight() const override;
    int LineHeight() const override;
    int MaxCharWidth() const override;

    bool BeginDocument(const QString& name) override;
    void BeginPage() override;
    void EndPage() override {}
    void EndDocument() override;
    void DrawText(int x, int y, const QString& text) override;
    void DrawTextEndingAt(int x, int y, const QString& text) override;
    void DrawRule(int x1, int x2, int y, int width, const Rgb& colour) override;

    // The print dialog (whole document, no page range): the confirmed printer, or none.
    static std::unique_ptr<PrintSurface> ChoosePrinter(QWidget* parent);

private:
    std::unique_ptr<QPrinter> printer_;
    QFont font_;
    QPainter painter_;
    bool started_ = false;
};

}  // namespace olvane
