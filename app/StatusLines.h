#pragma once

#include <QWidget>

namespace irrgarten {

/// The few lines of status below the tool area: the form's labels inside it are the lines, the
/// window sets their texts. To assistive technology it is a status bar (QAccessible::StatusBar,
/// which Qt 6.4's AT-SPI bridge hands on as ATSPI_ROLE_STATUS_BAR) with the lines as its
/// labels; a screen reader reads it on its status bar command (Orca: Orca+Enter on the number
/// pad pressed twice, Orca+/ twice in the laptop layout). Orca's defaults speak a changed name only of the object with the focus, so
/// the lines do not talk over the board while the pointer or the cursor moves. Not a tab stop,
/// so the tab order of the controls stays as it is.
class StatusLines : public QWidget {
    Q_OBJECT

public:
    explicit StatusLines(QWidget* parent = nullptr);
};

} // namespace irrgarten
