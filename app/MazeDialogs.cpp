#include "MazeDialogs.h"

#include "Announcer.h"

#include "Maze.h"
#include "WholeNumber.h"

#include "Figures.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QValidator>
#include <QVBoxLayout>

#include <array>

using namespace Qt::StringLiterals;

namespace irrgarten {

namespace {

/// Lets through what can still become a seed: digits while they stay in range, and nothing.
class SeedValidator : public QValidator {
public:
    using QValidator::QValidator;

    State validate(QString& input, int&) const override
    {
        // An empty line must stay Intermediate: as Invalid, the line edit would refuse to delete
        // the last digit.
        if (input.isEmpty())
            return Intermediate;
        return SeedDialog::parseSeed(input) ? Acceptable : Invalid;
    }
};

/// A side of the maze's box: odd numbers only, so the arrows step by two, and an even one typed
/// becomes the odd one below it when the field is left or Return is pressed.
class SideBox : public QSpinBox {
public:
    explicit SideBox(QWidget* parent) : QSpinBox(parent)
    {
        setRange(kMinMazeSide, kMaxMazeSide);
        setSingleStep(2);
        setSuffix(u" Felder"_s);
    }

protected:
    QValidator::State validate(QString& input, int& pos) const override
    {
        const QValidator::State state = QSpinBox::validate(input, pos);
        if (state != QValidator::Acceptable)
            return state;
        return isMazeSide(valueFromText(input)) ? QValidator::Acceptable : QValidator::Intermediate;
    }
    void fixup(QString& input) const override
    {
        const int value = valueFromText(input);
        if (value > kMinMazeSide && value <= kMaxMazeSide + 1 && value % 2 == 0)
            input = textFromValue(value - 1);
    }
};

/// The algorithms' German names, in the order of kMazeAlgorithms.
constexpr std::array<QStringView, kMazeAlgorithms.size()> kAlgorithmWords{
    u"Gleichverteilt nach Wilson", u"Tiefensuche mit Rückweg", u"Wachsender Baum nach Prim",
    u"Zufällige Kanten nach Kruskal", u"Rekursive Teilung", u"Binärbaum"};

} // namespace

SeedDialog::SeedDialog(std::uint32_t proposed, const MazeOptions& options, QWidget* parent, MazeSize size,
                       const MazeSelection& selection)
    : QDialog(parent), mEdit(new QLineEdit(this))
{
    setObjectName(u"SeedDialog"_s);
    setWindowTitle(u"Irrgarten erzeugen"_s);
    mEdit->setObjectName(u"SeedEdit"_s);
    mEdit->setValidator(new SeedValidator(mEdit));
    mEdit->setText(QString::number(proposed));
    mEdit->selectAll();
    // Wide enough for the largest seed, in the dialog's own font.
    mEdit->setMinimumWidth(mEdit->fontMetrics().horizontalAdvance(u"4294967295"_s) * 2);

    auto* label = new QLabel(u"&Startwert"_s, this);
    label->setBuddy(mEdit);
    auto* form = new QFormLayout;
    form->addRow(label, mEdit);
    addKindFields(form, options);
    if (selection.cells)
        addSelectionField(form, *selection.cells);
    addSizeFields(form, size);
    if (mInSelection) {
        connect(mInSelection, &QCheckBox::toggled, this, &SeedDialog::useSelection);
        mInSelection->setChecked(selection.chosen && mSelectionBox);
    }
    auto* hint = new QLabel(u"Eine ganze Zahl von 0 bis 4294967295. Derselbe Startwert ergibt mit denselben Einstellungen immer denselben Irrgarten."_s, this);
    hint->setWordWrap(true);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    mOk = buttons->button(QDialogButtonBox::Ok);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(mEdit, &QLineEdit::textChanged, this, [this] { mOk->setEnabled(seed().has_value()); });

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(hint);
    layout->addWidget(buttons);
    setSizeGripEnabled(false);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    mEdit->setFocus();
}

// The fields follow the seed line in the form and so in the tab order, each named by its label
// (which is why the labels carry no colon). The share needs no check of its own: a spin box
// puts back its last value when it is left or Return is pressed while it is empty.
void SeedDialog::addKindFields(QFormLayout* form, const MazeOptions& options)
{
    mAlgorithm = new QComboBox(this);
    mAlgorithm->setObjectName(u"AlgorithmBox"_s);
    for (const MazeAlgorithm algorithm : kMazeAlgorithms)
        mAlgorithm->addItem(algorithmText(algorithm), int(algorithm));
    mAlgorithm->setCurrentIndex(mAlgorithm->findData(int(options.algorithm)));
    // Orca finds no value in a Qt 6.4 combo box (it offers no selection) and takes no note of
    // its changes: the value is its description, which Orca speaks with its label on focus, and
    // each change is said.
    mAlgorithm->setAccessibleDescription(mAlgorithm->currentText());
    connect(mAlgorithm, &QComboBox::currentIndexChanged, this, [this] {
        mAlgorithm->setAccessibleDescription(mAlgorithm->currentText());
        announce(this, mAlgorithm->currentText());
    });
    auto* algorithmLabel = new QLabel(u"&Verfahren"_s, this);
    algorithmLabel->setBuddy(mAlgorithm);
    form->addRow(algorithmLabel, mAlgorithm);

    mBraid = new QSpinBox(this);
    mBraid->setObjectName(u"BraidBox"_s);
    mBraid->setRange(0, kMaxBraid);
    mBraid->setValue(options.braid);
    auto* braidLabel = new QLabel(u"Sackgassen ö&ffnen (%)"_s, this);
    braidLabel->setBuddy(mBraid);
    form->addRow(braidLabel, mBraid);

    mFarthestGoal = new QCheckBox(u"&Ziel auf das entfernteste Feld"_s, this);
    mFarthestGoal->setObjectName(u"FarthestGoalBox"_s);
    mFarthestGoal->setChecked(options.farthestGoal);
    form->addRow(QString(), mFarthestGoal);
}

// The box lies at the board's top left, every cell outside it a wall, as with generate's
// --width and --height.
void SeedDialog::addSizeFields(QFormLayout* form, MazeSize size)
{
    const auto add = [&](const QString& name, const QString& text, int value) {
        auto* box = new SideBox(this);
        box->setObjectName(name);
        box->setValue(value);
        auto* label = new QLabel(text, this);
        label->setBuddy(box);
        form->addRow(label, box);
        if (mInSelection)
            connect(mInSelection, &QCheckBox::toggled, label, &QWidget::setDisabled);
        return box;
    };
    mWidth = add(u"WidthBox"_s, u"&Breite"_s, size.width);
    mHeight = add(u"HeightBox"_s, u"&Höhe"_s, size.height);
    mTyped = size;
}

// Before the size in the form and the tab order, as it decides whether the size counts. A box
// too small for a maze stays in view, greyed out, so that its tooltip can say why.
void SeedDialog::addSelectionField(QFormLayout* form, const CellBox& cells)
{
    mSelectionBox = mazeBoxIn(cells);
    mInSelection = new QCheckBox(u"&Nur in der Auswahl"_s, this);
    mInSelection->setObjectName(u"InSelectionBox"_s);
    mInSelection->setEnabled(mSelectionBox.has_value());
    if (mSelectionBox)
        mInSelection->setToolTip(u"Der Irrgarten füllt die Auswahl ab ihrer linken oberen Ecke, auf ungerade Seiten "
                                 u"gekürzt: %1 × %2 Felder. Die Felder außerhalb bleiben, wie sie sind; Start und Ziel "
                                 u"liegen im Irrgarten."_s.arg(mSelectionBox->width).arg(mSelectionBox->height));
    else
        mInSelection->setToolTip(u"Die Auswahl ist zu klein: %1 × %2 Felder, ein Irrgarten braucht mindestens %3 × %3."_s
                                     .arg(cells.columns()).arg(cells.rows()).arg(kMinMazeSide));
    form->addRow(QString(), mInSelection);
}

// The size fields show the selection's box while it is used, and what was typed otherwise.
void SeedDialog::useSelection(bool used)
{
    if (used)
        mTyped = {mWidth->value(), mHeight->value()};
    const MazeSize shown = used ? MazeSize{mSelectionBox->width, mSelectionBox->height} : mTyped;
    mWidth->setValue(shown.width);
    mHeight->setValue(shown.height);
    mWidth->setEnabled(!used);
    mHeight->setEnabled(!used);
}

bool SeedDialog::selectionUsed() const { return mInSelection && mInSelection->isChecked(); }

MazeSize SeedDialog::size() const { return selectionUsed() ? mTyped : MazeSize{mWidth->value(), mHeight->value()}; }

std::optional<MazeBox> SeedDialog::inSelection() const { return selectionUsed() ? mSelectionBox : std::nullopt; }

std::optional<std::uint32_t> SeedDialog::seed() const { return parseSeed(mEdit->text()); }

MazeOptions SeedDialog::options() const
{
    return {static_cast<MazeAlgorithm>(mAlgorithm->currentData().toInt()), mBraid->value(), mFarthestGoal->isChecked()};
}

std::optional<std::uint32_t> SeedDialog::parseSeed(const QString& text)
{
    // Qualified, because plain parseSeed would find this member before the core's function.
    return irrgarten::parseSeed(text.toStdString());
}

std::optional<MazeRequest> SeedDialog::request() const
{
    const std::optional<std::uint32_t> chosen = seed();
    if (!chosen)
        return std::nullopt;
    return MazeRequest{*chosen, options(), size(), inSelection()};
}

QString SeedDialog::algorithmText(MazeAlgorithm algorithm)
{
    const std::string_view name = mazeAlgorithmName(algorithm);
    return kAlgorithmWords[static_cast<std::size_t>(algorithm)].toString() + u" ("_s
           + QString::fromLatin1(name.data(), qsizetype(name.size())) + u')';
}

std::optional<MazeRequest> askMaze(QWidget* parent, std::uint32_t proposed, const MazeOptions& options, MazeSize size,
                                   const MazeSelection& selection)
{
    SeedDialog dialog(proposed, options, parent, size, selection);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.request();
}

QString routeCheckText(const Grid& grid)
{
    // The box wraps its sentence where it is wider than about half the screen: at a blank, but
    // never inside a place, which is read as one.
    static const QRegularExpression place(u"Zeile (\\d+), Spalte (\\d+)"_s);
    return QString::fromUtf8(routeReport(grid)).replace(place, u"Zeile\u00A0\\1,\u00A0Spalte\u00A0\\2"_s);
}

void showInformationBox(QWidget* parent, const QString& message)
{
    QMessageBox box(QMessageBox::Information, QCoreApplication::applicationName(), message, QMessageBox::Ok, parent);
    box.setObjectName(u"RouteBox"_s);
    box.exec();
}

} // namespace irrgarten
