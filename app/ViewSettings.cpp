#include "ViewSettings.h"

#include "Zoom.h"

#include <QSettings>

using namespace Qt::StringLiterals;

namespace irrgarten {

namespace {

// The program's own name, not the executable's: a copy under another name, or a test, is the
// same program with the same settings.
const QString kProgram = u"irrgarten"_s;

const QString kCellSizeKey = u"Ansicht/Feldgroesse"_s;
const QString kColoursKey = u"Ansicht/Farben"_s;

} // namespace

ViewSettings readViewSettings()
{
    ViewSettings view;
    const QSettings settings(QSettings::NativeFormat, QSettings::UserScope, kProgram, kProgram);
    bool number = false;
    const int size = settings.value(kCellSizeKey).toString().toInt(&number);
    if (number && isZoomSize(size))
        view.cellSize = size;
    const std::optional<PaletteName> colours = paletteNamed(settings.value(kColoursKey).toString().toStdString());
    if (colours && *colours != PaletteName::BlackWhite)
        view.colours = *colours;
    return view;
}

void writeViewSettings(const ViewSettings& view)
{
    QSettings settings(QSettings::NativeFormat, QSettings::UserScope, kProgram, kProgram);
    settings.setValue(kCellSizeKey, view.cellSize);
    settings.setValue(kColoursKey, QString::fromUtf8(paletteKey(view.colours)));
    settings.sync();
}

} // namespace irrgarten
