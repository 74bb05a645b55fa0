#pragma once

#include "Areas.h"
#include "BoardLook.h"
#include "Geometry.h"
#include "Palette.h"
#include "ViewSettings.h"

#include <QObject>

#include <optional>
#include <vector>

namespace irrgarten {

/// What the window shows of its board, kept in one place: the overlays and the look they give
/// the cells (ShownBoard, with the route's cells and the steps from the start), the palette,
/// the size of the cells on screen and the selection. The window owns it and changes it; the
/// board's view paints it and follows it by its signals, "Als Bild speichern…" and "Drucken…"
/// read it, and the view's settings are taken from it. A signal comes only for a real change.
class BoardDisplay : public QObject {
    Q_OBJECT

public:
    explicit BoardDisplay(QObject* parent = nullptr);

    /// The look of every cell, the overlays shown, the route's cells and the steps from the start.
    const ShownBoard& shown() const { return mShown; }
    Overlays overlays() const { return mShown.overlays(); }
    /// Shows these overlays over the grid (overlaysChanged).
    void setOverlays(const Grid& grid, Overlays overlays);
    /// Finds the look of another grid, or of the same one changed beyond what follow knows.
    void showGrid(const Grid& grid) { mShown.show(grid, mShown.overlays()); }
    /// Follows a change of the grid; returns the cells whose colour changed, in index order.
    std::vector<int> follow(const Grid& grid, const ChangedCells& changes) { return mShown.follow(grid, changes); }

    /// The palette the cells are drawn in; the standard one at first. Only the look: nothing
    /// reads a cell's kind back from its colour.
    PaletteName colours() const { return mColours; }
    void setColours(PaletteName name);

    /// The side of a cell on screen, in pixels: one of kZoomSizes, kCellSize at first.
    int cellSize() const { return mCellSize; }
    /// Sets it to one of kZoomSizes; others are ignored.
    void setCellSize(int size);

    /// The box of the selected cells; none while nothing is selected.
    const std::optional<CellBox>& selection() const { return mSelection; }
    void setSelection(const std::optional<CellBox>& box);

    /// What of this the settings remember: the zoom and the palette.
    ViewSettings viewSettings() const { return {.cellSize = mCellSize, .colours = mColours}; }

signals:
    /// The overlays changed; `cells` are those whose colour changed with them.
    void overlaysChanged(const std::vector<int>& cells, Overlays before);
    void coloursChanged(PaletteName name);
    void cellSizeChanged(int size);
    /// The selection changed: made, grown, or cleared; `before` is the box it had.
    void selectionChanged(const std::optional<CellBox>& before);

private:
    ShownBoard mShown;
    PaletteName mColours = PaletteName::Standard;
    int mCellSize = kCellSize;
    std::optional<CellBox> mSelection;
};

} // namespace irrgarten
