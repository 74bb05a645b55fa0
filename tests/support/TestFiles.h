#pragma once

// Whole files as tests read and write them, a board's bytes as Save writes them, and what a
// folder holds.

#include "Grid.h"
#include "MapText.h"

#include <QByteArray>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QString>
#include <QStringList>

#include <sys/stat.h>

namespace irrgarten::testing {

/// The bytes of a file, or "<cannot read>", which no file a test compares against holds.
inline QByteArray fileBytes(const QString& fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return "<cannot read>";
    return file.readAll();
}

/// Makes the file hold exactly these bytes; false when that failed.
inline bool writeBytes(const QString& fileName, const QByteArray& bytes)
{
    QFile file(fileName);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size() && file.flush();
}

/// What Save writes for the board.
inline QByteArray mapBytes(const Grid& grid)
{
    return QByteArray::fromStdString(WriteMap(grid));
}

/// Every entry below dir, hidden ones included, relative to it: stray temporary files show here.
inline QStringList tree(const QString& dir)
{
    QStringList entries;
    QDirIterator it(dir, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        entries << QDir(dir).relativeFilePath(it.next());
    entries.sort();
    return entries;
}

/// What lstat says of the path itself (a link is not followed); zeros where it fails.
inline struct stat statOf(const QString& path)
{
    struct stat info {};
    ::lstat(QFile::encodeName(path).constData(), &info);
    return info;
}

/// Makes the file at `path`: a named pipe for a null `content`, otherwise a file holding it.
inline bool makeFile(const QString& path, const QByteArray& content)
{
    if (content.isNull())
        return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0;
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

} // namespace irrgarten::testing
