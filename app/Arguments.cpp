#include "Arguments.h"

#include "HelpOrVersion.h"

#include <QFileInfo>
#include <QStringList>

#include <array>
#include <cstdio>

using namespace Qt::StringLiterals;

namespace irrgarten {

namespace {

const QString kUsage = u"Aufruf: irrgarten [KARTE]"_s;
const QByteArray kEndOfOptions = "--";

/// One of Qt's own options and whether it takes a value.
struct QtOption {
    const char* name;
    bool takesValue;
};

/// Qt's options as the Qt 6.4 documentation of QGuiApplication and QApplication names them
/// (-display and -geometry are X11's). Qt reads others too (-nograb, -title, …); being
/// undocumented, they are unknown options here.
constexpr std::array kQtOptions{
    QtOption{"platform", true},      QtOption{"platformpluginpath", true},
    QtOption{"platformtheme", true}, QtOption{"plugin", true},
    QtOption{"qmljsdebugger", true}, QtOption{"qwindowgeometry", true},
    QtOption{"qwindowicon", true},   QtOption{"qwindowtitle", true},
    QtOption{"reverse", false},      QtOption{"session", true},
    QtOption{"display", true},       QtOption{"geometry", true},
    QtOption{"style", true},         QtOption{"stylesheet", true},
    QtOption{"widgetcount", false},
};

/// Qt's option that a word names, with the value it holds after "=", if any.
struct QtWord {
    const QtOption* option = nullptr;
    std::optional<QByteArray> value;
};

QtWord qtWord(const QByteArray& word)
{
    QByteArray name = word.mid(word.startsWith(kEndOfOptions) ? 2 : 1);
    std::optional<QByteArray> value;
    if (const qsizetype equals = name.indexOf('='); equals >= 0) {
        value = name.mid(equals + 1);
        name.truncate(equals);
    }
    for (const QtOption& option : kQtOptions)
        if (name == option.name && (option.takesValue || !value))
            return {&option, value};
    return {};
}

/// "-" alone is a file's name, as an empty word is.
bool looksLikeOption(const QByteArray& word)
{
    return word.size() > 1 && word.startsWith('-');
}

/// As QCoreApplication::arguments() decodes a word.
QString decoded(const QByteArray& word)
{
    return QString::fromLocal8Bit(word);
}

void print(std::FILE* stream, const QString& text)
{
    // The bytes are UTF-8 whatever the locale; the temporary array lives until fputs has returned.
    std::fputs(text.toUtf8().constData(), stream);
    std::fflush(stream);
}

/// -h, --help and --version by the rule both programs share.
void markHelpOrVersion(const QList<QByteArray>& options, EditorArguments& parsed)
{
    QStringList words;
    for (const QByteArray& word : options)
        words.append(decoded(word));
    const AskedFor asked = helpOrVersion(words);
    parsed.help = asked == AskedFor::Help;
    parsed.version = asked == AskedFor::Version;
}

/// Hands Qt its options, each as "-name" and its value as the next word, the only form every
/// one of them reads; keeps the other words as files. Returns the error of a wrong option.
QString takeOptions(const QList<QByteArray>& options, EditorArguments& parsed, QStringList& files)
{
    for (qsizetype i = 0; i < options.size(); ++i) {
        const QByteArray& word = options[i];
        if (!looksLikeOption(word)) {
            files.append(decoded(word));
            continue;
        }
        const QtWord qt = qtWord(word);
        if (!qt.option)
            return u"Unbekannte Option "_s + quoted(decoded(word)) + u'.';
        const QByteArray name(qt.option->name);
        parsed.qtArguments.append('-' + name);
        parsed.displayNamed = parsed.displayNamed || name == "platform" || name == "display";
        if (!qt.option->takesValue)
            continue;
        // An empty value is none: Qt would abort on "-platform=", and no option means "".
        const std::optional<QByteArray> value = qt.value ? qt.value : options.value(i + 1);
        if (!value || value->isEmpty())
            return u"Die Option "_s + quoted(decoded(word)) + u" braucht einen Wert."_s;
        parsed.qtArguments.append(*value);
        i += qt.value ? 0 : 1;
    }
    return {};
}

void takeFiles(const QStringList& files, EditorArguments& parsed)
{
    if (files.size() > 1)
        parsed.error = u"Nur eine Karte auf einmal, nicht %1: ein Fenster hält eine Karte."_s.arg(files.size());
    else if (files.size() == 1 && files.front().isEmpty())
        parsed.error = u"Der Name der Karte ist leer."_s;
    else if (files.size() == 1)
        parsed.mapFile = files.front();
}

/// The words of `text` in lines of at most `width` characters.
QString wrapped(const QString& text, qsizetype width)
{
    QString lines;
    qsizetype lineStart = 0;
    for (const QString& word : text.split(u' ')) {
        if (lines.size() > lineStart)
            lines += lines.size() - lineStart + 1 + word.size() <= width ? u' ' : u'\n';
        if (lines.endsWith(u'\n'))
            lineStart = lines.size();
        lines += word;
    }
    return lines;
}

/// "-a, -b und -c".
QString listed(QStringList names)
{
    const QString last = names.takeLast();
    return names.join(u", "_s) + u" und "_s + last;
}

/// What the help says of Qt's options, named from the table they are read by, in lines of at
/// most 88 characters, as the paragraph always stood.
QString qtOptionsHelp()
{
    QStringList withValue;
    QStringList withoutValue;
    for (const QtOption& option : kQtOptions)
        (option.takesValue ? withValue : withoutValue) << u'-' + QString::fromLatin1(option.name);
    return wrapped(u"Vor „--“ gelten Qts eigene Optionen, mit einem oder zwei Strichen, ein Wert als nächstes Wort "
                   u"oder nach „=“: "_s
                       + listed(withValue) + u" mit Wert, "_s + listed(withoutValue)
                       + u" ohne; etwa -platform offscreen. Was nach „--“ steht, bekommt Qt nicht."_s,
                   88);
}

} // namespace

QString editorHelpText()
{
    QString text = kUsage + uR"(

Editor für Irrgarten-Karten: ein Brett von 85 × 85 Feldern, jedes ein Weg, eine Mauer,
der Start oder das Ziel. Das Fenster ist deutsch.

  KARTE      öffnet diese Karte, sobald das Fenster erscheint, genau wie „Datei“ →
             „Öffnen“ mit diesem Namen; „Speichern“ fragt danach trotzdem nach dem Namen.
  -h, --help zeigt diese Hilfe.
  --version  zeigt die Version.
  --         jedes Wort danach ist der Name einer Karte, auch eines, das mit „-“
             beginnt: irrgarten -- -karte.map

{qt options}

Rückgabewert: 0, nachdem das Fenster geschlossen wurde; 1 ohne Bildschirm (DISPLAY und
WAYLAND_DISPLAY leer, weder -platform oder -display noch QT_QPA_PLATFORM); 2 bei einem
falschen Aufruf (eine unbekannte Option, eine Option von Qt ohne ihren Wert oder mit leerem
Wert, mehr als eine Karte, ein leerer Name), ohne dass ein Fenster erscheint.
)"_s;
    return text.replace(u"{qt options}"_s, qtOptionsHelp());
}

EditorArguments parseEditorArguments(const QList<QByteArray>& arguments)
{
    EditorArguments parsed;
    parsed.qtArguments.append(arguments.value(0));
    qsizetype end = arguments.indexOf(kEndOfOptions, 1);
    if (end < 0)
        end = arguments.size();
    const QList<QByteArray> options = arguments.mid(1, end - 1);
    markHelpOrVersion(options, parsed);
    if (parsed.help || parsed.version)
        return parsed;
    QStringList files;
    parsed.error = takeOptions(options, parsed, files);
    if (!parsed.error.isEmpty())
        return parsed;
    for (const QByteArray& word : arguments.mid(end + 1))
        files.append(decoded(word));
    takeFiles(files, parsed);
    return parsed;
}

std::optional<int> answerWithoutWindow(const EditorArguments& arguments)
{
    if (arguments.help) {
        print(stdout, editorHelpText());
        return 0;
    }
    if (arguments.version) {
        print(stdout, u"irrgarten "_s + QStringLiteral(IRRGARTEN_VERSION) + u'\n');
        return 0;
    }
    if (!arguments.error.isEmpty()) {
        print(stderr, u"irrgarten: "_s + arguments.error + u'\n' + kUsage + u"\nMehr mit: irrgarten --help\n"_s);
        return kExitUsage;
    }
    if (!displayToTry(arguments)) {
        print(stderr, u"irrgarten: kein Bildschirm gefunden (DISPLAY und WAYLAND_DISPLAY sind leer)\n"_s);
        return kExitNoDisplay;
    }
    return std::nullopt;
}

bool displayToTry(const EditorArguments& arguments)
{
    if (arguments.displayNamed)
        return true;
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        if (!qEnvironmentVariableIsEmpty(name))
            return true;
    // Qt takes a Wayland session's word for it, and libwayland then finds its default socket.
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    return qEnvironmentVariable("XDG_SESSION_TYPE") == u"wayland"_s && !runtime.isEmpty()
           && QFileInfo::exists(runtime + u"/wayland-0"_s);
}

} // namespace irrgarten
