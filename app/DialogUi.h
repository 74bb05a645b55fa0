#pragma once

#include "FileCommands.h"
#include "FileDialogModels.h"
#include "MazeDialogs.h"
#include "Printing.h"

#include <QFileDialog>
#include <QPointer>
#include <QString>

#include <functional>

class QWidget;

namespace irrgarten {

/// The file commands' user interface made of real dialogs: one open and one save dialog for the
/// window's whole life (each offers again the name last chosen in it), the overwrite question
/// and the error box; beside them the "Map" menu's dialogs (the maze dialog, the picture's own
/// save dialog and the route box) and the print dialog. The
/// dialogs judge files by their names only and write sizes and dates in the default locale.
///
/// Who owns what: the window owns this object (`TForm1::mDialogs`). The three file dialogs are
/// made on first use with the window as their parent, so they open over it, but this object
/// deletes them in its destructor: they use its icon provider, which goes with it. Each
/// dialog's file model is a child of the dialog. The overwrite question and the error box live
/// only while they are asked.
class DialogUi : public FileUi, public PrintUi, public MapUi {
public:
    explicit DialogUi(QWidget* window);
    ~DialogUi() override;

    std::optional<QString> chooseOpenFile() override;
    std::optional<QString> chooseSaveFile() override;
    bool confirmOverwrite(const QString& question) override;
    using FileUi::showError;
    /// The error box; the cause, if any, as its details.
    void showError(const QString& message, const QString& cause) override;
    /// The information box, after beforeBox.
    void showInformation(const QString& message) override;
    /// Runs before the information box shows: the window brings the board up to date with the
    /// work done so far, so the box stands over what it speaks of.
    void setBeforeBox(std::function<void()> beforeBox) { mBeforeBox = std::move(beforeBox); }

    /// A name chosen for "Öffnen" outside the open dialog (handed to the program, dropped on
    /// the window): the open dialog offers it next time, as if it had been chosen there.
    void offerOpenFile(const QString& fileName);

    /// The maze dialog (askMaze) over the window.
    std::optional<MazeRequest> askMaze(std::uint32_t proposed, const MazeOptions& options, MazeSize size,
                                       const MazeSelection& selection) override;
    /// Runs the picture's own save dialog, which offers again the name last chosen in it; the
    /// chosen name, or nullopt when the user cancels.
    std::optional<QString> choosePictureFile() override;
    /// The route box (showInformationBox) over the window.
    void showRouteCheck(const QString& text) override;

    /// The platform's print dialog over the window, for the pages to print.
    bool setUpPrinter(QPrinter& printer, int pages) override;

private:
    /// The three file dialogs, each made on first use.
    QFileDialog* OpenDialog1();
    QFileDialog* SaveDialog1();
    QFileDialog* SaveDialog2();
    QFileDialog* makeDialog(const QString& name, QFileDialog::AcceptMode mode);

    QWidget* mWindow;
    std::function<void()> mBeforeBox;
    NameOnlyIconProvider mIcons;
    // Guarded: deleting one that its parent has deleted already does nothing.
    QPointer<QFileDialog> mOpenDialog;
    QPointer<QFileDialog> mSaveDialog;
    QPointer<QFileDialog> mPictureDialog;
    QString mLastOpened;
    QString mLastSaved;
    QString mLastPicture;
};

} // namespace irrgarten
