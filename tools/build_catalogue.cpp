// qorvanel_build_catalogue <out.sqlite> <source.txt>...: the packaged catalogue from its source text.
#include "BuildSettings.h"
#include "CatalogueWriter.h"
#include "HerbSource.h"

#include <QCoreApplication>
#include <QStringList>

#include <cstdio>
#include <exception>

int main(int argc, char *argv[])
{
    const QCoreApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments().mid(1);
    if (arguments.size() < 2) {
        std::fputs("usage: qorvanel_build_catalogue <out.sqlite> <source.txt>...\n", stderr);
        return 2;
    }
    try {
        const auto records = qorvanel::tools::readHerbSources(arguments.mid(1));
        qorvanel::tools::writeCatalogue(records, arguments.first(), qorvanel::settings::DecipherKey);
        std::printf("catalogue: %zu herbs\n", records.size());
        return 0;
    } catch (const std::exception &error) {
        std::fprintf(stderr, "qorvanel_build_catalogue: %s\n", error.what());
        return 1;
    }
}
