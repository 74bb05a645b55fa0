#pragma once

#include <QFileIconProvider>
#include <QIdentityProxyModel>
#include <QMimeDatabase>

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
class DefaultLocaleFileModel : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
};
