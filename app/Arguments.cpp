/*
 * Handles the editor's command line in two stages. A raw scan of argv answers help and version at
 * once, and a QCommandLineParser pass turns the remaining arguments into either a map name or a
 * German error text. Parsing prints nothing itself; its error text reaches standard error, with
 * the shared usage line, through reportUsageError.
 */
#include "Arguments.h"

#include <QCommandLineParser>

#include <cstdio>
#include <cstring>

using namespace Qt::StringLiterals;

namespace irrgarten {

namespace {

const QString kUsage = u"Aufruf: irrgarten [KARTE]"_s;

QString quoted(const QString& text)
{
    return u"„"_s + text + u"“"_s;
}

void print(std::FILE* stream, const QString& text)
{
    // The bytes are UTF-8 whatever the locale; the temporary array lives until fputs has returned.
    std::fputs(text.toUtf8().constData(), stream);
    std::fflush(stream);
}

} // namespace

QString editorHelpText()
{
    return kUsage + uR"(

Editor für Irrgarten-Karten: ein Brett von 85 × 85 Feldern, jedes ein Weg, eine Mauer,
der Start oder das Ziel. Das Fenster ist deutsch.

  KARTE      öffnet diese Karte, sobald das Fenster erscheint, genau wie „Datei“ →
             „Öffnen“ mit diesem Namen; „Speichern“ fragt danach trotzdem nach dem Namen.
  --help     zeigt diese Hilfe.
  --version  zeigt die Version.

Qts eigene Optionen gelten auch, etwa -platform offscreen. Ein Name, der mit „-“
beginnt, steht nach „--“: irrgarten -- -karte.map

Rückgabewert: 0, nachdem das Fenster geschlossen wurde; 2 bei einem falschen Aufruf.
)"_s;
}

std::optional<int> answerHelpOrVersion(int argc, const char* const argv[])
{
    bool version = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--") == 0)
            break;
        if (std::strcmp(argv[i], "--help") == 0) {
            print(stdout, editorHelpText());
            return 0;
        }
        // Only remembered, because a later --help still wins: "--version --help" prints just the
        // help, while "--version -- --help" stops at the dashes and prints the version.
        version = version || std::strcmp(argv[i], "--version") == 0;
    }
    if (!version)
        return std::nullopt;
    print(stdout, u"irrgarten "_s + QStringLiteral(IRRGARTEN_VERSION) + u'\n');
    return 0;
}

EditorArguments parseEditorArguments(const QStringList& arguments)
{
    QCommandLineParser parser;
    parser.addPositionalArgument(u"KARTE"_s, {});
    EditorArguments parsed;
    if (!parser.parse(arguments)) {
        // The editor has no options of its own, so the first argument that looks like one is
        // what the parser refused; named as given, where the parser drops the dashes.
        QString option;
        for (const QString& argument : arguments.mid(1)) {
            if (argument == u"--")
                break;
            // A lone "-" is a positional argument to the parser, so it cannot be the refused
            // option.
            if (argument.size() > 1 && argument.startsWith(u'-')) {
                option = argument;
                break;
            }
        }
        parsed.error = u"Unbekannte Option "_s + quoted(option.isEmpty() ? parser.errorText() : option) + u'.';
        return parsed;
    }
    const QStringList files = parser.positionalArguments();
    // The parser takes any number of positional arguments, so the limit is enforced here: two
    // names give an error that says 2, and no name leaves both mapFile and error empty.
    if (files.size() > 1)
        parsed.error = u"Nur eine Karte auf einmal, nicht %1: ein Fenster hält eine Karte."_s.arg(files.size());
    else if (files.size() == 1 && files.front().isEmpty())
        parsed.error = u"Der Name der Karte ist leer."_s;
    else if (files.size() == 1)
        parsed.mapFile = files.front();
    return parsed;
}

int reportUsageError(const QString& error)
{
    print(stderr, u"irrgarten: "_s + error + u'\n' + kUsage + u"\nMehr mit: irrgarten --help\n"_s);
    return kExitUsage;
}

} // namespace irrgarten
