/*
 * Shows a BoardView to assistive technology as a table of cells and reports changes of cursor,
 * names and selection. Qt reaches the table through a factory, which install() must register
 * before the board is first queried; the table then makes cell interfaces on demand and finds them
 * again by id. The announcing functions get the same table through listening() and send nothing
 * without a listener. Name changes come from comparing cells with mAnnounced, the table's record
 * of what was last told.
 */
#include "BoardAccessible.h"

#include "BoardView.h"

#include <QPointer>
#include <QWindow>

using namespace Qt::StringLiterals;

namespace irrgarten {

namespace {

// Raised and lowered by CellAccessible's constructor and destructor, so off-board cells count too.
int gCellInterfaces = 0;

/// One cell of the board, or, with index -1, the place off the board that cellAt() hands out
/// for a row or column outside it: no name, no place, row and column -1. It has no QObject of
/// its own; it stays valid as long as its board.
class CellAccessible : public QAccessibleInterface, public QAccessibleTableCellInterface {
public:
    CellAccessible(BoardView* board, int index) : mBoard(board), mIndex(index) { ++gCellInterfaces; }
    ~CellAccessible() override { --gCellInterfaces; }

    const BoardView* board() const { return mBoard; }
    int index() const { return mIndex; }

    bool isValid() const override { return !mBoard.isNull(); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return mBoard ? mBoard->window()->windowHandle() : nullptr; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(mBoard); }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QString text(QAccessible::Text t) const override
    {
        return t == QAccessible::Name && mBoard && isCellIndex(mIndex) ? mBoard->cellName(mIndex) : QString();
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override
    {
        if (!mBoard || !isCellIndex(mIndex))
            return {};
        const QRect cell = mBoard->cellRect(mIndex);
        // Accessibility wants screen coordinates: the corner is mapped, the size stays as it is.
        return {mBoard->mapToGlobal(cell.topLeft()), cell.size()};
    }
    QAccessible::Role role() const override { return QAccessible::ListItem; }
    QAccessible::State state() const override
    {
        QAccessible::State state;
        if (!isCellIndex(mIndex)) {
            state.invisible = true;
            return state;
        }
        state.focusable = true;
        state.focused = mBoard && mBoard->hasFocus() && mBoard->cursor() == mIndex;
        state.selectable = true;
        state.selected = isSelected();
        return state;
    }
    void* interface_cast(QAccessible::InterfaceType type) override
    {
        // The result travels as void*, so it must already point to the table-cell base: the caller
        // casts it straight to that type, and the two bases lie at different addresses.
        return type == QAccessible::TableCellInterface ? static_cast<QAccessibleTableCellInterface*>(this) : nullptr;
    }

    bool isSelected() const override { return mBoard && mBoard->isSelected(mIndex); }
    QList<QAccessibleInterface*> columnHeaderCells() const override { return {}; }
    QList<QAccessibleInterface*> rowHeaderCells() const override { return {}; }
    int columnIndex() const override { return isCellIndex(mIndex) ? columnOf(mIndex) : -1; }
    int rowIndex() const override { return isCellIndex(mIndex) ? rowOf(mIndex) : -1; }
    int columnExtent() const override { return isCellIndex(mIndex) ? 1 : 0; }
    int rowExtent() const override { return isCellIndex(mIndex) ? 1 : 0; }
    QAccessibleInterface* table() const override { return parent(); }

private:
    // Turns null by itself when the board is destroyed, which isValid() and the null checks above
    // rely on.
    QPointer<BoardView> mBoard;
    int mIndex;
};

// Qt asks with the name of the object's own class first, then with those of its base classes.
// Answering only at BoardView's name gives subclasses of it this table too, while null elsewhere
// lets Qt go on looking.
QAccessibleInterface* boardFactory(const QString& className, QObject* object)
{
    auto* board = qobject_cast<BoardView*>(object);
    if (!board || className != QLatin1StringView(BoardView::staticMetaObject.className()))
        return nullptr;
    return new BoardAccessible(board);
}

} // namespace

// Records every cell's name state as it is now, so a new table has nothing to announce until a
// cell differs from this start.
BoardAccessible::BoardAccessible(BoardView* board)
    : QAccessibleWidget(board, QAccessible::Table), mAnnounced(kCellCount)
{
    for (int i = 0; i < kCellCount; ++i)
        mAnnounced[static_cast<std::size_t>(i)] = nameState(i);
}

BoardAccessible::~BoardAccessible()
{
    // Cells have no object whose end would tell Qt to delete them.
    for (const QAccessible::Id id : mCells)
        if (id)
            QAccessible::deleteAccessibleInterface(id);
    if (mOffBoard)
        QAccessible::deleteAccessibleInterface(mOffBoard);
}

void BoardAccessible::install()
{
    // The initialiser of a local static runs on the first call only, so later calls install
    // nothing.
    static const bool installed = [] {
        QAccessible::installFactory(boardFactory);
        return true;
    }();
    Q_UNUSED(installed);
}

int BoardAccessible::cellInterfaces() { return gCellInterfaces; }

// The query makes the table if the board has none yet, so activity is checked first to spare that
// work. The cast gives null if Qt answers with another kind of interface.
BoardAccessible* BoardAccessible::listening(BoardView* board)
{
    if (!QAccessible::isActive())
        return nullptr;
    return dynamic_cast<BoardAccessible*>(QAccessible::queryAccessibleInterface(board));
}

void BoardAccessible::announceCursor(BoardView* board)
{
    BoardAccessible* table = listening(board);
    if (!table)
        return;
    QAccessibleEvent event(table->cell(board->cursor()), QAccessible::Focus);
    QAccessible::updateAccessibility(&event);
}

void BoardAccessible::announceNames(BoardView* board, const QRect& cells)
{
    // QRect's right() and bottom() are the last column and row inside, hence <= in the loops.
    // Columns 80 to 90, for example, are cut to 80 to 84 on the 85-column board.
    const QRect box = cells & QRect(0, 0, kColumns, kRows);
    BoardAccessible* table = box.isEmpty() ? nullptr : listening(board);
    if (!table)
        return;
    std::vector<int> renamed;
    for (int row = box.top(); row <= box.bottom(); ++row) {
        for (int column = box.left(); column <= box.right(); ++column) {
            const int index = indexOf(row, column);
            std::uint8_t& announced = table->mAnnounced[static_cast<std::size_t>(index)];
            const std::uint8_t now = table->nameState(index);
            if (now != announced) {
                // Recorded before any event goes out, whichever way it is sent below, so the same
                // change is not found again next time.
                announced = now;
                renamed.push_back(index);
            }
        }
    }
    // Single events need an interface for each cell, which cell() would have to make; past the
    // limit one reset of the table stands for them all. Exactly at the limit the cells are still
    // told singly.
    if (renamed.size() > std::size_t(kMostNameChanges)) {
        renameAll(board);
        return;
    }
    for (const int index : renamed) {
        QAccessibleEvent event(table->cell(index), QAccessible::NameChanged);
        QAccessible::updateAccessibility(&event);
    }
}

// Makes no cell and leaves mAnnounced alone; announceNames() has updated its record before it
// calls this.
void BoardAccessible::renameAll(BoardView* board)
{
    if (!listening(board))
        return;
    QAccessibleTableModelChangeEvent reset(board, QAccessibleTableModelChangeEvent::ModelReset);
    QAccessible::updateAccessibility(&reset);
}

void BoardAccessible::announceSelection(BoardView* board)
{
    if (BoardAccessible* table = listening(board)) {
        QAccessibleEvent event(table, QAccessible::SelectionWithin);
        QAccessible::updateAccessibility(&event);
    }
}

int BoardAccessible::selectedCellCount() const
{
    const std::optional<CellBox>& box = board()->selection();
    return box ? box->rows() * box->columns() : 0;
}

// Both edges of the box belong to it: rows 2 to 4 and columns 10 to 11 give six cells, row by row.
// Asking for them makes the interfaces that do not exist yet.
QList<QAccessibleInterface*> BoardAccessible::selectedCells() const
{
    QList<QAccessibleInterface*> cells;
    if (const std::optional<CellBox>& box = board()->selection())
        for (int row = box->top; row <= box->bottom; ++row)
            for (int column = box->left; column <= box->right; ++column)
                cells.append(cell(indexOf(row, column)));
    return cells;
}

// The cast holds because the constructor takes nothing but a BoardView.
BoardView* BoardAccessible::board() const { return static_cast<BoardView*>(widget()); }

std::uint8_t BoardAccessible::nameState(int index) const
{
    // The kind must stay below 4 to leave the route its own bit: kind 1 is stored as 1 off the
    // route and as 5 on it.
    return static_cast<std::uint8_t>(static_cast<int>(board()->kindAt(index)) | (board()->onRoute(index) ? 4 : 0));
}

QAccessibleInterface* BoardAccessible::cell(int index) const
{
    if (!isCellIndex(index) || !board())
        return nullptr;
    // Sized once for all cells and not resized afterwards, so the reference to the id below stays
    // good while the new interface is registered.
    if (mCells.empty())
        mCells.assign(kCellCount, 0);
    QAccessible::Id& id = mCells[static_cast<std::size_t>(index)];
    // An id whose interface Qt has deleted finds null here; a new cell is then made and its id
    // replaces the old one.
    if (QAccessibleInterface* made = id ? QAccessible::accessibleInterface(id) : nullptr)
        return made;
    auto* made = new CellAccessible(board(), index);
    id = QAccessible::registerAccessibleInterface(made);
    return made;
}

QAccessible::State BoardAccessible::state() const
{
    // Not a tab stop, yet the keyboard's place on the board.
    QAccessible::State state = QAccessibleWidget::state();
    state.focusable = true;
    return state;
}

int BoardAccessible::childCount() const { return kCellCount; }

QAccessibleInterface* BoardAccessible::child(int index) const { return cell(index); }

// The inverse of child(). Null, a foreign interface or a cell of another board gives -1, and so
// does the off-board cell, whose index is -1.
int BoardAccessible::indexOfChild(const QAccessibleInterface* child) const
{
    const auto* cell = dynamic_cast<const CellAccessible*>(child);
    return cell && cell->board() == board() ? cell->index() : -1;
}

QAccessibleInterface* BoardAccessible::childAt(int x, int y) const
{
    const int index = board()->cellAt(board()->mapFromGlobal(QPointF(x, y)));
    // A point outside the cells gets null here, not the off-board cell that cellAt() hands out.
    return index >= 0 ? cell(index) : nullptr;
}

QAccessibleInterface* BoardAccessible::focusChild() const
{
    return board()->hasFocus() ? cell(board()->cursor()) : nullptr;
}

void* BoardAccessible::interface_cast(QAccessible::InterfaceType type)
{
    if (type == QAccessible::TableInterface)
        return static_cast<QAccessibleTableInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
}

QAccessibleInterface* BoardAccessible::offBoard() const
{
    if (QAccessibleInterface* made = mOffBoard ? QAccessible::accessibleInterface(mOffBoard) : nullptr)
        return made;
    auto* made = new CellAccessible(board(), -1);
    mOffBoard = QAccessible::registerAccessibleInterface(made);
    return made;
}

QAccessibleInterface* BoardAccessible::cellAt(int row, int column) const
{
    // Checked before indexOf(), since a row or column off the board could otherwise combine into
    // the index of a different cell.
    if (row < 0 || row >= kRows || column < 0 || column >= kColumns)
        return offBoard();
    return cell(indexOf(row, column));
}

// Compared before adding one: an index may be any int, INT_MAX included.
QString BoardAccessible::columnDescription(int column) const
{
    // Counted from one for the listener: column 0 is "Spalte 1", column 84 "Spalte 85", and column
    // 85 gets an empty text.
    return column >= 0 && column < kColumns ? u"Spalte %1"_s.arg(column + 1) : QString();
}

QString BoardAccessible::rowDescription(int row) const
{
    return row >= 0 && row < kRows ? u"Zeile %1"_s.arg(row + 1) : QString();
}

int BoardAccessible::columnCount() const { return kColumns; }

int BoardAccessible::rowCount() const { return kRows; }

} // namespace irrgarten
