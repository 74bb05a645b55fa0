#include "Unit1.h"

#include "BoardPicture.h"
#include "DialogUi.h"
#include "MapText.h"
#include "Maze.h"
#include "MazeDialogs.h"
#include "Shell.h"
#include "ui_Unit1.h"

#include <QApplication>
#include <QButtonGroup>
#include <QDir>
#include <QDropEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QMenuBar>
#include <QMimeData>
#include <QRandomGenerator>
#include <QScreen>
#include <QShowEvent>
#include <QSlider>
#include <QTimer>
#include <QUrl>
#include <QWindow>

#include <exception>
#include <stdexcept>
#include <optional>

using namespace irrgarten;
using namespace Qt::StringLiterals;

namespace {

/// The window frame's top-left corner on the screen.
constexpr QPoint kPlace{188, 192};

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

/// A history command's menu text, naming the step it would undo or redo.
QString undoText(const QString& command, const std::string& step)
{
    if (step.empty())
        return command;
    return command + u": "_s + QString::fromStdString(step).replace(u'&', u"&&"_s);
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

} // namespace

TForm1::TForm1(FileUi* ui, QWidget* parent)
    : QMainWindow(parent), mUi(std::make_unique<Ui::TForm1>())
{
    // A small sans serif of 11 pixels, the size the layout's captions were made for. Set
    // before the controls exist, so they are not laid out with another font first.
    QFont font(u"Liberation Sans"_s);
    font.setFamilies({u"Liberation Sans"_s, u"Arial"_s, u"Nimbus Sans"_s, u"DejaVu Sans"_s});
    font.setPixelSize(11);
    setFont(font);
    mUi->setupUi(this);
    setAcceptDrops(true);
    mDialogs = std::make_unique<DialogUi>(this);
    mFileUi = ui ? ui : mDialogs.get();
    mFiles = std::make_unique<FileCommands>(*mFileUi);

    for (QWidget* box : {mUi->GroupBox1, mUi->GroupBox2, mUi->GroupBox3}) {
        QPalette palette = box->palette();
        palette.setColor(QPalette::Window, Qt::white);
        box->setPalette(palette);
    }
    // The client area is exactly the panel; the window manager adds its frame around it.
    mClientSize = mUi->Panel1->minimumSize() + QSize(0, menuBar()->sizeHint().height());
    resize(mClientSize);
    move(kPlace);

    auto& f = *mUi;
    for (QLabel* label : {f.Label1, f.Label2, f.Label3, f.Label4})
        label->adjustSize();
    mToolGroup = exclusiveGroup(this, {f.RadioGroup1Item0, f.RadioGroup1Item1, f.RadioGroup1Item2, f.RadioGroup1Item3});
    mModeGroup = exclusiveGroup(this, {f.RadioGroup2Item0, f.RadioGroup2Item1});
    connect(mToolGroup, &QButtonGroup::idToggled, this, [this](int, bool checked) {
        if (checked)
            RadioGroup1Click();
    });
    // Through the guard, since a change of mode ends a sweep's undo step.
    connect(mModeGroup, &QButtonGroup::idToggled, this, [this](int, bool checked) {
        if (checked)
            guarded([this] { updateRadioFocus(); });
    });

    connect(f.Board, &BoardView::cellClicked, this, &TForm1::Label1Click);
    connect(f.Board, &BoardView::cellMoved, this, &TForm1::Label1MouseMove);
    // Runs nothing but ends the sweep, as any other guarded work would.
    connect(f.Board, &BoardView::cellsLeft, this, [this] { run([] {}, Recording::None, {}); });
    connect(f.Button1, &QPushButton::clicked, this, &TForm1::Button1Click);
    connect(f.Button2, &QPushButton::clicked, this, &TForm1::Button2Click);
    connect(f.Button3, &QPushButton::clicked, this, &TForm1::Button3Click);
    connect(f.Button4, &QPushButton::clicked, this, &TForm1::Button4Click);
    connect(f.Button5, &QPushButton::clicked, this, &TForm1::Button5Click);
    connect(f.TrackBar1, &QSlider::valueChanged, this, &TForm1::TrackBar1Change);
    connect(f.TrackBar2, &QSlider::valueChanged, this, &TForm1::TrackBar2Change);
    connect(f.TrackBar3, &QSlider::valueChanged, this, &TForm1::TrackBar3Change);
    connect(f.TrackBar4, &QSlider::valueChanged, this, &TForm1::TrackBar4Change);
    // The desktop's standard keys; the menu shows them beside the items.
    f.ffnen1->setShortcut(QKeySequence::Open);
    f.Speichern1->setShortcut(QKeySequence::Save);
    f.Speichernunter1->setShortcuts(standardKeys(QKeySequence::SaveAs, u"Ctrl+Shift+S"_s));
    f.Beenden1->setShortcuts(standardKeys(QKeySequence::Quit, u"Ctrl+Q"_s));
    connect(f.ffnen1, &QAction::triggered, this, &TForm1::ffnen1Click);
    connect(f.Speichern1, &QAction::triggered, this, &TForm1::Speichern1Click);
    connect(f.Speichernunter1, &QAction::triggered, this, &TForm1::Speichernunter1Click);
    connect(f.Beenden1, &QAction::triggered, this, &TForm1::Beenden1Click);
    connect(f.zurcksetzen1, &QAction::triggered, this, &TForm1::zurcksetzen1Click);
    // Bound explicitly: Qt's key scheme for Redo differs between desktops, some offering only one.
    f.Rckgngig1->setShortcut(QKeySequence(u"Ctrl+Z"_s));
    f.Wiederholen1->setShortcuts({QKeySequence(u"Ctrl+Shift+Z"_s), QKeySequence(u"Ctrl+Y"_s)});
    connect(f.Rckgngig1, &QAction::triggered, this, &TForm1::Rckgngig1Click);
    connect(f.Wiederholen1, &QAction::triggered, this, &TForm1::Wiederholen1Click);
    // Keys reach the focused control or a shortcut, never the window: watched before either.
    qApp->installEventFilter(this);
    connect(f.Wegprfen1, &QAction::triggered, this, &TForm1::Wegprfen1Click);
    connect(f.Weganzeigen1, &QAction::toggled, this, &TForm1::Weganzeigen1Click);
    connect(f.Irrgartenerzeugen1, &QAction::triggered, this, &TForm1::Irrgartenerzeugen1Click);
    connect(f.AlsBildspeichern1, &QAction::triggered, this, &TForm1::AlsBildspeichern1Click);

    FormCreate();
}

TForm1::~TForm1() = default;

// Placed when first shown, when the platform knows the frame it draws around the window.
void TForm1::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    if (!mPlaced && !event->spontaneous()) {
        mPlaced = true;
        placeOnScreen();
    }
}

// A window manager tells its frame only once it has framed the window: placed again then,
// once, so the frame too lies on the screen.
void TForm1::moveEvent(QMoveEvent* event)
{
    QMainWindow::moveEvent(event);
    // Only that once: later frame changes (maximizing, a new theme) are the user's business.
    if (mPlaced && !mPlacedWithFrame && windowHandle() && windowHandle()->frameMargins() != QMargins()
        && !(windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)))
        placeOnScreen();
}

// The place and size asked for where they fit the screen's free area; otherwise moved up and
// left, then shrunk, so that the scroll bars reach every cell.
void TForm1::placeOnScreen()
{
    const QMargins frame = windowHandle() ? windowHandle()->frameMargins() : QMargins();
    mPlacedWithFrame = frame != QMargins();
    const QScreen* screen = QGuiApplication::screenAt(kPlace);
    if (!screen)
        screen = this->screen();
    const QRect fitted = fitOnScreen(QRect(kPlace, mClientSize.grownBy(frame)), screen->availableGeometry());
    resize(fitted.size().shrunkBy(frame));
    move(fitted.topLeft());
}

int TForm1::RadioGroup1ItemIndex() const { return mToolGroup->checkedId(); }
int TForm1::RadioGroup2ItemIndex() const { return mModeGroup->checkedId(); }
// The groups' ids are the items' indices, -1 with nothing selected: exactly the enums' values.
Tool TForm1::tool() const { return static_cast<Tool>(RadioGroup1ItemIndex()); }
Mode TForm1::mode() const { return static_cast<Mode>(RadioGroup2ItemIndex()); }

void TForm1::guarded(const std::function<void()>& work, const QString& step)
{
    run(work, Recording::Step, step);
}

void TForm1::nameStep(const QString& step)
{
    mHistory.nameOpenStep(step.toStdString());
}

void TForm1::run(const std::function<void()>& work, Recording recording, const QString& step)
{
    const bool outermost = mGuardDepth == 0;
    if (outermost) {
        // Only the moves of a sweep add to an open step; anything else ends it first.
        if (recording != Recording::SweepMove)
            mHistory.commit(mGrid);
        if (recording != Recording::None)
            mHistory.begin(mGrid, step.toStdString());
    } else if (!step.isEmpty()) {
        nameStep(step);
    }
    std::optional<QString> failure;
    ++mGuardDepth;
    try {
        work();
    } catch (const std::exception& error) {
        failure = QString::fromUtf8(error.what());
    } catch (...) {
        failure = u"Unbekannter Fehler"_s;
    }
    --mGuardDepth;
    if (outermost) {
        // What failed halfway is a step too, so that it can be taken back.
        if (recording == Recording::Step)
            mHistory.commit(mGrid);
        updateUndoActions();
    }
    // What the handler changed before it failed stays, and shows before the error box does.
    mUi->Board->refresh();
    if (failure)
        mFileUi->showError(*failure);
}

void TForm1::updateUndoActions()
{
    // A sweep still going on is undone as a whole, and redoing would first end it, dropping
    // what could be redone.
    const bool sweeping = mHistory.openStepChanged(mGrid);
    const bool canUndo = sweeping || mHistory.canUndo();
    const bool canRedo = !sweeping && mHistory.canRedo();
    mUi->Rckgngig1->setEnabled(canUndo);
    mUi->Rckgngig1->setText(undoText(u"&Rückgängig"_s, sweeping ? mHistory.openLabel() : mHistory.undoLabel()));
    mUi->Wiederholen1->setEnabled(canRedo);
    mUi->Wiederholen1->setText(undoText(u"&Wiederholen"_s, canRedo ? mHistory.redoLabel() : std::string()));
}

bool TForm1::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && mGuardDepth == 0 && mHistory.isOpen())
        run([] {}, Recording::None, {});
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
    guarded([&] { clickCell(mGrid, tool(), mode(), cell); }, clickStep(tool()));
}

void TForm1::Label1MouseMove(int cell)
{
    const std::optional<CellKind> painted = paintedKind(tool());
    const QString step = painted ? u"Dauerfärben (%1)"_s.arg(QString::fromUtf8(toolItem(*painted))) : QString();
    run([&] { moveOverCell(mGrid, tool(), mode(), cell); }, Recording::SweepMove, step);
}

void TForm1::RadioGroup1Click()
{
    guarded([this] {
        const bool locked = locksSingleCellMode(tool());
        if (locked)
            mUi->RadioGroup2Item0->setChecked(true);
        mUi->RadioGroup2->setEnabled(!locked);
        updateRadioFocus();
    });
}

// A radio group is one tab stop, at its selected item; with nothing selected it is none.
void TForm1::updateRadioFocus()
{
    for (QButtonGroup* group : {mToolGroup, mModeGroup})
        for (QAbstractButton* button : group->buttons())
            button->setFocusPolicy(button->isChecked() ? Qt::StrongFocus : Qt::ClickFocus);
}

void TForm1::Button1Click()
{
    guarded([this] { PlaceRandomStart(mGrid, mRandom); }, u"Start zufällig setzen"_s);
}

void TForm1::Button2Click()
{
    guarded([this] { PlaceRandomGoal(mGrid, mRandom); }, u"Ziel zufällig setzen"_s);
}

void TForm1::Button3Click()
{
    guarded([this] { ScatterWalls(mGrid, mRandom, mUi->TrackBar1->value()); }, u"Mauern verstreuen"_s);
}

void TForm1::Button4Click()
{
    guarded([this] { ScatterOpenings(mGrid, mRandom, mUi->TrackBar2->value()); }, u"Öffnungen verstreuen"_s);
}

void TForm1::Button5Click()
{
    guarded([this] { DrawWallLines(mGrid, mRandom, mUi->TrackBar3->value(), mUi->TrackBar4->value()); },
            u"Mauerlinien ziehen"_s);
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
    guarded([this] { mFiles->open(mGrid); }, u"Öffnen"_s);
}

void TForm1::openFile(const QString& fileName)
{
    // Not cleaned: "link/.." is not where the kernel goes for a link to a folder.
    const QString chosen = QDir::current().absoluteFilePath(fileName);
    if (mDialogs)
        mDialogs->offerOpenFile(chosen);
    guarded([&] { mFiles->openFile(mGrid, chosen); }, u"Öffnen"_s);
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
    guarded([this] { mFiles->save(mGrid); });
}

void TForm1::Speichernunter1Click()
{
    guarded([this] { mFiles->saveAs(mGrid); });
}

void TForm1::Beenden1Click()
{
    guarded([this] { close(); });
}

void TForm1::zurcksetzen1Click()
{
    guarded([this] { mGrid.reset(); }, u"zurücksetzen"_s);
}

// Undo and redo end a sweep like any command but are no steps themselves; they change the
// board only, never the files or the remembered file name.
void TForm1::Rckgngig1Click()
{
    run([this] { mHistory.undo(mGrid); }, Recording::None, {});
}

void TForm1::Wiederholen1Click()
{
    run([this] { mHistory.redo(mGrid); }, Recording::None, {});
}

void TForm1::Wegprfen1Click()
{
    guarded([this] { showInformationBox(this, routeCheckText(mGrid)); });
}

void TForm1::Weganzeigen1Click()
{
    guarded([this] { mUi->Board->setRouteShown(mUi->Weganzeigen1->isChecked()); });
}

void TForm1::Irrgartenerzeugen1Click()
{
    guarded([this] {
        // A new seed each time, from the system's source: the random tools' own sequence goes on
        // untouched, and the seed shown lets the user make the same maze again.
        if (const std::optional<std::uint32_t> seed = askSeed(this, QRandomGenerator::system()->generate()))
            generateMaze(mGrid, *seed);
    });
}

void TForm1::AlsBildspeichern1Click()
{
    guarded([this] {
        const std::optional<QString> fileName = mDialogs->choosePictureFile();
        if (!fileName)
            return;
        // The picture shows the board as it is shown, the route included while it is on.
        const std::string png = boardPng(mGrid, kCellSize, mUi->Board->routeCells());
        if (png.empty())
            throw std::runtime_error("Das Bild kann nicht als PNG kodiert werden");
        mFiles->saveCopy(*fileName, png);
    });
}
