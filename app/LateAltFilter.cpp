#include "LateAltFilter.h"

#include <QApplication>
#include <QKeyEvent>

namespace irrgarten {

namespace {

/// Far longer than Qt waits for the screen reader: a press older than this will not come again.
constexpr qint64 kForgetMs = 1000;

bool isAlt(const QEvent* event)
{
    return static_cast<const QKeyEvent*>(event)->key() == Qt::Key_Alt;
}

} // namespace

bool LateAltFilter::eventFilter(QObject* watched, QEvent* event)
{
    // Each key event reaches the window first and then each widget it passes: counted once.
    if (!watched->isWindowType())
        return false;
    if (!mClock.isValid())
        mClock.start();
    const qint64 now = mClock.elapsed();
    if (event->type() == QEvent::ShortcutOverride && event->spontaneous() && isAlt(event)) {
        mPresses.push_back({now, QApplication::activePopupWidget() != nullptr});
        return false;
    }
    if (event->type() != QEvent::KeyPress || !isAlt(event))
        return false;
    while (!mPresses.empty() && now - mPresses.front().at > kForgetMs)
        mPresses.pop_front();
    if (mPresses.empty())
        return false;
    const Press press = mPresses.front();
    mPresses.pop_front();
    return !press.menuOpen && QApplication::activePopupWidget() != nullptr;
}

} // namespace irrgarten
