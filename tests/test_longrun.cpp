// A long seeded session of mixed user actions on the real window, offscreen, checked against a
// model kept by rules of its own: the board with the remembered start and goal, the generator,
// the radio groups and sliders, the remembered file name and the files on disk. Now and then a
// few steps are undone and redone again, which must leave everything as the model has it.
#include "CellRects.h"
#include "BoardView.h"
#include "History.h"
#include "MapText.h"
#include "ReferenceReader.h"
#include "ScriptedUi.h"
#include "ShownText.h"
#include "Unit1.h"
#include "ui_Unit1.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScreen>
#include <QSlider>
#include <QStyleHints>
#include <QTemporaryDir>
#include <QTest>

#include <array>
#include <cstdint>
#include <random>
#include <utility>
#include <vector>

using namespace irrgarten;
using irrgarten::testing::unzoomedCellRect;
using irrgarten::testing::ScriptedUi;
using namespace Qt::StringLiterals;

namespace {

// With a batch of 1,000 this makes 100 batch checks. Since kActions is a multiple of kBatch, the
// last one falls right after the final action, so no tail of actions goes without the thorough
// comparison.
constexpr int kActions = 100'000;
// Small enough that a fault shows near the action that caused it, large enough that the grabs
// and the check file stay a small part of the run.
constexpr int kBatch = 1'000;
// Seeds the choice of actions. prepareFiles uses this value with some bits flipped for a generator
// of its own, so changing the contents of the odd files by more or fewer draws does not shift the
// sequence of actions.
constexpr std::uint32_t kSeed = 0x1DEA5EED;


// Neither overload checks a range. A remembered index of -1 would turn into a huge array index, so
// callers test for a negative value first.
std::size_t at(CellKind kind) { return static_cast<std::size_t>(kind); }
std::size_t at(int index) { return static_cast<std::size_t>(index); }

/// What the window must hold after each action, worked out without the program's code.
struct Model {
    // All cells begin as kind 0, and counts begins with the whole board under index 0 to match.
    // Writing to kinds other than through set would put the two out of step, and quickCheck and
    // placeRandom both rely on the counts.
    std::array<CellKind, kCellCount> kinds{};
    std::array<int, 4> counts{kCellCount, 0, 0, 0};
    // The remembered start and goal are indexes, -1 for none, and say nothing about what the cell
    // holds now. Painting over the start, or a reset, changes the kind but leaves the index, and
    // the next mark still turns that cell into a path cell.
    int start = -1;
    int goal = -1;
    std::uint32_t generator = 0;
    // -1 means that no item is chosen yet. The mode can then already be picked, because
    // modeEnabled refuses just the start and goal tools, while clicks do nothing until the mode is
    // ModeSingle.
    int tool = -1;
    int mode = -1;
    std::array<int, 4> sliders{};
    QString currentFileName;

    /// Cells whose kind changed since the last clear, while they are few.
    std::vector<int> changed;
    // Once this is set, changed is an incomplete list, so randomAction skips the comparison on
    // screen and leaves those cells to batchCheck. The flag goes up on the 33rd recorded change.
    bool manyChanged = false;
    static constexpr std::size_t kFewChanged = 32;

    // The single way to change a cell, so that counts and changed stay true. A cell may be listed
    // twice, or have gone back to its old kind in the meantime; that does no harm, as the list is
    // compared with the final kinds. Setting the same kind again takes one off the count and adds
    // it back.
    void set(int i, CellKind kind)
    {
        if (kinds[at(i)] != kind && !manyChanged) {
            if (changed.size() < kFewChanged)
                changed.push_back(i);
            else
                manyChanged = true;
        }
        --counts[at(kinds[at(i)])];
        ++counts[at(kind)];
        kinds[at(i)] = kind;
    }

    // Steps the state modulo 2^32, then scales it to 0..n-1 by taking the upper half of a 64-bit
    // product; in 32 bits the product would overflow. From state 0 the first step gives 1, so the
    // result is 0 for any n. The second gives 134775814, and for n = 1000 the result is
    // 134775814000 >> 32 = 31.
    std::uint32_t below(std::uint32_t n)
    {
        generator = generator * 134775813u + 1u;
        return static_cast<std::uint32_t>((std::uint64_t{n} * generator) >> 32);
    }
    int anyCell() { return static_cast<int>(below(kCellCount)); }

    // Shared by start and goal through the reference to the remembered index. The old cell becomes
    // a path whatever it holds by now: with start at 5 and cell 5 since painted as a wall, marking
    // cell 9 makes 9 the start and clears the wall at 5.
    void mark(int i, CellKind kind, int& remembered)
    {
        set(i, kind);
        // Marking the remembered cell itself keeps it marked, as the grid documents.
        if (remembered >= 0 && remembered != i)
            set(remembered, CellKind::Path);
        remembered = i;
    }

    bool modeEnabled() const { return tool != ToolStart && tool != ToolGoal; }
    // Choosing the start or goal tool forces the single mode and locks the mode group. Going back
    // to path or wall unlocks the group but does not bring the earlier sweep mode back.
    void chooseTool(int t)
    {
        tool = t;
        if (!modeEnabled())
            mode = ModeSingle;
    }
    void chooseMode(int m)
    {
        if (modeEnabled())
            mode = m;
    }

    // The order matters. Path and wall are painted before the test for marked cells, so they may
    // overwrite a start or a goal, while the start and goal tools leave a cell that is already
    // marked, as either kind, untouched.
    void click(int i)
    {
        if (mode != ModeSingle)
            return;
        if (tool == ToolPath)
            set(i, CellKind::Path);
        else if (tool == ToolWall)
            set(i, CellKind::Wall);
        if (kinds[at(i)] == CellKind::Start || kinds[at(i)] == CellKind::Goal)
            return;
        if (tool == ToolStart)
            mark(i, CellKind::Start, start);
        else if (tool == ToolGoal)
            mark(i, CellKind::Goal, goal);
    }
    // Start and goal need no branch here, since chooseTool puts the mode to single for them and
    // chooseMode then refuses a change.
    void moveOver(int i)
    {
        if (mode != ModeSweep)
            return;
        if (tool == ToolPath)
            set(i, CellKind::Path);
        else if (tool == ToolWall)
            set(i, CellKind::Wall);
    }

    void placeRandom(CellKind kind, int& remembered)
    {
        // With no path cell the search could never end; the program then draws nothing.
        if (counts[at(CellKind::Path)] == 0)
            return;
        // Draws until a path cell turns up. Each miss moves the generator too, so the program must
        // reject the same cells in the same order, or the states drift apart and later placements
        // differ.
        for (;;) {
            const int i = anyCell();
            if (kinds[at(i)] == CellKind::Path) {
                mark(i, kind, remembered);
                return;
            }
        }
    }
    // Makes setting + 1 draws, so a setting of 0 still makes one. A draw that hits a cell of
    // another kind, or one already converted, is spent and not repeated; the setting is therefore
    // an upper bound on the cells changed, less one.
    void scatter(int setting, CellKind from, CellKind to)
    {
        for (int a = 0; a <= setting; ++a) {
            const int i = anyCell();
            if (kinds[at(i)] == from)
                set(i, to);
        }
    }
    // Draws half of the lines with a step of 85 and then half with a step of 1, each p + 1 cells
    // long. The halving rounds down: a setting of 5 gives 2 and 2, a setting of 1 gives none. The
    // walls overwrite marked cells without touching the remembered start and goal.
    void wallLines(int lineSetting, int lengthSetting)
    {
        const int count = lineSetting / 2;
        // Lines of 86 cells do not fit; the program draws the longest that do.
        const int p = std::min(lengthSetting, 84);
        for (int n = 0; n < count; ++n) {
            // The range is shortened so that the last cell, s + 85 * p, stays below kCellCount.
            // One draw per line is enough here, unlike for the lines below.
            const int s = static_cast<int>(below(static_cast<std::uint32_t>(kCellCount - 85 * p)));
            for (int k = 0; k <= p; ++k)
                set(s + 85 * k, CellKind::Wall);
        }
        for (int n = 0; n < count; ++n) {
            int s = anyCell();
            // Redraws until the line fits into its row of 85, otherwise it would run on into the
            // next row. With p = 3 the columns 82 to 84 are refused; with p = 84 just column 0
            // will do. The refused draws count towards the generator's state.
            while (s % 85 > 84 - p)
                s = anyCell();
            for (int k = 0; k <= p; ++k)
                set(s + k, CellKind::Wall);
        }
    }
    // Clears the kinds only. Start, goal and the generator keep their values, so after a reset the
    // remembered indexes point at path cells.
    void reset()
    {
        for (int i = 0; i < kCellCount; ++i)
            set(i, CellKind::Path);
    }

    /// Reads bytes by the map reader's rules, worked out apart from MapText.
    void read(const QByteArray& bytes)
    {
        // Cells for which the reader makes no call keep their kind, so a short file changes just
        // part of the board. The remembered start and goal move to the last such line read and
        // stay as they were if there is none; the cell remembered before is not cleared.
        irrgarten::testing::readByTheRules(std::string_view(bytes.constData(), std::size_t(bytes.size())), [this](int line, CellKind kind) {
            set(line, kind);
            if (kind == CellKind::Start)
                start = line;
            else if (kind == CellKind::Goal)
                goal = line;
        });
    }
    // Three bytes for each cell in index order, the digit of its kind and a CR LF, which is the
    // size reserved. The remembered start and goal are not stored, so a reader has to find them
    // again from the digits.
    QByteArray write() const
    {
        QByteArray text;
        text.reserve(kCellCount * 3);
        for (CellKind kind : kinds) {
            text += char('0' + static_cast<int>(kind));
            text += "\r\n";
        }
        return text;
    }
};

/// A point in window coordinates and the cell under it, -1 off the cells.
struct Spot {
    QPoint pos;
    int cell;
};

enum class Action { Tool, Mode, Click, Sweep, Drag, DoubleClick, PressOffTheCells, Slider, Button, Reset, File, UndoRedo };

/// Drives the window and the model side by side. Every method returns the first disagreement
/// found, or an empty string.
class Session {
public:
    // Keeps references to the form, its controls and the scripted dialogs, and just the path of
    // the folder. The caller must keep all of them alive, the temporary folder included, for as
    // long as the session runs.
    Session(TForm1& form, ScriptedUi& ui, const QTemporaryDir& dir)
        : mForm(form), mF(form.form()), mUi(ui), mDir(dir.path())
    {
        mCheckFile = path(u"pruefung.map"_s);
        mFolder = path(u"ordner"_s);
        mMissing = path(u"fehlt.map"_s);
        mInMissingFolder = path(u"fehlt/karte.map"_s);
        // The first three names do not exist until they are saved to. kurz.txt is there from
        // prepareFiles, so choosing it brings the overwrite question at once, and the last two are
        // targets that cannot be created.
        mSaveTargets = {path(u"a.map"_s), path(u"b.map"_s), path(u"c.map"_s), path(u"kurz.txt"_s), mFolder,
                        mInMissingFolder};
    }

    /// The odd files the session may open beside its own maps.
    QString prepareFiles()
    {
        if (!QDir().mkpath(mFolder))
            return u"cannot make the folder"_s;
        std::mt19937 bytes(kSeed ^ 0x5A5A5A5Au);
        // A hundred lines ended by LF alone, fewer than the board has cells.
        QByteArray shortMap;
        for (int i = 0; i < 100; ++i)
            shortMap += QByteArray(1, char('0' + bytes() % 4)) + '\n';
        QByteArray crMap;
        const char* junk[] = {" 1", "12", "", "x", "3 ", "4"};
        // Lines ended by CR alone, about one in five of them something other than a single digit
        // from 0 to 3.
        for (int i = 0; i < kCellCount; ++i)
            crMap += (bytes() % 5 == 0 ? QByteArray(junk[bytes() % 6]) : QByteArray(1, char('0' + bytes() % 4))) + '\r';
        QByteArray longLines;
        for (int i = 0; i < kCellCount; ++i)
            longLines += (i % 50 == 7 ? QByteArray(5000, '1') : QByteArray(1, char('0' + bytes() % 4))) + "\r\n";
        // A scratch model, used for its writer. Its random kinds give a map with many starts and
        // goals, a state that clicking alone would not reach.
        Model varied;
        for (int i = 0; i < kCellCount; ++i)
            varied.set(i, static_cast<CellKind>(bytes() % 4));
        QByteArray withNul = varied.write();
        withNul[kCellCount * 3 / 2] = '\0';
        // A board of walls only: the random placements then find no path cell.
        QByteArray walls;
        for (int i = 0; i < kCellCount; ++i)
            walls += "1\r\n";
        QByteArray noise;
        const char alphabet[] = "0123\r\n\r\n 9x\0\xff";
        // The literal holds a zero byte of its own, so its length has to come from sizeof, less
        // one for the closing zero. strlen would stop at the inner zero and lose it and the last
        // byte.
        for (int i = 0; i < 64 * 1024; ++i)
            noise += alphabet[bytes() % (sizeof alphabet - 1)];
        const std::pair<QString, QByteArray> files[] = {
            {u"kurz.txt"_s, shortMap}, {u"cr.txt"_s, crMap},     {u"lang.txt"_s, longLines},
            {u"nul.txt"_s, withNul},   {u"rauschen.bin"_s, noise}, {u"leer.txt"_s, {}},
            {u"mauern.txt"_s, walls},
        };
        // Each file goes to disk and into mFiles with the same bytes, since mFiles is what the
        // session later takes as the truth about which files exist.
        for (const auto& [name, content] : files) {
            QFile file(path(name));
            if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
                return u"cannot write "_s + name;
            mFiles.insert(path(name), content);
            mOpenSources << path(name);
        }
        // Some of these may not exist when they are chosen. fileCommand looks into mFiles at that
        // moment, so opening a.map brings an error before its first save and a map afterwards.
        mOpenSources << path(u"a.map"_s) << path(u"b.map"_s) << path(u"c.map"_s) << mCheckFile << mFolder
                     << mMissing << mInMissingFolder;
        return {};
    }

    // Picks an action by weight, performs it on the window and the model, then compares. The cheap
    // check comes first, and the grabs from the screen follow if it found nothing and the list of
    // changed cells is complete.
    QString randomAction(int number)
    {
        mNumber = number;
        static constexpr std::pair<Action, int> kWeights[] = {
            {Action::Tool, 6},   {Action::Mode, 4},        {Action::Click, 22},           {Action::Sweep, 16},
            {Action::Drag, 8},   {Action::DoubleClick, 5}, {Action::PressOffTheCells, 4}, {Action::Slider, 9},
            {Action::Button, 12}, {Action::Reset, 1},      {Action::File, 3},
            {Action::UndoRedo, 2},
        };
        int total = 0;
        for (const auto& w : kWeights)
            total += w.second;
        int r = below(total);
        Action action = Action::Tool;
        // Walks the weights and takes each off r until r falls inside one. The weights add up to
        // 92; r = 7 passes Tool, becomes 1, and lands in Mode. The order of the table does not
        // affect the odds.
        for (const auto& [a, weight] : kWeights) {
            if (r < weight) {
                action = a;
                break;
            }
            r -= weight;
        }
        // Must come before perform, which fills both again; otherwise cells of earlier actions
        // would be compared once more and the limit would soon be passed.
        mModel.changed.clear();
        mModel.manyChanged = false;
        QString problem = perform(action);
        if (problem.isEmpty())
            problem = quickCheck();
        if (problem.isEmpty() && !mModel.manyChanged)
            problem = compareChangedOnScreen();
        return problem;
    }

    /// The thorough comparison after a batch: every cell, the pixels, the controls, a save.
    QString batchCheck()
    {
        note(u"batch check"_s);
        // Save as onto the check file, through the same path a user takes.
        mUi.saveAnswers = {mCheckFile};
        // Before the first batch the check file does not exist and the question is not asked. The
        // unused answer is then dropped by compareLog.
        mUi.overwriteAnswers = {true};
        // Also makes the check file the remembered name in the model, as Save as does in the
        // program, so a plain Save after a batch goes to it.
        const QStringList expected = saveThroughDialog(true, mCheckFile, true);
        mF.Speichernunter1->trigger();
        if (QString p = compareLog(expected); !p.isEmpty())
            return p;
        if (QString p = compareFile(mCheckFile); !p.isEmpty())
            return p;
        QFile file(mCheckFile);
        if (!file.open(QIODevice::ReadOnly))
            return u"check file unreadable"_s;
        const QByteArray bytes = file.readAll();
        Grid readBack;
        ReadMap(std::string_view(bytes.constData(), std::size_t(bytes.size())), readBack);
        // A fresh grid finds its start in the file, where the last one wins, so the expected value
        // is scanned for here. mModel.start would not do: after marking cell 5 and painting a wall
        // over it, the model still remembers 5, but the saved map holds no start.
        int lastStart = -1;
        int lastGoal = -1;
        for (int i = 0; i < kCellCount; ++i) {
            if (readBack.kind(i) != mModel.kinds[at(i)])
                return u"saved board reads back with cell %1 as %2"_s.arg(i).arg(int(readBack.kind(i)));
            if (mModel.kinds[at(i)] == CellKind::Start)
                lastStart = i;
            if (mModel.kinds[at(i)] == CellKind::Goal)
                lastGoal = i;
        }
        if (readBack.StartIndex() != lastStart || readBack.GoalIndex() != lastGoal)
            return u"read back start %1 goal %2, expected %3 %4"_s.arg(readBack.StartIndex())
                .arg(readBack.GoalIndex()).arg(lastStart).arg(lastGoal);

        const Grid& grid = mForm.grid();
        for (int i = 0; i < kCellCount; ++i)
            if (grid.kind(i) != mModel.kinds[at(i)])
                return u"cell %1 is %2, expected %3"_s.arg(i).arg(int(grid.kind(i))).arg(int(mModel.kinds[at(i)]));
        for (int index : {grid.StartIndex(), grid.GoalIndex()})
            if (index < -1 || index >= kCellCount)
                return u"remembered index %1 out of range"_s.arg(index);
        // The state is compared here and in undoAndRedo, not after each action. A difference may
        // therefore stem from any action since the last batch.
        if (mForm.random().state != mModel.generator)
            return u"generator at %1, expected %2"_s.arg(mForm.random().state).arg(mModel.generator);

        if (QString p = compareControls(); !p.isEmpty())
            return p;
        // grab paints the board anew into an image, so this judges the painting itself and cannot
        // tell whether the window on screen is up to date.
        if (QString p = compareImage(mF.Board->grab().toImage(), u"grabbed board"_s); !p.isEmpty())
            return p;
        // What reached the screen: catches a changed cell that was never scheduled for repaint.
        QCoreApplication::processEvents();
        const QPoint topLeft = mF.Board->mapTo(&mForm, QPoint(0, 0));
        const QPixmap screen = mForm.screen()->grabWindow(mForm.winId(), topLeft.x(), topLeft.y(),
                                                          kBoardWidth, kBoardHeight);
        if (screen.isNull())
            return u"screen grab failed"_s;
        if (QString p = compareImage(screen.toImage(), u"screen"_s); !p.isEmpty())
            return p;
        if (QApplication::activePopupWidget() || QApplication::activeModalWidget())
            return u"a popup or modal window is open"_s;
        return {};
    }

    /// The last actions, oldest first, to go with a failure.
    QString trail() const
    {
        // mTrail is a ring of 24 entries, and mTrailNext is both the next slot to fill and the
        // oldest entry. After 30 notes it is 6, which holds the 7th note, and the walk ends at the
        // 30th. Slots not yet filled are empty and skipped.
        QString text;
        for (std::size_t k = 0; k < mTrail.size(); ++k) {
            const QString& entry = mTrail[(mTrailNext + k) % mTrail.size()];
            if (!entry.isEmpty())
                text += u"\n  "_s + entry;
        }
        return text;
    }

private:
    QString path(const QString& name) const { return mDir + u'/' + name; }
    // Draws for the session's own choices, apart from Model::below, which mirrors the program's
    // generator; mixing them up would shift the model's state. n must be above 0.
    int below(int n) { return static_cast<int>(mRng() % static_cast<std::uint32_t>(n)); }
    void note(const QString& what)
    {
        mTrail[mTrailNext] = u"#%1 "_s.arg(mNumber) + what;
        mTrailNext = (mTrailNext + 1) % mTrail.size();
    }

    // Events are sent to the native window and not to a widget, so Qt itself finds the receiver
    // and keeps it while a button is held. The handle exists once the form has been shown.
    QWindow* window() const { return mForm.windowHandle(); }

    Spot cellSpot(int cell)
    {
        // Any pixel of the cell, its edges included.
        const QRect r = unzoomedCellRect(cell);
        const QPoint p(r.left() + below(r.width()), r.top() + below(r.height()));
        return {mF.Board->mapTo(&mForm, p), cell};
    }
    Spot anyCellSpot() { return cellSpot(below(kCellCount)); }
    // QRect::right and bottom name the last pixel inside, so adding 1 gives the first one outside.
    // The loop in case 4 ends because the group box is larger than the cells; without a margin
    // around the board it would run forever.
    Spot offTheCells()
    {
        // Mostly the ring of the board's group box around the cells, often right at their edge.
        const int w = mF.GroupBox1->width();
        const int h = mF.GroupBox1->height();
        const QRect cells(mF.Board->mapTo(mF.GroupBox1, QPoint(0, 0)), mF.Board->size());
        QPoint p;
        switch (below(6)) {
        case 0: p = {cells.left() - 1, below(h)}; break;
        case 1: p = {cells.right() + 1, below(h)}; break;
        case 2: p = {below(w), cells.top() - 1}; break;
        case 3: p = {below(w), cells.bottom() + 1}; break;
        case 4:
            do
                p = {below(w), below(h)};
            while (cells.contains(p));
            break;
        default: {
            // The box below the tool area where it is empty, beside the controls it holds.
            QPoint q;
            do
                q = {10 + below(430), 20 + below(410)};
            while (mF.GroupBox3->childAt(q));
            return {mF.GroupBox3->mapTo(&mForm, q), -1};
        }
        }
        return {mF.GroupBox1->mapTo(&mForm, p), -1};
    }
    // Steps to a cell at most reach rows and columns away. below(2 * reach + 1) - reach gives -1
    // to 1, or -3 to 3 for a jump, and the clamp holds it on the board, so at an edge the same
    // cell comes up more often. From a spot off the cells, or one time in twelve, it goes
    // anywhere.
    Spot near(const Spot& from)
    {
        if (from.cell < 0 || below(12) == 0)
            return below(3) == 0 ? offTheCells() : anyCellSpot();
        // Neighbouring cells, now and then a jump as a fast sweep makes.
        const int reach = below(6) == 0 ? 3 : 1;
        const int r = std::clamp(rowOf(from.cell) + below(2 * reach + 1) - reach, 0, kRows - 1);
        const int c = std::clamp(columnOf(from.cell) + below(2 * reach + 1) - reach, 0, kColumns - 1);
        return cellSpot(indexOf(r, c));
    }
    Spot anySpot() { return below(4) == 0 ? offTheCells() : anyCellSpot(); }

    // Pointer events, each applied to the window and to the model of who receives it: after a
    // press the widget under it gets every move and the release; the board then paints or
    // clicks only the cell the press began on.
    void moveTo(const Spot& s)
    {
        QTest::mouseMove(window(), s.pos);
        if (mHeld) {
            if (mPressedCell >= 0)
                mModel.moveOver(mPressedCell);
        } else if (s.cell >= 0) {
            mModel.moveOver(s.cell);
        }
    }
    void press(const Spot& s, Qt::MouseButton button)
    {
        // The pointer is always moved there first, so Qt adds no move of its own.
        QTest::mousePress(window(), button, {}, s.pos);
        pressed(s, button, false);
    }
    // Any button holds the pointer, but just a plain left press can become a click. The second
    // press of a double-click cannot, which keeps a double-click from counting twice.
    void pressed(const Spot& s, Qt::MouseButton button, bool doubleClick)
    {
        mHeld = true;
        mPressedCell = s.cell;
        mClickCandidate = button == Qt::LeftButton && !doubleClick ? s.cell : -1;
    }
    void release(const Spot& s, Qt::MouseButton button)
    {
        QTest::mouseRelease(window(), button, {}, s.pos);
        released(s, button);
    }
    void released(const Spot& s, Qt::MouseButton button)
    {
        // The test for a candidate of at least 0 is needed, as a press and a release both off the
        // cells would otherwise match with -1 and click cell -1.
        if (button == Qt::LeftButton && mClickCandidate >= 0 && s.cell == mClickCandidate)
            mModel.click(s.cell);
        mHeld = false;
        mPressedCell = -1;
        mClickCandidate = -1;
    }
    static QString describe(const Spot& s)
    {
        return s.cell >= 0 ? u"cell %1 (%2,%3)"_s.arg(s.cell).arg(s.pos.x()).arg(s.pos.y())
                           : u"off (%1,%2)"_s.arg(s.pos.x()).arg(s.pos.y());
    }
    static QString nameOf(Qt::MouseButton button) { return button == Qt::LeftButton ? u"left"_s : u"right"_s; }
    Qt::MouseButton someButton() { return below(5) == 0 ? Qt::RightButton : Qt::LeftButton; }

    // A radio button takes clicks on its indicator and text, not on its full width. The default
    // point, the centre, may lie to the right of a short text, so the click goes near the left
    // edge.
    void choose(QRadioButton* item) { QTest::mouseClick(item, Qt::LeftButton, {}, QPoint(8, item->height() / 2)); }

    QString perform(Action action)
    {
        switch (action) {
        case Action::Tool: return pickTool();
        case Action::Mode: return pickMode();
        case Action::Click: return click();
        case Action::Sweep: return sweep();
        case Action::Drag: return drag();
        case Action::DoubleClick: return doubleClick();
        case Action::PressOffTheCells: return pressOffTheCells();
        case Action::Slider: return moveSlider();
        case Action::Button: return pressButton();
        case Action::Reset: return resetBoard();
        case Action::File: return fileCommand();
        case Action::UndoRedo: return undoAndRedo();
        }
        return u"unknown action"_s;
    }

    QString pickTool()
    {
        const int t = below(4);
        note(u"tool %1"_s.arg(t));
        QRadioButton* items[] = {mF.RadioGroup1Item0, mF.RadioGroup1Item1, mF.RadioGroup1Item2, mF.RadioGroup1Item3};
        choose(items[t]);
        mModel.chooseTool(t);
        return {};
    }

    QString pickMode()
    {
        // Only in sweep mode do the many pointer moves paint, so it is chosen more often.
        const int m = below(3) == 0 ? ModeSingle : ModeSweep;
        note(u"mode %1"_s.arg(m));
        // While the start or goal tool is chosen the group is disabled and the click has no
        // effect, which chooseMode mirrors by ignoring the call.
        choose(m == 0 ? mF.RadioGroup2Item0 : mF.RadioGroup2Item1);
        mModel.chooseMode(m);
        return {};
    }

    QString click()
    {
        const Spot s = anyCellSpot();
        const Qt::MouseButton b = below(8) == 0 ? Qt::RightButton : Qt::LeftButton;
        note(u"click %1 with the %2 button"_s.arg(describe(s)).arg(nameOf(b)));
        // In sweep mode this move already paints the cell, whichever button follows. The press and
        // release then matter in single mode, and there for the left button.
        moveTo(s);
        press(s, b);
        release(s, b);
        return {};
    }

    QString sweep()
    {
        Spot s = anyCellSpot();
        const int steps = 1 + below(20);
        note(u"sweep of %1 from %2"_s.arg(steps).arg(describe(s)));
        moveTo(s);
        for (int k = 0; k < steps; ++k) {
            s = near(s);
            moveTo(s);
        }
        return {};
    }

    QString drag()
    {
        const Spot from = anyCellSpot();
        const Qt::MouseButton b = someButton();
        moveTo(from);
        press(from, b);
        Spot s = from;
        const int steps = 1 + below(10);
        for (int k = 0; k < steps; ++k) {
            s = near(s);
            moveTo(s);
        }
        // Now and then back onto the pressed cell, which makes the drag a click.
        const Spot to = below(4) == 0 ? cellSpot(from.cell) : anySpot();
        // Noted after the moves because the end point is drawn last, once the path is known.
        note(u"drag with the %1 button from %2 over %3 to %4"_s.arg(nameOf(b)).arg(describe(from)).arg(steps).arg(describe(to)));
        moveTo(to);
        release(to, b);
        return {};
    }

    QString doubleClick()
    {
        const Spot s = below(6) == 0 ? offTheCells() : anyCellSpot();
        note(u"double-click %1"_s.arg(describe(s)));
        moveTo(s);
        // Press, release, double-click, release: the first pair is a click, the rest none.
        QTest::mouseDClick(window(), Qt::LeftButton, {}, s.pos);
        // QTest sends the four events in one call, so the model catches up afterwards. They all
        // happen at one spot, and the order between window and model makes no difference.
        pressed(s, Qt::LeftButton, false);
        released(s, Qt::LeftButton);
        pressed(s, Qt::LeftButton, true);
        released(s, Qt::LeftButton);
        return {};
    }

    QString pressOffTheCells()
    {
        const Spot from = offTheCells();
        const Qt::MouseButton b = someButton();
        moveTo(from);
        press(from, b);
        Spot s = anyCellSpot();
        const int steps = below(8);
        for (int k = 0; k < steps; ++k) {
            moveTo(s);
            s = near(s);
        }
        // The release may well be over a cell. As the press left no click candidate, that must not
        // act as a click.
        const Spot to = anySpot();
        note(u"press the %1 button at %2, %3 moves, release at %4"_s.arg(nameOf(b)).arg(describe(from)).arg(steps).arg(describe(to)));
        moveTo(to);
        release(to, b);
        return {};
    }

    QString resetBoard()
    {
        note(u"reset"_s);
        mF.zurcksetzen1->trigger();
        mModel.reset();
        return {};
    }

    // Undoes a few steps (an open sweep is the first) and redoes as many, by keys and by the
    // menu: the board must come back exactly as the model has it, the random source untouched.
    QString undoAndRedo()
    {
        // May be more than the history holds. The extra undos then have no effect, and neither do
        // the extra redos, so using the same number both ways still ends at the newest state.
        const int steps = 1 + below(4);
        const int available = mForm.history().undoCount();
        note(u"undo and redo %1 steps of %2"_s.arg(steps).arg(available));
        for (int k = 0; k < steps; ++k) {
            if (below(2))
                QTest::keyClick(&mForm, Qt::Key_Z, Qt::ControlModifier);
            else
                mF.Rckgngig1->trigger();
        }
        // The cells the undos changed must be repainted twice, back and forth.
        const BoardState undone = BoardState::of(mForm.grid());
        for (int i = 0; i < kCellCount; ++i)
            if (undone.kinds[at(i)] != mModel.kinds[at(i)] && !mModel.manyChanged) {
                if (mModel.changed.size() < Model::kFewChanged)
                    mModel.changed.push_back(i);
                else
                    mModel.manyChanged = true;
            }
        // An undone step may leave the board looking the same, so an equal board alone proves
        // nothing. Just when the redo list is empty as well has no step been taken back.
        if (available > 0 && undone.kinds == mModel.kinds && undone.start == mModel.start && undone.goal == mModel.goal
            && mForm.history().redoCount() == 0)
            return u"nothing was undone"_s;
        for (int k = 0; k < steps; ++k) {
            switch (below(3)) {
            case 0: QTest::keyClick(&mForm, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier); break;
            case 1: QTest::keyClick(&mForm, Qt::Key_Y, Qt::ControlModifier); break;
            default: mF.Wiederholen1->trigger(); break;
            }
        }
        if (mForm.history().redoCount() != 0)
            return u"%1 steps left to redo"_s.arg(mForm.history().redoCount());
        // Goes over every cell at once and does not wait for the batch, because an error in
        // undoing can swap kinds between cells and leave the counts right. Start and goal follow
        // in quickCheck.
        for (int i = 0; i < kCellCount; ++i)
            if (mForm.grid().kind(i) != mModel.kinds[at(i)])
                return u"after undo and redo cell %1 is %2, expected %3"_s.arg(i).arg(int(mForm.grid().kind(i)))
                    .arg(int(mModel.kinds[at(i)]));
        if (mForm.random().state != mModel.generator)
            return u"undo moved the generator"_s;
        return {};
    }

    QString moveSlider()
    {
        QSlider* sliders[] = {mF.TrackBar1, mF.TrackBar2, mF.TrackBar3, mF.TrackBar4};
        static constexpr int kMaximum[] = {1000, 1000, 100, 85};
        // Values next to an end of the range. For the last slider 84 is the longest line that
        // wallLines draws in full, and the maximum of 85 is cut down to the same length.
        static constexpr int kSpecial[] = {1, 999, 1, 84};
        const int n = below(4);
        QSlider* slider = sliders[n];
        // A reference into the model, so the arrow keys step from the present value and the bounds
        // are applied before the new value is stored. The keys rely on a slider range of 0 to max
        // and a step of 1.
        int& value = mModel.sliders[at(n)];
        const int max = kMaximum[n];
        switch (below(11)) {
        case 0: case 1: value = 0; slider->setValue(value); break;
        case 2: case 3: value = max; slider->setValue(value); break;
        case 4: value = kSpecial[n]; slider->setValue(value); break;
        case 5: value = 0; QTest::keyClick(slider, Qt::Key_Home); break;
        case 6: value = max; QTest::keyClick(slider, Qt::Key_End); break;
        case 7: value = std::min(value + 1, max); QTest::keyClick(slider, Qt::Key_Right); break;
        case 8: value = std::max(value - 1, 0); QTest::keyClick(slider, Qt::Key_Left); break;
        // Small settings make handlers that change only a few cells, each repainted on its own.
        case 9: value = below(12); slider->setValue(value); break;
        default: value = below(max + 1); slider->setValue(value); break;
        }
        note(u"TrackBar%1 to %2"_s.arg(n + 1).arg(value));
        return {};
    }

    QString pressButton()
    {
        const int n = below(5);
        QPushButton* buttons[] = {mF.Button1, mF.Button2, mF.Button3, mF.Button4, mF.Button5};
        note(u"Button%1 at %2 %3 %4 %5"_s.arg(n + 1).arg(mModel.sliders[0]).arg(mModel.sliders[1])
                 .arg(mModel.sliders[2]).arg(mModel.sliders[3]));
        // A button reads the sliders as they stand, so the model uses its own copy of their values
        // and not those of the window.
        QTest::mouseClick(buttons[n], Qt::LeftButton);
        switch (n) {
        case 0: mModel.placeRandom(CellKind::Start, mModel.start); break;
        case 1: mModel.placeRandom(CellKind::Goal, mModel.goal); break;
        case 2: mModel.scatter(mModel.sliders[0], CellKind::Path, CellKind::Wall); break;
        case 3: mModel.scatter(mModel.sliders[1], CellKind::Wall, CellKind::Path); break;
        default: mModel.wallLines(mModel.sliders[2], mModel.sliders[3]); break;
        }
        return {};
    }

    /// The model of the dialog part of Save and Save as; returns the expected conversation.
    QStringList saveThroughDialog(bool saveAs, const QString& answer, bool yes)
    {
        // Forgotten before the dialog opens, so a cancelled or failed Save as leaves no name
        // behind and the next plain Save asks for one.
        if (saveAs)
            mModel.currentFileName.clear();
        QStringList expected{u"save dialog"_s};
        if (answer.isNull())
            return expected;
        // Folders are not in mFiles, so choosing one leads straight to the error without a
        // question. A refused question ends the command with the file and the remembered name as
        // they were.
        if (mFiles.contains(answer)) {
            expected << ScriptedUi::questionEntry(answer);
            if (!yes)
                return expected;
        }
        if (answer == mFolder || answer == mInMissingFolder) {
            expected << u"error: Datei "_s + answer + u" kann nicht erstellt werden"_s;
            return expected;
        }
        mFiles.insert(answer, mModel.write());
        mModel.currentFileName = answer;
        mWritten = answer;
        return expected;
    }

    QString fileCommand()
    {
        // Stays empty unless this command writes a file, which tells the end of the method whether
        // there are bytes to compare.
        mWritten.clear();
        QStringList expected;
        const int command = below(3);
        const bool yes = below(2) == 0;
        if (command == 0) {
            // A null string stands for a cancelled dialog. Opening a file does not touch the
            // remembered name in the model, and compareLog holds the program to that.
            const QString answer = below(8) == 0 ? QString() : mOpenSources[below(int(mOpenSources.size()))];
            note(u"open %1"_s.arg(answer.isNull() ? u"cancelled"_s : answer));
            mUi.openAnswers = {answer};
            expected << u"open dialog"_s;
            if (!answer.isNull()) {
                if (mFiles.contains(answer)) {
                    const QByteArray bytes = mFiles.value(answer);
                    // Read in any case: a file that brings the message box still changes the cells
                    // its usable lines stand for.
                    mModel.read(bytes);
                    // A map's first line is one digit 0 to 3; the box for others says why not.
                    const QByteArray first = bytes.left(bytes.indexOf('\n')).split('\r').front().split('\0').front();
                    if (first.size() != 1 || first[0] < '0' || first[0] > '3')
                        expected << u"information: "_s
                                        + FileCommands::notMapMessage(answer, whyNoMap(bytes.toStdString()), bytes.isEmpty());
                } else {
                    expected << u"error: Datei "_s + answer + u" kann nicht geöffnet werden"_s;
                }
            }
            mF.ffnen1->trigger();
        } else {
            const QString answer = below(8) == 0 ? QString() : mSaveTargets[below(int(mSaveTargets.size()))];
            const bool saveAs = command == 2;
            note(u"%1 %2, overwrite %3, remembered %4"_s.arg(saveAs ? u"save as"_s : u"save"_s)
                     .arg(answer.isNull() ? u"cancelled"_s : answer).arg(yes).arg(mModel.currentFileName));
            mUi.saveAnswers = {answer};
            mUi.overwriteAnswers = {yes};
            // With a remembered name Save writes at once, without dialog or question. The expected
            // conversation stays empty and the prepared answers are unused.
            if (!saveAs && !mModel.currentFileName.isEmpty()) {
                mFiles.insert(mModel.currentFileName, mModel.write());
                mWritten = mModel.currentFileName;
            } else {
                expected = saveThroughDialog(saveAs, answer, yes);
            }
            if (saveAs)
                mF.Speichernunter1->trigger();
            else
                mF.Speichern1->trigger();
        }
        if (QString p = compareLog(expected); !p.isEmpty())
            return p;
        return mWritten.isEmpty() ? QString() : compareFile(mWritten);
    }

    QString compareLog(const QStringList& expected)
    {
        // Answers the command did not ask for must not carry over to the next one.
        const QStringList got = mUi.takeLog();
        mUi.openAnswers.clear();
        mUi.saveAnswers.clear();
        mUi.overwriteAnswers.clear();
        if (got != expected)
            return u"conversation [%1], expected [%2]"_s.arg(got.join(u" | "_s), expected.join(u" | "_s));
        if (mForm.fileCommands().CurrentFileName() != mModel.currentFileName)
            return u"remembered name %1, expected %2"_s.arg(mForm.fileCommands().CurrentFileName(),
                                                            mModel.currentFileName);
        return {};
    }

    QString compareFile(const QString& name) const
    {
        QFile file(name);
        if (!file.open(QIODevice::ReadOnly))
            return u"cannot read back "_s + name;
        if (file.readAll() != mFiles.value(name))
            return u"the bytes of %1 differ from the board saved"_s.arg(name);
        return {};
    }

    /// After every action: what is cheap to compare.
    QString quickCheck()
    {
        if (!mUi.log().isEmpty())
            return u"unexpected conversation: "_s + mUi.log().join(u" | "_s);
        const Grid& grid = mForm.grid();
        for (CellKind kind : {CellKind::Path, CellKind::Wall, CellKind::Start, CellKind::Goal})
            if (grid.count(kind) != mModel.counts[at(kind)])
                return u"%1 cells of kind %2, expected %3"_s.arg(grid.count(kind)).arg(int(kind)).arg(mModel.counts[at(kind)]);
        if (grid.StartIndex() != mModel.start || grid.GoalIndex() != mModel.goal)
            return u"start %1 goal %2, expected %3 %4"_s.arg(grid.StartIndex()).arg(grid.GoalIndex())
                .arg(mModel.start).arg(mModel.goal);
        return {};
    }

    /// The cells an action changed, as they reached the screen once its events were handled:
    /// each must have been repainted, whatever else the handler changed.
    QString compareChangedOnScreen()
    {
        if (mModel.changed.empty())
            return {};
        // Repaints are queued, so the events have to be handled before the grab or it would show
        // the old colours.
        QCoreApplication::processEvents();
        QScreen* screen = mForm.screen();
        for (int i : mModel.changed) {
            const QPoint p = mF.Board->mapTo(&mForm, unzoomedCellRect(i).center());
            const QColor shown = screen->grabWindow(mForm.winId(), p.x(), p.y(), 1, 1).toImage().pixelColor(0, 0);
            if (shown != BoardView::colorOf(mModel.kinds[at(i)]))
                return u"screen: changed cell %1 shows %2, expected kind %3"_s.arg(i).arg(shown.name())
                    .arg(int(mModel.kinds[at(i)]));
        }
        return {};
    }

    QString compareControls() const
    {
        if (mForm.RadioGroup1ItemIndex() != mModel.tool || mForm.RadioGroup2ItemIndex() != mModel.mode)
            return u"tool %1 mode %2, expected %3 %4"_s.arg(mForm.RadioGroup1ItemIndex()).arg(mForm.RadioGroup2ItemIndex())
                .arg(mModel.tool).arg(mModel.mode);
        if (mF.RadioGroup2->isEnabled() != mModel.modeEnabled())
            return u"mode group enabled is %1"_s.arg(mF.RadioGroup2->isEnabled());
        const QSlider* sliders[] = {mF.TrackBar1, mF.TrackBar2, mF.TrackBar3, mF.TrackBar4};
        const QLabel* labels[] = {mF.Label1, mF.Label2, mF.Label3, mF.Label4};
        for (std::size_t n = 0; n < 4; ++n) {
            if (sliders[n]->value() != mModel.sliders[n])
                return u"TrackBar%1 at %2, expected %3"_s.arg(n + 1).arg(sliders[n]->value()).arg(mModel.sliders[n]);
            if (labels[n]->text() != QString::number(mModel.sliders[n]))
                return u"Label%1 shows %2"_s.arg(n + 1).arg(labels[n]->text());
        }
        return {};
    }

    QString compareImage(const QImage& image, const QString& what) const
    {
        // On a scaled display the image has more pixels than the board has units: with a ratio of
        // 2 the point (10, 4) is at pixel (20, 8).
        const qreal ratio = image.devicePixelRatio();
        for (int i = 0; i < kCellCount; ++i) {
            const QRect r = unzoomedCellRect(i);
            // The two corners show a cell drawn one pixel too small or out of place, which the
            // centre would miss.
            for (QPoint p : {r.center(), r.topLeft(), r.bottomRight()}) {
                const QColor shown = image.pixelColor(int(p.x() * ratio), int(p.y() * ratio));
                if (shown != BoardView::colorOf(mModel.kinds[at(i)]))
                    return u"%1: cell %2 shows %3 at (%4,%5), expected kind %6"_s.arg(what).arg(i)
                        .arg(shown.name()).arg(p.x()).arg(p.y()).arg(int(mModel.kinds[at(i)]));
            }
        }
        return {};
    }

    TForm1& mForm;
    Ui::TForm1& mF;
    ScriptedUi& mUi;
    const QString mDir;
    std::mt19937 mRng{kSeed};
    Model mModel;
    int mNumber = 0;
    std::array<QString, 24> mTrail;
    std::size_t mTrailNext = 0;

    // Pointer state between press and release. Held with a pressed cell of -1 means that the press
    // was off the cells. Each action that presses also releases, so the next one starts with
    // nothing held.
    bool mHeld = false;
    int mPressedCell = -1;
    int mClickCandidate = -1;

    QHash<QString, QByteArray> mFiles; ///< the regular files there must be, with their bytes
    QString mCheckFile, mFolder, mMissing, mInMissingFolder;
    QStringList mSaveTargets;
    QStringList mOpenSources;
    QString mWritten;
};

} // namespace

class TestLongRun : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // QTest puts 500 ms between a release and the next press; a desktop setting of a longer
        // double-click time would make two clicks on one cell a double-click.
        QGuiApplication::styleHints()->setMouseDoubleClickInterval(300);
    }

    void longSessionMatchesTheModel()
    {
        // Objects are destroyed in reverse order, so the session and the form go first, then the
        // scripted dialogs the form points to, and the folder last.
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        ScriptedUi ui;
        TForm1 form(&ui);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        // Active, so that the undo keys reach the window's shortcuts.
        QApplication::setActiveWindow(&form);
        QVERIFY(QTest::qWaitForWindowActive(&form));
        // From here on any warning (a painter misused, an event outside the window) is a fault.
        QTest::failOnWarning(QRegularExpression(u"."_s));

        Session session(form, ui, dir);
        const QString setUp = session.prepareFiles();
        QVERIFY2(setUp.isEmpty(), qPrintable(setUp));
        // Counting from 1 puts the batch checks after 1,000, 2,000 and so on up to the last
        // action, and not after the very first one.
        for (int n = 1; n <= kActions; ++n) {
            QString problem = session.randomAction(n);
            if (problem.isEmpty() && n % kBatch == 0)
                problem = session.batchCheck();
            // Problem and trail go into one call of arg, which fills both places in a single pass.
            // A percent sign with a digit inside the problem text is then not taken for a place to
            // fill.
            if (!problem.isEmpty())
                QFAIL(qPrintable(u"after action %1: %2\nlast actions:%3"_s.arg(n).arg(problem, session.trail())));
        }
    }
};

QTEST_MAIN(TestLongRun)
#include "test_longrun.moc"
