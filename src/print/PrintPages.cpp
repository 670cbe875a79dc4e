#include "PrintPages.h"

#include <algorithm>

#include "PrintSurface.h"

namespace olvane {

PrintPages::PrintPages(PrintSurface& surface) : surface_(surface) {}

PrintPages::~PrintPages() {
    if (documentOpen_) EndPrint();
}

bool PrintPages::StartPrint(const QString& documentName) {
    if (!surface_.BeginDocument(documentName)) return false;
    documentOpen_ = true;
    lineHeight_ = std::max(1, surface_.LineHeight());
    topMargin_ = surface_.DpiY() / 2;
    leftMargin_ = surface_.DpiX() / 2;
    pageHeight_ = surface_.PageHeight();
    pageWidth_ = surface_.PageWidth();
    y_ = topMargin_;
    return true;
}

int PrintPages::CharsPerLine() const {
    // Lines start at the left margin and end where the rule ends, at the right margin: a line
    // as wide as the whole printable area would lose its last columns over the edge.
    const int width = std::max(1, surface_.MaxCharWidth());
    return std::max(1, (surface_.PageWidth() - 2 * (surface_.DpiX() / 2)) / width);
}

void PrintPages::PrintLine(const QString& text) {
    if (!documentOpen_) return;
    if (pageOpen_ && y_ > pageHeight_ - topMargin_) {
        surface_.EndPage();
        pageOpen_ = false;
    }
    if (!pageOpen_) StartPage();
    DrawLine(text);
}

void PrintPages::DrawLine(const QString& text) {
    if (!text.isEmpty()) surface_.DrawText(leftMargin_, y_, text);
    y_ += lineHeight_;
}

void PrintPages::StartPage() {
    surface_.BeginPage();
    ++pageNumber_;
    y_ = topMargin_;
    pageOpen_ = true;
    PrintPageHeader();
}

void PrintPages::PrintPageHeader() {
    const int y0 = topMargin_ - (3 * lineHeight_) / 2;
    surface_.DrawText(leftMargin_, y0, title);
    surface_.DrawTextEndingAt(pageWidth_ - leftMargin_, y0, QString::number(pageNumber_));
    const int ruleY = topMargin_ - lineHeight_ / 2;
    surface_.DrawRule(leftMargin_, pageWidth_ - leftMargin_, ruleY,
                      std::max(1, surface_.DpiX() / 100), Rgb{255, 0, 0});
    // Drawn in place, never through PrintLine: a header that does not fit must not start
    // another page (whose header would not fit either).
    for (const QString& line : header) {
        if (line.isEmpty()) continue;
        DrawLine(line == QLatin1String(" ") ? QString() : line);
    }
}

void PrintPages::EndPrint() {
    if (!documentOpen_) return;
    if (pageOpen_) surface_.EndPage();
    pageOpen_ = false;
    surface_.EndDocument();
    documentOpen_ = false;
}

}  // namespace olvane
