#pragma once

#include "CellKind.h"

#include <bit>
#include <cstdint>
#include <cstring>

// Eight cells' kinds (one byte each, their map digits 0 to 3) in one 64-bit word, byte k at
// bits 8k to 8k + 7: reading a map and counting a board a word at a time instead of a cell at
// a time. Only where the bytes of memory are the word's bytes in that order (little-endian);
// callers keep a cell-by-cell way for the other byte order.
namespace irrgarten::cellbits {

inline constexpr bool kAvailable = std::endian::native == std::endian::little;

/// A one in the lowest bit of each byte.
inline constexpr std::uint64_t kLowBits = 0x0101010101010101u;

/// The eight bytes at `bytes` as a word.
inline std::uint64_t load(const void* bytes)
{
    std::uint64_t word;
    std::memcpy(&word, bytes, sizeof word);
    return word;
}

inline void store(void* bytes, std::uint64_t word) { std::memcpy(bytes, &word, sizeof word); }

/// The sum of the eight bytes, for bytes whose sum stays below 256.
constexpr int byteSum(std::uint64_t word) { return static_cast<int>((word * kLowBits) >> 56); }

/// 1 in each byte holding that kind, 0 in the others (bytes 0 to 3 only).
constexpr std::uint64_t kindBytes(std::uint64_t cells, CellKind kind)
{
    const std::uint64_t low = static_cast<unsigned>(kind) & 1u ? cells : ~cells;
    const std::uint64_t high = static_cast<unsigned>(kind) & 2u ? cells >> 1 : ~(cells >> 1);
    return low & high & kLowBits;
}

/// 1 in each byte that differs between the two words (bytes 0 to 3 only).
constexpr std::uint64_t differentBytes(std::uint64_t a, std::uint64_t b)
{
    const std::uint64_t x = a ^ b;
    return (x | x >> 1) & kLowBits;
}

/// The number of bits set, computed in place: without the processor's own instruction, which
/// the baseline x86-64 target lacks, std::popcount is a call into the compiler's library.
constexpr int bitCount(std::uint64_t bits)
{
    bits -= bits >> 1 & 0x5555555555555555u;
    bits = (bits & 0x3333333333333333u) + (bits >> 2 & 0x3333333333333333u);
    bits = (bits + (bits >> 4)) & 0x0F0F0F0F0F0F0F0Fu;
    return byteSum(bits);
}

/// The lowest bits of the eight bytes gathered into bits 0 to 7.
constexpr unsigned gatherLowBits(std::uint64_t bytes)
{
    // Each byte's bit lands in the top byte at its own place; no two products meet.
    return static_cast<unsigned>(((bytes & kLowBits) * 0x0102040810204080u) >> 56);
}

} // namespace irrgarten::cellbits
