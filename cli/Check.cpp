#include "Check.h"

#include "Figures.h"
#include "Route.h"

#include <QJsonDocument>
#include <QJsonObject>

using namespace Qt::StringLiterals;

namespace irrgarten::karte {

namespace {

// Index 0 is a real cell, so only a negative index, meaning no such cell, becomes null.
QJsonValue indexOrNull(int index)
{
    return index >= 0 ? QJsonValue(index) : QJsonValue(QJsonValue::Null);
}

QJsonValue orNull(std::optional<int> value)
{
    return value ? QJsonValue(*value) : QJsonValue(QJsonValue::Null);
}

QJsonObject analysisJson(const MazeFigures& figures)
{
    return {{u"open"_s, figures.open},
            {u"components"_s, figures.components},
            {u"dead_ends"_s, figures.deadEnds},
            {u"junctions"_s, figures.junctions},
            {u"crossings"_s, figures.crossings},
            {u"loops"_s, figures.loops},
            {u"reachable"_s, orNull(figures.reachable)},
            {u"farthest"_s, orNull(figures.farthest)},
            {u"route_turns"_s, orNull(figures.routeTurns)},
            {u"route_decisions"_s, orNull(figures.routeDecisions)},
            {u"random_walk"_s, orNull(figures.randomWalk)},
            {u"detour_steps"_s, orNull(figures.detourSteps)}};
}

// The compact form has no line breaks, which keeps one object to one line of output.
QString jsonLine(const QJsonObject& object)
{
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

/// The values of one line of check --json beside the file's name; what a line leaves out is null.
struct LineValues {
    QJsonValue readable = QJsonValue::Null;
    QJsonValue map = QJsonValue::Null;
    QJsonValue error = QJsonValue::Null;
    QJsonValue canonical = QJsonValue::Null;
    QJsonValue cells = QJsonValue::Null;
    QJsonValue start = QJsonValue::Null;
    QJsonValue goal = QJsonValue::Null;
    QJsonValue distance = QJsonValue::Null;
    QJsonValue analysis = QJsonValue::Null;
};

/// One line of check --json: every key of it named here once, for every kind of file.
QJsonObject lineObject(const QString& fileName, const LineValues& values)
{
    return {{u"file"_s, fileName},
            {u"readable"_s, values.readable},
            {u"map"_s, values.map},
            {u"error"_s, values.error},
            {u"canonical"_s, values.canonical},
            {u"cells"_s, values.cells},
            {u"start"_s, values.start},
            {u"goal"_s, values.goal},
            {u"distance"_s, values.distance},
            {u"analysis"_s, values.analysis}};
}

/// The line of a file that was not checked: not readable (map null), or read but no map (false).
QString uncheckedJson(const QString& fileName, const QString& error, const QJsonValue& map)
{
    QJsonObject object =
        lineObject(fileName, {.readable = !map.isNull(), .map = map, .error = error, .canonical = false});
    // JSON holds text, not bytes: such a name is given as shown, and its bytes beside it.
    if (!isUtf8Name(fileName)) {
        object.insert(u"file"_s, escapedText(fileName));
        object.insert(u"file_bytes"_s, QString::fromLatin1(nameBytes(fileName).toHex()));
    }
    return jsonLine(object);
}

/// Why a file cannot be read, after its name: the cause, as the name stands before it already.
QString whyUnreadable(const QString& fileName, LoadedMap& map)
{
    if (!isUtf8Name(fileName))
        return u"Der Name "_s + notUtf8Tail();
    const std::optional<ReadFailure> failure = loadMap(fileName, map);
    if (!failure)
        return {};
    // A cause ends as in the writer's line, with a full stop after its errno's name.
    return failure->cause.isEmpty() ? withFullStop(failure->message) : failure->cause + u'.';
}

QString mapJson(const QString& fileName, const LoadedMap& map, const MazeFigures& figures)
{
    const Grid& grid = map.grid;
    const QJsonObject cells{{u"path"_s, grid.count(CellKind::Path)},
                            {u"wall"_s, grid.count(CellKind::Wall)},
                            {u"start"_s, grid.count(CellKind::Start)},
                            {u"goal"_s, grid.count(CellKind::Goal)}};
    return jsonLine(lineObject(fileName, {.readable = true,
                                          .map = true,
                                          .canonical = map.canonical,
                                          .cells = cells,
                                          .start = indexOrNull(grid.StartIndex()),
                                          .goal = indexOrNull(grid.GoalIndex()),
                                          .distance = orNull(figures.routeLength),
                                          .analysis = analysisJson(figures)}));
}

QString mapSentence(const QString& fileName, const LoadedMap& map, const MazeFigures& figures)
{
    const Grid& grid = map.grid;
    const std::optional<int> distance = figures.routeLength;
    QString line = fileName + u": "_s;
    if (distance) {
        line += u"lösbar, "_s
                + QString::fromUtf8(routeLengthText(*distance, {grid.StartIndex(), grid.GoalIndex()}));
    } else {
        line += u"nicht lösbar: "_s + QString::fromUtf8(whyNoRoute(grid.StartIndex(), grid.GoalIndex()));
        if (grid.StartIndex() >= 0 && grid.GoalIndex() < 0)
            line += u", Start in "_s + QString::fromUtf8(placeText(grid.StartIndex()));
        else if (grid.StartIndex() < 0 && grid.GoalIndex() >= 0)
            line += u", Ziel in "_s + QString::fromUtf8(placeText(grid.GoalIndex()));
    }
    line += u"; "_s + QString::fromUtf8(figureClauses(figures));
    line += map.canonical ? u"; Datei genau so, wie der Editor sie speichert."_s
                          : u"; Datei nicht genau so, wie der Editor sie speichern würde."_s;
    return line;
}

} // namespace

int runCheck(const Invocation& invocation, Console& console)
{
    int status = kExitOk;
    for (const QString& fileName : invocation.files) {
        LoadedMap map;
        if (const QString error = whyUnreadable(fileName, map); !error.isEmpty()) {
            if (invocation.json)
                console.json(uncheckedJson(fileName, error, QJsonValue::Null));
            else
                console.out(fileName + u": nicht lesbar: "_s + error);
            status = kExitFailed;
            continue;
        }
        if (!map.notMap.isEmpty()) {
            // The text is shown escaped; in JSON the line may hold bytes that are not UTF-8.
            if (invocation.json)
                console.json(uncheckedJson(fileName, escapedText(map.notMap), false));
            else
                console.out(fileName + u": "_s + map.notMap);
            status = kExitFailed;
            continue;
        }
        // A map just read names its last start and goal line, as endsAsSaved would.
        const MazeFigures figures = mazeFigures(map.grid, {map.grid.StartIndex(), map.grid.GoalIndex()});
        if (invocation.json)
            console.json(mapJson(fileName, map, figures));
        else
            console.out(mapSentence(fileName, map, figures));
        if (!figures.routeLength && status == kExitOk)
            status = kExitUnsolvable;
    }
    return status;
}

} // namespace irrgarten::karte
