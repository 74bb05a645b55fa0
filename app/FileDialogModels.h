#pragma once

#include <QFileIconProvider>
#include <QIcon>
#include <QIdentityProxyModel>
#include <QMimeDatabase>
#include <QObject>
#include <QPointer>

class QAbstractFileIconProvider;
class QWidget;

namespace irrgarten {

/// Icons and type names for the file dialogs, judged by a file's name and kind only. Qt's own
/// provider reads the start of files whose extension it does not know, which blocks on named
/// pipes and on files such as /proc/kmsg, and slows down large folders.
class NameOnlyIconProvider : public QFileIconProvider {
public:
    QIcon icon(const QFileInfo& info) const override;
    QString type(const QFileInfo& info) const override;
    using QFileIconProvider::icon;

private:
    QMimeType typeByName(const QFileInfo& info) const;

    QMimeDatabase mTypes;
};

/// The file dialog's model with sizes and dates written in the default locale. Qt's model
/// writes them in the system locale, which under LANG=C is English whatever the program's
/// language.
///
/// It also gives the name column's header one blank icon for good. Qt's model makes a new
/// blank image on every call, so each repaint of the header put another pixmap into Qt's
/// pixmap cache: about a kilobyte more with every opening of a dialog, up to the cache's limit.
class DefaultLocaleFileModel : public QIdentityProxyModel {
public:
    explicit DefaultLocaleFileModel(QObject* parent = nullptr);
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    QIcon mBlankHeaderIcon;
};

/// Gives the file models of a dialog that Qt builds itself, for as long as this object lives,
/// icons judged by name only: the print dialog's name completer, and the file dialog behind
/// its "…" button when it opens. With Qt's own icons, typing /proc/ into the print dialog's
/// name field read /proc/kmsg in the window's thread and hung the editor for good.
class NameOnlyFileModels : public QObject {
public:
    NameOnlyFileModels(QWidget* dialog, QAbstractFileIconProvider* icons);
    ~NameOnlyFileModels() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QWidget> mDialog;
    QAbstractFileIconProvider* mIcons;
};

} // namespace irrgarten
