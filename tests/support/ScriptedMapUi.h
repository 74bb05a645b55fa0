#pragma once

#include "MazeDialogs.h"

#include <QApplication>
#include <QPointer>
#include <QStringList>
#include <QTest>
#include <QWidget>

#include <deque>
#include <functional>
#include <optional>

namespace irrgarten::testing {

using namespace Qt::StringLiterals;

/// Answers the "Map" menu's dialogs without a modal event loop and records every call, as
/// ScriptedUi does for the file dialogs. The maze dialog is the real one, shown but not modal:
/// the next fill-in sets its fields and ends it (OK, Return, Escape, Abbrechen, closing) before
/// the window goes on, so a test need not wait for a modal dialog to turn up. A call with
/// nothing scripted cancels.
class ScriptedMapUi : public MapUi {
public:
    /// The next maze dialogs' fill-ins, one each, in order.
    std::deque<std::function<void(SeedDialog&)>> mazeFillIns;
    /// The names the picture dialog answers, in order; a null name cancels it.
    QStringList pictureAnswers;
    /// The maze dialog's parent, so it opens over the window as the real one does.
    QPointer<QWidget> parent;

    std::optional<MazeRequest> askMaze(std::uint32_t proposed, const MazeOptions& options, MazeSize size,
                                       const MazeSelection& selection) override
    {
        mLog << u"maze dialog"_s;
        if (mazeFillIns.empty())
            return std::nullopt;
        const std::function<void(SeedDialog&)> fillIn = std::move(mazeFillIns.front());
        mazeFillIns.pop_front();
        QWidget* const before = QApplication::activeWindow();
        const std::optional<MazeRequest> request = fillInMaze(fillIn, proposed, options, size, selection);
        // The window is active again, as when a modal dialog over it has closed.
        if (before) {
            before->activateWindow();
            if (!QTest::qWaitForWindowActive(before))
                qWarning("the window did not become active again");
        }
        return request;
    }

    std::optional<QString> choosePictureFile() override
    {
        mLog << u"picture dialog"_s;
        const QString name = pictureAnswers.isEmpty() ? QString() : pictureAnswers.takeFirst();
        if (name.isNull())
            return std::nullopt;
        return name;
    }

    /// Logs "route: " and the box's text.
    void showRouteCheck(const QString& text) override { mLog << u"route: "_s + text; }

    /// The calls since the previous takeLog.
    const QStringList& log() const { return mLog; }
    /// The calls since the previous takeLog, which start the next record.
    QStringList takeLog() { return std::exchange(mLog, {}); }

private:
    std::optional<MazeRequest> fillInMaze(const std::function<void(SeedDialog&)>& fillIn, std::uint32_t proposed,
                                          const MazeOptions& options, MazeSize size, const MazeSelection& selection)
    {
        SeedDialog dialog(proposed, options, parent, size, selection);
        dialog.show();
        QApplication::setActiveWindow(&dialog);
        // Active for the widgets, not only for the window system, so that Tab moves the focus
        // with its focus events and a field reached by Tab is selected.
        if (!QTest::qWaitFor([&dialog] { return QApplication::activeWindow() == &dialog; }))
            qWarning("maze dialog not active");
        fillIn(dialog);
        if (dialog.isVisible()) {
            qWarning("the fill-in left the maze dialog open");
            return std::nullopt;
        }
        if (dialog.result() != QDialog::Accepted)
            return std::nullopt;
        return dialog.request();
    }

    QStringList mLog;
};

} // namespace irrgarten::testing
