#include "Shell.h"
#include "Unit1.h"

#include <QApplication>

#include <csignal>

int main(int argc, char* argv[])
{
    // Under a file size limit a save then fails with EFBIG and shows its error box.
    std::signal(SIGXFSZ, SIG_IGN);
    QApplication app(argc, argv);
    irrgarten::initApplication();
    TForm1 Form1;
    Form1.show();
    return app.exec();
}
