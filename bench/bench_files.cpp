// Costs of the file commands on a full, varied map, through the real file system.
#include "FileCommands.h"
#include "MapText.h"
#include "TestBoards.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

using namespace irrgarten;
using irrgarten::testing::variedBoard;
using namespace Qt::StringLiterals;

namespace {

/// Always picks the same file and always answers "Ja"; an error stops the benchmark.
class FixedUi : public FileUi {
public:
    explicit FixedUi(QString fileName)
        : mFileName(std::move(fileName))
    {
    }
    std::optional<QString> chooseOpenFile() override { return mFileName; }
    std::optional<QString> chooseSaveFile() override { return mFileName; }
    bool confirmOverwrite(const QString&) override { return true; }
    void showError(const QString& message) override { mError = message; }

    const QString& error() const { return mError; }

private:
    QString mFileName;
    QString mError;
};

bool reportError(benchmark::State& state, const FixedUi& ui)
{
    if (ui.error().isEmpty())
        return false;
    state.SkipWithError(ui.error().toStdString().c_str());
    return true;
}

// Save to the remembered name (0): map text, atomic replace of an existing file; Save as onto
// the existing file (1) adds the existence test and the answered question.
void BM_Save(benchmark::State& state)
{
    const bool saveAs = state.range(0) == 1;
    QTemporaryDir dir;
    FixedUi ui(dir.filePath(u"karte.txt"_s));
    FileCommands commands(ui);
    const Grid grid = variedBoard();
    commands.save(grid);
    for (auto _ : state) {
        if (saveAs)
            commands.saveAs(grid);
        else
            commands.save(grid);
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
    FixedUi ui(dir.filePath(u"karte.txt"_s));
    FileCommands commands(ui);
    commands.save(variedBoard());
    Grid grid;
    for (auto _ : state) {
        grid.reset();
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
