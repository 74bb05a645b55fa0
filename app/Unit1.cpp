#include "Unit1.h"

#include "BoardPicture.h"
#include "DialogUi.h"
#include "MapText.h"
#include "Maze.h"
#include "MazeDialogs.h"
#include "Shell.h"
#include "ui_Unit1.h"

#include <QButtonGroup>
#include <QGuiApplication>
#include <QLabel>
#include <QMenuBar>
#include <QRandomGenerator>
#include <QScreen>
#include <QShowEvent>
#include <QSlider>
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
    connect(mModeGroup, &QButtonGroup::idToggled, this, [this](int, bool checked) {
        if (checked)
            updateRadioFocus();
    });

    connect(f.Board, &BoardView::cellClicked, this, &TForm1::Label1Click);
    connect(f.Board, &BoardView::cellMoved, this, &TForm1::Label1MouseMove);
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

void TForm1::guarded(const std::function<void()>& work)
{
    std::optional<QString> failure;
    try {
        work();
    } catch (const std::exception& error) {
        failure = QString::fromUtf8(error.what());
    } catch (...) {
        failure = u"Unbekannter Fehler"_s;
    }
    // What the handler changed before it failed stays, and shows before the error box does.
    mUi->Board->refresh();
    if (failure)
        mFileUi->showError(*failure);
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
    guarded([&] { clickCell(mGrid, tool(), mode(), cell); });
}

void TForm1::Label1MouseMove(int cell)
{
    guarded([&] { moveOverCell(mGrid, tool(), mode(), cell); });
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
    guarded([this] { PlaceRandomStart(mGrid, mRandom); });
}

void TForm1::Button2Click()
{
    guarded([this] { PlaceRandomGoal(mGrid, mRandom); });
}

void TForm1::Button3Click()
{
    guarded([this] { ScatterWalls(mGrid, mRandom, mUi->TrackBar1->value()); });
}

void TForm1::Button4Click()
{
    guarded([this] { ScatterOpenings(mGrid, mRandom, mUi->TrackBar2->value()); });
}

void TForm1::Button5Click()
{
    guarded([this] { DrawWallLines(mGrid, mRandom, mUi->TrackBar3->value(), mUi->TrackBar4->value()); });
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
    guarded([this] { mFiles->open(mGrid); });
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
    guarded([this] { mGrid.reset(); });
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
