#pragma once

#include <QRect>
#include <QString>

class QIcon;
class QWidget;

namespace irrgarten {

/// The application title derived from the program file's path: without its folder, cut at its
/// first full stop, every character after the first in lower case.
QString applicationTitleFromPath(const QString& path);

/// Where a window's frame goes so that it lies in `available`: where it is if it fits there,
/// otherwise moved up and left just enough (and down or right onto the area if it starts
/// before it), and shrunk to the area where even that is not enough.
QRect fitOnScreen(QRect frame, const QRect& available);

/// The application-wide error box: error icon, application name as title, the message with
/// the full-stop rule applied; a cause, where given, as the box's details, so the text itself
/// stays the message alone. Modal.
void showErrorBox(QWidget* parent, const QString& message, const QString& cause = QString());

/// The application's icon: the icon theme's "irrgarten" where the theme has it (installed),
/// otherwise the copy compiled into the program.
QIcon applicationIcon();

/// The start-up steps before the window: the application name from the program file's name,
/// the icon, German as the default locale and Qt's German translation. Call once, after the
/// QApplication exists.
void initApplication();

/// Loads Qt's own German translation of its standard dialogs and installs it in the
/// application; returns whether it was found.
bool installGermanQtTranslation();

} // namespace irrgarten
