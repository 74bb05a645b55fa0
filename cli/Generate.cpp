#include "Generate.h"

#include "FileCommands.h"
#include "MapText.h"
#include "Maze.h"

#include <QFileInfo>
#include <QRandomGenerator>

#include <cstdint>

using namespace Qt::StringLiterals;

namespace irrgarten::karte {

std::uint32_t firstSeed(const Invocation& invocation)
{
    // The source the window proposes its seeds from: the kernel's, so two runs in one clock
    // tick differ as well.
    return invocation.seed ? *invocation.seed : QRandomGenerator::system()->generate();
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

    const std::uint32_t first = firstSeed(invocation);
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
        invocation.seed || invocation.tries > 1 ? QString() : u" (zufällig)"_s, fileName);
    if (invocation.tries > 1)
        line += u": von %1 Startwerten ab %2%3 der mit dem längsten Zufallsweg"_s.arg(invocation.tries).arg(first).arg(
            invocation.seed ? QString() : u" (zufällig)"_s);
    console.out(line + u'.');
    return kExitOk;
}

} // namespace irrgarten::karte
