/*
 * Draws a print on a QPrinter chosen in Qt's print dialog, through a single QPainter that begins
 * at the first BeginPage and ends in EndDocument or in the destructor. Measures come from the
 * printer's logical resolution and from the font's metrics on the printer, in device pixels. Every
 * draw call does nothing until painting has begun.
 */
#include "CPrinter.h"

#include <QFontMetrics>
#include <QPrintDialog>
#include <QPrinter>

namespace olvane {

CPrinter::CPrinter(std::unique_ptr<QPrinter> printer)
    : printer_(std::move(printer)), font_(QStringLiteral("Courier New"), 10) {
    // These hints let Qt pick another fixed-pitch font when "Courier New" is missing.
    font_.setStyleHint(QFont::TypeWriter);
    font_.setFixedPitch(true);
}

CPrinter::~CPrinter() {
    EndDocument();
}

int CPrinter::DpiX() const {
    return printer_->logicalDpiX();
}

int CPrinter::DpiY() const {
    return printer_->logicalDpiY();
}

int CPrinter::PageWidth() const {
    return printer_->width();
}

int CPrinter::PageHeight() const {
    return printer_->height();
}

int CPrinter::LineHeight() const {
    return QFontMetrics(font_, printer_.get()).lineSpacing();
}

int CPrinter::MaxCharWidth() const {
    return QFontMetrics(font_, printer_.get()).maxWidth();
}

bool CPrinter::BeginDocument(const QString& name) {
    printer_->setDocName(name);
    // Only names and checks the printer; no output starts until the first page.
    return printer_->isValid();
}

void CPrinter::BeginPage() {
    // Later pages break with newPage. EndPage does nothing, so each break falls at the start of
    // the next page.
    if (started_) {
        printer_->newPage();
        return;
    }
    // If begin fails, started_ stays false, all drawing is skipped, and the next BeginPage tries
    // again.
    started_ = painter_.begin(printer_.get());
    if (started_) painter_.setFont(font_);
}

void CPrinter::EndDocument() {
    if (started_) painter_.end();
    started_ = false;
}

void CPrinter::DrawText(int x, int y, const QString& text) {
    if (!started_) return;
    const QFontMetrics metrics = painter_.fontMetrics();
    // The surface's y is the top of the line while QPainter draws at the baseline, hence the added
    // ascent.
    painter_.drawText(QPoint(x, y + metrics.ascent()), text);
}

void CPrinter::DrawTextEndingAt(int x, int y, const QString& text) {
    if (!started_) return;
    DrawText(x - painter_.fontMetrics().horizontalAdvance(text), y, text);
}

void CPrinter::DrawRule(int x1, int x2, int y, int width, const Rgb& colour) {
    if (!started_) return;
    // The pen is saved and restored so that the red pen does not stay on for the text drawn
    // afterwards.
    painter_.save();
    QPen pen(QColor(colour.red, colour.green, colour.blue));
    pen.setWidth(width);
    painter_.setPen(pen);
    painter_.drawLine(x1, y, x2, y);
    painter_.restore();
}

std::unique_ptr<PrintSurface> CPrinter::ChoosePrinter(QWidget* parent) {
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    QPrintDialog dialog(printer.get(), parent);
    dialog.setOptions(QAbstractPrintDialog::PrintToFile | QAbstractPrintDialog::PrintShowPageSize |
                      QAbstractPrintDialog::PrintCollateCopies);
    dialog.setPrintRange(QAbstractPrintDialog::AllPages);
    if (dialog.exec() != QDialog::Accepted) return nullptr;
    return std::make_unique<CPrinter>(std::move(printer));
}

}  // namespace olvane
