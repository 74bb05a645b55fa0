// The yardstick for the program's start-up: the least a Qt Widgets main window as large as the
// program's costs on this platform, a main window of the same client size (1353 x 907, the
// panel below the menu bar; 1369 x 948 with the frame the layout was drawn with) whose menu
// bar holds one "Datei" menu, and nothing else. startup.sh compares the program against it in
// the same run.
//
// Two optional arguments separate what the program pays for by its nature from what it adds:
// "--size WIDTHxHEIGHT" makes the window that large instead (its backing store grows with its
// area), "--text" shows one line of text in it as well.
#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>

using namespace Qt::StringLiterals;

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QMainWindow window;
    window.menuBar()->addMenu(u"Datei"_s);
    window.resize(1353, 907);

    const QStringList args = QCoreApplication::arguments();
    if (const qsizetype at = args.indexOf(u"--size"_s); at >= 0 && at + 1 < args.size()) {
        const QStringList size = args.at(at + 1).split(u'x');
        if (size.size() == 2)
            window.resize(size.at(0).toInt(), size.at(1).toInt());
    }
    if (args.contains(u"--text"_s))
        window.setCentralWidget(new QLabel(u"Irrgarten"_s));

    window.show();
    return app.exec();
}
