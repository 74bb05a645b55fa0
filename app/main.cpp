#include "Arguments.h"
#include "Shell.h"
#include "Unit1.h"

#include <QApplication>
#include <QTimer>

#include <csignal>

int main(int argc, char* argv[])
{
    // Under a file size limit a save then fails with EFBIG and shows its error box.
    std::signal(SIGXFSZ, SIG_IGN);
    if (const std::optional<int> status = irrgarten::answerHelpOrVersion(argc, argv))
        return *status;
    QApplication app(argc, argv);
    irrgarten::initApplication();
    const irrgarten::EditorArguments arguments = irrgarten::parseEditorArguments(QCoreApplication::arguments());
    if (!arguments.error.isEmpty())
        return irrgarten::reportUsageError(arguments.error);
    irrgarten::TForm1 Form1;
    irrgarten::useThemeIconAfterFirstPaint(&Form1);
    Form1.show();
    if (arguments.mapFile)
        QTimer::singleShot(0, &Form1, [&] { Form1.openFile(*arguments.mapFile); });
    return app.exec();
}
