// The browser and editing views' documents on paper: sizes in points, one page where it fits.
#pragma once

#include <QFont>

class QPrinter;
class QTextDocument;

// The default font of a view's document: the view's font with its size in points. Text the document
// sizes relative to it (<font size>) then keeps on paper the size it has on screen, where a size in
// pixels would be the printer's pixels.
QFont documentFont(const QFont& viewFont);

// Prints a document as Qt does (laid out for the printer, 2 cm margins, the page number at the
// foot, the chosen range of pages), except that a document a little longer than one page is scaled
// down onto one as far as its smallest text stays legible. A printer or print file that cannot be
// opened raises RuntimeError 68, so that the operator learns that nothing was printed.
void printDocument(const QTextDocument& document, QPrinter& printer);
