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

/// The sizes of the icon compiled into the program: those a window icon is shown at (16 in
/// title bars and small task bars, 32 in task bars and Alt+Tab, 48 in large switchers). The
/// launcher's larger icons come from the installed icon theme, which holds every size.
inline constexpr int kWindowIconSizes[] = {16, 32, 48};

/// The application's icon as compiled into the program, at kWindowIconSizes.
QIcon applicationIcon();

/// The start-up steps before the window: the application name from the program file's name,
/// the compiled-in icon, German as the default locale and Qt's German translation. Call once,
/// after the QApplication exists.
void initApplication();

/// After `window`'s first paint, the icon theme's "irrgarten" becomes the application's icon
/// where the desktop's theme is not hicolor (which holds the installed copy of the compiled-in
/// icon) and has one, drawn its own way or inherited; the compiled-in icon stays otherwise.
/// Looking into a theme takes several milliseconds, which the first picture on the screen
/// does not wait for.
void useThemeIconAfterFirstPaint(QWidget* window);

/// Loads Qt's own German translation of its standard dialogs and installs it in the
/// application; returns whether it was found.
bool installGermanQtTranslation();

} // namespace irrgarten
