// irrgarten-karte: checks, draws and generates the editor's maps from the command line.
#include "CommandLine.h"
#include "Karte.h"

#include <QStringList>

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
    }
    return kExitFailed;
}

} // namespace

int main(int argc, char* argv[])
{
    // QtCore only: rendering a PNG needs no display and no platform plugin.
    // No QCoreApplication: nothing here needs one, it costs a tenth of a short run's time, and
    // it would take arguments such as "-qmljsdebugger=…" for itself, even after "--".
    Console console;
    // Qt turns bytes that are not UTF-8 into U+FFFD: such a name would read or write another
    // file than the one given, so it is refused.
    for (int i = 1; i < argc; ++i) {
        const QByteArray raw(argv[i]);
        if (QString::fromUtf8(raw).toUtf8() != raw) {
            console.err(u"Der Name „"_s + QString::fromUtf8(raw)
                        + u"“ ist kein gültiges UTF-8; solche Namen kann irrgarten-karte weder lesen noch schreiben."_s);
            return kExitFailed;
        }
    }
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments.append(QString::fromUtf8(argv[i]));
    const Parsed parsed = parseCommandLine(arguments);
    if (!parsed.error.isEmpty()) {
        console.err(parsed.error);
        console.hint(helpHint());
        return kExitFailed;
    }
    int status = run(parsed.invocation, console);
    if (!console.finish()) {
        console.err(u"Die Ausgabe kann nicht geschrieben werden."_s);
        status = kExitFailed;
    }
    return status;
}
