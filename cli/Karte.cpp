/*
 * Prints lines to the standard streams as UTF-8 and reads a map file into a board, with notes on
 * its bytes. Each line goes through writeLine; out and err escape it first, json and hint pass it
 * unchanged. A failed write is not reported line by line, so finish has to run after the last
 * output to learn of it.
 */
#include "Karte.h"

#include "BoardPicture.h"
#include "FileCommands.h"
#include "MapText.h"
#include "Route.h"
#include "ShownText.h"

#include <QFile>

#include <cstdio>

#include <sys/stat.h>

using namespace Qt::StringLiterals;

namespace irrgarten::karte {

namespace {

void writeLine(std::FILE* stream, const QString& line)
{
    const QByteArray bytes = (line + u'\n').toUtf8();
    std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), stream);
}

} // namespace

QString notUtf8Tail()
{
    return u"ist kein gültiges UTF-8; solche Namen kann irrgarten-karte weder lesen noch schreiben."_s;
}

void Console::out(const QString& line)
{
    writeLine(stdout, escapedText(line));
}

void Console::json(const QString& line)
{
    writeLine(stdout, line);
}

void Console::err(const QString& line)
{
    std::fflush(stdout); // keeps the two streams in order when both go to one file
    writeLine(stderr, escapedText(u"irrgarten-karte: "_s + line));
}

void Console::hint(const QString& line)
{
    writeLine(stderr, line);
}

bool Console::finish()
{
    // The error flag stays set after an earlier failed write, so that loss is noticed even if this
    // last flush succeeds.
    return std::fflush(stdout) == 0 && !std::ferror(stdout);
}

std::optional<ReadFailure> loadMap(const QString& fileName, LoadedMap& map)
{
    std::string bytes;
    if (std::optional<ReadFailure> failure = readMapFile(fileName, bytes))
        return failure;
    // Exactly what Save writes for the board: its 7,225 lines and nothing after them.
    map.canonical = ReadMap(bytes, map.grid) && bytes.size() == kMapBytes;
    map.picture = std::string_view(bytes).starts_with(kPngSignature);
    map.notMap = withFullStop(whyNoMap(bytes));
    return std::nullopt;
}

bool sameFile(const QString& a, const QString& b)
{
    // stat follows links, and device plus inode identify one file. A name that cannot be looked
    // up, such as a picture not yet made, gives false.
    struct stat first {}, second {};
    return ::stat(QFile::encodeName(a).constData(), &first) == 0 && ::stat(QFile::encodeName(b).constData(), &second) == 0
           && first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

} // namespace irrgarten::karte
