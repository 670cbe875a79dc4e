#pragma once
// What a print is drawn on: a printer (CPrinter, over QPrinter) or a test's recording. All
// measures are device pixels; a text's y is the top of its line. The surface selects the print
// font ("Courier New", 10 points) and reports its metrics.

#include <QString>

#include "controls/PanelColours.h"

namespace olvane {

class PrintSurface {
public:
    virtual ~PrintSurface() = default;

    virtual int DpiX() const = 0;
    virtual int DpiY() const = 0;
    // The printable area.
    virtual int PageWidth() const = 0;
    virtual int PageHeight() const = 0;
    // The print font's character height plus its internal leading, and its widest character.
    virtual int LineHeight() const = 0;
    virtual int MaxCharWidth() const = 0;

    // False when the document cannot be started.
    virtual bool BeginDocument(const QString& name) = 0;
    virtual void BeginPage() = 0;
    virtual void EndPage() = 0;
    virtual void EndDocument() = 0;
    virtual void DrawText(int x, int y, const QString& text) = 0;
    // A text that ends at x.
    virtual void DrawTextEndingAt(int x, int y, const QString& text) = 0;
    virtual void DrawRule(int x1, int x2, int y, int width, const Rgb& colour) = 0;
};

}  // namespace olvane
