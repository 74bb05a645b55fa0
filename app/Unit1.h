#pragma once

#include "FileCommands.h"
#include "Grid.h"
#include "MouseEditing.h"
#include "RandomTools.h"

#include <QMainWindow>

#include <functional>
#include <memory>

class DialogUi;
class QButtonGroup;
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
    explicit TForm1(irrgarten::FileUi* ui = nullptr, QWidget* parent = nullptr);
    ~TForm1() override;

    irrgarten::Grid& grid() { return mGrid; }
    irrgarten::RandomState& random() { return mRandom; }
    const irrgarten::FileCommands& fileCommands() const { return *mFiles; }
    Ui::TForm1& form() { return *mUi; }

    /// The selected items of the two radio groups, -1 for none.
    int RadioGroup1ItemIndex() const;
    int RadioGroup2ItemIndex() const;

    /// Runs a handler's work: an error is shown in the error box instead of escaping into the
    /// event loop, and whatever cells changed are repainted either way.
    void guarded(const std::function<void()>& work);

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

protected:
    void showEvent(QShowEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    /// The selections as the mouse rules take them.
    irrgarten::Tool tool() const;
    irrgarten::Mode mode() const;
    void updateRadioFocus();
    void placeOnScreen(const QMargins& frame);
    void checkFrame();

    std::unique_ptr<Ui::TForm1> mUi;
    irrgarten::Grid mGrid;
    irrgarten::RandomState mRandom;
    std::unique_ptr<DialogUi> mDialogs;
    irrgarten::FileUi* mFileUi;
    std::unique_ptr<irrgarten::FileCommands> mFiles;
    QButtonGroup* mToolGroup;
    QButtonGroup* mModeGroup;
    QSize mClientSize;          ///< the panel below the menu bar: the size the window asks for
    /// How far the window is placed on its screen (see showEvent in Unit1.cpp).
    enum class Placement { NotShown, AwaitingFrame, Done };
    Placement mPlacement = Placement::NotShown;
    int mFrameChecks = 0;       ///< looks at the frame left while awaiting it
};
