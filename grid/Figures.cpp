#include "Figures.h"

#include "CellBits.h"
#include "Counted.h"
#include "Difficulty.h"
#include "StartSearch.h"

#include <array>
#include <cstdint>

namespace irrgarten {

namespace {

// One row of the board as bits, column c at bit c: 85 columns need more than one word.
__extension__ typedef unsigned __int128 BitRow;
constexpr BitRow kRowMask = (BitRow{1} << kColumns) - 1;

int popcount(BitRow bits)
{
    return cellbits::bitCount(static_cast<std::uint64_t>(bits))
           + cellbits::bitCount(static_cast<std::uint64_t>(bits >> 64));
}

/// Bit c set for each cell c of the row that is not a wall.
BitRow openBits(const CellKind* row)
{
    BitRow bits = 0;
    int column = 0;
    if constexpr (cellbits::kAvailable)
        for (; column + 8 <= kColumns; column += 8)
            bits |= BitRow{cellbits::gatherLowBits(~cellbits::kindBytes(cellbits::load(row + column), CellKind::Wall))}
                    << column;
    for (; column < kColumns; ++column)
        bits |= BitRow{row[column] != CellKind::Wall} << column;
    return bits;
}

/// What the neighbour counts give: open cells with one, three and four open neighbours, and the
/// joins between open neighbours.
struct NeighbourCounts {
    int open = 0;
    int joins = 0;
    int ones = 0;
    int threes = 0;
    int fours = 0;
};

// All 85 cells of a row at once: the four neighbour rows (above, below, shifted left and
// right) are added bit by bit as two half adders and a full one.
NeighbourCounts countNeighbours(const Grid& grid)
{
    std::array<BitRow, kRows + 2> rows{};
    for (int row = 0; row < kRows; ++row)
        rows[static_cast<std::size_t>(row) + 1] = openBits(grid.kinds().data() + indexOf(row, 0));
    NeighbourCounts counts;
    for (std::size_t r = 1; r <= kRows; ++r) {
        const BitRow open = rows[r];
        const BitRow up = rows[r - 1], down = rows[r + 1];
        const BitRow left = (open << 1) & kRowMask, right = open >> 1;
        const BitRow sum1 = up ^ down, carry1 = up & down;
        const BitRow sum2 = left ^ right, carry2 = left & right;
        const BitRow low = sum1 ^ sum2;
        const BitRow twos = carry1 ^ carry2 ^ (sum1 & sum2);
        const BitRow fours = carry1 & carry2;
        counts.open += popcount(open);
        counts.joins += popcount(open & right) + popcount(open & down);
        counts.ones += popcount(open & low & ~twos);
        counts.threes += popcount(open & low & twos);
        counts.fours += popcount(open & fours);
    }
    return counts;
}

void addRouteFigures(const StartSearch& search, const std::vector<int>& route, MazeFigures& figures)
{
    int turns = 0;
    for (std::size_t k = 1; k + 1 < route.size(); ++k)
        turns += (route[k] - route[k - 1]) != (route[k + 1] - route[k]);
    // A walker chooses where more ways lead on than the one taken: at the start two, later
    // three, counting the way back.
    int decisions = 0;
    for (std::size_t k = 0; k + 1 < route.size(); ++k)
        decisions += search.openNeighbours(route[k]) >= (k == 0 ? 2 : 3);
    figures.routeLength = static_cast<int>(route.size()) - 1;
    figures.routeTurns = turns;
    figures.routeDecisions = decisions;
}

/// A figure's German word, in the singular and the plural: each is written once, here, for
/// the box and for check alike.
constexpr CountWord kDeadEnds{"Sackgasse", "Sackgassen"};
constexpr CountWord kJunctions{"Abzweigung", "Abzweigungen"};
constexpr CountWord kCrossings{"Kreuzung", "Kreuzungen"};
constexpr CountWord kLoops{"Schleife", "Schleifen"};
constexpr CountWord kDecisions{"Entscheidung", "Entscheidungen"};
constexpr CountWord kYellowCells{"gelbes Feld", "gelbe Felder"};

/// "Sackgassen: 2": the plural as a heading of the count.
std::string headed(CountWord word, int n)
{
    return std::string(word.many) + ": " + std::to_string(n);
}

std::string randomWalkText(int steps)
{
    return "Zufallsweg: " + counted(steps, kStepWord) + " im Mittel";
}

std::string detourText(int steps)
{
    return "Umwege: " + counted(steps, kStepWord);
}

std::string routeSentence(RouteEnds ends, const MazeFigures& figures)
{
    if (!figures.routeLength)
        return "Nicht lösbar: " + whyNoRoute(ends.start, ends.goal) + '.';
    return "Lösbar: " + routeLengthText(*figures.routeLength, ends) + '.';
}

} // namespace

std::string yellowCellsText(int cells)
{
    return counted(cells, kYellowCells);
}

std::string routeLengthText(int steps, RouteEnds ends)
{
    return stepsFromStartText(steps) + " (" + placeText(ends.start) + ") bis zum Ziel ("
           + placeText(ends.goal) + ")";
}

MazeFigures mazeFigures(const Grid& grid, RouteEnds ends)
{
    MazeFigures figures;
    const NeighbourCounts counts = countNeighbours(grid);
    figures.open = counts.open;
    figures.deadEnds = counts.ones;
    figures.junctions = counts.threes;
    figures.crossings = counts.fours;

    StartSearch search(grid, ends.start);
    if (search.hasStart()) {
        figures.reachable = search.reachable();
        figures.farthest = search.farthest();
        if (const std::vector<int> route = search.routeTo(ends.goal); !route.empty()) {
            addRouteFigures(search, route, figures);
            // Where the start reaches every open cell, the board's loops are its group's.
            const bool tree = search.reachable() == counts.open ? counts.joins == counts.open - 1
                                                                : reachedCellsFormATree(search);
            const Difficulty measured = difficulty(search, route, tree);
            figures.randomWalk = measured.randomWalk;
            figures.detourSteps = measured.detourSteps;
        }
    }
    // In a maze the start usually reaches every open cell, and nothing is left to search.
    // Counting the other groups reuses the search's queue, so it comes last.
    figures.components = (search.hasStart() ? 1 : 0) + (search.reachable() == counts.open ? 0 : search.countOtherGroups());
    figures.loops = counts.joins - counts.open + figures.components;
    return figures;
}

std::vector<std::string> figureLines(const MazeFigures& figures)
{
    std::vector<std::string> lines{headed(kDeadEnds, figures.deadEnds), headed(kJunctions, figures.junctions),
                                   headed(kCrossings, figures.crossings), headed(kLoops, figures.loops)};
    if (figures.reachable) {
        lines.push_back("Vom Start erreichbar: " + std::to_string(*figures.reachable) + " von "
                        + counted(figures.open, CountWord{"offenen Feld", "offenen Feldern"}));
        lines.push_back("Weitestes Feld: " + stepsFromStartText(*figures.farthest));
    }
    if (figures.routeTurns)
        lines.push_back("Auf dem Weg: " + std::to_string(*figures.routeTurns) + " Richtungswechsel, "
                        + counted(*figures.routeDecisions, kDecisions));
    if (figures.randomWalk) {
        lines.push_back(randomWalkText(*figures.randomWalk));
        lines.push_back(detourText(*figures.detourSteps));
    }
    return lines;
}

std::string routeReport(const Grid& grid)
{
    const RouteEnds ends = endsAsSaved(grid);
    const MazeFigures figures = mazeFigures(grid, ends);
    std::string report = routeSentence(ends, figures) + '\n';
    for (const std::string& line : figureLines(figures))
        report += '\n' + line;
    return report;
}

std::string figureClauses(const MazeFigures& figures)
{
    std::string clauses = counted(figures.open, CountWord{"offenes Feld", "offene Felder"}) + " in "
                          + counted(figures.components, CountWord{"Gebiet", "Gebieten"});
    if (figures.reachable)
        clauses += ", " + std::to_string(*figures.reachable) + " vom Start erreichbar, das weiteste "
                   + stepsFromStartText(*figures.farthest);
    clauses += "; " + counted(figures.deadEnds, kDeadEnds) + ", " + counted(figures.junctions, kJunctions) + ", "
               + counted(figures.crossings, kCrossings) + ", " + counted(figures.loops, kLoops);
    if (figures.routeTurns)
        clauses += "; auf dem Weg " + std::to_string(*figures.routeTurns) + " Richtungswechsel, "
                   + counted(*figures.routeDecisions, kDecisions);
    if (figures.randomWalk)
        clauses += "; " + randomWalkText(*figures.randomWalk) + ", " + detourText(*figures.detourSteps);
    return clauses;
}

} // namespace irrgarten
