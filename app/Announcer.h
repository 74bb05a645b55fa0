#pragma once

#include <QString>

class QWidget;

namespace irrgarten {

/// Says one short sentence to a screen reader: what a key did where no focus change tells it
/// ("Werkzeug: Mauer", "Rückgängig: Mauer zeichnen", "Irrgarten erzeugt: …"). A new command or
/// mode needs only this one call.
///
/// Qt 6.4 has no announcement event, and its AT-SPI bridge sends name and description changes
/// without the new text, which Orca cannot speak. What Orca does speak, whatever has the focus,
/// is a notification that appears inside a status bar (the way it speaks a desktop's status
/// messages: the text alone, no role name, and it keeps them in its list of notifications). So
/// each sentence is a new notification object of `window`'s, made visible to assistive
/// technology alone: nothing is drawn, and the focus stays where it is.
///
/// While another window (a dialog closing, a menu) still holds the keyboard, the sentence waits
/// until `window` is active again, at most about a second, so the screen reader hears it after
/// the focus it returns to, not before. Nothing happens without assistive technology listening.
void announce(QWidget* window, const QString& text);

/// The sentences announced so far in this run that reached assistive technology, the last one
/// last (for tests; at most the last few are kept).
QStringList announcements();

} // namespace irrgarten
