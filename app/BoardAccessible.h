#pragma once

#include <QAccessible>
#include <QAccessibleWidget>

#include <cstdint>
#include <vector>

namespace irrgarten {

class BoardView;

/// The board to assistive technology (Qt's accessibility, which reaches screen readers through
/// AT-SPI on Linux): a table of 85 rows and 85 columns whose cells are named as
/// BoardView::cellName says, the cursor's cell focused while the board has the focus.
///
/// The cells are list items of the table, not table cells. Orca (with its defaults) reads the
/// whole row, all 85 cells, whenever the focus reaches a table cell of another row, in every
/// table but a spreadsheet's, which Qt 6.4's AT-SPI bridge cannot name; and it builds its
/// braille line from the same row, which made each key 400-900 ms late. It reads a list item
/// alone, as its name. The table itself stays a table, with its rows and columns, so an
/// assistive technology can still ask it for the cell at a row and column (Table.GetAccessibleAt)
/// and for a cell's row and column; and it is what the focus enters on F6, spoken as
/// "Spielfeld, table with 85 rows 85 columns" without looking at its cells.
///
/// A change of many cells at once (a new maze, "zurücksetzen", a map opened) sends one model
/// change instead of thousands of name changes, which would keep a screen reader busy for
/// seconds; the window says in one sentence what happened (announce()).
///
/// Qt makes this interface the first time something asks for the board's; each cell's is made
/// the first time it is asked for, so start-up and a session without assistive technology pay
/// nothing for the 7,225 cells. The cells are held by their QAccessible::Id, never by pointer:
/// Qt may delete a registered interface, and the id then finds none, so a new one is made.
///
/// Qt 6.4's AT-SPI bridge uses the cells it is handed without looking: cellAt() never returns
/// null (a row or column off the board gives one cell that stands for no place: no name, row and
/// column -1, so no index names a cell it does not mean), and focusChild() is the cursor's
/// cell, or null without the focus, which the bridge does check. Every index an assistive
/// technology passes may be out of range, down to INT_MIN and up to INT_MAX: it then gets
/// nothing (an empty description, no cell, false).
class BoardAccessible : public QAccessibleWidget, public QAccessibleTableInterface {
public:
    /// The most cells whose new names are sent one by one.
    static constexpr int kMostNameChanges = 85;

    explicit BoardAccessible(BoardView* board);
    ~BoardAccessible() override;

    /// Lets Qt make this interface for every BoardView. Safe to call more than once.
    static void install();
    /// How many cell interfaces exist now, over all boards.
    static int cellInterfaces();

    /// While assistive technology listens: the focus event of the board's cursor cell.
    static void announceCursor(BoardView* board);
    /// While assistive technology listens: a name-change event for each cell within `cells`
    /// (columns and rows) whose name differs from the one it had when last announced; past
    /// kMostNameChanges such cells, one model change of the whole table instead.
    static void announceNames(BoardView* board, const QRect& cells);

    /// While assistive technology listens: the selection within the table changed.
    static void announceSelection(BoardView* board);
    /// While assistive technology listens: one model change of the whole table, for a change
    /// of many cells' names that no single cell's change tells (the distances shown or hidden).
    static void renameAll(BoardView* board);

    /// A cell's interface, made the first time it is needed; null for no cell.
    QAccessibleInterface* cell(int index) const;

    QAccessible::State state() const override;
    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override;
    QAccessibleInterface* focusChild() const override;
    void* interface_cast(QAccessible::InterfaceType type) override;

    QAccessibleInterface* caption() const override { return nullptr; }
    QAccessibleInterface* summary() const override { return nullptr; }
    QAccessibleInterface* cellAt(int row, int column) const override;
    /// The selected cells (BoardView::selection), the table's selection.
    int selectedCellCount() const override;
    QList<QAccessibleInterface*> selectedCells() const override;
    QString columnDescription(int column) const override;
    QString rowDescription(int row) const override;
    int selectedColumnCount() const override { return 0; }
    int selectedRowCount() const override { return 0; }
    int columnCount() const override;
    int rowCount() const override;
    QList<int> selectedColumns() const override { return {}; }
    QList<int> selectedRows() const override { return {}; }
    bool isColumnSelected(int) const override { return false; }
    bool isRowSelected(int) const override { return false; }
    bool selectRow(int) override { return false; }
    bool selectColumn(int) override { return false; }
    bool unselectRow(int) override { return false; }
    bool unselectColumn(int) override { return false; }
    void modelChange(QAccessibleTableModelChangeEvent*) override {}

private:
    static BoardAccessible* listening(BoardView* board);
    BoardView* board() const;
    /// What a cell's name says: its kind, plus 4 on the route.
    std::uint8_t nameState(int index) const;

    /// The cell that cellAt() gives off the board, made the first time it is needed.
    QAccessibleInterface* offBoard() const;

    mutable std::vector<QAccessible::Id> mCells; ///< per cell; 0 for none made (empty until one is)
    mutable QAccessible::Id mOffBoard = 0;       ///< the off-board cell, 0 for none made
    std::vector<std::uint8_t> mAnnounced;        ///< nameState of each cell as last announced
};

} // namespace irrgarten
