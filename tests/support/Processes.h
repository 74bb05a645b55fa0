#pragma once

// Running one of the project's programs from a test, as a user runs it.

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <functional>
#include <utility>

namespace irrgarten::testing {

/// How a program run by a test ended and what it wrote.
struct ProcessRun {
    /// The exit code; -1 after a crash or when it did not end in time.
    int status = -1;
    QByteArray out;
    QByteArray err;
};

/// Runs `program` in `folder` (the current one when empty), `childSetup` in the child before
/// it starts; a process that does not end within a minute is killed and fails the test.
inline ProcessRun runProcess(const QString& program, const QStringList& arguments, const QString& folder = {},
                             std::function<void()> childSetup = {})
{
    QProcess process;
    if (!folder.isEmpty())
        process.setWorkingDirectory(folder);
    if (childSetup)
        process.setChildProcessModifier(std::move(childSetup));
    process.start(program, arguments);
    ProcessRun run;
    if (!process.waitForFinished(60000)) {
        process.kill();
        process.waitForFinished();
        return run;
    }
    run.status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = process.readAllStandardOutput();
    run.err = process.readAllStandardError();
    return run;
}

} // namespace irrgarten::testing
