#pragma once

#include "CellKind.h"
#include "Geometry.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <optional>

namespace irrgarten {

/// Cells changed since the last call to Grid::takeChanges: a few exact indices, or, once more
/// cells changed than it lists, just their bounding box, so a repaint can stay small either way.
struct ChangedCells {
    static constexpr int kListed = 8;
    int count = 0;                      ///< how many distinct set-kind calls changed a cell
    std::array<int, kListed> indices{}; ///< valid while count <= kListed
    int minRow = kRows, maxRow = -1, minColumn = kColumns, maxColumn = -1;

    bool empty() const { return count == 0; }
    bool listed() const { return count <= kListed; }
    void add(int index);
    /// Adds `cells` changed cells of one row, from `firstColumn` to `lastColumn`, without
    /// listing them: for more cells than are listed anyway.
    void addUnlisted(int row, int firstColumn, int lastColumn, int cells);
};

/// The 85 x 85 board: the kind of every cell and the remembered start and goal.
/// All changes go through setKind, so the record of changed cells is always complete.
class Grid {
public:
    /// Every cell a path; no start and no goal remembered.
    Grid();

    CellKind kind(int index) const { return mKinds[static_cast<std::size_t>(index)]; }
    /// Every cell's kind in index order, for comparing whole boards.
    const std::array<CellKind, kCellCount>& kinds() const { return mKinds; }

    /// Sets a cell's kind; returns whether it changed. Setting the kind it has changes nothing.
    bool setKind(int index, CellKind kind);

    /// Sets every cell's kind at once, as setKind would one by one (reading a whole map).
    void setKinds(const std::array<CellKind, kCellCount>& kinds);

    /// How many cells currently are of that kind.
    int count(CellKind kind) const { return mCounts[static_cast<std::size_t>(kind)]; }

    /// The cell most recently made the start (or goal), -1 for none. Not updated when that cell
    /// is painted over later, nor by reset.
    int StartIndex() const { return mStartIndex; }
    int GoalIndex() const { return mGoalIndex; }
    /// Used by the map reader, which sets the indices directly.
    void setStartIndex(int index) { mStartIndex = index; }
    void setGoalIndex(int index) { mGoalIndex = index; }

    /// Makes cell i the start and turns the previously remembered start cell into a path.
    /// Marking the remembered cell itself makes it (or keeps it) the start.
    void markStart(int i);
    /// The same for the goal.
    void markGoal(int i);

    /// Makes every cell a path; the remembered indices keep their values.
    void reset();

    /// Returns the cells changed since the previous call and forgets them.
    ChangedCells takeChanges();

private:
    void mark(int i, CellKind kind, int& remembered);
    /// Records the changes setKinds makes to one row.
    void noteRowChanges(int row, const std::array<CellKind, kCellCount>& kinds);
    /// Counts the kinds of all cells afresh.
    void countKinds();

    std::array<CellKind, kCellCount> mKinds{};
    std::array<int, 4> mCounts{};
    int mStartIndex = -1;
    int mGoalIndex = -1;
    ChangedCells mChanges;
};

// Inline: reading a map calls these once per wall, thousands of times per map.
inline void ChangedCells::add(int index)
{
    if (count < kListed)
        indices[static_cast<std::size_t>(count)] = index;
    ++count;
    const int row = rowOf(index);
    const int column = columnOf(index);
    minRow = std::min(minRow, row);
    maxRow = std::max(maxRow, row);
    minColumn = std::min(minColumn, column);
    maxColumn = std::max(maxColumn, column);
}

inline void ChangedCells::addUnlisted(int row, int firstColumn, int lastColumn, int cells)
{
    count += cells;
    minRow = std::min(minRow, row);
    maxRow = std::max(maxRow, row);
    minColumn = std::min(minColumn, firstColumn);
    maxColumn = std::max(maxColumn, lastColumn);
}

inline bool Grid::setKind(int index, CellKind kind)
{
    CellKind& cell = mKinds[static_cast<std::size_t>(index)];
    if (cell == kind)
        return false;
    --mCounts[static_cast<std::size_t>(cell)];
    ++mCounts[static_cast<std::size_t>(kind)];
    cell = kind;
    mChanges.add(index);
    return true;
}

/// The smallest box holding every cell of the board that is not a wall; none when all are walls.
std::optional<CellBox> openCellsBox(const Grid& grid);

} // namespace irrgarten
