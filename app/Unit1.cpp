#include "Unit1.h"

#include "Announcer.h"
#include "DialogUi.h"
#include "LateAltFilter.h"
#include "Maze.h"
#include "MazeDialogs.h"
#include "PictureFile.h"
#include "Counted.h"
#include "Figures.h"
#include "Printing.h"
#include "Route.h"
#include "Shell.h"
#include "ui_Unit1.h"
#include "Zoom.h"

#include <QActionGroup>
#include <QApplication>
#include <QScrollArea>
#include <QScrollBar>
#include <QButtonGroup>
#include <QClipboard>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPrinter>
#include <QRandomGenerator>
#include <QScreen>
#include <QShowEvent>
#include <QSlider>
#include <QTimer>
#include <QUrl>
#include <QWindow>

#include <cmath>
#include <exception>
#include <stdexcept>
#include <optional>
#include <utility>

using namespace Qt::StringLiterals;

namespace irrgarten {

namespace {

/// The window frame's top-left corner on the screen.
constexpr QPoint kPlace{188, 192};

/// How long the status lines wait after being set before a move of the pointer sets them
/// again: two frames at 60 Hz.
constexpr int kStatusPauseMs = 30;

/// A small sans serif of 11 pixels, the size the layout's captions were made for.
QFont layoutFont()
{
    QFont font(u"Liberation Sans"_s);
    font.setFamilies({u"Liberation Sans"_s, u"Arial"_s, u"Nimbus Sans"_s, u"DejaVu Sans"_s});
    font.setPixelSize(11);
    return font;
}

QButtonGroup* exclusiveGroup(QObject* owner, std::initializer_list<QAbstractButton*> buttons)
{
    auto* group = new QButtonGroup(owner);
    group->setExclusive(true);
    int id = 0;
    for (QAbstractButton* button : buttons)
        group->addButton(button, id++);
    return group;
}

// Some platforms' key schemes define no keys for Save As and Quit; Linux desktops agree on these.
QList<QKeySequence> standardKeys(QKeySequence::StandardKey key, const QString& fallback)
{
    QList<QKeySequence> keys = QKeySequence::keyBindings(key);
    if (keys.isEmpty())
        keys << QKeySequence(fallback);
    return keys;
}

void showValue(QLabel* label, const QSlider* slider)
{
    label->setText(QString::number(slider->value()));
    label->adjustSize();
}

/// The one local file a drag carries, or none: several files, or what is not a local file,
/// are not taken.
std::optional<QString> draggedFile(const QMimeData* data)
{
    if (!data || !data->hasUrls())
        return std::nullopt;
    const QList<QUrl> urls = data->urls();
    if (urls.size() != 1 || !urls.front().isLocalFile() || urls.front().toLocalFile().isEmpty())
        return std::nullopt;
    return urls.front().toLocalFile();
}

/// Takes a drag of one local file as a copy: a file manager deletes the original of a move.
bool acceptAsCopy(QDropEvent* event)
{
    if (!draggedFile(event->mimeData()) || !(event->possibleActions() & Qt::CopyAction)) {
        event->ignore();
        return false;
    }
    event->setDropAction(Qt::CopyAction);
    event->accept();
    return true;
}

/// Clears an exclusive group's choice, which a click cannot do.
void clearChoice(QButtonGroup* group)
{
    QAbstractButton* checked = group->checkedButton();
    if (!checked)
        return;
    group->setExclusive(false);
    checked->setChecked(false);
    group->setExclusive(true);
}

/// The block of cells on the clipboard, or none. Its length is looked at first: whatever the
/// clipboard holds, megabytes of it are refused at once.
std::optional<CellBlock> clipboardBlock()
{
    const QString text = QGuiApplication::clipboard()->text();
    if (text.isEmpty() || text.size() > static_cast<qsizetype>(kMostBlockBytes))
        return std::nullopt;
    return parseBlock(text.toStdString());
}

/// A history command's menu text, naming the step it would undo or redo.
QString undoText(const QString& command, const std::string& step)
{
    if (step.empty())
        return command;
    return command + u": "_s + QString::fromStdString(step).replace(u'&', u"&&"_s);
}

/// What a screen reader says after undo or redo: the command and the step it undid or redid.
QString stepText(const QString& done, const std::string& step)
{
    return step.empty() ? done : done + u": "_s + QString::fromStdString(step);
}

/// What a click with this tool is called in the undo menu.
QString clickStep(Tool tool)
{
    switch (tool) {
    case ToolPath: return u"Weg zeichnen"_s;
    case ToolWall: return u"Mauer zeichnen"_s;
    case ToolStart: return u"Start setzen"_s;
    case ToolGoal: return u"Ziel setzen"_s;
    case ToolNone: break;
    }
    return {};
}

/// Why a picture of this kind must not replace what stands at path (a file of another kind,
/// a map above all, or one that cannot be read to tell), or none.
std::optional<QString> pictureRefusal(const std::string& path, PictureKind kind)
{
    const QString kindName = QString::fromUtf8(pictureKindName(kind));
    switch (const PictureSlot slot = pictureSlot(path, kind); slot.state) {
    case PictureSlot::Free: return std::nullopt;
    case PictureSlot::Unreadable:
        return QString::fromUtf8(unreadableSlotText(kind)) + u": "_s + causeText(slot.error);
    case PictureSlot::Taken: break;
    }
    return u"Die Datei ist kein "_s + kindName + u"; ein Bild ersetzt nur eine leere Datei oder eine seiner Art"_s;
}

} // namespace

TForm1::TForm1(FileUi* ui, QWidget* parent)
    : QMainWindow(parent), mUi(std::make_unique<Ui::TForm1>())
{
    // Set before the controls exist, so they are not laid out with another font first.
    setFont(layoutFont());
    mUi->setupUi(this);
    // Made after the controls, so that it outlives the board that paints it.
    mDisplay = new BoardDisplay(this);
    // The title stays empty; assistive technology still needs the window's name.
    setAccessibleName(u"Irrgarten"_s);
    setUpPanel();
    // The client area is exactly the panel; the window manager adds its frame around it.
    mClientSize = mUi->Panel1->minimumSize() + QSize(0, menuBar()->sizeHint().height());
    placeOnScreen(QMargins());

    setUpToolArea();
    setUpBoard();
    setUpFileCommands(ui);
    setUpMapCommands();
    setUpUndo();
    setUpView();
    setUpAreas();
    FormCreate();
}

void TForm1::setUpPanel()
{
    for (QWidget* box : {mUi->GroupBox1, mUi->GroupBox2, mUi->GroupBox3}) {
        QPalette palette = box->palette();
        palette.setColor(QPalette::Window, Qt::white);
        box->setPalette(palette);
    }
    // Fixed at the form's sizes: a new text then asks no layout of its parent, which a line
    // that changes with every move of the pointer would otherwise do each time.
    for (QLabel* line : {mUi->StatusCell, mUi->StatusTool, mUi->StatusSave, mUi->StatusChanged})
        line->setFixedSize(line->size());
}

void TForm1::setUpToolArea()
{
    auto& f = *mUi;
    for (QLabel* label : {f.Label1, f.Label2, f.Label3, f.Label4})
        label->adjustSize();
    mToolGroup = exclusiveGroup(this, {f.RadioGroup1Item0, f.RadioGroup1Item1, f.RadioGroup1Item2, f.RadioGroup1Item3});
    mModeGroup = exclusiveGroup(this, {f.RadioGroup2Item0, f.RadioGroup2Item1});
    mAreaGroup = exclusiveGroup(this, {f.RadioGroup3Item0, f.RadioGroup3Item1, f.RadioGroup3Item2,
                                       f.RadioGroup3Item3, f.RadioGroup3Item4});
    connect(mToolGroup, &QButtonGroup::idToggled, this, [this](int, bool checked) {
        if (checked)
            RadioGroup1Click();
    });
    // Through the guard, since a change of mode ends a sweep's undo step. A mode and an area
    // tool exclude each other: one way of drawing at a time.
    connect(mModeGroup, &QButtonGroup::idToggled, this, [this](int, bool checked) {
        if (checked)
            guarded([this] {
                clearChoice(mAreaGroup);
                updateGesture();
                updateRadioFocus();
            });
    });
    connect(mAreaGroup, &QButtonGroup::idToggled, this, [this](int, bool checked) {
        if (checked)
            RadioGroup3Click();
    });
    connect(f.Button1, &QPushButton::clicked, this, &TForm1::Button1Click);
    connect(f.Button2, &QPushButton::clicked, this, &TForm1::Button2Click);
    connect(f.Button3, &QPushButton::clicked, this, &TForm1::Button3Click);
    connect(f.Button4, &QPushButton::clicked, this, &TForm1::Button4Click);
    connect(f.Button5, &QPushButton::clicked, this, &TForm1::Button5Click);
    connect(f.TrackBar1, &QSlider::valueChanged, this, &TForm1::TrackBar1Change);
    connect(f.TrackBar2, &QSlider::valueChanged, this, &TForm1::TrackBar2Change);
    connect(f.TrackBar3, &QSlider::valueChanged, this, &TForm1::TrackBar3Change);
    connect(f.TrackBar4, &QSlider::valueChanged, this, &TForm1::TrackBar4Change);
}

void TForm1::setUpBoard()
{
    mUi->Board->setDisplay(mDisplay);
    connect(mUi->Board, &BoardView::cursorPlaced, this, &TForm1::scrollToCell);
    connect(mUi->Board, &BoardView::zoomAsked, this, [this](int size, QPointF anchor) { zoomTo(size, anchor); });
    connect(mUi->Board, &BoardView::cellClicked, this, &TForm1::Label1Click);
    connect(mUi->Board, &BoardView::cellMoved, this, &TForm1::Label1MouseMove);
    connect(mUi->Board, &BoardView::cursorEntered, this, [this](int cell) { moveOver(cell, Recording::KeyMove); });
    connect(mUi->Board, &BoardView::letterPressed, this, &TForm1::chooseByLetter);
    connect(mUi->Board, &BoardView::cellsLeft, this, &TForm1::endSweep);
    mStatusPause = new QTimer(this);
    mStatusPause->setSingleShot(true);
    mStatusPause->setInterval(kStatusPauseMs);
    connect(mStatusPause, &QTimer::timeout, this, [this] {
        if (std::exchange(mStatusPending, false))
            updateStatusSoon();
    });
    connect(mUi->Board, &BoardView::pointedChanged, this, [this](int, bool byPointer) {
        if (byPointer)
            updateStatusSoon();
        else
            updateStatus();
    });
}

// Tab reaches a radio group only once something in it is chosen, so without a mouse the first
// tool could not be chosen at all: on the board the tools' and modes' first letters choose
// them, as a click on the button would.
void TForm1::chooseByLetter(int key)
{
    auto& f = *mUi;
    // The letter, its button, and the word a screen reader says before the choice it makes.
    struct Choice {
        int letter;
        QRadioButton* button;
        QString said;
    };
    const QString tool = u"Werkzeug"_s, mode = u"Modus"_s;
    const Choice choices[] = {
        {Qt::Key_W, f.RadioGroup1Item0, tool}, {Qt::Key_M, f.RadioGroup1Item1, tool},
        {Qt::Key_S, f.RadioGroup1Item2, tool}, {Qt::Key_Z, f.RadioGroup1Item3, tool},
        {Qt::Key_E, f.RadioGroup2Item0, mode}, {Qt::Key_D, f.RadioGroup2Item1, mode},
        {Qt::Key_L, f.RadioGroup3Item0, mode}, {Qt::Key_R, f.RadioGroup3Item1, mode},
        {Qt::Key_H, f.RadioGroup3Item2, mode}, {Qt::Key_F, f.RadioGroup3Item3, mode},
        {Qt::Key_A, f.RadioGroup3Item4, mode},
    };
    for (const Choice& choice : choices) {
        if (choice.letter != key)
            continue;
        choice.button->click(); // a greyed-out button takes no click
        // What is chosen now, which for a locked mode is not what the letter asked for.
        const QButtonGroup* group = choice.button->group();
        const QAbstractButton* chosen = group ? group->checkedButton() : choice.button;
        announce(this, choice.said + u": "_s + (chosen ? chosen->text() : choice.button->text()));
    }
}

void TForm1::setUpFileCommands(FileUi* ui)
{
    mDialogs = std::make_unique<DialogUi>(this);
    mDialogs->setBeforeBox([this] { mUi->Board->refresh(); });
    mFileUi = ui ? ui : mDialogs.get();
    mFiles = std::make_unique<FileCommands>(*mFileUi);
    setAcceptDrops(true);
    auto& f = *mUi;
    // The desktop's standard keys; the menu shows them beside the items.
    f.ffnen1->setShortcut(QKeySequence::Open);
    f.Speichern1->setShortcut(QKeySequence::Save);
    f.Speichernunter1->setShortcuts(standardKeys(QKeySequence::SaveAs, u"Ctrl+Shift+S"_s));
    f.Beenden1->setShortcuts(standardKeys(QKeySequence::Quit, u"Ctrl+Q"_s));
    connect(f.ffnen1, &QAction::triggered, this, &TForm1::ffnen1Click);
    connect(f.Speichern1, &QAction::triggered, this, &TForm1::Speichern1Click);
    connect(f.Speichernunter1, &QAction::triggered, this, &TForm1::Speichernunter1Click);
    connect(f.Beenden1, &QAction::triggered, this, &TForm1::Beenden1Click);
}

void TForm1::setUpMapCommands()
{
    auto& f = *mUi;
    connect(f.zurcksetzen1, &QAction::triggered, this, &TForm1::zurcksetzen1Click);
    connect(f.Wegprfen1, &QAction::triggered, this, &TForm1::Wegprfen1Click);
    connect(f.Weganzeigen1, &QAction::toggled, this, &TForm1::Weganzeigen1Click);
    connect(f.Entfernungenanzeigen1, &QAction::toggled, this, &TForm1::Entfernungenanzeigen1Click);
    connect(f.Irrgartenerzeugen1, &QAction::triggered, this, &TForm1::Irrgartenerzeugen1Click);
    connect(f.AlsBildspeichern1, &QAction::triggered, this, &TForm1::AlsBildspeichern1Click);
    connect(f.BrettmitTastaturbedienen1, &QAction::triggered, this, &TForm1::BrettmitTastaturbedienen1Click);
    mPrintUi = mDialogs.get();
    mMapUi = mDialogs.get();
    f.Drucken1->setShortcuts(standardKeys(QKeySequence::Print, u"Ctrl+P"_s));
    connect(f.Drucken1, &QAction::triggered, this, &TForm1::Drucken1Click);
}

namespace {

/// The board's accessible description: how it is used, then what its colours mean in each
/// screen palette, which a screen reader's user may want to tell a sighted helper.
QString boardDescription(PaletteName name)
{
    const QString usage = u"85 mal 85 Felder. F6 bringt die Tastatur aufs Brett, Escape wieder fort. "
                          u"Pfeiltasten: ein Feld weiter, Pos1 und Ende: Zeilenanfang und -ende, Bild auf und ab: "
                          u"10 Zeilen, F7: zum Start, F8: zum Ziel. Leertaste oder Eingabe: das Feld mit dem "
                          u"Werkzeug setzen; im Modus Dauerfärben setzen es schon die Pfeiltasten. Buchstaben: "
                          u"W Weg, M Mauer, S Start, Z Ziel wählen das Werkzeug, E Einzelfeld, D Dauerfärben, "
                          u"L Linie, R Rechteck, H Rahmen, F Füllen, A Auswahl den Modus. Farben: "_s;
    switch (name) {
    case PaletteName::ColourBlind: return usage + u"weiß Weg, schwarz Mauer, lila Start, blau Ziel."_s;
    case PaletteName::HighContrast: return usage + u"schwarz Weg, weiß Mauer, rosa Start, türkis Ziel."_s;
    case PaletteName::Standard:
    case PaletteName::BlackWhite: break;
    }
    return usage + u"grün Weg, rot Mauer, lila Start, blau Ziel."_s;
}

} // namespace

void TForm1::setUpView()
{
    auto& f = *mUi;
    // Both keys for "Vergrößern": Strg++ where + is a key of its own, Strg+= where it is not.
    f.Vergrern1->setShortcuts({QKeySequence(u"Ctrl++"_s), QKeySequence(u"Ctrl+="_s)});
    f.Verkleinern1->setShortcut(QKeySequence(u"Ctrl+-"_s));
    f.Originalgre1->setShortcut(QKeySequence(u"Ctrl+0"_s));
    connect(f.Vergrern1, &QAction::triggered, this, &TForm1::Vergrern1Click);
    connect(f.Verkleinern1, &QAction::triggered, this, &TForm1::Verkleinern1Click);
    connect(f.Originalgre1, &QAction::triggered, this, &TForm1::Originalgre1Click);
    connect(f.GanzesBrettzeigen1, &QAction::triggered, this, &TForm1::GanzesBrettzeigen1Click);
    auto* colours = new QActionGroup(this);
    colours->setExclusive(true);
    for (QAction* action : colourActions())
        colours->addAction(action);
    connect(colours, &QActionGroup::triggered, this, [this](QAction* action) {
        guarded([this, action] { mDisplay->setColours(coloursOf(action)); });
    });
    connect(mDisplay, &BoardDisplay::coloursChanged, this, &TForm1::showColours);
    showColours(mDisplay->colours());
    updateZoomActions();
    connect(mDisplay, &BoardDisplay::cellSizeChanged, this, [this] {
        updateZoomActions();
        if (mRememberView)
            writeViewSettings(mDisplay->viewSettings());
    });
    connect(mDisplay, &BoardDisplay::overlaysChanged, this, [this] {
        mUi->Weganzeigen1->setChecked(mDisplay->overlays().route);
        mUi->Entfernungenanzeigen1->setChecked(mDisplay->overlays().distances);
    });
}

void TForm1::rememberView()
{
    // Applied before remembering starts, so that reading writes nothing back.
    const ViewSettings view = readViewSettings();
    mDisplay->setColours(view.colours);
    // From the board's first cell, as the window always starts.
    zoomTo(view.cellSize, QPointF(0, 0));
    mRememberView = true;
}

std::array<QAction*, 3> TForm1::colourActions() const
{
    return {mUi->Wievorgegeben1, mUi->FrFarbfehlsichtige1, mUi->HoherKontrast1};
}

PaletteName TForm1::coloursOf(const QAction* action) const
{
    const std::array<QAction*, 3> actions = colourActions();
    constexpr std::array names{PaletteName::Standard, PaletteName::ColourBlind, PaletteName::HighContrast};
    for (std::size_t i = 0; i < actions.size(); ++i)
        if (actions[i] == action)
            return names[i];
    return PaletteName::Standard;
}

void TForm1::showColours(PaletteName name)
{
    mUi->Board->setAccessibleDescription(boardDescription(name));
    for (QAction* action : colourActions())
        action->setChecked(coloursOf(action) == name);
    if (mRememberView)
        writeViewSettings(mDisplay->viewSettings());
}

void TForm1::zoomTo(int size, std::optional<QPointF> anchor)
{
    if (!isZoomSize(size) || size == mDisplay->cellSize())
        return;
    BoardView* board = mUi->Board;
    QScrollArea* area = mUi->BoardArea;
    // Where the anchor is in the area's viewport now, and where on the board it is, in cells.
    // Without one: the cursor's cell while the board has the focus, else the middle of what shows.
    const bool followCursor = !anchor && board->hasFocus();
    const QPoint shown = area->viewport()->rect().center();
    const QPointF middle = board->mapFrom(area->viewport(), shown);
    const QPointF before = anchor.value_or(followCursor ? QPointF(board->cellRect(board->cursor()).center()) : middle);
    const QPointF inViewport = board->mapTo(area->viewport(), before.toPoint());
    const QPointF inCells = before / mDisplay->cellSize();
    mDisplay->setCellSize(size);
    // The area shows or hides its scroll bars through a queued call once their ranges change:
    // made now, so that the scrolling below sees the viewport it will have.
    QCoreApplication::sendPostedEvents(area, QEvent::MetaCall);
    const QPointF after = inCells * size;
    area->horizontalScrollBar()->setValue(qRound(after.x() - inViewport.x()));
    area->verticalScrollBar()->setValue(qRound(after.y() - inViewport.y()));
    if (followCursor)
        scrollToCell(board->cursor());
}

// Innermost first: the board's own area brings the cell into its viewport, then the window's
// panel brings that place into the window.
void TForm1::scrollToCell(int cell)
{
    BoardView* board = mUi->Board;
    const QRect rect = board->cellRect(cell);
    for (QScrollArea* area : {mUi->BoardArea, mUi->ScrollArea}) {
        const QPoint centre = board->mapTo(area->widget(), rect.center());
        area->ensureVisible(centre.x(), centre.y(), rect.width(), rect.height());
    }
}

void TForm1::updateZoomActions()
{
    const int size = mDisplay->cellSize();
    mUi->Vergrern1->setEnabled(size < kZoomSizes.back());
    mUi->Verkleinern1->setEnabled(size > kZoomSizes.front());
}

void TForm1::Vergrern1Click()
{
    guarded([this] { zoomTo(zoomedIn(mDisplay->cellSize())); });
    announceZoom();
}

void TForm1::Verkleinern1Click()
{
    guarded([this] { zoomTo(zoomedOut(mDisplay->cellSize())); });
    announceZoom();
}

void TForm1::Originalgre1Click()
{
    guarded([this] { zoomTo(kCellSize); });
    announceZoom();
}

// Someone who zooms by keys may also listen: the size reached, also where it stays at an end.
void TForm1::announceZoom()
{
    announce(this, u"Feldgröße: %1 Pixel"_s.arg(mDisplay->cellSize()));
}

// What the window shows of the board's area: the part of it inside the panel's viewport. At
// the size chosen the whole board fits into that; the panel then scrolls to show all of it.
void TForm1::GanzesBrettzeigen1Click()
{
    guarded([this] {
        auto& f = *mUi;
        QWidget* viewport = f.ScrollArea->viewport();
        const QRect shown = QRect(f.BoardArea->mapTo(viewport, QPoint(0, 0)), f.BoardArea->size()) & viewport->rect();
        zoomTo(fittingCellSize(shown.width(), shown.height()));
        f.BoardArea->horizontalScrollBar()->setValue(0);
        f.BoardArea->verticalScrollBar()->setValue(0);
        f.ScrollArea->ensureWidgetVisible(f.Board, 0, 0);
    });
    announceZoom();
}

void TForm1::setUpUndo()
{
    auto& f = *mUi;
    // Bound explicitly: Qt's key scheme for Redo differs between desktops, some offering only one.
    f.Rckgngig1->setShortcut(QKeySequence(u"Ctrl+Z"_s));
    f.Wiederholen1->setShortcuts({QKeySequence(u"Ctrl+Shift+Z"_s), QKeySequence(u"Ctrl+Y"_s)});
    connect(f.Rckgngig1, &QAction::triggered, this, &TForm1::Rckgngig1Click);
    connect(f.Wiederholen1, &QAction::triggered, this, &TForm1::Wiederholen1Click);
    // A key ends a sweep's step. Keys reach the focused control or a shortcut, never the
    // window: watched before either.
    qApp->installEventFilter(this);
    qApp->installEventFilter(new LateAltFilter(this));
}

void TForm1::setUpAreas()
{
    auto& f = *mUi;
    connect(f.Board, &BoardView::shapeDrawn, this, &TForm1::drawShape);
    connect(mDisplay, &BoardDisplay::selectionChanged, this, &TForm1::updateAreaActions);
    connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this, &TForm1::updateAreaActions);
    connect(f.Ausschneiden1, &QAction::triggered, this, &TForm1::Ausschneiden1Click);
    connect(f.Kopieren1, &QAction::triggered, this, &TForm1::Kopieren1Click);
    connect(f.Einfgen1, &QAction::triggered, this, &TForm1::Einfgen1Click);
    connect(f.Auswahllschen1, &QAction::triggered, this, &TForm1::Auswahllschen1Click);
    connect(f.Allesauswhlen1, &QAction::triggered, this, &TForm1::Allesauswhlen1Click);
    // Asked once the event loop runs: on X11 the clipboard's owner is another program, and
    // asking it what it holds must not hold up the window's first paint.
    QTimer::singleShot(0, this, &TForm1::updateAreaActions);
}

// The board's signals run handlers on this window's members, which are gone before the board:
// its last focus-out and leave must not reach them.
TForm1::~TForm1() { mUi->Board->disconnect(this); }

// The window is fitted onto its screen when it is made, without a frame, so that it is created
// where it belongs; and once more as soon as the frame around it is known, so that the title
// bar and the borders lie on the screen too. Offscreen and on Wayland the frame is known when
// the window is first shown. An X11 window manager frames the window only after it is mapped,
// and Qt sends no event when it sets _NET_FRAME_EXTENTS: so the frame is looked for on every
// move and resize and by a timer, a bounded number of times; without a window manager none
// comes and nothing changes. Only that once: later, where the window goes and how large it is
// (moved, maximized, a new frame theme) is the user's business.
namespace {
constexpr int kFrameCheckMs = 50;
constexpr int kFrameChecks = 40; // 2 s: a window manager frames a new window well before that

/// The frame around the window once it is known. X11 reports nonsense (negative margins) while
/// the window manager is still reparenting the window.
std::optional<QMargins> knownFrame(const QWidget* window)
{
    const QWindow* handle = window->windowHandle();
    if (!handle)
        return std::nullopt;
    const QMargins frame = handle->frameMargins();
    if (frame.isNull() || frame.left() < 0 || frame.top() < 0 || frame.right() < 0 || frame.bottom() < 0)
        return std::nullopt;
    return frame;
}
} // namespace

void TForm1::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    if (mPlacement != Placement::NotShown || event->spontaneous())
        return;
    mPlacement = Placement::AwaitingFrame;
    mFrameChecks = kFrameChecks;
    checkFrame();
    if (mPlacement == Placement::Done)
        return;
    auto* timer = new QTimer(this);
    connect(timer, &QTimer::timeout, this, [this, timer] {
        checkFrame();
        if (mPlacement == Placement::Done)
            timer->deleteLater();
    });
    timer->start(kFrameCheckMs);
}

void TForm1::moveEvent(QMoveEvent* event)
{
    QMainWindow::moveEvent(event);
    checkFrame();
}

void TForm1::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    checkFrame();
}

void TForm1::checkFrame()
{
    if (mPlacement != Placement::AwaitingFrame)
        return;
    const std::optional<QMargins> frame = knownFrame(this);
    if (!frame && --mFrameChecks > 0)
        return;
    mPlacement = Placement::Done;
    if (frame && !(windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)))
        placeOnScreen(*frame);
}

// The place and size asked for where the whole frame fits the screen's free area; otherwise
// moved up and left, then shrunk, so that the scroll bars reach every cell.
void TForm1::placeOnScreen(const QMargins& frame)
{
    const QScreen* screen = QGuiApplication::screenAt(kPlace);
    if (!screen)
        screen = this->screen();
    QRect available = screen->availableGeometry();
    // At a fractional scale factor Qt rounds the frame and the window's place to whole logical
    // pixels, each up to half a device pixel off: one pixel of room keeps the frame's edges on
    // the screen.
    if (const qreal scale = screen->devicePixelRatio(); scale != std::floor(scale))
        available -= QMargins(1, 1, 1, 1);
    const QRect fitted = fitOnScreen(QRect(kPlace, mClientSize.grownBy(frame)), available);
    // The client rectangle, not move(): the widget's own idea of its frame may still be the
    // one from before the window manager framed it.
    setGeometry(fitted - frame);
}

int TForm1::RadioGroup1ItemIndex() const { return mToolGroup->checkedId(); }
int TForm1::RadioGroup2ItemIndex() const { return mModeGroup->checkedId(); }
// The groups' ids are the items' indices, -1 with nothing selected: exactly the enums' values.
Tool TForm1::tool() const { return static_cast<Tool>(RadioGroup1ItemIndex()); }
Mode TForm1::mode() const { return static_cast<Mode>(RadioGroup2ItemIndex()); }
int TForm1::RadioGroup3ItemIndex() const { return mAreaGroup->checkedId(); }
AreaTool TForm1::areaTool() const { return static_cast<AreaTool>(RadioGroup3ItemIndex()); }

void TForm1::guarded(const std::function<void()>& work, const QString& step)
{
    run(work, Recording::Step, step);
}

void TForm1::nameStep(const QString& step)
{
    mSteps.history().nameOpenStep(step.toStdString());
}

namespace {

/// Runs work, turning any error it raises into its message: no exception may reach Qt.
std::optional<QString> failureOf(const std::function<void()>& work)
{
    try {
        work();
    } catch (const std::exception& error) {
        return QString::fromUtf8(error.what());
    } catch (...) {
        return u"Unbekannter Fehler"_s;
    }
    return std::nullopt;
}

} // namespace

void TForm1::run(const std::function<void()>& work, Recording recording, const QString& step)
{
    // Any other work of its own, and undo and redo, end a drag unfinished: a shape drawn later
    // would be drawn on a board changed under it (a map opened, a paste, a step undone) or
    // belong to no step.
    if ((recording == Recording::Step || recording == Recording::None) && !mSteps.busy())
        mUi->Board->cancelGesture();
    mSteps.start(mGrid, recording, step.toStdString());
    const std::optional<QString> failure = failureOf(work);
    if (mSteps.finish(mGrid))
        updateUndoActions();
    // What the handler changed before it failed stays, and shows before the error box does.
    mUi->Board->refresh();
    if (recording == Recording::PointerMove)
        updateStatusSoon();
    else
        updateStatus();
    if (failure)
        mFileUi->showError(*failure);
}

void TForm1::endSweep()
{
    mSteps.endSweep(mGrid);
    updateUndoActions();
    updateStatus();
}

void TForm1::updateUndoActions()
{
    const StepRecorder::Menu menu = mSteps.menu(mGrid);
    mUi->Rckgngig1->setEnabled(menu.canUndo);
    mUi->Rckgngig1->setText(undoText(u"&Rückgängig"_s, menu.undoLabel));
    mUi->Wiederholen1->setEnabled(menu.canRedo);
    mUi->Wiederholen1->setText(undoText(u"&Wiederholen"_s, menu.redoLabel));
    mSweepChanged = menu.sweepChanged;
}

namespace {

/// The checked button's caption, or `none`.
QString checkedCaption(const QButtonGroup* group, const QString& none)
{
    const QAbstractButton* button = group->checkedButton();
    return button ? button->text() : none;
}

} // namespace

void TForm1::updateStatusSoon()
{
    if (mStatusPause->isActive()) {
        mStatusPending = true;
        return;
    }
    updateStatus();
    mStatusPause->start();
}

void TForm1::updateStatus()
{
    mStatusPending = false;
    auto& f = *mUi;
    const int cell = f.Board->pointed();
    f.StatusCell->setText(cell < 0 ? u"Feld: keines"_s
                                   : QString::fromUtf8(cellStatusText(cell, mGrid.kind(cell), mDisplay->shown().steps(cell))));
    f.StatusTool->setText(u"Werkzeug: "_s + checkedCaption(mToolGroup, u"keines"_s) + u", Modus: "_s
                          + checkedCaption(mModeGroup, checkedCaption(mAreaGroup, u"keiner"_s)));
    // The name alone, as the example of the file dialogs; the whole path in the tooltip.
    const QString& target = mFiles->CurrentFileName();
    f.StatusSave->setText(target.isEmpty() ? u"Speichern fragt nach einem Namen"_s
                                           : u"Speichern schreibt nach: "_s + QFileInfo(target).fileName());
    f.StatusSave->setToolTip(target);
    // Undo back to the step last saved or opened reads unchanged again.
    const bool changed = mSweepChanged || mSteps.history().mark() != mSavedMark;
    f.StatusChanged->setText(changed ? u"Brett: geändert"_s : u"Brett: unverändert"_s);
}

void TForm1::markSaved()
{
    mSavedMark = mSteps.history().mark();
    mSweepChanged = false;
    updateStatus();
}

bool TForm1::eventFilter(QObject* watched, QEvent* event)
{
    // Escape ends a drag wherever the focus is; a menu opening ends it too, since the release
    // goes to the menu.
    if (event->type() == QEvent::KeyPress && mUi->Board->dragging()
        && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        mUi->Board->cancelGesture();
        announce(this, u"Verworfen"_s);
        return true;
    }
    if (event->type() == QEvent::Show && qobject_cast<QMenu*>(watched))
        mUi->Board->cancelGesture();
    if (event->type() == QEvent::KeyPress && mSteps.history().isOpen()
        && !(mUi->Board->hasFocus() && BoardView::isSweepKey(*static_cast<QKeyEvent*>(event))))
        endSweep();
    return QMainWindow::eventFilter(watched, event);
}

void TForm1::FormCreate()
{
    guarded([this] {
        mGrid = Grid{};
        mUi->Board->setGrid(&mGrid);
    });
}

void TForm1::Label1Click(int cell)
{
    if (areaTool() == AreaFill) {
        fillAt(cell);
        return;
    }
    guarded([&] { clickCell(mGrid, tool(), mode(), cell); }, clickStep(tool()));
    // The key's click: the focus stays on the cell, so only this says what it has become.
    if (mUi->Board->hasFocus() && mUi->Board->cursor() == cell)
        announce(this, mUi->Board->cellName(cell));
}

void TForm1::Label1MouseMove(int cell)
{
    moveOver(cell, Recording::PointerMove);
}

void TForm1::moveOver(int cell, Recording recording)
{
    // A sweep is named after its tool as the form captions it; only the painting tools sweep.
    const QString step =
        paintedKind(tool()) ? u"Dauerfärben (%1)"_s.arg(mToolGroup->checkedButton()->text()) : QString();
    run([&] { moveOverCell(mGrid, tool(), mode(), cell); }, recording, step);
}

void TForm1::RadioGroup1Click()
{
    guarded([this] {
        const bool locked = locksSingleCellMode(tool());
        if (locked)
            mUi->RadioGroup2Item0->setChecked(true);
        mUi->RadioGroup2->setEnabled(!locked);
        mUi->RadioGroup3->setEnabled(!locked);
        updateGesture();
        updateRadioFocus();
    });
}

void TForm1::RadioGroup3Click()
{
    guarded([this] {
        clearChoice(mModeGroup);
        updateGesture();
        updateRadioFocus();
    });
}

void TForm1::updateGesture()
{
    const AreaTool area = areaTool();
    if (area == AreaSelect)
        mUi->Board->setGesture(BoardView::Gesture::Select);
    else if (const std::optional<Shape> shape = shapeOf(area))
        mUi->Board->setGesture(BoardView::Gesture::Shape, *shape, paintedKind(tool()));
    else
        mUi->Board->setGesture(BoardView::Gesture::Click);
}

void TForm1::drawShape(int a, int b)
{
    const std::optional<Shape> shape = shapeOf(areaTool());
    const std::optional<CellKind> kind = paintedKind(tool());
    if (shape && kind)
        changeArea(mAreaGroup->checkedButton()->text(), *kind, [&] { paintCells(mGrid, shapeCells(*shape, a, b), *kind); });
}

void TForm1::fillAt(int cell)
{
    if (const std::optional<CellKind> kind = paintedKind(tool()))
        changeArea(mAreaGroup->checkedButton()->text(), *kind, [&] { fillRegion(mGrid, cell, *kind); });
}

void TForm1::changeArea(const QString& step, CellKind kind, const std::function<void()>& work)
{
    // Every cell an area changes becomes this kind, so the count of that kind tells how many.
    const int before = mGrid.count(kind);
    guarded(work, step);
    const int changed = mGrid.count(kind) - before;
    announce(this, step + u": "_s
                       + (changed == 0 ? u"nichts geändert"_s
                                       : QString::fromUtf8(counted(changed, kCellWord)) + u' ' + QString::fromUtf8(kindName(kind))));
}

void TForm1::updateAreaActions()
{
    auto& f = *mUi;
    const std::optional<CellBox>& selection = mDisplay->selection();
    for (QAction* action : {f.Ausschneiden1, f.Kopieren1, f.Auswahllschen1})
        action->setEnabled(selection.has_value());
    f.Allesauswhlen1->setEnabled(selection != CellBox::board());
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    f.Einfgen1->setEnabled(data && data->hasText());
}

void TForm1::copySelection()
{
    if (const std::optional<CellBox>& selection = mDisplay->selection())
        QGuiApplication::clipboard()->setText(QString::fromLatin1(blockText(mGrid, *selection)));
}

void TForm1::Kopieren1Click()
{
    guarded([this] { copySelection(); });
    if (const std::optional<CellBox>& selection = mUi->Board->selection())
        announce(this, u"Kopiert: "_s + QString::fromUtf8(counted(selection->rows() * selection->columns(), kCellWord)));
}

void TForm1::Ausschneiden1Click()
{
    changeArea(u"Ausschneiden"_s, CellKind::Path, [this] {
        copySelection();
        if (const std::optional<CellBox>& selection = mDisplay->selection())
            clearBox(mGrid, *selection);
    });
}

void TForm1::Auswahllschen1Click()
{
    changeArea(u"Auswahl löschen"_s, CellKind::Path, [this] {
        if (const std::optional<CellBox>& selection = mDisplay->selection())
            clearBox(mGrid, *selection);
    });
}

void TForm1::Einfgen1Click()
{
    bool pasted = false;
    guarded([&] {
        const std::optional<CellBlock> block = clipboardBlock();
        if (!block) {
            mFileUi->showError(u"Die Zwischenablage hält keinen Ausschnitt einer Karte"_s);
            return;
        }
        const std::optional<CellBox>& selection = mDisplay->selection();
        const int topLeft = selection ? indexOf(selection->top, selection->left) : mUi->Board->cursor();
        mDisplay->setSelection(pasteBlock(mGrid, *block, topLeft));
        pasted = true;
    }, u"Einfügen"_s);
    if (pasted)
        announceBoard(u"Eingefügt"_s);
}

void TForm1::Allesauswhlen1Click()
{
    guarded([this] { mDisplay->setSelection(CellBox::board()); });
}

// A radio group is one tab stop, at its selected item; with nothing selected it is none.
void TForm1::updateRadioFocus()
{
    for (QButtonGroup* group : {mToolGroup, mModeGroup, mAreaGroup})
        for (QAbstractButton* button : group->buttons())
            button->setFocusPolicy(button->isChecked() ? Qt::StrongFocus : Qt::ClickFocus);
}

void TForm1::Button1Click()
{
    guarded([this] { PlaceRandomStart(mGrid, mRandom); }, u"Start zufällig setzen"_s);
    announce(this, mGrid.StartIndex() >= 0 && mGrid.kind(mGrid.StartIndex()) == CellKind::Start
                       ? u"Start: "_s + QString::fromUtf8(placeText(mGrid.StartIndex()))
                       : u"Kein Weg frei für den Start"_s);
}

void TForm1::Button2Click()
{
    guarded([this] { PlaceRandomGoal(mGrid, mRandom); }, u"Ziel zufällig setzen"_s);
    announce(this, mGrid.GoalIndex() >= 0 && mGrid.kind(mGrid.GoalIndex()) == CellKind::Goal
                       ? u"Ziel: "_s + QString::fromUtf8(placeText(mGrid.GoalIndex()))
                       : u"Kein Weg frei für das Ziel"_s);
}

void TForm1::Button3Click()
{
    guarded([this] { ScatterWalls(mGrid, mRandom, mUi->TrackBar1->value()); }, u"Mauern verstreuen"_s);
    announceWalls(u"Mauern verstreut"_s);
}

void TForm1::Button4Click()
{
    guarded([this] { ScatterOpenings(mGrid, mRandom, mUi->TrackBar2->value()); }, u"Öffnungen verstreuen"_s);
    announceWalls(u"Öffnungen verstreut"_s);
}

void TForm1::Button5Click()
{
    guarded([this] { DrawWallLines(mGrid, mRandom, mUi->TrackBar3->value(), mUi->TrackBar4->value()); },
            u"Mauerlinien ziehen"_s);
    announceWalls(u"Mauerlinien gezogen"_s);
}

void TForm1::announceWalls(const QString& what)
{
    announce(this, what + u": %1 Mauern"_s.arg(mGrid.count(CellKind::Wall)));
}

void TForm1::TrackBar1Change()
{
    guarded([this] { showValue(mUi->Label1, mUi->TrackBar1); });
}

void TForm1::TrackBar2Change()
{
    guarded([this] { showValue(mUi->Label2, mUi->TrackBar2); });
}

void TForm1::TrackBar3Change()
{
    guarded([this] { showValue(mUi->Label3, mUi->TrackBar3); });
}

void TForm1::TrackBar4Change()
{
    guarded([this] { showValue(mUi->Label4, mUi->TrackBar4); });
}

void TForm1::ffnen1Click()
{
    bool opened = false;
    guarded([&] { opened = mFiles->open(mGrid); }, u"Öffnen"_s);
    if (opened) {
        markSaved();
        announceBoard(u"Karte geöffnet"_s);
    }
}

void TForm1::openFile(const QString& fileName)
{
    // Not cleaned: "link/.." is not where the kernel goes for a link to a folder.
    const QString chosen = QDir::current().absoluteFilePath(fileName);
    mDialogs->offerOpenFile(chosen);
    bool opened = false;
    guarded([&] { opened = mFiles->openFile(mGrid, chosen); }, u"Öffnen"_s);
    if (opened) {
        markSaved();
        announceBoard(u"Karte geöffnet"_s);
    }
}

void TForm1::dragEnterEvent(QDragEnterEvent* event)
{
    acceptAsCopy(event);
}

void TForm1::dropEvent(QDropEvent* event)
{
    if (!acceptAsCopy(event))
        return;
    // Opened once the drop is done: an error box inside the drop would keep the file manager
    // waiting for its answer.
    QTimer::singleShot(0, this, [this, fileName = *draggedFile(event->mimeData())] { openFile(fileName); });
}

void TForm1::Speichern1Click()
{
    bool saved = false;
    guarded([&] { saved = mFiles->save(mGrid); });
    if (saved)
        markSaved();
}

void TForm1::Speichernunter1Click()
{
    bool saved = false;
    guarded([&] { saved = mFiles->saveAs(mGrid); });
    if (saved)
        markSaved();
}

void TForm1::Beenden1Click()
{
    guarded([this] { close(); });
}

void TForm1::zurcksetzen1Click()
{
    guarded([this] { mGrid.reset(); }, u"zurücksetzen"_s);
    announce(this, u"Zurückgesetzt: alle Felder Weg"_s);
}

// Undo and redo end a sweep like any command but are no steps themselves; they change the
// board only, never the files or the remembered file name.
void TForm1::Rckgngig1Click()
{
    const std::string step = mSteps.menu(mGrid).undoLabel;
    run([this] { mSteps.history().undo(mGrid); }, Recording::None, {});
    announce(this, stepText(u"Rückgängig"_s, step));
}

void TForm1::Wiederholen1Click()
{
    const std::string step = mSteps.menu(mGrid).redoLabel;
    run([this] { mSteps.history().redo(mGrid); }, Recording::None, {});
    announce(this, stepText(u"Wiederholt"_s, step));
}

void TForm1::Wegprfen1Click()
{
    guarded([this] { mMapUi->showRouteCheck(routeCheckText(mGrid)); });
}

void TForm1::Weganzeigen1Click()
{
    guarded([this] {
        mDisplay->setOverlays(mGrid, {.route = mUi->Weganzeigen1->isChecked(), .distances = mDisplay->overlays().distances});
    });
    if (!mDisplay->overlays().route)
        announce(this, u"Weg ausgeblendet"_s);
    else if (mDisplay->shown().route().empty())
        announce(this, u"Weg angezeigt: kein Weg zwischen Start und Ziel"_s);
    else
        announce(this, u"Weg angezeigt: %1 Felder zwischen Start und Ziel"_s.arg(mDisplay->shown().route().size()));
}

void TForm1::Entfernungenanzeigen1Click()
{
    guarded([this] {
        mDisplay->setOverlays(mGrid, {.route = mDisplay->overlays().route, .distances = mUi->Entfernungenanzeigen1->isChecked()});
    });
    announce(this, mDisplay->overlays().distances
                       ? u"Entfernungen angezeigt: jedes Feld nennt seine Schritte vom Start"_s
                       : u"Entfernungen ausgeblendet"_s);
}

void TForm1::Irrgartenerzeugen1Click()
{
    bool made = false;
    guarded([&] {
        // A new seed each time, from the system's source: the random tools' own sequence goes on
        // untouched, and the seed shown lets the user make the same maze again.
        // The kind of maze stays as last chosen, for the rest of the run. The selection stays
        // too, so the same box can be made again with another seed.
        if (const std::optional<MazeRequest> request =
                mMapUi->askMaze(QRandomGenerator::system()->generate(), mMazeOptions, mMazeSize,
                                {mUi->Board->selection(), mMazeInSelection})) {
            mMazeOptions = request->options;
            mMazeSize = request->size;
            mMazeInSelection = request->inSelection.has_value();
            generateMaze(mGrid, request->seed, request->options, request->box(), request->outside());
            made = true;
        }
    }, u"Irrgarten erzeugen"_s);
    if (made)
        announceBoard(u"Irrgarten erzeugt"_s);
}

void TForm1::announceBoard(const QString& what)
{
    announce(this, what + u": "_s + QString::fromUtf8(endsText(mGrid)));
}

void TForm1::BrettmitTastaturbedienen1Click()
{
    guarded([this] { mUi->Board->takeKeyboardFocus(); });
}

void TForm1::AlsBildspeichern1Click()
{
    guarded([this] {
        const std::optional<QString> fileName = mMapUi->choosePictureFile();
        if (!fileName)
            return;
        // The picture shows the board as it is shown, with the overlays that are on, in the
        // colours it is shown in, but at the board's own size whatever the zoom.
        const std::string path = QFile::encodeName(*fileName).toStdString();
        const PictureKind kind = pictureKindOf(path);
        const std::string picture =
            encodePicture(kind, mDisplay->shown().look(), kBoardWidth, paletteOf(mDisplay->colours()));
        if (picture.empty()) {
            mFileUi->showError(u"Das Bild kann nicht als "_s + QString::fromUtf8(pictureKindName(kind)) + u" kodiert werden"_s,
                               QString::fromStdString(encodingFailureText(kind)));
            return;
        }
        mFiles->saveCopy(*fileName, picture, pictureRefusal(path, kind));
    });
}

void TForm1::Drucken1Click()
{
    guarded([this] {
        // The maze as the map holds it, then, while it is shown, the same maze with its route
        // alone: the distances are a view of the screen, not of the maze on paper.
        std::vector<BoardLook> pages{boardLook(mGrid, {})};
        if (mDisplay->overlays().route)
            pages.push_back(boardLook(mGrid, {.route = true}));
        if (!mPrinter) {
            mPrinter = std::make_unique<QPrinter>(QPrinter::HighResolution);
            mPrinter->setDocName(u"Irrgarten"_s);
        }
        if (!mPrintUi->setUpPrinter(*mPrinter, static_cast<int>(pages.size())))
            return;
        if (const std::optional<SaveFailure> failure =
                printPages(*mPrinter, pages, printPalette(*mPrinter, mDisplay->colours())))
            mFileUi->showError(failure->message, failure->cause);
    });
}

} // namespace irrgarten
