#include "FileDialogModels.h"

#include <QApplication>
#include <QCompleter>
#include <QEvent>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLocale>
#include <QPixmap>

namespace irrgarten {

QMimeType NameOnlyIconProvider::typeByName(const QFileInfo& info) const
{
    return mTypes.mimeTypeForFile(info.fileName(), QMimeDatabase::MatchExtension);
}

QIcon NameOnlyIconProvider::icon(const QFileInfo& info) const
{
    if (info.isDir())
        return icon(Folder);
    if (info.isFile()) {
        const QMimeType type = typeByName(info);
        QIcon themed = QIcon::fromTheme(type.iconName());
        if (themed.isNull())
            themed = QIcon::fromTheme(type.genericIconName());
        if (!themed.isNull())
            return themed;
    }
    return icon(File);
}

// Folders, devices and pipes get Qt's own names for their kind, which it finds without
// opening them; regular files the name of the type their name suggests.
QString NameOnlyIconProvider::type(const QFileInfo& info) const
{
    if (!info.isFile())
        return QFileIconProvider::type(info);
    const QMimeType type = typeByName(info);
    return type.comment().isEmpty() ? type.name() : type.comment();
}

DefaultLocaleFileModel::DefaultLocaleFileModel(QObject* parent) : QIdentityProxyModel(parent)
{
    // As wide as Qt's own blank: it lines the header's text up with the names after their icons.
    QPixmap blank(16, 1);
    blank.fill(Qt::transparent);
    mBlankHeaderIcon = QIcon(blank);
}

QVariant DefaultLocaleFileModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (section == 0 && orientation == Qt::Horizontal && role == Qt::DecorationRole)
        return mBlankHeaderIcon;
    return QIdentityProxyModel::headerData(section, orientation, role);
}

QVariant DefaultLocaleFileModel::data(const QModelIndex& index, int role) const
{
    const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
    if (role != Qt::DisplayRole || !files)
        return QIdentityProxyModel::data(index, role);
    const QModelIndex source = mapToSource(index);
    // The columns of QFileSystemModel: name, size, type, date modified.
    if (index.column() == 1 && !files->isDir(source))
        return QLocale().formattedDataSize(files->size(source));
    if (index.column() == 3)
        return QLocale().toString(files->lastModified(source), QLocale::ShortFormat);
    return QIdentityProxyModel::data(index, role);
}

NameOnlyFileModels::NameOnlyFileModels(QWidget* dialog, QAbstractFileIconProvider* icons)
    : mDialog(dialog), mIcons(icons)
{
    // A completer's model is made with its dialog; it has listed nothing yet, as that waits for
    // the event loop.
    for (QCompleter* completer : dialog->findChildren<QCompleter*>())
        if (auto* files = qobject_cast<QFileSystemModel*>(completer->model()))
            files->setIconProvider(mIcons);
    // A file dialog opened from the dialog is made only then, by Qt's static functions.
    qApp->installEventFilter(this);
}

NameOnlyFileModels::~NameOnlyFileModels() { qApp->removeEventFilter(this); }

namespace {

/// Whether ancestor is object's parent, or its parent's, and so on: unlike
/// QWidget::isAncestorOf also across windows, as a dialog opened from another is.
bool descendsFrom(const QObject* object, const QObject* ancestor)
{
    for (; object; object = object->parent())
        if (object == ancestor)
            return true;
    return false;
}

} // namespace

// Polish comes before the dialog is shown and before its event loop delivers the first listing,
// whose icons the model makes only then.
bool NameOnlyFileModels::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Polish)
        if (auto* files = qobject_cast<QFileDialog*>(watched); files && mDialog && descendsFrom(files, mDialog))
            files->setIconProvider(mIcons);
    return false;
}

} // namespace irrgarten
