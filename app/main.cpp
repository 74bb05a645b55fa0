#include "Shell.h"
#include "Unit1.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    irrgarten::initApplication();
    TForm1 Form1;
    irrgarten::useThemeIconAfterFirstPaint(&Form1);
    Form1.show();
    return app.exec();
}
