// irrgarten-karte: checks, draws and generates the editor's maps from the command line.
#include "Check.h"
#include "CommandLine.h"
#include "Generate.h"
#include "Karte.h"
#include "Render.h"
#include "SheetCommand.h"

#include <QStringList>

#include <csignal>
#include <cstdio>

using namespace irrgarten::karte;
using namespace Qt::StringLiterals;

namespace {

int run(const Invocation& invocation, Console& console)
{
    switch (invocation.command) {
    case Command::Help:
        std::fputs(helpText().toUtf8().constData(), stdout);
        return kExitOk;
    case Command::Version:
        console.out(u"irrgarten-karte "_s + QStringLiteral(IRRGARTEN_VERSION));
        return kExitOk;
    case Command::Check: return runCheck(invocation, console);
    case Command::Render: return runRender(invocation, console);
    case Command::Generate: return runGenerate(invocation, console);
    case Command::Sheet: return runSheet(invocation, console);
    }
    return kExitFailed;
}

} // namespace

int main(int argc, char* argv[])
{
    // Under a file size limit a write then fails with EFBIG and is reported, not fatal.
    std::signal(SIGXFSZ, SIG_IGN);
    // QtCore only: rendering a PNG needs no display and no platform plugin.
    // No QCoreApplication: nothing here needs one, it costs a tenth of a short run's time, and
    // it would take arguments such as "-qmljsdebugger=…" for itself, even after "--".
    Console console;
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments.append(decodeArgument(argv[i]));
    const Parsed parsed = parseCommandLine(arguments);
    if (!parsed.error.isEmpty()) {
        console.err(parsed.error);
        console.hint(helpHint());
        return kExitFailed;
    }
    // Qt would read or write another file for such a name (U+FFFD for each odd byte). check
    // reports it in its own line and goes on; render and generate stop.
    if (parsed.invocation.command != Command::Check)
        for (const QString& name : parsed.invocation.files)
            if (!isUtf8Name(name)) {
                console.err(u"Der Name „"_s + name + u"“ "_s + notUtf8Tail());
                return kExitFailed;
            }
    int status = run(parsed.invocation, console);
    if (!console.finish()) {
        console.err(u"Die Ausgabe kann nicht geschrieben werden."_s);
        status = kExitFailed;
    }
    return status;
}
