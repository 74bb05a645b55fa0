#include "Generate.h"

#include "FileCommands.h"
#include "MapText.h"
#include "Maze.h"

#include <QFileInfo>

#include <chrono>
#include <cstdint>

#include <unistd.h>

using namespace Qt::StringLiterals;

namespace irrgarten::karte {

namespace {

/// One step of splitmix64: every bit of the input reaches every bit of the output.
std::uint64_t mix(std::uint64_t x)
{
    x += 0x9E3779B97F4A7C15u;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9u;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBu;
    return x ^ (x >> 31);
}

} // namespace

// The clock's nanoseconds, the process id and where the stack lies (randomised per run), all mixed.
std::uint32_t clockSeed()
{
    const auto now = static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
    const auto steady = static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    const int local = 0;
    const std::uint64_t mixed = mix(mix(mix(now) ^ steady) ^ static_cast<std::uint64_t>(::getpid())
                                    ^ reinterpret_cast<std::uintptr_t>(&local));
    return static_cast<std::uint32_t>(mixed ^ (mixed >> 32));
}

namespace {

/// Why generate keeps a file at the map's name: said alike when it finds one first and when the
/// writer finds one that came meanwhile.
QString takenWithoutForce(const QString& fileName)
{
    return u"Datei "_s + fileName + u" gibt es schon; mit --force wird sie ersetzt."_s;
}

MazeOptions mazeOptions(const Invocation& invocation)
{
    return {invocation.algorithm, invocation.braid, invocation.farthestGoal};
}

} // namespace

int runGenerate(const Invocation& invocation, Console& console)
{
    const QString& fileName = invocation.files.front();
    // Anything of that name counts, a dangling link too: it may name a map the user still wants.
    const QFileInfo existing(fileName);
    if (!invocation.force && (existing.exists() || existing.isSymLink())) {
        console.err(existing.isDir() ? u"Ordner "_s + fileName + u" gibt es schon; eine Karte kann ihn nicht ersetzen."_s : takenWithoutForce(fileName));
        return kExitFailed;
    }

    const std::uint32_t first = invocation.seed.value_or(clockSeed());
    const MazeBox box{0, 0, invocation.mazeWidth, invocation.mazeHeight};
    const std::uint32_t seed =
        invocation.tries > 1 ? hardestSeed(first, invocation.tries, mazeOptions(invocation), box) : first;
    RandomState random{seed};
    // Without --force the writer itself keeps a name that another program takes meanwhile.
    if (const std::optional<SaveFailure> failure = replaceFileAtomically(
            fileName, WriteMap(makeMaze(random, mazeOptions(invocation), box)), invocation.force ? IfExists::Replace : IfExists::Refuse)) {
        console.err(failure->exists ? takenWithoutForce(fileName)
                                    : failure->line());
        return kExitFailed;
    }
    const QString size = box == MazeBox{} ? QString() : u" von %1 × %2 Feldern"_s.arg(box.width).arg(box.height);
    QString line = u"Irrgarten%1 mit Startwert %2%3 nach %4 geschrieben"_s.arg(size).arg(seed).arg(
        invocation.seed || invocation.tries > 1 ? QString() : u" (von der Uhr)"_s, fileName);
    if (invocation.tries > 1)
        line += u": von %1 Startwerten ab %2%3 der mit dem längsten Zufallsweg"_s.arg(invocation.tries).arg(first).arg(
            invocation.seed ? QString() : u" (von der Uhr)"_s);
    console.out(line + u'.');
    return kExitOk;
}

} // namespace irrgarten::karte
