// The floor of `--check`'s start-up: a bare QCoreApplication program that
// starts and ends.
#include <QCoreApplication>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    return 0;
}
