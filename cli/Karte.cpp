#include "Karte.h"

#include "FileCommands.h"
#include "MapText.h"
#include "Route.h"

#include <cstdio>

using namespace Qt::StringLiterals;

namespace irrgarten::karte {

namespace {

void writeLine(std::FILE* stream, const QString& line)
{
    const QByteArray bytes = (line + u'\n').toUtf8();
    std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), stream);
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
    map.canonical = WriteMap(map.grid) == bytes;
    return std::nullopt;
}

QString placeText(int index)
{
    return QString::fromUtf8(irrgarten::placeText(index));
}

QString whyNoRoute(const Grid& grid)
{
    return QString::fromUtf8(irrgarten::whyNoRoute(grid.StartIndex(), grid.GoalIndex()));
}

} // namespace irrgarten::karte
