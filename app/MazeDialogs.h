#pragma once

#include "Grid.h"
#include "Maze.h"

#include <QDialog>
#include <QString>

#include <cstdint>
#include <optional>

class QCheckBox;
class QComboBox;
class QFormLayout;
class QLineEdit;
class QPushButton;
class QSpinBox;

namespace irrgarten {

/// What "Irrgarten erzeugen…" asks for: the seed and the kind of maze.
struct MazeRequest {
    std::uint32_t seed = 0;
    MazeOptions options;
};

/// The question of "Irrgarten erzeugen…": first the line "Startwert", which takes a whole number
/// from 0 to 4294967295, digits only, as `irrgarten-karte generate --seed` does, then the kind
/// of maze as `generate` takes it: "Verfahren" (--algorithm), "Sackgassen öffnen (%)" (--braid)
/// and "Ziel auf das entfernteste Feld" (--farthest-goal). OK stays greyed out while the seed line
/// holds anything else.
class SeedDialog : public QDialog {
    Q_OBJECT

public:
    /// Opens with `proposed` in the seed line, selected and focused, so typing replaces it, and
    /// the kind of maze set as `options` give it.
    explicit SeedDialog(std::uint32_t proposed, const MazeOptions& options = {}, QWidget* parent = nullptr);

    /// The seed in the line, none while it is not a valid one.
    std::optional<std::uint32_t> seed() const;

    /// The kind of maze chosen.
    MazeOptions options() const;

    /// A seed as the command line takes it: digits only, no sign or blanks, at most 4294967295.
    static std::optional<std::uint32_t> parseSeed(const QString& text);

    /// The list's German entry for an algorithm, the command line's name in brackets.
    static QString algorithmText(MazeAlgorithm algorithm);

private:
    void addKindFields(QFormLayout* form, const MazeOptions& options);

    QLineEdit* mEdit;
    QComboBox* mAlgorithm = nullptr;
    QSpinBox* mBraid = nullptr;
    QCheckBox* mFarthestGoal = nullptr;
    QPushButton* mOk = nullptr;
};

/// Runs the question modally, starting from `options`; what was chosen, or none when it is
/// cancelled.
std::optional<MazeRequest> askMaze(QWidget* parent, std::uint32_t proposed, const MazeOptions& options);

/// What "Weg prüfen" says about the board as "Speichern" would write it, with the start and
/// goal a read-back gives (endsAsSaved): the core's routeReport, one German sentence with the
/// steps of a shortest route or the reason why there is none, then the maze's figures. Each
/// place ("Zeile 84, Spalte 84") is held together by no-break spaces.
QString routeCheckText(const Grid& grid);

/// A modal message box with the information icon and, like the error box, the application's
/// name as its title.
void showInformationBox(QWidget* parent, const QString& message);

} // namespace irrgarten
