#include "Karte.h"

#include "FileCommands.h"
#include "MapText.h"

#include <cstdio>

using namespace Qt::StringLiterals;

namespace irrgarten::karte {

namespace {

void writeLine(std::FILE* stream, const QString& line)
{
    const QByteArray bytes = (line + u'\n').toUtf8();
    std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), stream);
}

/// Whether bytes are exactly what WriteMap makes of the board, compared in place: no copy of
/// the map is built for it.
bool isWrittenMap(std::string_view bytes, const Grid& grid)
{
    if (bytes.size() != kMapBytes)
        return false;
    for (int i = 0; i < kCellCount; ++i) {
        const char* line = bytes.data() + 3 * static_cast<std::size_t>(i);
        if (line[0] != mapDigit(grid.kind(i)) || line[1] != '\r' || line[2] != '\n')
            return false;
    }
    return true;
}

} // namespace

void Console::out(const QString& line)
{
    writeLine(stdout, line);
}

void Console::err(const QString& line)
{
    std::fflush(stdout); // keeps the two streams in order on a terminal
    writeLine(stderr, u"irrgarten-karte: "_s + line);
}

void Console::hint(const QString& line)
{
    writeLine(stderr, line);
}

bool Console::finish()
{
    return std::fflush(stdout) == 0 && !std::ferror(stdout);
}

std::optional<QString> loadMap(const QString& fileName, LoadedMap& map)
{
    std::string bytes;
    if (const std::optional<QString> error = readMapFile(fileName, bytes))
        return withFullStop(*error);
    ReadMap(bytes, map.grid);
    map.canonical = isWrittenMap(bytes, map.grid);
    return std::nullopt;
}

QString placeText(int index)
{
    return u"Zeile %1, Spalte %2"_s.arg(rowOf(index) + 1).arg(columnOf(index) + 1);
}

QString whyNoRoute(const Grid& grid)
{
    const int start = grid.StartIndex();
    const int goal = grid.GoalIndex();
    if (start < 0 && goal < 0)
        return u"weder Start noch Ziel"_s;
    if (start < 0)
        return u"kein Start"_s;
    if (goal < 0)
        return u"kein Ziel"_s;
    return u"Mauern trennen Start ("_s + placeText(start) + u") und Ziel ("_s + placeText(goal) + u')';
}

} // namespace irrgarten::karte
