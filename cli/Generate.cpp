#include "Karte.h"

#include "FileCommands.h"
#include "MapText.h"
#include "Maze.h"

#include <QFileInfo>

#include <chrono>

using namespace Qt::StringLiterals;

namespace irrgarten::karte {

namespace {

std::uint32_t seedFromClock()
{
    const auto ticks = static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
    return static_cast<std::uint32_t>(ticks ^ (ticks >> 32));
}

} // namespace

int runGenerate(const Invocation& invocation, Console& console)
{
    const QString& fileName = invocation.files.front();
    // Anything of that name counts, a dangling link too: it may name a map the user still wants.
    const QFileInfo existing(fileName);
    if (!invocation.force && (existing.exists() || existing.isSymLink())) {
        console.err(existing.isDir() ? u"Ordner "_s + fileName + u" gibt es schon; eine Karte kann ihn nicht ersetzen."_s : u"Datei "_s + fileName + u" gibt es schon; mit --force wird sie ersetzt."_s);
        return kExitFailed;
    }

    const std::uint32_t seed = invocation.seed.value_or(seedFromClock());
    RandomState random{seed};
    // Without --force the writer itself keeps a name that another program takes meanwhile.
    if (const std::optional<SaveFailure> failure = replaceFileAtomically(
            fileName, WriteMap(makeMaze(random)), invocation.force ? IfExists::Replace : IfExists::Refuse)) {
        console.err(failure->exists ? u"Datei "_s + fileName + u" gibt es schon; mit --force wird sie ersetzt."_s
                                    : failure->line());
        return kExitFailed;
    }
    console.out(u"Irrgarten mit Startwert %1%2 nach %3 geschrieben."_s.arg(seed)
                    .arg(invocation.seed ? QString() : u" (von der Uhr)"_s, fileName));
    return kExitOk;
}

} // namespace irrgarten::karte
