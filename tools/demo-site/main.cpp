// norvale-demo-site: serves a generated photo site on 127.0.0.1 for the demo, the tests and the benchmark.
#include "DemoSite.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <unistd.h>

static void Usage() {
    std::fprintf(
        stderr,
        "usage: norvale-demo-site [--port N] [--seed N] [--member NAME] [--albums N] [--albums-per-page N]\n"
        "         [--photos N] [--photos-per-page N] [--picture-kb N] [--latency-ms N] [--gzip on|off]\n"
        "         [--upper-set-case] [--locked-album N|-1] [--threads N] [--service DIR]\n"
        "         [--originals-need-login] [--layout classic|store] [--rate-limit N] [--at-once N]\n"
        "         [--throttle-status 429|567] [--locked-store PASSWORD] [--suspended] [--removed-album N]\n"
        "         [--visit-first] [--refuse-store] [--failing-list-page N] [--failing-album-page N]\n"
        "         [--announced-pages N] [--other-stores NAME,NAME,...] [--public-port N]\n");
}

int main(int argc, char** argv) {
    DemoOptions o;
    int port = 0;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        auto next = [&]() -> const char* {
            if (i + 1 >= argc) {
                Usage();
                std::exit(2);
            }
            return argv[++i];
        };
        if (a == "--port")
            port = std::atoi(next());
        else if (a == "--public-port")
            o.publicPort = std::atoi(next());
        else if (a == "--seed")
            o.seed = std::strtoull(next(), nullptr, 10);
        else if (a == "--member")
            o.member = QString::fromLocal8Bit(next());
        else if (a == "--albums")
            o.albums = std::atoi(next());
        else if (a == "--albums-per-page")
            o.albumsPerPage = std::atoi(next());
        else if (a == "--photos")
            o.photos = std::atoi(next());
        else if (a == "--photos-per-page")
            o.photosPerPage = std::atoi(next());
        else if (a == "--picture-kb")
            o.pictureBytes = std::atoll(next()) * 1024;
        else if (a == "--latency-ms")
            o.latencyMs = std::atoi(next());
        else if (a == "--gzip")
            o.gzip = std::strcmp(next(), "off") != 0;
        else if (a == "--upper-set-case")
            o.upperSetCase = true;
        else if (a == "--locked-album")
            o.lockedAlbum = std::atoi(next());
        else if (a == "--threads")
            o.threads = std::atoi(next());
        else if (a == "--service")
            o.serviceFolder = QString::fromLocal8Bit(next());
        else if (a == "--originals-need-login")
            o.originalsNeedLogin = true;
        else if (a == "--layout") {
            const std::string layout = next();
            if (layout != "store" && layout != "classic") {
                Usage();
                return 2;
            }
            o.layout = layout == "store" ? DemoLayout::Store : DemoLayout::Classic;
        } else if (a == "--rate-limit")
            o.rateLimit = std::atoi(next());
        else if (a == "--at-once")
            o.atOnce = std::atoi(next());
        else if (a == "--throttle-status") {
            o.throttleStatus = std::atoi(next());
            if (o.throttleStatus != 429 && o.throttleStatus != 567) {
                Usage();
                return 2;
            }
        } else if (a == "--failing-list-page")
            o.failingListPage = std::atoi(next());
        else if (a == "--failing-album-page")
            o.failingAlbumPage = std::atoi(next());
        else if (a == "--locked-store")
            o.storePassword = QString::fromLocal8Bit(next());
        else if (a == "--suspended")
            o.suspended = true;
        else if (a == "--removed-album")
            o.removedAlbum = std::atoi(next());
        else if (a == "--visit-first")
            o.visitFirst = true;
        else if (a == "--refuse-store")
            o.refuseStore = true;
        else if (a == "--announced-pages")
            o.announcedListPages = std::atoi(next());
        else if (a == "--other-stores") {
            o.otherStores = QString::fromLocal8Bit(next()).split(u',', Qt::SkipEmptyParts);
            o.otherStores.removeDuplicates();
        } else {
            Usage();
            return 2;
        }
    }
    o.otherStores.removeAll(o.member); // served once, as the member

    // SIGTERM and SIGINT end the site; a thread waits for them.
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGTERM);
    sigaddset(&set, SIGINT);
    pthread_sigmask(SIG_BLOCK, &set, nullptr);

    DemoSite site(o);
    if (site.start(port) <= 0) {
        std::fprintf(stderr, "norvale-demo-site: cannot listen on port %d\n", port);
        return 1;
    }
    std::printf("norvale-demo-site listening on %s (member %s: %s)\n", site.base().c_str(),
                o.member.toUtf8().constData(), site.memberListAddress().toUtf8().constData());
    for (const QString& store : o.otherStores)
        std::printf("store %s: %s/albums\n", store.toUtf8().constData(), site.storeBaseOf(store).c_str());
    if (o.layout == DemoLayout::Store)
        std::printf("set NORVALE_SITE_ALT_HOST=%s for its addresses and NORVALE_SITE_VIDEO_HOST=%s for its "
                    "videos\n",
                    site.altHost().c_str(), site.videoHost().c_str());
    std::fflush(stdout);
    std::thread stopper([&] {
        int sig = 0;
        sigwait(&set, &sig);
        site.requestStop();
    });
    site.wait();
    ::kill(::getpid(), SIGTERM); // wakes the waiting thread if the site ended on its own
    stopper.join();
    return 0;
}
