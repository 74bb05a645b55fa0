#pragma once

// What the tests of opening and saving share: the boards and bytes they read, the writer's
// two paths, the tables' kinds of target and source, and the file's ACL as text (link acl).

#include "FileCommands.h"
#include "Grid.h"
#include "ReferenceReader.h"
#include "SafeFile.h"
#include "TestBoards.h"
#include "TestFiles.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <cstdint>
#include <functional>
#include <random>
#include <string_view>
#include <utility>

#include <acl/libacl.h>
#include <sys/acl.h>
#include <sys/stat.h>

namespace irrgarten::testing {

using namespace Qt::StringLiterals;

/// Walls everywhere, with a remembered start and goal, so any change by a reader shows.
inline Grid wallBoard()
{
    Grid grid;
    for (int i = 0; i < kCellCount; ++i)
        grid.setKind(i, CellKind::Wall);
    grid.markStart(100);
    grid.markGoal(200);
    grid.takeChanges();
    return grid;
}

/// The last cell of that kind: where the reader leaves StartIndex / GoalIndex.
inline int lastIndexOf(const Grid& grid, CellKind kind)
{
    for (int i = kCellCount - 1; i >= 0; --i)
        if (grid.kind(i) == kind)
            return i;
    return -1;
}

/// The file's access ACL in its long text form; empty when it has none to read.
inline QByteArray aclText(const QString& path)
{
    const acl_t acl = ::acl_get_file(QFile::encodeName(path).constData(), ACL_TYPE_ACCESS);
    if (!acl)
        return {};
    char* text = ::acl_to_text(acl, nullptr);
    const QByteArray result(text ? text : "");
    ::acl_free(text);
    ::acl_free(acl);
    return result;
}

/// The board after reading bytes by the reader's rules, worked out apart from MapText.
inline Grid readByTheRules(Grid grid, const QByteArray& bytes)
{
    irrgarten::testing::readByTheRules(std::string_view(bytes.constData(), std::size_t(bytes.size())), [&](int line, CellKind kind) {
        grid.setKind(line, kind);
        if (kind == CellKind::Start)
            grid.setStartIndex(line);
        else if (kind == CellKind::Goal)
            grid.setGoalIndex(line);
    });
    return grid;
}

/// Fixed-seed bytes drawn from an alphabet (all 256 byte values when it is empty).
inline QByteArray noise(qsizetype size, std::uint32_t seed, const QByteArray& alphabet = {})
{
    std::mt19937 random(seed);
    QByteArray bytes(size, Qt::Uninitialized);
    for (char& b : bytes)
        b = alphabet.isEmpty() ? char(random() & 0xff) : alphabet[qsizetype(random() % std::uint32_t(alphabet.size()))];
    return bytes;
}

/// The writer's two ways to a new file: unnamed (O_TMPFILE) where the file system has it,
/// else a named temporary file (vfat, exFAT, NFS, CIFS, FUSE).
enum class WriterPath { Unnamed, NamedTemporary };

inline const std::pair<WriterPath, const char*> (&writerPaths())[2]
{
    static const std::pair<WriterPath, const char*> paths[] = {
        {WriterPath::Unnamed, "unnamed file"},
        {WriterPath::NamedTemporary, "named temporary file"},
    };
    return paths;
}

/// A fault hook that also sends the writer down path: on the named one, the file system
/// refuses unnamed files as vfat does.
inline std::function<int(FileStep)> onPath(WriterPath path, std::function<int(FileStep)> fault)
{
    return [=](FileStep step) {
        const int error = fault(step);
        return path == WriterPath::NamedTemporary && step == FileStep::CreateUnnamed ? EOPNOTSUPP : error;
    };
}

/// The steps by name, so a failing comparison reads well.
inline QStringList stepNames(const QList<FileStep>& steps)
{
    static const char* const names[] = {"Open", "Read", "OpenFolder", "CreateUnnamed", "Create", "Write",
                                        "Sync", "Link", "Close", "Rename", "SyncFolder",
                                        "Chown", "Chmod", "ReadAcl", "Claim"};
    QStringList result;
    for (const FileStep step : steps)
        result << QString::fromLatin1(names[int(step)]);
    return result;
}

/// How a save command reaches its target in the failure tables.
enum class SaveCommand { SaveThroughDialog, SaveAsAfterASave, SaveToRememberedName };

/// Targets that cannot be created, even by root.
enum class BadTarget { ParentIsAFile, MissingFolder, FolderAsTarget, NamedPipeAsTarget };

/// What the open tables put under the chosen name.
enum class OpenSource {
    Missing,
    Folder,
    ParentIsAFile,
    MissingFolder,
    OneByteOverTheLimit,
    Device,
    NamedPipe,
    ExactlyTheLimit,
    EmptyFile,
    Map,
};

/// What opening a hostile file must do to the board, beyond following the reader's rules.
enum class ReadEffect { BoardStays, BoardChanges, ByTheRules };


/// The one column of a test that runs on both of the writer's paths.
inline void addPathColumn()
{
    QTest::addColumn<WriterPath>("path");
    for (const auto& [path, pathName] : writerPaths())
        QTest::newRow(pathName) << path;
}

/// Sets up what the open tables name; empty when that failed.
inline QString prepareOpenSource(const QTemporaryDir& dir, OpenSource source)
{
    const QString name = dir.filePath(u"karte.txt"_s);
    const QByteArray map = mapBytes(variedBoard());
    switch (source) {
    case OpenSource::Missing:
        return name;
    case OpenSource::Folder:
        return QDir().mkpath(name) ? name : QString();
    case OpenSource::ParentIsAFile:
        return writeBytes(name, map) ? name + u"/karte.txt"_s : QString();
    case OpenSource::MissingFolder:
        return dir.filePath(u"fehlt/karte.txt"_s);
    case OpenSource::Device:
        return u"/dev/zero"_s;
    case OpenSource::NamedPipe:
        return ::mkfifo(QFile::encodeName(name).constData(), 0600) == 0 ? name : QString();
    case OpenSource::OneByteOverTheLimit:
    case OpenSource::ExactlyTheLimit: {
        // Sparse: the map up front, zeros after it, almost nothing on disk.
        const qint64 size = source == OpenSource::OneByteOverTheLimit ? 16777217 : 16777216;
        QFile file(name);
        const bool made = file.open(QIODevice::WriteOnly) && file.write(map) == map.size()
            && file.resize(size) && file.size() == size;
        return made ? name : QString();
    }
    case OpenSource::EmptyFile:
        return writeBytes(name, {}) ? name : QString();
    case OpenSource::Map:
        return writeBytes(name, map) ? name : QString();
    }
    return {};
}

} // namespace irrgarten::testing
