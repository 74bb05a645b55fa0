#include "MazeDialogs.h"

#include "Maze.h"

#include "Figures.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QValidator>
#include <QVBoxLayout>


using namespace Qt::StringLiterals;

namespace irrgarten {

namespace {

/// Lets through what can still become a seed: digits while they stay in range, and nothing.
class SeedValidator : public QValidator {
public:
    using QValidator::QValidator;

    State validate(QString& input, int&) const override
    {
        if (input.isEmpty())
            return Intermediate;
        return SeedDialog::parseSeed(input) ? Acceptable : Invalid;
    }
};

} // namespace

SeedDialog::SeedDialog(std::uint32_t proposed, QWidget* parent)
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

    auto* label = new QLabel(u"&Startwert:"_s, this);
    label->setBuddy(mEdit);
    auto* hint = new QLabel(u"Eine ganze Zahl von 0 bis 4294967295. Derselbe Startwert ergibt immer denselben Irrgarten."_s, this);
    hint->setWordWrap(true);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    mOk = buttons->button(QDialogButtonBox::Ok);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(mEdit, &QLineEdit::textChanged, this, [this] { mOk->setEnabled(seed().has_value()); });

    auto* form = new QFormLayout;
    form->addRow(label, mEdit);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(hint);
    layout->addWidget(buttons);
    setSizeGripEnabled(false);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

std::optional<std::uint32_t> SeedDialog::seed() const { return parseSeed(mEdit->text()); }

std::optional<std::uint32_t> SeedDialog::parseSeed(const QString& text)
{
    return irrgarten::parseSeed(text.toStdString());
}

std::optional<std::uint32_t> askSeed(QWidget* parent, std::uint32_t proposed)
{
    SeedDialog dialog(proposed, parent);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.seed();
}

QString routeCheckText(const Grid& grid)
{
    return QString::fromUtf8(routeReport(grid));
}

void showInformationBox(QWidget* parent, const QString& message)
{
    QMessageBox box(QMessageBox::Information, QCoreApplication::applicationName(), message, QMessageBox::Ok, parent);
    box.setObjectName(u"RouteBox"_s);
    box.exec();
}

} // namespace irrgarten
