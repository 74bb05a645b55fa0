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

/// The size of a maze's box in cells, as "Breite" and "Höhe" give it: odd, 5 to 85 each.
struct MazeSize {
    int width = kColumns;
    int height = kRows;
    friend bool operator==(const MazeSize&, const MazeSize&) = default;
};

/// The editor's selection as "Irrgarten erzeugen…" offers it.
struct MazeSelection {
    std::optional<CellBox> cells; ///< the selected cells; none without a selection
    bool chosen = false;          ///< whether "Nur in der Auswahl" opens checked, where it can be
};

/// What "Irrgarten erzeugen…" asks for: the seed, the kind of maze and the size of its box,
/// which lies at the board's top left, or else the box of the selection.
struct MazeRequest {
    std::uint32_t seed = 0;
    MazeOptions options;
    /// "Breite" and "Höhe" as typed, kept for the next maze also while the selection is used.
    MazeSize size;
    /// The box of the selection (mazeBoxIn) when "Nur in der Auswahl" was checked.
    std::optional<MazeBox> inSelection;
    /// The box on the board that the request makes the maze in.
    MazeBox box() const { return inSelection.value_or(MazeBox{0, 0, size.width, size.height}); }
    /// The cells outside the box: walls, but in the selection they keep what they had.
    OutsideBox outside() const { return inSelection ? OutsideBox::Kept : OutsideBox::Walls; }
};

/// The question of "Irrgarten erzeugen…": first the line "Startwert", which takes a whole number
/// from 0 to 4294967295, digits only, as `irrgarten-karte generate --seed` does, then the kind
/// of maze as `generate` takes it: "Verfahren" (--algorithm), "Sackgassen öffnen (%)" (--braid)
/// and "Ziel auf das entfernteste Feld" (--farthest-goal), then the box's "Breite" and "Höhe" in cells
/// (--width, --height), odd from 5 to 85. OK stays greyed out while the seed line holds
/// anything else. With a selection, "Nur in der Auswahl" comes before the size: checked, it
/// greys out "Breite" and "Höhe" and shows the selection's box there; where that box would be
/// smaller than 5 × 5 it is greyed out itself, its tooltip saying why.
class SeedDialog : public QDialog {
    Q_OBJECT

public:
    /// Opens with `proposed` in the seed line, selected and focused, so typing replaces it, the
    /// kind of maze set as `options` give it, and "Nur in der Auswahl" only with `selection.cells`.
    explicit SeedDialog(std::uint32_t proposed, const MazeOptions& options = {}, QWidget* parent = nullptr,
                        MazeSize size = {}, const MazeSelection& selection = {});

    /// The seed in the line, none while it is not a valid one.
    std::optional<std::uint32_t> seed() const;

    /// The kind of maze chosen.
    MazeOptions options() const;

    /// The size typed into "Breite" and "Höhe" (while the selection is used, the one typed before).
    MazeSize size() const;

    /// The selection's box while "Nur in der Auswahl" is checked, else none.
    std::optional<MazeBox> inSelection() const;

    /// What the fields ask for, none while the seed line holds no valid seed.
    std::optional<MazeRequest> request() const;

    /// A seed as the command line takes it: digits only, no sign or blanks, at most 4294967295.
    static std::optional<std::uint32_t> parseSeed(const QString& text);

    /// The list's German entry for an algorithm, the command line's name in brackets.
    static QString algorithmText(MazeAlgorithm algorithm);

private:
    void addKindFields(QFormLayout* form, const MazeOptions& options);
    void addSizeFields(QFormLayout* form, MazeSize size);
    void addSelectionField(QFormLayout* form, const CellBox& cells);
    void useSelection(bool used);
    bool selectionUsed() const;

    QLineEdit* mEdit;
    QComboBox* mAlgorithm = nullptr;
    QSpinBox* mBraid = nullptr;
    QCheckBox* mFarthestGoal = nullptr;
    QSpinBox* mWidth = nullptr;
    QSpinBox* mHeight = nullptr;
    QCheckBox* mInSelection = nullptr; ///< only with a selection
    std::optional<MazeBox> mSelectionBox;
    MazeSize mTyped;                   ///< the size typed, put back when the selection is left
    QPushButton* mOk = nullptr;
};

/// Runs the question modally, starting from `options`, `size` and `selection`; what was chosen,
/// or none when it is cancelled.
std::optional<MazeRequest> askMaze(QWidget* parent, std::uint32_t proposed, const MazeOptions& options,
                                   MazeSize size = {}, const MazeSelection& selection = {});

/// What "Weg prüfen" says about the board as "Speichern" would write it, with the start and
/// goal a read-back gives (endsAsSaved): the core's routeReport, one German sentence with the
/// steps of a shortest route or the reason why there is none, then the maze's figures. Each
/// place ("Zeile 84, Spalte 84") is held together by no-break spaces.
QString routeCheckText(const Grid& grid);

/// The dialogs of the "Map" menu's commands, behind one seam as the file dialogs are behind
/// FileUi: the window asks through this, by default its real dialogs (DialogUi), and a test
/// puts scripted answers in their place.
class MapUi {
public:
    virtual ~MapUi() = default;
    /// "Irrgarten erzeugen…": asks for a maze as askMaze does; none when the user cancels.
    virtual std::optional<MazeRequest> askMaze(std::uint32_t proposed, const MazeOptions& options, MazeSize size,
                                               const MazeSelection& selection) = 0;
    /// "Als Bild speichern…": the picture's own save dialog; the chosen name, or none when the
    /// user cancels.
    virtual std::optional<QString> choosePictureFile() = 0;
    /// "Weg prüfen": shows its box with this text (routeCheckText).
    virtual void showRouteCheck(const QString& text) = 0;
};

/// A modal message box with the information icon and, like the error box, the application's
/// name as its title.
void showInformationBox(QWidget* parent, const QString& message);

} // namespace irrgarten
