// The palettes' figures, computed: colour differences in four kinds of colour vision, contrast
// ratios, and the black-and-white look's colours and shapes.
#include "ColourVision.h"
#include "Palette.h"

#include <QTest>

#include <algorithm>
#include <utility>

using namespace irrgarten;

// Checks the palettes by computing what a viewer would see. The colour functions are first held
// against known figures, because the later limits on difference and contrast rest on them. The
// tests then fetch a palette by name, turn look entries into colours and marks, and compare these
// with fixed limits or with the palette's own fields. Tests that run once per kind of colour
// vision share one helper for their rows. The functions keep no state between them, and the last
// one prints figures instead of checking.
Q_DECLARE_METATYPE(irrgarten::Vision)
Q_DECLARE_METATYPE(irrgarten::PaletteName)

namespace {

/// The five colours that must stay apart: path, wall, start, goal, route.
std::array<std::pair<const char*, Rgb>, 5> fiveOf(const Palette& p)
{
    // The names serve only for messages and the printed figures. Several tests below index kinds
    // directly with the same numbering, so a change of order has to reach them too.
    return {{{"path", p.kinds[0]}, {"wall", p.kinds[1]}, {"start", p.kinds[2]}, {"goal", p.kinds[3]}, {"route", p.route}}};
}

// QFETCH finds the column by its name, so renaming it here means renaming it in both tests that
// use these rows.
void addVisions()
{
    QTest::addColumn<Vision>("vision");
    QTest::newRow("normal") << Vision::Normal;
    QTest::newRow("protanopia") << Vision::Protan;
    QTest::newRow("deuteranopia") << Vision::Deutan;
    QTest::newRow("tritanopia") << Vision::Tritan;
}

} // namespace

class TestPalette : public QObject {
    Q_OBJECT

private slots:
    // Known values: the standard's wall and path as the board's users see them, 133 apart in
    // normal vision and 10 under protanopia; a simulation applied to the sRGB values instead of
    // the linear ones, or a wrong white point, gives other figures.
    void colourScienceGivesKnownFigures_data()
    {
        QTest::addColumn<Vision>("vision");
        QTest::addColumn<double>("expected");
        QTest::newRow("normal") << Vision::Normal << 133.1;
        QTest::newRow("protanopia") << Vision::Protan << 10.4;
        QTest::newRow("deuteranopia") << Vision::Deutan << 24.4;
        QTest::newRow("tritanopia") << Vision::Tritan << 129.9;
    }
    void colourScienceGivesKnownFigures()
    {
        QFETCH(Vision, vision);
        QFETCH(double, expected);
        // Rounding brings the computed figure to the table's one decimal, so 133.05 up to just
        // under 133.15 counts as 133.1.
        QCOMPARE(std::round(deltaE76({255, 0, 0}, {0, 128, 0}, vision) * 10) / 10, expected);
        const Lab white = seenAs({255, 255, 255}, vision);
        QVERIFY(std::abs(white.l - 100) < 0.01);
        // The darker colour comes first here and second in the next check, so the ratio must not
        // depend on the argument order. Black and white give (1 + 0.05) / (0 + 0.05) = 21; red
        // with luminance 0.2126 and this green with 0.1544 give 0.2626 / 0.2044, about 1.28.
        QCOMPARE(std::round(contrastRatio({0, 0, 0}, {255, 255, 255}) * 100) / 100, 21.0);
        QCOMPARE(std::round(contrastRatio({255, 0, 0}, {0, 128, 0}) * 100) / 100, 1.28);
    }

    void standardIsTheBoardsOwnLook()
    {
        const Palette& standard = paletteOf(PaletteName::Standard);
        // The loop takes 0 to 255 and not just the cell kinds, so the route and the shades are
        // compared too. Changing either the standard palette or the default colours alone fails
        // here.
        for (int entry = 0; entry < 256; ++entry) {
            const auto e = static_cast<LookEntry>(entry);
            QCOMPARE(lookColor(e, standard), lookColor(e));
            QCOMPARE(lookMark(e, standard), CellMark::None);
        }
        QCOMPARE(standard.cursorOuter, (Rgb{0, 0, 0}));
        QCOMPARE(standard.cursorInner, (Rgb{255, 255, 255}));
    }

    void colourBlindKeepsTheFiveApart_data() { addVisions(); }
    void colourBlindKeepsTheFiveApart()
    {
        QFETCH(Vision, vision);
        const auto five = fiveOf(paletteOf(PaletteName::ColourBlind));
        // j starts after i, so each of the ten pairs is compared once and no colour with itself,
        // which would give 0.
        for (std::size_t i = 0; i < five.size(); ++i)
            for (std::size_t j = i + 1; j < five.size(); ++j) {
                const double difference = deltaE76(five[i].second, five[j].second, vision);
                // QFAIL leaves the function, so a run names just the first pair that is too close;
                // others may turn up once it is mended.
                if (difference < 40)
                    QFAIL(qPrintable(QStringLiteral("%1 and %2: ΔE %3")
                                         .arg(QLatin1StringView(five[i].first), QLatin1StringView(five[j].first))
                                         .arg(difference)));
            }
    }

    void colourBlindShadesStayOffTheWall_data() { addVisions(); }
    void colourBlindShadesStayOffTheWall()
    {
        QFETCH(Vision, vision);
        const Palette& p = paletteOf(PaletteName::ColourBlind);
        // The limit is half of that between the five colours. A failure prints the shade counted
        // from 0, not its look entry.
        for (int shade = 0; shade < kShades; ++shade)
            QVERIFY2(deltaE76(lookColor(static_cast<LookEntry>(kFirstShade + shade), p), p.kinds[1], vision) >= 20,
                     qPrintable(QString::number(shade)));
    }

    // Evenly from the nearest to the farthest, both ends included, lightness never rising.
    void shadesRunFromNearestToFarthest_data()
    {
        // Black and white has no row: its shades are all white, so the fall in lightness demanded
        // below could not hold.
        QTest::addColumn<PaletteName>("name");
        QTest::newRow("standard") << PaletteName::Standard;
        QTest::newRow("farbfehlsichtig") << PaletteName::ColourBlind;
        QTest::newRow("kontrast") << PaletteName::HighContrast;
    }
    void shadesRunFromNearestToFarthest()
    {
        QFETCH(PaletteName, name);
        const Palette& p = paletteOf(name);
        QCOMPARE(lookColor(kFirstShade, p), p.nearestShade);
        QCOMPARE(lookColor(static_cast<LookEntry>(kFirstShade + kShades - 1), p), p.farthestShade);
        // A ramp of one single colour would pass the step-by-step check below, which allows equal
        // neighbours; this demand for a fall of more than 30 rules it out.
        QVERIFY(seenAs(p.farthestShade, Vision::Normal).l + 30 < seenAs(p.nearestShade, Vision::Normal).l);
        for (int shade = 1; shade < kShades; ++shade)
            QVERIFY(seenAs(lookColor(static_cast<LookEntry>(kFirstShade + shade), p), Vision::Normal).l
                    <= seenAs(lookColor(static_cast<LookEntry>(kFirstShade + shade - 1), p), Vision::Normal).l);
    }

    void highContrastWallAndPath()
    {
        const Palette& p = paletteOf(PaletteName::HighContrast);
        QVERIFY(contrastRatio(p.kinds[0], p.kinds[1]) >= 7);
        // Start, goal and route each stand out from the path they lie among.
        for (const Rgb marked : {p.kinds[2], p.kinds[3], p.route})
            QVERIFY(contrastRatio(marked, p.kinds[0]) >= 7);
    }

    // Black and white only: walls black, everything else white, and three different shapes.
    void blackWhiteIsBlackAndWhite()
    {
        const Palette& p = paletteOf(PaletteName::BlackWhite);
        for (int entry = 0; entry < 256; ++entry) {
            const auto e = static_cast<LookEntry>(entry);
            // Start, goal, route and shades are all white here, so only the marks checked below
            // tell the first three from a path.
            const Rgb expected = e == static_cast<LookEntry>(CellKind::Wall) ? Rgb{0, 0, 0} : Rgb{255, 255, 255};
            QCOMPARE(lookColor(e, p), expected);
        }
        QCOMPARE(lookMark(static_cast<LookEntry>(CellKind::Start), p), CellMark::Ring);
        QCOMPARE(lookMark(static_cast<LookEntry>(CellKind::Goal), p), CellMark::Cross);
        QCOMPARE(lookMark(kRouteEntry, p), CellMark::Dot);
        // Entries 0 and 1 are path and wall. The shades have no mark either, so distances do not
        // show in this palette.
        for (const LookEntry plain : {LookEntry{0}, LookEntry{1}, kFirstShade, LookEntry{kFirstShade + 100}})
            QCOMPARE(lookMark(plain, p), CellMark::None);
    }

    void namesRoundTrip()
    {
        for (const PaletteName name : kPaletteNames)
            QCOMPARE(paletteNamed(paletteKey(name)), std::optional(name));
        QCOMPARE(paletteKey(PaletteName::BlackWhite), std::string_view("schwarzweiss"));
        // The lookup is exact: a capital letter, ß for ss or a trailing space must give no palette
        // rather than the nearest one.
        for (const char* other : {"", "Standard", "schwarzweiß", "kontrast ", "grau"})
            QVERIFY(!paletteNamed(other));
    }

    // The figures README gives, printed for updating it.
    void figures()
    {
        // The loop below casts its index to Vision, so this list has to follow the enumerators'
        // order; otherwise figures would be printed under the wrong heading without any failure.
        const char* visions[] = {"normal", "protan", "deutan", "tritan"};
        for (const PaletteName name : kPaletteNames) {
            const Palette& p = paletteOf(name);
            const auto five = fiveOf(p);
            QString line = QString::fromUtf8(paletteKey(name)) + QStringLiteral(": wall/path %1:1;")
                                                                     .arg(contrastRatio(p.kinds[0], p.kinds[1]), 0, 'f', 2);
            for (int v = 0; v < 4; ++v) {
                // This start value lies above any colour difference, so the first pair is taken.
                // The strict comparison then keeps the earlier of two equally close pairs.
                double least = 1e9;
                QString pair;
                for (std::size_t i = 0; i < five.size(); ++i)
                    for (std::size_t j = i + 1; j < five.size(); ++j)
                        if (const double d = deltaE76(five[i].second, five[j].second, static_cast<Vision>(v)); d < least) {
                            least = d;
                            pair = QLatin1StringView(five[i].first) + u'/' + QLatin1StringView(five[j].first);
                        }
                double shade = 1e9;
                for (int s = 0; s < kShades; ++s)
                    shade = std::min(shade, deltaE76(lookColor(static_cast<LookEntry>(kFirstShade + s), p), p.kinds[1],
                                                     static_cast<Vision>(v)));
                // Each arg call fills the lowest-numbered marker left, so the calls have to stay
                // in the order of %1 to %4.
                line += QStringLiteral(" %1 least %2 (%3), shade-wall %4;")
                            .arg(QLatin1StringView(visions[v]))
                            .arg(least, 0, 'f', 1)
                            .arg(pair)
                            .arg(shade, 0, 'f', 1);
            }
            qInfo("%s", qPrintable(line));
        }
    }
};

QTEST_APPLESS_MAIN(TestPalette)
#include "test_palette.moc"
