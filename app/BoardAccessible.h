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
    explicit BoardAccessible(BoardView* board);
    ~BoardAccessible() override;

    /// Lets Qt make this interface for every BoardView. Safe to call more than once.
    static void install();
    /// How many cell interfaces exist now, over all boards.
    static int cellInterfaces();

    /// While assistive technology listens: the focus event of the board's cursor cell.
    static void announceCursor(BoardView* board);
    /// While assistive technology listens: a name-change event for each cell within `cells`
    /// (columns and rows) whose name differs from the one it had when last announced.
    static void announceNames(BoardView* board, const QRect& cells);

    /// While assistive technology listens: the selection within the table changed.
    static void announceSelection(BoardView* board);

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
