#include "Start.h"

#include "Arguments.h"
#include "Shell.h"
#include "Unit1.h"

#include <QApplication>
#include <QTimer>

#include <csignal>
#include <vector>

namespace irrgarten {

int runEditor(int argc, char* argv[])
{
    // Under a file size limit a save then fails with EFBIG and shows its error box.
    std::signal(SIGXFSZ, SIG_IGN);
    QList<QByteArray> words;
    for (int i = 0; i < argc; ++i)
        words.append(QByteArray(argv[i]));
    EditorArguments arguments = parseEditorArguments(words);
    if (const std::optional<int> status = answerWithoutWindow(arguments))
        return *status;
    // Qt reads every word it is given, "--" and what follows too: it gets its own options only.
    std::vector<char*> qtArgv;
    for (QByteArray& word : arguments.qtArguments)
        qtArgv.push_back(word.data());
    int qtArgc = static_cast<int>(qtArgv.size());
    qtArgv.push_back(nullptr);
    QApplication app(qtArgc, qtArgv.data());
    initApplication();
    TForm1 Form1;
    Form1.rememberView();
    useThemeIconAfterFirstPaint(&Form1);
    Form1.show();
    if (arguments.mapFile)
        QTimer::singleShot(0, &Form1, [&] { Form1.openFile(*arguments.mapFile); });
    return app.exec();
}

} // namespace irrgarten
