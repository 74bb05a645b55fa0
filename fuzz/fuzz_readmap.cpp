// libFuzzer target for the map reader. Besides the sanitizers' own findings it aborts whenever
// ReadMap's result differs from a deliberately naive byte-by-byte model of the reading rules,
// when the board's counts or change record disagree with its cells, and when the text that
// WriteMap makes of the result does not read back the same.
#include "MapText.h"
#include "ReferenceReader.h"
#include "TestBoards.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

using namespace irrgarten;

namespace {

constexpr int kStartBefore = 4321;
constexpr int kGoalBefore = 1234;

void check(bool ok, const char* what, int index = -1)
{
    if (ok)
        return;
    std::fprintf(stderr, "fuzz_readmap: %s (cell %d)\n", what, index);
    std::abort();
}

/// The varied board with remembered indices that are not -1, so a reader that resets them
/// instead of leaving them alone is caught.
Grid startingBoard()
{
    Grid grid = testing::variedBoard();
    grid.setStartIndex(kStartBefore);
    grid.setGoalIndex(kGoalBefore);
    grid.takeChanges();
    return grid;
}

/// What the reader must do: the kind each cell's line names, if any, and the last start and
/// goal lines, by the byte-by-byte reference that shares no code with ReadMap.
struct Expected {
    std::array<std::optional<CellKind>, kCellCount> lineKind{};
    int start = -1;
    int goal = -1;
};

Expected model(std::string_view text)
{
    Expected expected;
    testing::readByTheRules(text, [&](int line, CellKind kind) {
        expected.lineKind[static_cast<std::size_t>(line)] = kind;
        if (kind == CellKind::Start)
            expected.start = line;
        if (kind == CellKind::Goal)
            expected.goal = line;
    });
    return expected;
}

void checkCounts(const Grid& grid)
{
    std::array<int, 4> counted{};
    for (int i = 0; i < kCellCount; ++i)
        ++counted[static_cast<std::size_t>(grid.kind(i))];
    for (std::size_t k = 0; k < counted.size(); ++k)
        check(grid.count(static_cast<CellKind>(k)) == counted[k], "count differs from the cells");
}

/// The change record must name exactly the cells whose kind differs from before, so that the
/// window repaints all of them after Open and nothing it need not.
void checkChanges(const Grid& before, Grid& after)
{
    std::vector<int> differing;
    int minRow = kRows, maxRow = -1, minColumn = kColumns, maxColumn = -1;
    for (int i = 0; i < kCellCount; ++i) {
        if (before.kind(i) == after.kind(i))
            continue;
        differing.push_back(i);
        minRow = std::min(minRow, rowOf(i));
        maxRow = std::max(maxRow, rowOf(i));
        minColumn = std::min(minColumn, columnOf(i));
        maxColumn = std::max(maxColumn, columnOf(i));
    }
    const ChangedCells changes = after.takeChanges();
    check(changes.count == static_cast<int>(differing.size()), "change count is not the number of changed cells");
    if (differing.empty())
        return;
    check(changes.minRow == minRow && changes.maxRow == maxRow && changes.minColumn == minColumn
              && changes.maxColumn == maxColumn,
          "change bounding box is not that of the changed cells");
    if (changes.listed()) {
        std::vector<int> listed(changes.indices.begin(), changes.indices.begin() + changes.count);
        std::sort(listed.begin(), listed.end());
        check(listed == differing, "listed changes are not the changed cells");
    }
}

/// WriteMap of the board: 7,225 lines of the cells' digits, and reading that text onto a
/// fresh board reproduces every cell.
void checkRoundTrip(const Grid& grid)
{
    const std::string text = WriteMap(grid);
    check(text.size() == kMapBytes, "written map has the wrong size");
    for (int i = 0; i < kCellCount; ++i) {
        const std::size_t at = static_cast<std::size_t>(i) * 3;
        check(text[at] == static_cast<char>('0' + static_cast<int>(grid.kind(i))) && text[at + 1] == '\r'
                  && text[at + 2] == '\n',
              "written line is not the cell's digit with CR LF", i);
    }
    Grid reread;
    check(ReadMap(text, reread), "written map is not read as written");
    for (int i = 0; i < kCellCount; ++i)
        check(reread.kind(i) == grid.kind(i), "written map reads back differently", i);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const Expected expected = model(text);

    static const Grid before = startingBoard();
    Grid grid = before;
    ReadMap(text, grid);

    for (int i = 0; i < kCellCount; ++i) {
        const auto& named = expected.lineKind[static_cast<std::size_t>(i)];
        check(grid.kind(i) == named.value_or(before.kind(i)),
              named ? "cell is not the kind its line names" : "cell changed without a line naming its kind", i);
    }
    check(grid.StartIndex() == (expected.start >= 0 ? expected.start : kStartBefore), "wrong StartIndex");
    check(grid.GoalIndex() == (expected.goal >= 0 ? expected.goal : kGoalBefore), "wrong GoalIndex");
    checkCounts(grid);
    checkChanges(before, grid);

    // Opening the same file twice changes nothing the second time.
    const Grid once = grid;
    ReadMap(text, grid);
    check(grid.takeChanges().empty(), "reading the same text again changed cells");
    check(grid.StartIndex() == once.StartIndex() && grid.GoalIndex() == once.GoalIndex(),
          "reading the same text again moved StartIndex or GoalIndex");

    // The round trip reads a whole map, which costs more than most inputs; a sample of the
    // boards (chosen by the input, so a crash reproduces) is enough to keep it honest.
    if (std::hash<std::string_view>{}(text) % 32 == 0)
        checkRoundTrip(grid);
    return 0;
}
