#pragma once

// Whole files as tests read and write them, and a board's bytes as Save writes them.

#include "Grid.h"
#include "MapText.h"

#include <QByteArray>
#include <QFile>
#include <QString>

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

} // namespace irrgarten::testing
