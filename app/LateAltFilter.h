#pragma once

#include <QElapsedTimer>
#include <QObject>

#include <deque>

namespace irrgarten {

/// Keeps a menu that a shortcut such as Alt+M opened from being closed by the late copy of the
/// Alt press that a screen reader's key handling sends after it. Installed on the application.
///
/// With assistive technology listening, Qt's AT-SPI bridge hands every key press and release to
/// the screen reader first and sends a copy to the program once it has answered, which takes up
/// to Qt's timeout of 100 ms while the screen reader is busy speaking. A shortcut fires at once,
/// before that. So for Alt+M the menu opens first, and then the copy of the Alt press arrives
/// and reaches the open menu, which takes Alt as the key that closes it: the menu was gone
/// again within 100 ms. Each physical key press shows first as a spontaneous ShortcutOverride
/// on a window; an Alt press that came while no menu was open does not reach a menu that opened
/// after it. An Alt pressed while a menu is open still closes it.
class LateAltFilter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    /// Each physical Alt press not yet delivered: when it came, and whether a menu was open.
    struct Press {
        qint64 at;
        bool menuOpen;
    };
    std::deque<Press> mPresses;
    QElapsedTimer mClock;
};

} // namespace irrgarten
