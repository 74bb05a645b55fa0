#include "DialogUi.h"

#include "FileDialogModels.h"
#include "PictureFile.h"
#include "Shell.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QCoreApplication>
#include <QFileDialog>
#include <QGuiApplication>
#include <QHeaderView>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QScreen>
#include <QTreeView>

using namespace Qt::StringLiterals;

namespace irrgarten {

namespace {

std::optional<QString> run(QFileDialog* dialog, QString& lastChosen)
{
    // The name last chosen is offered again; a fresh dialog starts in the current folder.
    if (!lastChosen.isEmpty())
        dialog->selectFile(lastChosen);
    const int result = dialog->exec();
    // The name completer's popup can outlive the dialog when Return accepted both at once.
    for (QCompleter* completer : dialog->findChildren<QCompleter*>())
        if (completer->popup() && completer->popup()->isVisible())
            completer->popup()->hide();
    if (result != QDialog::Accepted)
        return std::nullopt;
    const QStringList chosen = dialog->selectedFiles();
    if (chosen.isEmpty() || chosen.front().isEmpty())
        return std::nullopt;
    lastChosen = chosen.front();
    return lastChosen;
}

/// A message box centred on its screen. It lays itself out only while being shown, so it is
/// moved after that, when its final size is known.
class CentredMessageBox : public QMessageBox {
public:
    using QMessageBox::QMessageBox;

protected:
    void showEvent(QShowEvent* event) override
    {
        QMessageBox::showEvent(event);
        if (const QScreen* screen = this->screen()) {
            QRect frame = frameGeometry();
            frame.moveCenter(screen->geometry().center());
            move(frame.topLeft());
        }
    }
};

/// Qt's own first size cuts the columns of the detail view; this shows them whole, on a
/// small screen within most of its free area.
QSize firstDialogSize(const QWidget* window)
{
    const QSize comfortable(960, 600);
    const QScreen* screen = window ? window->screen() : QGuiApplication::primaryScreen();
    return screen ? comfortable.boundedTo(screen->availableGeometry().size() * 0.9) : comfortable;
}

/// The kinds the picture dialog offers, in its order.
constexpr PictureKind kPictureKinds[] = {PictureKind::Png, PictureKind::Svg, PictureKind::Pdf};

/// The picture dialog's filter for a kind: "PNG-Bild (*.png)".
QString pictureFilter(PictureKind kind)
{
    return QString::fromUtf8(pictureKindName(kind)) + u" (*."_s + QString::fromUtf8(pictureSuffix(kind)) + u')';
}

} // namespace

DialogUi::DialogUi(QWidget* window) : mWindow(window) {}

DialogUi::~DialogUi()
{
    // The dialogs go before the icon provider they use.
    delete mOpenDialog;
    delete mSaveDialog;
    delete mPictureDialog;
}

QFileDialog* DialogUi::makeDialog(const QString& name, QFileDialog::AcceptMode mode)
{
    auto* dialog = new QFileDialog(mWindow);
    dialog->setObjectName(name);
    dialog->setAcceptMode(mode);
    // A name typed in that does not exist is accepted; opening it then reports the error.
    dialog->setFileMode(QFileDialog::AnyFile);
    dialog->setIconProvider(&mIcons);
    dialog->setProxyModel(new DefaultLocaleFileModel(dialog));
    dialog->resize(firstDialogSize(mWindow));
    // Size, type and date as wide as what they show: Qt's fixed widths cut German types.
    if (auto* view = dialog->findChild<QTreeView*>(u"treeView"_s))
        for (int column : {1, 2, 3})
            view->header()->setSectionResizeMode(column, QHeaderView::ResizeToContents);
    return dialog;
}

// Made on first use, so the file dialogs cost nothing at start-up; from then on each is the
// same object for the window's life.
QFileDialog* DialogUi::OpenDialog1()
{
    if (!mOpenDialog)
        mOpenDialog = makeDialog(u"OpenDialog1"_s, QFileDialog::AcceptOpen);
    return mOpenDialog;
}

QFileDialog* DialogUi::SaveDialog1()
{
    if (!mSaveDialog) {
        mSaveDialog = makeDialog(u"SaveDialog1"_s, QFileDialog::AcceptSave);
        // The save command asks its own overwrite question.
        mSaveDialog->setOption(QFileDialog::DontConfirmOverwrite);
    }
    return mSaveDialog;
}

// The picture's own, so that saving a picture neither offers nor changes the map's name.
QFileDialog* DialogUi::SaveDialog2()
{
    if (mPictureDialog)
        return mPictureDialog;
    mPictureDialog = makeDialog(u"SaveDialog2"_s, QFileDialog::AcceptSave);
    mPictureDialog->setOption(QFileDialog::DontConfirmOverwrite);
    mPictureDialog->setWindowTitle(u"Als Bild speichern"_s);
    QStringList filters;
    for (const PictureKind kind : kPictureKinds)
        filters << pictureFilter(kind);
    mPictureDialog->setNameFilters(filters);
    // A name typed without an ending gets the chosen kind's, as picture viewers expect.
    mPictureDialog->setDefaultSuffix(u"png"_s);
    QObject::connect(mPictureDialog, &QFileDialog::filterSelected, mPictureDialog, [this](const QString& filter) {
        for (const PictureKind kind : kPictureKinds)
            if (filter == pictureFilter(kind))
                mPictureDialog->setDefaultSuffix(QString::fromUtf8(pictureSuffix(kind)));
    });
    return mPictureDialog;
}

std::optional<QString> DialogUi::chooseOpenFile() { return run(OpenDialog1(), mLastOpened); }

std::optional<QString> DialogUi::chooseSaveFile() { return run(SaveDialog1(), mLastSaved); }

void DialogUi::offerOpenFile(const QString& fileName) { mLastOpened = fileName; }
std::optional<QString> DialogUi::choosePictureFile() { return run(SaveDialog2(), mLastPicture); }

std::optional<MazeRequest> DialogUi::askMaze(std::uint32_t proposed, const MazeOptions& options, MazeSize size,
                                             const MazeSelection& selection)
{
    return irrgarten::askMaze(mWindow, proposed, options, size, selection);
}

void DialogUi::showRouteCheck(const QString& text) { showInformationBox(mWindow, text); }

bool DialogUi::setUpPrinter(QPrinter& printer, int pages)
{
    QPrintDialog dialog(&printer, mWindow);
    dialog.setObjectName(u"PrintDialog"_s);
    dialog.setMinMax(1, pages);
    const NameOnlyFileModels byName(&dialog, &mIcons);
    return dialog.exec() == QDialog::Accepted;
}

bool DialogUi::confirmOverwrite(const QString& question)
{
    CentredMessageBox box(QMessageBox::Question, u"Bestätigung"_s, question, QMessageBox::NoButton, mWindow);
    box.setObjectName(u"OverwriteQuestion"_s);
    QPushButton* yes = box.addButton(u"&Ja"_s, QMessageBox::YesRole);
    QPushButton* no = box.addButton(u"&Nein"_s, QMessageBox::NoRole);
    box.setDefaultButton(yes);
    box.setEscapeButton(no);
    box.exec();
    return box.clickedButton() == yes;
}

void DialogUi::showError(const QString& message, const QString& cause)
{
    showErrorBox(mWindow, message, cause);
}

void DialogUi::showInformation(const QString& message)
{
    if (mBeforeBox)
        mBeforeBox();
    QMessageBox box(QMessageBox::Information, QCoreApplication::applicationName(), message, QMessageBox::Ok, mWindow);
    box.setObjectName(u"InformationBox"_s);
    box.exec();
}

} // namespace irrgarten
