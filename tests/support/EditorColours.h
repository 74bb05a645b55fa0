#pragma once

#include "CellKind.h"

#include <QColor>

namespace irrgarten::testing {

/// The editor's colours, written out here so that a wrong colour in the program or in its
/// pictures shows.
inline QRgb colourOf(CellKind kind)
{
    switch (kind) {
    case CellKind::Path: return qRgb(0, 128, 0);
    case CellKind::Wall: return qRgb(255, 0, 0);
    case CellKind::Start: return qRgb(128, 0, 128);
    case CellKind::Goal: return qRgb(0, 0, 255);
    }
    return qRgb(0, 0, 0);
}

} // namespace irrgarten::testing
