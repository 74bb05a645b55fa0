#pragma once

#include <QString>

class QWidget;

namespace irrgarten {

/// Says one short sentence to a screen reader: what a key did where no focus change tells it
/// ("Werkzeug: Mauer", "Rückgängig: Mauer zeichnen", "Irrgarten erzeugt: …"). A new command or
/// mode needs only this one call.
///
/// Qt 6.4 has no announcement event; its AT-SPI bridge sends a description change without the
/// new text, which Orca then fails to speak, and Orca drops name changes of cells, list items
/// and combo boxes, and changes of objects without the focus. What Orca does speak, whatever
/// has the focus, is a notification that appears inside a status bar (the way it speaks a
/// desktop's status messages: the text alone, no role name, and it keeps them in its list of
/// notifications). So each sentence is a new notification object for `window`, seen by
/// assistive technology alone: nothing is drawn, and the focus stays where it is.
///
/// While another window (a dialog closing, a menu) still holds the keyboard, the sentence waits
/// until `window` is active again, at most about a second, so the screen reader hears it after
/// the focus it returns to, not before. Nothing happens without assistive technology listening.
void announce(QWidget* window, const QString& text);

} // namespace irrgarten
