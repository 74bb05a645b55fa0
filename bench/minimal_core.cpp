// The yardstick for one run of irrgarten-karte: a QtCore program that starts and ends.
#include <QCoreApplication>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    return 0;
}
