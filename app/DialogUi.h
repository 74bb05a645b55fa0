#pragma once

#include "FileCommands.h"

#include <QString>

class QFileDialog;
class QWidget;

/// The file commands' user interface made of real dialogs: one open and one save dialog for the
/// window's whole life (each offers again the name last chosen in it), the overwrite question
/// and the error box.
class DialogUi : public irrgarten::FileUi {
public:
    explicit DialogUi(QWidget* window);
    ~DialogUi() override;

    std::optional<QString> chooseOpenFile() override;
    std::optional<QString> chooseSaveFile() override;
    bool confirmOverwrite(const QString& question) override;
    void showError(const QString& message) override;

private:
    /// The two file dialogs, made on first use and owned by the window.
    QFileDialog* OpenDialog1();
    QFileDialog* SaveDialog1();

    QWidget* mWindow;
    QFileDialog* mOpenDialog = nullptr;
    QFileDialog* mSaveDialog = nullptr;
    QString mLastOpened;
    QString mLastSaved;
};
