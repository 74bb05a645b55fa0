#pragma once

#include "Karte.h"

namespace irrgarten::karte {

/// `sheet`: a PDF of mazes for paper, made from consecutive seeds or given as maps, with the
/// same pages again as answer keys (picture/Sheet.h). The last name is the sheet's, which must
/// end in .pdf and is replaced as render replaces a picture. Returns the exit status:
/// kExitFailed if a map cannot be read or is none, or the sheet cannot be written.
int runSheet(const Invocation& invocation, Console& console);

} // namespace irrgarten::karte
