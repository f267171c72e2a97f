// Program entry.
#include <QApplication>

#include <cstdio>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    std::puts("Qorvanel: the catalogue window is not part of this build yet.");
    return 0;
}
