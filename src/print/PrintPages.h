#pragma once
// The page arithmetic of a print: lines one under the other from half an inch below the top of
// the printable area, a new page when a line would go below the bottom margin (as deep as the
// top margin), and on every page a header: the title at the left, the page number at the right,
// a red rule, then the header lines. Pages exist only while lines are printed: the first line
// starts page 1. Header lines never break a page, so a page too short for them still ends.

#include <QString>
#include <array>

namespace olvane {

class PrintSurface;

class PrintPages {
public:
    static constexpr int kHeaderLines = 9;

    explicit PrintPages(PrintSurface& surface);
    ~PrintPages();  // ends a document still open

    // Set before the first PrintLine: the title and header lines 1..9 (index 0..8). A header
    // line of one blank prints as an empty line; an empty one is left out.
    QString title;
    std::array<QString, kHeaderLines> header{};

    bool StartPrint(const QString& documentName);
    void PrintLine(const QString& text);
    void PrintBlankLine() { PrintLine(QString()); }
    void EndPrint();
    // The width between the left and right margins in characters of the print font, at
    // least 1.
    int CharsPerLine() const;
    int PageNumber() const { return pageNumber_; }

private:
    void StartPage();
    void PrintPageHeader();
    void DrawLine(const QString& text);

    PrintSurface& surface_;
    int topMargin_ = 0;
    int leftMargin_ = 0;
    int pageHeight_ = 0;
    int pageWidth_ = 0;
    int y_ = 0;
    int lineHeight_ = 0;
    bool pageOpen_ = false;
    bool documentOpen_ = false;
    int pageNumber_ = 0;
};

}  // namespace olvane
