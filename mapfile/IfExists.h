#pragma once

namespace irrgarten {

/// What the writer does with a file that is already at the name.
enum class IfExists { Replace, Refuse };

} // namespace irrgarten
