#pragma once

#include "Grid.h"

#include <QDialog>
#include <QString>

#include <cstdint>
#include <optional>

class QLineEdit;
class QPushButton;

namespace irrgarten {

/// The question of "Irrgarten erzeugen…" for the seed: one line "Startwert" that takes a whole
/// number from 0 to 4294967295, digits only, as `irrgarten-karte generate --seed` does; OK
/// stays greyed out while the line holds anything else.
class SeedDialog : public QDialog {
    Q_OBJECT

public:
    /// Opens with `proposed` in the line, selected, so typing replaces it.
    explicit SeedDialog(std::uint32_t proposed, QWidget* parent = nullptr);

    /// The seed in the line, none while it is not a valid one.
    std::optional<std::uint32_t> seed() const;

    /// A seed as the command line takes it: digits only, no sign or blanks, at most 4294967295.
    static std::optional<std::uint32_t> parseSeed(const QString& text);

private:
    QLineEdit* mEdit;
    QPushButton* mOk;
};

/// Runs the seed question modally; the seed chosen, or none when it is cancelled.
std::optional<std::uint32_t> askSeed(QWidget* parent, std::uint32_t proposed);

/// What "Weg prüfen" says about the board as "Speichern" would write it, with the start and
/// goal a read-back gives (endsAsSaved): the core's routeReport, one German sentence with the
/// steps of a shortest route or the reason why there is none, then the maze's figures.
QString routeCheckText(const Grid& grid);

/// A modal message box with the information icon and, like the error box, the application's
/// name as its title.
void showInformationBox(QWidget* parent, const QString& message);

} // namespace irrgarten
