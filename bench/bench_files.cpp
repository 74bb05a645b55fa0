// Costs of the file commands on a full, varied map, through the real file system.
#include "FileCommands.h"
#include "MapText.h"
#include "ScriptedUi.h"
#include "TestBoards.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

using namespace irrgarten;
using irrgarten::testing::ScriptedUi;
using irrgarten::testing::variedBoard;
using namespace Qt::StringLiterals;

namespace {

/// The scripted answers are consumed by each command, so each round scripts its own; an
/// error stops the benchmark.
bool reportError(benchmark::State& state, ScriptedUi& ui)
{
    const QStringList errors = ui.errors();
    ui.takeLog();
    if (errors.isEmpty())
        return false;
    state.SkipWithError(errors.first().toStdString().c_str());
    return true;
}

// Save to the remembered name (0): map text, atomic replace of an existing file; Save as onto
// the existing file (1) adds the existence test and the answered question.
void BM_Save(benchmark::State& state)
{
    const bool saveAs = state.range(0) == 1;
    QTemporaryDir dir;
    const QString name = dir.filePath(u"karte.txt"_s);
    ScriptedUi ui;
    FileCommands commands(ui);
    const Grid grid = variedBoard();
    ui.saveAnswers << name;
    commands.save(grid);
    for (auto _ : state) {
        if (saveAs) {
            ui.saveAnswers << name;
            ui.overwriteAnswers.push_back(true);
            commands.saveAs(grid);
        } else {
            commands.save(grid);
        }
        if (reportError(state, ui))
            break;
    }
    state.SetBytesProcessed(state.iterations() * qint64(kMapBytes));
}
BENCHMARK(BM_Save)->ArgName("saveAs")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// Open of a saved map: bounded read of the whole file, then the reader.
void BM_Open(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString name = dir.filePath(u"karte.txt"_s);
    ScriptedUi ui;
    FileCommands commands(ui);
    ui.saveAnswers << name;
    commands.save(variedBoard());
    Grid grid;
    for (auto _ : state) {
        grid.reset();
        ui.openAnswers << name;
        benchmark::DoNotOptimize(commands.open(grid));
        if (reportError(state, ui))
            break;
        benchmark::DoNotOptimize(grid.takeChanges());
    }
    state.SetBytesProcessed(state.iterations() * qint64(kMapBytes));
}
BENCHMARK(BM_Open)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
