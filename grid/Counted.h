#pragma once

#include <string>

namespace irrgarten {

/// A German word in the singular and the plural, each written once where it is counted.
struct CountWord {
    const char* one;
    const char* many;
};

/// The steps of every distance the programs state.
inline constexpr CountWord kStepWord{"Schritt", "Schritte"};
/// The cells an area or a picture's route takes.
inline constexpr CountWord kCellWord{"Feld", "Felder"};

/// "1 Sackgasse", "2 Sackgassen": the count with the word's singular or plural (UTF-8).
inline std::string counted(int n, CountWord word)
{
    return std::to_string(n) + ' ' + (n == 1 ? word.one : word.many);
}

} // namespace irrgarten
