// The member folder's record at the size of a large store kept up with for a long time: 10 000 albums of 30
// pictures. Measures what a run does with it: the listing's "已下载" marks (the complete albums) and its
// update of every album listed, and the resume check of one album of 300 pictures (its folder, then each
// picture's file: known, there, of its size). Usage: norvale-bench-record [ALBUMS] [PICTURES] [RESUMED]
#include "core/CompleteAlbums.h"
#include "core/MemberRecord.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int albums = argc > 1 ? std::atoi(argv[1]) : 10000;
    const int pictures = argc > 2 ? std::atoi(argv[2]) : 30;
    const int resumed = argc > 3 ? std::atoi(argv[3]) : 300;
    QTemporaryDir dir;
    const QString member = dir.path() + "/member/";
    QDir().mkpath(member + "resumed");

    QElapsedTimer clock;
    clock.start();
    {
        MemberRecord record(member);
        if (!record.open(true)) return 1;
        record.begin();
        for (int a = 0; a < albums; ++a) {
            const QString id = QString::number(100000 + a);
            record.noteListed(id, QStringLiteral("Album %1").arg(a), pictures, 1);
            record.bindFolder(id, QStringLiteral("Album %1").arg(a));
            for (int p = 0; p < pictures; ++p)
                record.recordFile(id,
                                  {QString::number(p), QStringLiteral("%1.jpg").arg(p), 60 * 1024, "jpeg"});
            record.setState(id, AlbumState::Complete, 1);
        }
        // The album resumed: its pictures there for real.
        record.bindFolder("resumed", "resumed");
        for (int p = 0; p < resumed; ++p) {
            const QString name = QStringLiteral("%1.jpg").arg(p);
            QFile f(member + "resumed/" + name);
            if (!f.open(QIODevice::WriteOnly)) return 1;
            f.write(QByteArray(1024, 'x'));
            record.recordFile("resumed", {QString::number(p), name, 1024, "jpeg"});
        }
        record.commit();
    }
    const qint64 made = clock.restart();

    const QSet<QString> complete = CompleteAlbumsOf(member);
    const qint64 marks = clock.restart();
    {
        // What a listing writes back at its end: each album listed again, and when.
        MemberRecord record(member);
        if (!record.open(false)) return 1;
        record.begin();
        for (int a = 0; a < albums; ++a)
            record.noteListed(QString::number(100000 + a), QStringLiteral("Album %1").arg(a), pictures, 2);
        record.commit();
    }
    const qint64 listed = clock.restart();

    int there = 0;
    {
        MemberRecord record(member);
        if (!record.open(true)) return 1;
        const QString folder = member + record.folderOf("resumed").value_or(QString()) + "/";
        record.hasFiles("resumed");
        for (int p = 0; p < resumed; ++p) {
            const auto known = record.fileOf("resumed", QString::number(p));
            const QFileInfo info(folder + (known ? known->fileName : QString()));
            if (known && info.isFile() && info.size() == known->bytes) ++there;
        }
    }
    const qint64 resume = clock.elapsed();
    std::printf(
        "record of %d albums x %d pictures (%lld KB, made in %lld ms): marks of %d complete albums %lld ms; "
        "the listing's update of %d albums %lld ms; resume check of %d pictures (%d there) %lld ms\n",
        albums, pictures, QFileInfo(member + MEMBER_RECORD_FILE_NAME).size() / 1024, made,
        int(complete.size()), marks, albums, listed, resumed, there, resume);
    return complete.size() == albums && there == resumed ? 0 : 1;
}
