#pragma once

// Answering the real modal dialogs and boxes of a window test from inside their event loops.

#include <QApplication>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>

namespace irrgarten::testing {

/// Runs `answer` on the next modal dialog once it is active, from inside its event loop. A
/// fallback closes whatever is modal after a while, so a failing test cannot hang.
inline void answerModal(std::function<void(QWidget*)> answer)
{
    auto* poll = new QTimer;
    poll->setInterval(10);
    auto started = std::make_shared<QElapsedTimer>();
    started->start();
    QObject::connect(poll, &QTimer::timeout, [poll, started, answer] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal) {
            if (started->elapsed() > 10000) {
                poll->deleteLater();
                qWarning("no modal dialog appeared");
            }
            return;
        }
        poll->stop();
        poll->deleteLater();
        // Active for the widgets, not only for the window system: the window before may take
        // the activation back for a moment (a late answer to its own request, until Qt hands
        // it to the modal dialog again), and a Tab then moves the focus without a focus event,
        // so the field it reaches is not selected and a typed value lands before the old one.
        if (!QTest::qWaitFor([modal] { return QApplication::activeWindow() == modal; }))
            qWarning("modal dialog not active");
        answer(modal);
        QTimer::singleShot(5000, modal, [modal] {
            if (modal->isVisible())
                modal->close();
        });
    });
    poll->start();
}

/// Puts a file name into a file dialog's name field and accepts it with Return. Set rather
/// than typed: typing would open the name completer, whose popup takes the first Return.
inline void typeFileName(QWidget* modal, const QString& name)
{
    auto* dialog = qobject_cast<QFileDialog*>(modal);
    QVERIFY(dialog);
    auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    QVERIFY(edit);
    // Focused, as for a user who types: the dialog lists its folder in the background and then
    // selects the name it offered; only a focused field's text takes that selection away.
    QApplication::setActiveWindow(dialog);
    edit->setFocus(Qt::OtherFocusReason);
    QVERIFY(edit->hasFocus());
    edit->setText(name);
    QTest::keyClick(edit, Qt::Key_Return);
}

} // namespace irrgarten::testing
