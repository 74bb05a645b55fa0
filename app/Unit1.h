#pragma once

#include "Areas.h"
#include "BoardDisplay.h"
#include "FileCommands.h"
#include "Grid.h"
#include "StepRecorder.h"
#include "Maze.h"
#include "MazeDialogs.h"
#include "MouseEditing.h"
#include "RandomTools.h"
#include "ViewSettings.h"

#include <QMainWindow>
#include <QPointF>

#include <array>
#include <functional>
#include <memory>
#include <optional>

class QAction;
class QButtonGroup;
class QTimer;
class QPrinter;

namespace irrgarten {

class DialogUi;
class PrintUi;
namespace Ui {
class TForm1;
}

/// The one main window. It owns the controls of its form, the board, the random state and
/// the file commands. Each handler reads the controls it needs, calls one core operation and
/// lets the board repaint the cells that changed; a failure inside a handler shows the error
/// box and leaves the window usable. Its place and size are set in the constructor, not in
/// the form, since they depend on the menu bar; it is fitted onto its screen then, and again,
/// frame included, once the frame around it is known.
///
/// Texts of this program that look like mistakes and are kept on purpose (users and their
/// notes know them by these words; do not "fix" them):
///
/// | where                        | text / look                                  |
/// |------------------------------|----------------------------------------------|
/// | overwrite question           | "Übershreiben?" (without the c)              |
/// | `Button4`                    | captioned "Button3", like `Button3` above it |
/// | `Button5`                    | captioned "Button5"                          |
/// | the two radio groups         | captioned "RadioGroup1" and "RadioGroup2"    |
/// | `Panel1`                     | captioned "Panel1"                           |
/// | value labels `Label1`…`Label4` | sized to their text, so "1000" runs into its slider |
class TForm1 : public QMainWindow {
    Q_OBJECT

public:
    /// `ui` replaces the real dialogs (tests); by default the window uses its own.
    explicit TForm1(FileUi* ui = nullptr, QWidget* parent = nullptr);
    ~TForm1() override;

    Grid& grid() { return mGrid; }
    RandomState& random() { return mRandom; }
    const FileCommands& fileCommands() const { return *mFiles; }
    Ui::TForm1& form() { return *mUi; }

    /// The selected items of the radio groups, -1 for none: the tool, the painting mode and
    /// the area tool ("Flächen"); at most one of the last two is selected.
    int RadioGroup1ItemIndex() const;
    int RadioGroup2ItemIndex() const;
    int RadioGroup3ItemIndex() const;

    /// Runs a handler's work: an error is shown in the error box instead of escaping into the
    /// event loop, and whatever cells changed are repainted either way.
    ///
    /// Undo comes with it: whatever the work changes on the board (cells, `StartIndex`,
    /// `GoalIndex`), however it does so, becomes one step of "Rückgängig", also when the work
    /// fails halfway; work that changes nothing adds no step. A new way of changing the board
    /// therefore needs no undo code of its own, only to run in here:
    ///
    ///     guarded([this] { generateMaze(mGrid, seed); }, u"Irrgarten erzeugen"_s);
    ///
    /// `step` names the step in the menu, in German ("Rückgängig: Irrgarten erzeugen");
    /// nameStep() names it from inside the work, once the work knows what it did. Work run
    /// from inside other guarded work belongs to the outer step. Only the moves of one sweep
    /// share a step: the pointer's (Label1MouseMove), or the cursor's arrow keys on the board;
    /// any other guarded work, any other key, the pointer leaving the board and the board
    /// losing the focus end that sweep, and so does a move of the other kind.
    void guarded(const std::function<void()>& work, const QString& step = {});
    /// Names the step that the running guarded work records; the last name given wins. Outside
    /// guarded work it does nothing.
    void nameStep(const QString& step);

    /// Shows the board as the user's settings remember it (readViewSettings), and from now on
    /// writes the zoom and the colours there whenever they change. The program does this at
    /// start-up; a window that is not asked keeps to the defaults and writes nothing.
    void rememberView();

    /// What the window shows of the board: overlays, palette, zoom, selection.
    BoardDisplay& display() { return *mDisplay; }
    /// Shows the cells at that size (one of kZoomSizes; others are ignored), resizing the board.
    /// The point `anchor` (the board's coordinates before) stays where it is in the board's
    /// scroll area as far as its scroll bars reach; by default the cursor's cell while the board
    /// has the focus (which is then scrolled into view), else the centre of what shows.
    void zoomTo(int size, std::optional<QPointF> anchor = std::nullopt);

    /// `ui` replaces the print dialog (tests); by default the window uses its own.
    void setPrintUi(PrintUi* ui) { mPrintUi = ui; }
    /// `ui` replaces the "Map" menu's dialogs (tests); by default the window uses its own.
    void setMapUi(MapUi* ui) { mMapUi = ui; }

    /// The undo steps recorded so far.
    const History& history() const { return mSteps.history(); }

    /// "Öffnen" with fileName chosen, as the map handed to the program or dropped on the
    /// window: made absolute as the open dialog returns names, then the same checks and error
    /// box, and the open dialog offers that name next time. CurrentFileName stays as it is.
    void openFile(const QString& fileName);

public slots:
    void FormCreate();
    void Label1Click(int cell);
    void Label1MouseMove(int cell);
    void RadioGroup1Click();
    void Button1Click();
    void Button2Click();
    void Button3Click();
    void Button4Click();
    void Button5Click();
    void TrackBar1Change();
    void TrackBar2Change();
    void TrackBar3Change();
    void TrackBar4Change();
    void ffnen1Click();
    void Speichern1Click();
    void Speichernunter1Click();
    void Beenden1Click();
    void zurcksetzen1Click();
    void Rckgngig1Click();
    void Wiederholen1Click();
    void Wegprfen1Click();
    void Weganzeigen1Click();
    void Entfernungenanzeigen1Click();
    void Irrgartenerzeugen1Click();
    void AlsBildspeichern1Click();
    void BrettmitTastaturbedienen1Click();
    void Drucken1Click();
    void Vergrern1Click();
    void Verkleinern1Click();
    void Originalgre1Click();
    void GanzesBrettzeigen1Click();
    void RadioGroup3Click();
    void Ausschneiden1Click();
    void Kopieren1Click();
    void Einfgen1Click();
    void Auswahllschen1Click();
    void Allesauswhlen1Click();

protected:
    /// A key pressed anywhere in the program ends a sweep's undo step, except an arrow key that
    /// goes on painting on the board.
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    /// One local file may be dropped on the window; it is opened as by openFile.
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    /// How guarded work is recorded: as a step of its own, as a move of a sweep that goes on
    /// until other work runs (the pointer's or the keyboard cursor's), or not at all (undo and
    /// redo themselves).
    using Recording = StepRecorder::Work;
    /// Runs work of a handler: as one undo step of its kind, catching any error it raises to
    /// show it in the error box, and repainting what it changed.
    void run(const std::function<void()>& work, Recording recording, const QString& step);
    /// Closes a sweep going on and shows what undo and redo can do now.
    void endSweep();
    /// A movement over a cell, by the pointer or by the cursor's arrow keys: Label1MouseMove's work.
    void moveOver(int cell, Recording recording);
    /// A letter on the board: W, M, S, Z choose the tool, E, D the mode, L, R, H, F, A the
    /// area tool.
    void chooseByLetter(int key);
    /// A shape drawn on the board from a to b with the area tool chosen: one step named after it.
    void drawShape(int a, int b);
    /// Füllen at a cell: one step.
    void fillAt(int cell);
    /// Runs an area's work as one step named `step`, then says how many cells it made `kind`:
    /// "Rechteck: 12 Felder Mauer".
    void changeArea(const QString& step, CellKind kind, const std::function<void()>& work);
    /// Tells the board what a press and release make, after the tool and the area tool.
    void updateGesture();
    /// Enables the clipboard commands that can act now.
    void updateAreaActions();
    /// Puts the selection on the clipboard as text.
    void copySelection();
    /// Says to a screen reader what happened to the whole board and where its start and goal
    /// are now: "Irrgarten erzeugt: Start Zeile 1, Spalte 1, Ziel Zeile 85, Spalte 85".
    void announceBoard(const QString& what);
    /// Says the cell size a zoom command reached.
    void announceZoom();
    /// Says what a random tool did and how many walls the board has now.
    void announceWalls(const QString& what);
    /// Enables and names "Rückgängig" and "Wiederholen" after the board's history.
    void updateUndoActions();
    /// Sets the status lines in GroupBox3 from what they show: the pointed cell, the tool and
    /// the mode, where Save writes, whether the board changed. Nothing in it looks at more than
    /// one cell; it runs after every piece of work.
    void updateStatus();
    /// updateStatus for a move of the pointer: at once, unless the lines were set within the
    /// last kStatusPauseMs, and then once that time is over. Drawing the changed line was
    /// most of the cost of a sweep's move (about 8 of 25 µs); a sweep now draws it at most
    /// every few frames.
    void updateStatusSoon();
    /// The board as it is now counts as the one last saved or opened.
    void markSaved();

    /// The constructor's steps after the form is set up: the panel's look; then, each
    /// connecting its part's controls to their handlers, the tool area (radio groups, buttons,
    /// sliders), the board's pointer signals, the "Datei" menu with the file commands and drops
    /// behind it, the "Map" menu's commands, and undo with its keys.
    void setUpPanel();
    void setUpToolArea();
    void setUpBoard();
    void setUpFileCommands(FileUi* ui);
    void setUpMapCommands();
    void setUpUndo();
    /// The "Ansicht" menu: zoom and colours, set as the user's settings remember them, and
    /// written back whenever they change.
    void setUpView();
    std::array<QAction*, 3> colourActions() const;
    PaletteName coloursOf(const QAction* action) const;
    /// The board is shown in that palette now: checks its item, describes the board, and
    /// remembers the palette.
    void showColours(PaletteName name);
    /// Scrolls a cell into view: in the board's own area, then in the window's panel.
    void scrollToCell(int cell);
    /// Vergrößern and Verkleinern are enabled where there is a size to go to.
    void updateZoomActions();
    void setUpAreas();

    /// The selections as the mouse rules take them.
    Tool tool() const;
    Mode mode() const;
    AreaTool areaTool() const;
    void updateRadioFocus();
    void placeOnScreen(const QMargins& frame);
    void checkFrame();

    std::unique_ptr<Ui::TForm1> mUi;
    BoardDisplay* mDisplay; ///< what is shown of mGrid; a child made after the controls
    Grid mGrid;
    StepRecorder mSteps;
    RandomState mRandom;
    MazeOptions mMazeOptions;      ///< the kind of maze last made with "Irrgarten erzeugen…"
    MazeSize mMazeSize;            ///< and the size of its box
    bool mMazeInSelection = false; ///< and whether it was made in the selection
    /// The window's own dialogs. The file commands use them unless `ui` replaced them.
    std::unique_ptr<DialogUi> mDialogs;
    FileUi* mFileUi; ///< what the file commands talk to: `ui` or mDialogs
    std::unique_ptr<FileCommands> mFiles;
    PrintUi* mPrintUi = nullptr;        ///< the print dialog: mDialogs, or a test's
    MapUi* mMapUi = nullptr;            ///< the "Map" menu's dialogs: mDialogs, or a test's
    std::unique_ptr<QPrinter> mPrinter; ///< made on the first print; keeps the user's choices
    QButtonGroup* mToolGroup;
    QButtonGroup* mModeGroup;
    History::Mark mSavedMark = 0; ///< where the history stood when the board was saved or opened
    bool mSweepChanged = false;   ///< a sweep going on has changed the board (from the undo menu)
    QTimer* mStatusPause = nullptr; ///< runs while the status lines were set a moment ago
    bool mStatusPending = false;    ///< a change came while it ran
    QButtonGroup* mAreaGroup;
    QSize mClientSize;          ///< the panel below the menu bar: the size the window asks for
    /// How far the window is placed on its screen (see showEvent in Unit1.cpp).
    enum class Placement { NotShown, AwaitingFrame, Done };
    Placement mPlacement = Placement::NotShown;
    int mFrameChecks = 0;       ///< looks at the frame left while awaiting it
    bool mRememberView = false; ///< rememberView() was called
};

} // namespace irrgarten
