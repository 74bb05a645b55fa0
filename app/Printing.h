#pragma once

#include "BoardPicture.h"
#include "Palette.h"
#include "FileCommands.h"

#include <QRectF>

#include <optional>
#include <vector>

class QPrinter;

namespace irrgarten {

/// How "Drucken…" asks where and how to print: the platform's print dialog in the window
/// (DialogUi), a script in tests.
class PrintUi {
public:
    virtual ~PrintUi() = default;
    /// Lets the user set up printer for a print of `pages` pages; false when the user cancels,
    /// which leaves the printer as it was.
    virtual bool setUpPrinter(QPrinter& printer, int pages) = 0;
};

/// Where the board lands within a page's printable area: centred, as large as fits, square.
QRectF boardOnPage(const QRectF& area);

/// Prints one page per entry of `pages` (those of the page range the user chose, if any), each
/// the board with its cells in that look as boardOnPage places it within the printer's
/// margins: filled rectangles in the palette's colours, and in a palette with marks the cells'
/// shapes (CellMarks.h) drawn over them, so the print is sharp at any size. False when the
/// printer cannot begin or take another page.
bool printBoard(QPrinter& printer, const std::vector<BoardLook>& pages,
                const Palette& palette = paletteOf(PaletteName::Standard));

/// The palette a print takes: the one the board is shown in, or black and white where the
/// printer prints grey (QPrinter::GrayScale), which would make the colours' greys alike.
const Palette& printPalette(const QPrinter& printer, PaletteName shown);

/// "Drucken…" once the dialog is done: printBoard onto the printer, or, when the printer prints
/// into a file, into memory first and then into the file as "Speichern" writes a map. Qt's own
/// writing of the file drops write errors (a full disk left an empty file behind a print that
/// reported success); so the document is checked whole and written atomically: a print that
/// fails leaves no file, an older one at the name stays whole, and the error box gets the
/// cause. The printer's output file stays as the dialog set it. Empty on success.
std::optional<SaveFailure> printPages(QPrinter& printer, const std::vector<BoardLook>& pages,
                                      const Palette& palette = paletteOf(PaletteName::Standard));

} // namespace irrgarten
