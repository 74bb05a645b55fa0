// The board's picture: its pixels, read back by Qt's own PNG reader, and how small it is stored.
#include "BoardPicture.h"
#include "CellMarks.h"
#include "Maze.h"
#include "PictureFile.h"
#include "Route.h"
#include "VectorPicture.h"
#include "EditorColours.h"
#include "Rasterised.h"
#include "TestBoards.h"
#include "TestFiles.h"
#include "PngOfBoard.h"
#include "TestMazes.h"

#include <QImage>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <set>

// Encodes boards as PNG, SVG and PDF, reads the results back and compares them with colours worked
// out separately from the board. A grid, with its route or distances if wanted, goes through the
// encoder and Qt's reader, and each pixel is then held against the cell it belongs to. The PNG's
// chunks are also parsed by hand, since a decoded image no longer tells how it was stored. The
// vector pictures are judged against the PNG, first as bare rectangles and then rasterised from a
// file. Smaller tests cover the marks' shapes, the choice of format by file name, repeatable
// output and input outside the board.
Q_DECLARE_METATYPE(irrgarten::PictureKind)
Q_DECLARE_METATYPE(irrgarten::PaletteName)

using namespace irrgarten;
using irrgarten::testing::colourOf;
using irrgarten::testing::mazeOfSeed;
using irrgarten::testing::pngOfCells;
using irrgarten::testing::pngOfWidth;
using namespace Qt::StringLiterals;

namespace {

/// The cells of a shortest route strictly between start and goal, as render --solution colours them.
std::vector<int> innerRoute(const Grid& grid)
{
    // A route of fewer than two cells has no inside, and begin() + 1 would then pass end() - 1,
    // which is no valid range. Two cells, start beside goal, give an empty vector, and four cells
    // give the middle two.
    std::vector<int> route = shortestRoute(grid, grid.StartIndex(), grid.GoalIndex());
    return route.size() < 2 ? std::vector<int>{} : std::vector<int>(route.begin() + 1, route.end() - 1);
}

/// The chunk types of a PNG file in their order, and the IHDR's bit depth and colour type.
struct PngLayout {
    QStringList chunks;
    // The -1 stays if the chunk that holds the value never turns up, so the comparison with an
    // expected figure fails instead of passing by chance.
    int bitDepth = -1;
    int colourType = -1;
    int paletteEntries = -1;
};

PngLayout layoutOf(const std::string& png)
{
    PngLayout layout;
    // char may be signed, and a byte such as 0x89 would then be negative and spoil the shifts
    // below.
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(png[i]); };
    // The first 8 bytes are the PNG signature. The loop goes on only while a chunk's length and
    // type, 8 bytes together, still fit in the file.
    for (std::size_t at = 8; at + 8 <= png.size();) {
        // PNG stores its numbers with the highest byte first, whatever the machine's own order.
        const std::size_t length = std::size_t(byte(at)) << 24 | std::size_t(byte(at + 1)) << 16
                                   | std::size_t(byte(at + 2)) << 8 | byte(at + 3);
        const QString type = QString::fromLatin1(png.substr(at + 4, 4));
        layout.chunks.append(type);
        if (type == u"IHDR") {
            // Counted from the chunk's start, the length, type, width and height take 4 bytes
            // each, so the bit depth is at 16 and the colour type right after it.
            layout.bitDepth = byte(at + 16);
            layout.colourType = byte(at + 17);
        } else if (type == u"PLTE") {
            // Each palette entry is three bytes: red, green and blue.
            layout.paletteEntries = int(length / 3);
        }
        // Besides its data a chunk has 12 bytes: length, type and checksum. The IHDR at 8 holds 13
        // bytes of data, so the next chunk starts at 8 + 12 + 13 = 33. The checksum is stepped
        // over and not compared.
        at += 12 + length;
    }
    return layout;
}

/// Corridors two cells wide down the board, between walls in every third column that leave a
/// gap at the bottom and the top in turn: the route winds down and up through all of them, so
/// that every row of the picture is nearly the one above it.
Grid windingColumns()
{
    Grid grid;
    // Walls stand in columns 2, 5 and so on to 83, 28 in all, with the gap at the bottom for the
    // even ones and at the top for the odd. The last wall has its gap at the top, so the final
    // corridor, column 84 alone, is walked downwards to the goal in the bottom corner.
    for (int column = 2, wall = 0; column < kColumns; column += 3, ++wall)
        for (int row = 0; row < kRows; ++row)
            if (row != (wall % 2 == 0 ? kRows - 1 : 0))
                grid.setKind(indexOf(row, column), CellKind::Wall);
    grid.markStart(0);
    grid.markGoal(kCellCount - 1);
    return grid;
}

/// The colour of every cell as a picture shows it: its kind's, or yellow on the route.
std::vector<QRgb> expectedColours(const Grid& grid, const std::vector<int>& route)
{
    std::vector<QRgb> expected(kCellCount);
    for (int i = 0; i < kCellCount; ++i)
        expected[std::size_t(i)] = colourOf(grid.kind(i));
    // The route is painted after the kinds because its cells are paths in the grid. Start and goal
    // keep their own colours only because the callers pass a route without its ends.
    for (const int i : route)
        expected[std::size_t(i)] = qRgb(255, 255, 0);
    return expected;
}

} // namespace

class TestPicture : public QObject {
    Q_OBJECT

private slots:
    void pixelsAndEncoding_data()
    {
        QTest::addColumn<Grid>("grid");
        QTest::addColumn<bool>("withRoute");
        QTest::addColumn<bool>("withDistances");
        QTest::addColumn<int>("cellSize");
        // A PNG palette picture has 1, 2, 4 or 8 bits a pixel, for up to 2, 4, 16 or 256 colours.
        // The rows expect the smallest that is enough: four colours take 2 bits, while a fifth for
        // the route already needs 4.
        QTest::addColumn<int>("bitDepth");
        QTest::addColumn<int>("colours");
        QTest::addColumn<int>("largest"); // bytes; 0 for no bound

        Grid paths;
        Grid twoKinds;
        twoKinds.setKind(100, CellKind::Wall);
        // A copy of the board with one wall, so the wall stays and the start is the third colour.
        // This board has no goal, which the encoder must cope with.
        Grid threeKinds = twoKinds;
        threeKinds.markStart(0);
        // ImageMagick 6.9 writes the first two rows' pixels in 5,454 and 5,409 bytes.
        QTest::newRow("maze, 10") << mazeOfSeed(1) << false << false << 10 << 2 << 4 << 5454;
        QTest::newRow("maze with route, 10") << mazeOfSeed(1) << true << false << 10 << 4 << 5 << 5409;
        QTest::newRow("maze with route, 1") << mazeOfSeed(7) << true << false << 1 << 4 << 5 << 0;
        QTest::newRow("varied board, 3") << testing::variedBoard() << false << false << 3 << 2 << 4 << 0;
        // At 1 bit a pixel a row of 85 pixels fills 10 bytes and 5 bits of an eleventh, so this
        // row also tests a line that ends inside a byte.
        QTest::newRow("all paths, 1") << paths << false << false << 1 << 1 << 1 << 0;
        QTest::newRow("paths and a wall, 7") << twoKinds << false << false << 7 << 1 << 2 << 0;
        QTest::newRow("three kinds, 2") << threeKinds << false << false << 2 << 2 << 3 << 0;
        QTest::newRow("maze with route, 16") << mazeOfSeed(2) << true << false << 16 << 4 << 5 << 0;
        QTest::newRow("maze with route, 64") << mazeOfSeed(2) << true << false << 64 << 4 << 5 << 0;
        // With the distances: 169 greys beside wall, start and goal, a byte each; under the route
        // some greys are not shown.
        QTest::newRow("maze with distances, 10") << mazeOfSeed(1) << false << true << 10 << 8 << 172 << 0;
        // The 166 colours are wall, start, goal and the route's yellow with 162 greys, seven greys
        // fewer than in the row above.
        QTest::newRow("maze with route and distances, 3") << mazeOfSeed(1) << true << true << 3 << 8 << 166 << 0;
        // A corridor of 13 and of 14 path cells: 16 colours fit 4 bits, 17 do not.
        QTest::newRow("sixteen colours, 2") << testing::drawnBoard({"S.............Z"}, CellKind::Wall) << false << true
                                            << 2 << 4 << 16 << 0;
        // Fourteen greys with start, goal and the surrounding wall make 17, one more than 4 bits
        // can number.
        QTest::newRow("seventeen colours, 2") << testing::drawnBoard({"S..............Z"}, CellKind::Wall) << false
                                              << true << 2 << 8 << 17 << 0;
        // Where both encodings are tried, the smaller is kept. Measured, unfiltered and with "up":
        // 4,177 and 4,759 bytes; 2,254 and 1,704; 6,217 and 7,290; 11,571 and 8,667.
        QTest::newRow("maze with route, 12") << mazeOfSeed(3) << true << false << 12 << 4 << 5 << 4250;
        // In this group each bound lies between the two measured sizes, here 1,704 and 2,254, so
        // keeping the larger encoding fails the test. The route on this board and the last row
        // favour "up", the other two no filter; always using one of them would therefore fail as
        // well.
        QTest::newRow("winding columns with route, 12") << windingColumns() << true << false << 12 << 4 << 5 << 1750;
        QTest::newRow("maze, 23") << mazeOfSeed(0) << false << false << 23 << 2 << 4 << 6300;
        QTest::newRow("maze with route, 23") << mazeOfSeed(5) << true << false << 23 << 4 << 5 << 8750;
    }
    void pixelsAndEncoding()
    {
        QFETCH(Grid, grid);
        QFETCH(bool, withRoute);
        QFETCH(bool, withDistances);
        QFETCH(int, cellSize);
        QFETCH(int, bitDepth);
        QFETCH(int, colours);
        QFETCH(int, largest);

        const std::vector<int> route = withRoute ? innerRoute(grid) : std::vector<int>{};
        // Without this a board with no route, or a very short one, would pass while hardly testing
        // the route's colour.
        QVERIFY(!withRoute || route.size() > 100);
        // With the distances the picture is of the look, whose greys are the ramp's.
        const BoardLook look = boardLook(grid, {.route = withRoute, .distances = true});
        const std::string png = withDistances ? pngOfCells(look, cellSize) : pngOfCells(grid, cellSize, route);
        // Checked before the layout is read, because layoutOf skips these 8 bytes without looking
        // at them.
        QVERIFY(png.starts_with("\x89PNG\r\n\x1a\n"));
        const PngLayout layout = layoutOf(png);
        // The whole list is compared, so an extra chunk, such as one for text or time, or a second
        // IDAT fails too.
        QCOMPARE(layout.chunks, (QStringList{u"IHDR"_s, u"PLTE"_s, u"IDAT"_s, u"IEND"_s}));
        QCOMPARE(layout.colourType, 3); // a palette
        QCOMPARE(layout.bitDepth, bitDepth);
        QCOMPARE(layout.paletteEntries, colours);
        if (largest > 0)
            QVERIFY2(png.size() <= std::size_t(largest), qPrintable(QString::number(png.size())));

        // In this format a pixel is one QRgb with full alpha, just as qRgb makes them. That is
        // what allows the scan lines to be read as QRgb below and compared directly.
        const QImage image =
            QImage::fromData(QByteArray::fromStdString(png), "PNG").convertToFormat(QImage::Format_RGB32);
        QCOMPARE(image.size(), QSize(85 * cellSize, 85 * cellSize));
        std::vector<QRgb> expected = expectedColours(grid, route);
        // With distances each cell's colour is replaced by that of its look entry, so the yellow
        // set before is overwritten too and the route's colour then comes from the look.
        for (int i = 0; withDistances && i < kCellCount; ++i) {
            const Rgb c = lookColor(look[std::size_t(i)]);
            expected[std::size_t(i)] = qRgb(c.r, c.g, c.b);
        }
        // The palette holds the colours shown and no more.
        QCOMPARE(int(std::set<QRgb>(expected.begin(), expected.end()).size()), colours);
        for (int y = 0; y < image.height(); ++y) {
            const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
            for (int x = 0; x < image.width(); ++x) {
                // Whole-number division finds the cell: with cells of 10 pixels, x = 25 and y = 13
                // lie in column 2 of row 1, which is cell 85 + 2 = 87.
                const int cell = (y / cellSize) * 85 + x / cellSize;
                if (line[x] != expected[std::size_t(cell)])
                    QFAIL(qPrintable(u"pixel (%1, %2) of cell %3 is %4"_s.arg(x).arg(y).arg(cell).arg(line[x], 0, 16)));
            }
        }
    }

    // Below 85 pixels, N x N pixels, each in the colour of the cell under its centre; the
    // palette holds just the colours that some pixel shows.
    void thumbnailPixels_data()
    {
        QTest::addColumn<Grid>("grid");
        QTest::addColumn<bool>("withRoute");
        QTest::addColumn<int>("width");

        // The wall is the centre cell and the goal sits at the top edge, so small pictures show
        // the one and miss the other.
        Grid threeKinds;
        threeKinds.setKind(indexOf(42, 42), CellKind::Wall);
        threeKinds.setKind(indexOf(0, 1), CellKind::Goal);
        QTest::newRow("maze with route, 84") << mazeOfSeed(1) << true << 84;
        QTest::newRow("maze with route, 51") << mazeOfSeed(1) << true << 51;
        QTest::newRow("maze, 64") << mazeOfSeed(4) << false << 64;
        QTest::newRow("varied board, 17") << testing::variedBoard() << false << 17;
        QTest::newRow("maze with route, 2") << mazeOfSeed(7) << true << 2;
        // The one pixel shows the centre cell: the wall; the goal at the edge shows nowhere.
        QTest::newRow("three kinds, 1") << threeKinds << false << 1;
        // The three pixels of a row have their centres over columns 14, 42 and 70. The middle
        // pixel shows the wall, the goal in column 1 falls between them, and the palette must hold
        // two colours and not three.
        QTest::newRow("three kinds, 3") << threeKinds << false << 3;
    }
    void thumbnailPixels()
    {
        QFETCH(Grid, grid);
        QFETCH(bool, withRoute);
        QFETCH(int, width);

        const std::vector<int> route = withRoute ? innerRoute(grid) : std::vector<int>{};
        const std::string png = pngOfWidth(grid, width, route);
        const QImage image =
            QImage::fromData(QByteArray::fromStdString(png), "PNG").convertToFormat(QImage::Format_RGB32);
        QCOMPARE(image.size(), QSize(width, width));
        const std::vector<QRgb> expected = expectedColours(grid, route);
        // The half moves from a pixel's edge to its centre. At width 1 that is 0.5 * 85 = 42.5, so
        // cell 42. At width 84 pixel 41 falls on cell 41 but pixel 42 on cell 43, so column 42 is
        // not shown at all.
        const auto under = [width](int pixel) { return int(std::floor((pixel + 0.5) * 85 / width)); };
        QSet<QRgb> shown;
        for (int y = 0; y < width; ++y) {
            for (int x = 0; x < width; ++x) {
                const int cell = under(y) * 85 + under(x);
                // Collects the colours that some pixel shows, which can be fewer than the board
                // has; the palette is measured against this set below.
                shown.insert(expected[std::size_t(cell)]);
                if (image.pixel(x, y) != expected[std::size_t(cell)])
                    QFAIL(qPrintable(u"pixel (%1, %2) of cell %3 is %4"_s.arg(x).arg(y).arg(cell).arg(image.pixel(x, y), 0, 16)));
            }
        }
        const PngLayout layout = layoutOf(png);
        QCOMPARE(layout.chunks, (QStringList{u"IHDR"_s, u"PLTE"_s, u"IDAT"_s, u"IEND"_s}));
        QCOMPARE(layout.paletteEntries, int(shown.size()));
        // These rows have no distances, so at most five colours occur and the case of 8 bits
        // cannot arise.
        QCOMPARE(layout.bitDepth, shown.size() <= 2 ? 1 : shown.size() <= 4 ? 2 : 4);
    }

    // The vector pictures' rectangles are the PNG's pixels, each pixel covered once, and cells
    // of one colour side by side share a rectangle.
    void rectsAreThePngsPixels_data()
    {
        QTest::addColumn<Grid>("grid");
        QTest::addColumn<bool>("withRoute");
        QTest::addColumn<bool>("withDistances");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("most"); // rectangles

        Grid threeKinds;
        threeKinds.setKind(indexOf(42, 42), CellKind::Wall);
        threeKinds.setKind(indexOf(0, 1), CellKind::Goal);
        QTest::newRow("fresh board, 850") << Grid{} << false << false << 850 << 1;
        // The bound is exact for this board: row 0 is cut in three by the goal, rows 1 to 41 are
        // one rectangle, row 42 is cut in three by the wall, and rows 43 to 84 are one again,
        // which makes 8.
        QTest::newRow("one wall, 85") << threeKinds << false << false << 85 << 8;
        QTest::newRow("maze with route, 850") << mazeOfSeed(1) << true << false << 850 << 2600;
        QTest::newRow("maze, 255") << mazeOfSeed(4) << false << false << 255 << 2600;
        QTest::newRow("maze with route, 84") << mazeOfSeed(1) << true << false << 84 << 2600;
        // 17 x 17 pixels are 289, and with each pixel covered once there can be no more rectangles
        // than that, so this row tests coverage and colour but asks for no merging.
        QTest::newRow("varied board, 17") << testing::variedBoard() << false << false << 17 << 289;
        QTest::newRow("three kinds, 1") << threeKinds << false << false << 1 << 1;
        QTest::newRow("winding columns with route, 5440") << windingColumns() << true << false << 5440 << 200;
        // The distances' greys change along the corridors, so fewer cells merge.
        QTest::newRow("maze with route and distances, 850") << mazeOfSeed(1) << true << true << 850 << 3300;
        QTest::newRow("winding columns with distances, 42") << windingColumns() << false << true << 42 << 220;
    }
    void rectsAreThePngsPixels()
    {
        QFETCH(Grid, grid);
        QFETCH(bool, withRoute);
        QFETCH(bool, withDistances);
        QFETCH(int, width);
        QFETCH(int, most);

        const BoardLook look = boardLook(grid, {.route = withRoute, .distances = withDistances});
        const QImage png = QImage::fromData(QByteArray::fromStdString(encodePicture(PictureKind::Png, look, width)), "PNG")
                               .convertToFormat(QImage::Format_RGB32);
        QCOMPARE(png.size(), QSize(width, width));
        QImage drawn(width, width, QImage::Format_RGB32);
        drawn.fill(Qt::black);
        // Counts how often each pixel is painted, which the drawn image alone cannot tell.
        std::vector<int> covered(std::size_t(width) * std::size_t(width));
        const std::vector<ColourRect> rects = pictureRects(look, width);
        for (const ColourRect& r : rects) {
            // The rectangle has to lie inside the picture before its pixels are used as indices
            // into covered.
            QVERIFY(r.width > 0 && r.height > 0 && r.left >= 0 && r.top >= 0);
            QVERIFY(r.left + r.width <= width && r.top + r.height <= width);
            for (int y = r.top; y < r.top + r.height; ++y)
                for (int x = r.left; x < r.left + r.width; ++x) {
                    ++covered[std::size_t(y) * std::size_t(width) + std::size_t(x)];
                    drawn.setPixel(x, y, qRgb(r.colour.r, r.colour.g, r.colour.b));
                }
        }
        // A count of 0 is a gap and 2 an overlap. The image comparison would miss a gap where the
        // picture is black anyway, or two rectangles of one colour on top of each other.
        QCOMPARE(std::count(covered.begin(), covered.end(), 1), qsizetype(covered.size()));
        QCOMPARE(drawn, png);
        QVERIFY2(int(rects.size()) <= most, qPrintable(QString::number(rects.size())));
    }

    // Every entry of the look shows in its colour in every kind of picture: the kinds, the
    // route and every grey of the distances, in a palette of just those shown.
    void everyColourShows_data()
    {
        QTest::addColumn<int>("count"); // entries shown: 0 to count - 1
        QTest::addColumn<int>("bitDepth");
        QTest::newRow("the kinds and the route and a grey") << 6 << 4;
        QTest::newRow("17") << 17 << 8;
        // The highest entry shown is the last shade, so this row goes through the whole ramp.
        QTest::newRow("every entry") << kFirstShade + kShades << 8;
    }
    void everyColourShows()
    {
        QFETCH(int, count);
        QFETCH(int, bitDepth);
        BoardLook look{};
        // Steps of 7 mix the entries: with 6 of them a row runs 0, 1, 2 and so on, with 17 it runs
        // 0, 7, 14, 4. As 7 shares no factor with 6 or 17, each entry comes up, which the
        // palette's size relies on.
        for (int i = 0; i < kCellCount; ++i)
            look[std::size_t(i)] = LookEntry((i * 7) % count); // neighbours differ
        const int cellSize = 3;
        const std::string png = encodePicture(PictureKind::Png, look, 85 * cellSize);
        const PngLayout layout = layoutOf(png);
        QCOMPARE(layout.colourType, 3);
        QCOMPARE(layout.bitDepth, bitDepth);
        QCOMPARE(layout.paletteEntries, count);
        const QImage image = QImage::fromData(QByteArray::fromStdString(png), "PNG").convertToFormat(QImage::Format_RGB32);
        for (int i = 0; i < kCellCount; ++i) {
            const Rgb c = lookColor(look[std::size_t(i)]);
            // With cells of 3 pixels an offset of 1 is the cell's middle pixel.
            QCOMPARE(image.pixel(columnOf(i) * cellSize + 1, rowOf(i) * cellSize + 1), qRgb(c.r, c.g, c.b));
        }

        // The rasteriser takes a file name, so the vector pictures have to be written first. The
        // folder and its files go when this object is destroyed.
        QTemporaryDir folder;
        for (const PictureKind kind : {PictureKind::Svg, PictureKind::Pdf}) {
            const QString name = folder.filePath(u"bild."_s + QString::fromUtf8(pictureSuffix(kind)));
            QVERIFY(testing::writeBytes(name, QByteArray::fromStdString(encodePicture(kind, look, 85 * cellSize))));
            const QImage vector = testing::rasterised(name);
            QCOMPARE(vector.size(), image.size());
            const QList<QPoint> differing = testing::differingPixels(vector, image);
            // The pictures have 255 x 255 = 65,025 pixels, so 130 may differ for SVG and 325 for
            // PDF. Even these few must pass the cell edge check below; a wrong colour inside a
            // cell is not excused.
            const int share = kind == PictureKind::Svg ? 500 : 200; // 0.2 % and 0.5 %
            QVERIFY2(differing.size() <= image.width() * image.height() / share, qPrintable(name));
            for (const QPoint p : differing)
                QVERIFY(testing::atCellEdge(p, image.width()));
        }
    }

    // Each screen palette draws every entry in its own colour, in all three kinds of picture;
    // and the standard palette named is the default, byte for byte.
    void palettesColourEveryEntry_data()
    {
        QTest::addColumn<PaletteName>("name");
        // Black and white has no row, as its marks are drawn inside the cells: the middle of a
        // route cell is black there although the entry's colour is white. It has a test of its own
        // below.
        QTest::newRow("standard") << PaletteName::Standard;
        QTest::newRow("farbfehlsichtig") << PaletteName::ColourBlind;
        QTest::newRow("kontrast") << PaletteName::HighContrast;
    }
    void palettesColourEveryEntry()
    {
        QFETCH(PaletteName, name);
        const Palette& palette = paletteOf(name);
        BoardLook look{};
        for (int i = 0; i < kCellCount; ++i)
            look[std::size_t(i)] = LookEntry((i * 7) % (kFirstShade + kShades));
        const int cellSize = 3;
        const QImage image = QImage::fromData(QByteArray::fromStdString(boardPngOfWidth(look, 85 * cellSize, palette)), "PNG")
                                 .convertToFormat(QImage::Format_RGB32);
        for (int i = 0; i < kCellCount; ++i) {
            const Rgb c = lookColor(look[std::size_t(i)], palette);
            QCOMPARE(image.pixel(columnOf(i) * cellSize + 1, rowOf(i) * cellSize + 1), qRgb(c.r, c.g, c.b));
        }
        QTemporaryDir folder;
        for (const PictureKind kind : {PictureKind::Svg, PictureKind::Pdf}) {
            const QString file = folder.filePath(u"bild."_s + QString::fromUtf8(pictureSuffix(kind)));
            QVERIFY(testing::writeBytes(file, QByteArray::fromStdString(encodePicture(kind, look, 85 * cellSize, palette))));
            // Unlike in the test before, the number of differing pixels has no limit here, only
            // their place.
            const QList<QPoint> differing = testing::differingPixels(testing::rasterised(file), image);
            for (const QPoint p : differing)
                QVERIFY(testing::atCellEdge(p, image.width()));
        }
        // Route and distances are both switched on so that the comparison with the default takes
        // in the yellow and the greys as well as the kinds.
        const Grid maze = mazeOfSeed(3);
        const BoardLook shown = boardLook(maze, {.route = true, .distances = true});
        for (const PictureKind kind : {PictureKind::Png, PictureKind::Svg, PictureKind::Pdf})
            QCOMPARE(encodePicture(kind, shown, 850, paletteOf(PaletteName::Standard)), encodePicture(kind, shown, 850));
    }

    // Black and white only, in every kind of picture: walls solid black, paths and the
    // distances white, the start a ring (its centre white), the goal a cross (its centre
    // black, its edges' middles white), the route a dot (its centre black, its corners white).
    void blackAndWhiteLook_data()
    {
        QTest::addColumn<PictureKind>("kind");
        QTest::newRow("png") << PictureKind::Png;
        QTest::newRow("svg") << PictureKind::Svg;
        QTest::newRow("pdf") << PictureKind::Pdf;
    }
    void blackAndWhiteLook()
    {
        QFETCH(PictureKind, kind);
        Grid grid = windingColumns();
        // The distances are asked for on purpose: the path cells then carry shades, and the checks
        // below show that these come out white.
        const BoardLook look = boardLook(grid, {.route = true, .distances = true});
        const int cell = 20;
        QTemporaryDir folder;
        const QString file = folder.filePath(u"bild."_s + QString::fromUtf8(pictureSuffix(kind)));
        QVERIFY(testing::writeBytes(file, QByteArray::fromStdString(
                                              encodePicture(kind, look, 85 * cell, paletteOf(PaletteName::BlackWhite)))));
        const QImage image = testing::rasterised(file);
        QCOMPARE(image.size(), QSize(85 * cell, 85 * cell));
        // u and v are fractions of a cell from its left and top edge. At 20 pixels a cell the
        // middle of column 84 is 84 * 20 + 10 = 1690.
        const auto grey = [&](int index, double u, double v) {
            return qGray(image.pixel(int(columnOf(index) * cell + u * cell), int(rowOf(index) * cell + v * cell)));
        };
        // These limits leave room for the slightly mixed tones of a rasterised vector picture; the
        // PNG is held to exact black and white further down.
        const auto isBlack = [&](int index, double u, double v) { return grey(index, u, v) < 28; };
        const auto isWhite = [&](int index, double u, double v) { return grey(index, u, v) > 228; };
        int walls = 0, paths = 0;
        for (int i = 0; i < kCellCount; ++i) {
            // The route is asked for before the path, because a route cell is still a path in the
            // grid and would otherwise be expected to have a white centre.
            if (grid.kind(i) == CellKind::Wall) {
                ++walls;
                QVERIFY(isBlack(i, 0.1, 0.1) && isBlack(i, 0.5, 0.5) && isBlack(i, 0.9, 0.9));
            } else if (look[std::size_t(i)] == kRouteEntry) {
                QVERIFY(isBlack(i, 0.5, 0.5) && isWhite(i, 0.1, 0.1) && isWhite(i, 0.9, 0.1) && isWhite(i, 0.5, 0.8));
            } else if (grid.kind(i) == CellKind::Path) {
                ++paths;
                QVERIFY(isWhite(i, 0.1, 0.1) && isWhite(i, 0.5, 0.5) && isWhite(i, 0.9, 0.9));
            }
        }
        // Makes sure that the loop really met both sorts of cell. The board has 28 walls of 84
        // cells, 2,352 in all.
        QVERIFY(walls > 2000 && paths > 100);
        // The ring is probed at its radius to the right of the centre and above it, and must be
        // open in the middle and clear of the cell's corner.
        QVERIFY(isWhite(grid.StartIndex(), 0.5, 0.5) && isBlack(grid.StartIndex(), 0.5 + kRingRadius, 0.5)
                && isBlack(grid.StartIndex(), 0.5, 0.5 - kRingRadius) && isWhite(grid.StartIndex(), 0.1, 0.1));
        // The point at 0.27, 0.27 lies on a diagonal and must be black, while points straight
        // above and left of the centre must be white, so an upright cross would fail.
        QVERIFY(isBlack(grid.GoalIndex(), 0.5, 0.5) && isBlack(grid.GoalIndex(), 0.27, 0.27)
                && isWhite(grid.GoalIndex(), 0.5, 0.25) && isWhite(grid.GoalIndex(), 0.25, 0.5));
        if (kind == PictureKind::Png) {
            // Two colours need just 1 bit, so a depth above that would mean that some third tone
            // got into the palette.
            QCOMPARE(layoutOf(encodePicture(kind, look, 85 * cell, paletteOf(PaletteName::BlackWhite))).bitDepth, 1);
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x)
                    QVERIFY(image.pixel(x, y) == qRgb(0, 0, 0) || image.pixel(x, y) == qRgb(255, 255, 255));
        }
    }

    // The shapes differ from one another and from a wall wherever they are drawn.
    void marksAreTold()
    {
        // Samples a cell at the centres of 10 x 10 pixels, from 0.05 to 0.95 in each direction, so
        // the counts below are also percentages of the cell.
        const auto covered = [](CellMark mark) {
            std::vector<bool> pixels;
            for (int y = 0; y < 10; ++y)
                for (int x = 0; x < 10; ++x)
                    pixels.push_back(markCovers(mark, (x + 0.5) / 10, (y + 0.5) / 10));
            return pixels;
        };
        const auto ring = covered(CellMark::Ring), cross = covered(CellMark::Cross), dot = covered(CellMark::Dot);
        QVERIFY(ring != cross && ring != dot && cross != dot);
        for (const auto& shape : {ring, cross, dot}) {
            const auto black = std::count(shape.begin(), shape.end(), true);
            QVERIFY(black >= 8 && black <= 50); // never empty, never half the cell
        }
        // An entry without a mark must leave its cell entirely in its own colour.
        QCOMPARE(covered(CellMark::None), std::vector<bool>(100, false));
    }

    void kindByEnding_data()
    {
        // The rows fix the rule: the text after the last dot decides, capitals do not matter, and
        // whatever is not exactly svg or pdf gives a PNG. So svgz is a PNG, and so is a bare "pdf"
        // without a dot.
        QTest::addColumn<QString>("name");
        QTest::addColumn<PictureKind>("kind");
        QTest::newRow("svg") << u"a.svg"_s << PictureKind::Svg;
        QTest::newRow("SVG") << u"ordner/A.SVG"_s << PictureKind::Svg;
        QTest::newRow("Svg") << u"a.Svg"_s << PictureKind::Svg;
        QTest::newRow("pdf") << u"a.pdf"_s << PictureKind::Pdf;
        QTest::newRow("pDf") << u"a.pDf"_s << PictureKind::Pdf;
        QTest::newRow("the last ending counts") << u"a.pdf.png"_s << PictureKind::Png;
        QTest::newRow("the last ending counts, pdf") << u"a.png.pdf"_s << PictureKind::Pdf;
        QTest::newRow("png") << u"a.png"_s << PictureKind::Png;
        QTest::newRow("no ending") << u"bild"_s << PictureKind::Png;
        QTest::newRow("a map's name") << u"karte.map"_s << PictureKind::Png;
        QTest::newRow("svgz") << u"a.svgz"_s << PictureKind::Png;
        QTest::newRow("no dot") << u"pdf"_s << PictureKind::Png;
        QTest::newRow("just the ending") << u".svg"_s << PictureKind::Svg;
        QTest::newRow("umlaut before it") << u"Lösung.PDF"_s << PictureKind::Pdf;
    }
    void kindByEnding()
    {
        QFETCH(QString, name);
        QFETCH(PictureKind, kind);
        // The name is passed as UTF-8 bytes, so the umlaut takes two of them and must not disturb
        // finding the ending.
        QCOMPARE(pictureKindOf(name.toUtf8().toStdString()), kind);
    }

    // One board gives one file: no date or counter in it.
    void vectorPicturesAreReproducible()
    {
        const BoardLook look = boardLook(mazeOfSeed(2), {.route = true});
        for (const PictureKind kind : {PictureKind::Svg, PictureKind::Pdf}) {
            const std::string first = encodePicture(kind, look, 850);
            // Two empty results would be equal as well, so the first has to hold something before
            // the comparison means anything.
            QVERIFY(!first.empty());
            QCOMPARE(encodePicture(kind, look, 850), first);
            // A width of 0 gives an empty string and not a file without content, so callers can
            // tell that there is no picture.
            QVERIFY(encodePicture(kind, look, 0).empty());
        }
    }

    void cellsOffTheBoardAreIgnored()
    {
        const Grid grid = mazeOfSeed(3);
        // The three indices are one below the first cell, one past the last and one far outside.
        // The result must be the same bytes as with no route, so the yellow may not even enter the
        // palette.
        QCOMPARE(pngOfCells(grid, 2, {-1, kCellCount, 1 << 30}), pngOfCells(grid, 2, {}));
        QVERIFY(pngOfCells(grid, 0, {}).empty());
    }
};

// No application object is created, so the encoders, Qt's image reader and the rasteriser are all
// used without one here.
QTEST_APPLESS_MAIN(TestPicture)
#include "test_picture.moc"
