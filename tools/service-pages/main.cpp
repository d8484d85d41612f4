// Writes the configuration service's static pages for a folder served at a web address.
#include "ServicePages.h"
#include "base/Version.h"
#include "site/ClassifyAddress.h"

#include <QCommandLineParser>
#include <QCoreApplication>

#include <cstdio>

int main(int argc, char** argv) {
    // Must exist before args.process(app), which reads the arguments from it and itself ends the
    // program for --help or an unknown option.
    QCoreApplication app(argc, argv);
    QCommandLineParser args;
    args.setApplicationDescription(QStringLiteral(
        "Writes the pages of Norvale's configuration service into a folder that a static web server "
        "serves at --base, and prints the value for NORVALE_SERVICE_URLS."));
    args.addHelpOption();
    const QCommandLineOption out(QStringLiteral("out"), QStringLiteral("Folder to write."),
                                 QStringLiteral("DIR"));
    const QCommandLineOption base(QStringLiteral("base"), QStringLiteral("Address the folder is served at."),
                                  QStringLiteral("URL"));
    const QCommandLineOption version(QStringLiteral("version"),
                                     QStringLiteral("Newest version, as " NORVALE_VERSION "."),
                                     QStringLiteral("TEXT"));
    const QCommandLineOption update(QStringLiteral("update"),
                                    QStringLiteral("Where users get it (http or https)."),
                                    QStringLiteral("URL"));
    const QCommandLineOption sites(
        QStringLiteral("sites"),
        QStringLiteral("Site box names, \"|\"-separated, in site order (default: built in)."),
        QStringLiteral("NAMES"));
    args.addOptions({out, base, version, update, sites});
    args.process(app);
    // Everything but --sites is required. The help goes to stderr here, which keeps stdout for the
    // result line alone.
    if (!args.isSet(out) || !args.isSet(base) || !args.isSet(version) || !args.isSet(update)) {
        std::fputs(qPrintable(args.helpText()), stderr);
        return 2;
    }
    // Empty parts are kept on purpose of the later check: "A||B" yields an empty second name,
    // which WriteServicePages refuses, rather than moving B up one place in the site order. A
    // single name such as "A" is refused there too, as the list needs two.
    const QStringList names = args.isSet(sites) ? args.value(sites).split(u'|') : BuiltInSiteNames();
    const ServicePagesResult r =
        WriteServicePages(args.value(out), args.value(base), args.value(version), args.value(update), names);
    // Refused input and failed writes both end with 1, apart from the 2 for missing options.
    if (!r.ok) {
        std::fprintf(stderr, "%s\n", r.error.toUtf8().constData());
        return 1;
    }
    // Printed only on success, in NAME=value form, so a script can take it over as an environment
    // setting.
    std::printf("NORVALE_SERVICE_URLS=%s\n", r.serviceUrl.toUtf8().constData());
    return 0;
}
