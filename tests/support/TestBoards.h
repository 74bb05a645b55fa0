#pragma once

#include "Grid.h"

namespace irrgarten::testing {

/// A board using all four kinds in an irregular pattern, with several start and goal cells,
/// so that every digit both changes some cells and re-sets others to the kind they have; no
/// changes are left on record.
inline Grid variedBoard()
{
    Grid grid;
    for (int i = 0; i < kCellCount; ++i)
        grid.setKind(i, static_cast<CellKind>((i * 7 + i / kColumns) % 4));
    grid.takeChanges();
    return grid;
}

} // namespace irrgarten::testing
