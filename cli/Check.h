#pragma once

#include "Karte.h"

namespace irrgarten::karte {

/// `check`: one line (text or JSON) per map, whether its goal can be reached from its start.
/// Returns the exit status: kExitFailed if a map could not be read, else kExitUnsolvable if one
/// is not solvable, else kExitOk.
int runCheck(const Invocation& invocation, Console& console);

} // namespace irrgarten::karte
