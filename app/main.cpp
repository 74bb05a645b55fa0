/*
 * Passes the command line to runEditor, whose result becomes the exit status.
 */
#include "Start.h"

int main(int argc, char* argv[])
{
    return irrgarten::runEditor(argc, argv);
}
