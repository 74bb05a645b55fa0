#include "Announcer.h"

#include <QAccessible>
#include <QApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <deque>

using namespace Qt::StringLiterals;

namespace irrgarten {

namespace {

/// How long a sentence waits for its window to have the keyboard again.
constexpr int kWaitMs = 1200;
constexpr int kPollMs = 20;
/// How long after its window has the keyboard again a sentence that waited is said.
constexpr int kSettleMs = 60;
/// Notifications kept alive: a screen reader reads one some time after it appeared.
constexpr std::size_t kKept = 8;

/// An object that assistive technology alone sees: the status bar the notifications appear in,
/// or one notification. Neither is among its parent's children, so a screen reader walking the
/// program never meets them; each names its parent. `window` is the window it speaks for.
class SpokenAccessible : public QAccessibleInterface {
public:
    SpokenAccessible(QWidget* window, QAccessible::Role role, QString name, QAccessible::Id parent)
        : mWindow(window), mRole(role), mName(std::move(name)), mParent(parent)
    {
    }

    // The status bar speaks for no one window and lives as long as the program.
    bool isValid() const override { return mRole == QAccessible::StatusBar || !mWindow.isNull(); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return mWindow ? mWindow->windowHandle() : nullptr; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* parent() const override
    {
        // The status bar belongs to the application, not to the window: Orca speaks a
        // dialog's title and text before anything inside the dialog that is not focused.
        return mParent ? QAccessible::accessibleInterface(mParent) : QAccessible::queryAccessibleInterface(qApp);
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QString text(QAccessible::Text t) const override { return t == QAccessible::Name ? mName : QString(); }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override { return {}; }
    QAccessible::Role role() const override { return mRole; }
    QAccessible::State state() const override { return {}; }

private:
    QPointer<QWidget> mWindow;
    QAccessible::Role mRole;
    QString mName;
    QAccessible::Id mParent;
};

/// The notifications of one run. Each sentence is a new object: a screen reader may keep an
/// object's name, so one renamed object could be read with an old sentence.
class Spoken {
public:
    void say(QWidget* window, const QString& text)
    {
        if (!mBar)
            mBar = QAccessible::registerAccessibleInterface(
                new SpokenAccessible(nullptr, QAccessible::StatusBar, {}, 0));
        auto* notification = new SpokenAccessible(window, QAccessible::Notification, text, mBar);
        mNotes.push_back(QAccessible::registerAccessibleInterface(notification));
        QAccessibleEvent shown(notification, QAccessible::ObjectShow);
        QAccessible::updateAccessibility(&shown);
        while (mNotes.size() > kKept) {
            QAccessible::deleteAccessibleInterface(mNotes.front());
            mNotes.pop_front();
        }
    }

private:
    QAccessible::Id mBar = 0;
    std::deque<QAccessible::Id> mNotes;
};

Spoken& spoken()
{
    static Spoken instance;
    return instance;
}

/// Whether the keyboard is back in the window: no dialog or menu of the program holds it.
bool hasKeyboard(const QWidget* window)
{
    const QWidget* modal = QApplication::activeModalWidget();
    return window->isActiveWindow() && !QApplication::activePopupWidget() && (!modal || modal == window);
}

void sayWhenReady(QPointer<QWidget> window, QString text, int waited)
{
    if (!window || !QAccessible::isActive())
        return;
    if (waited >= kWaitMs || (hasKeyboard(window) && waited == 0)) {
        spoken().say(window, text);
        return;
    }
    if (hasKeyboard(window)) {
        // Back in the window: once the focus it returns to has been told (the board tells its
        // cursor's cell a turn of the event loop later), so that the sentence is heard last.
        QTimer::singleShot(kSettleMs, window, [window, text] {
            if (window && QAccessible::isActive())
                spoken().say(window, text);
        });
        return;
    }
    QTimer::singleShot(kPollMs, window, [window, text, waited] { sayWhenReady(window, text, waited + kPollMs); });
}

} // namespace

void announce(QWidget* window, const QString& text)
{
    if (!window || text.isEmpty() || !QAccessible::isActive())
        return;
    sayWhenReady(window->window(), text, 0);
}

} // namespace irrgarten
