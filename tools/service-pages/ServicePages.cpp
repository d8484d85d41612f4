/*
 * Builds three small text pages that lead a client from one to the next, and writes them into a
 * folder. The directory page names the candidate listing, the listing holds an enciphered address
 * pattern, and the answer page holds the enciphered fields, status and site names. All input is
 * checked before the folder is made, so a refused call leaves the disk untouched. Failures come
 * back as a result with ok false and an error text.
 */
#include "ServicePages.h"

#include "base/AtomicFile.h"
#include "base/Config.h"
#include "service/ServiceClient.h"
#include "service/ServiceMarkers.h"
#include "text/HiddenText.h"

#include <QDir>

namespace {

QString Marked(const QString& content, ServiceMarker start, ServiceMarker end) {
    return MarkerText(start) + content + MarkerText(end);
}

QString Enciphered(const QString& text) {
    return EncipherText(text);
}

bool Write(const QString& path, const QString& text) {
    return WriteFileAtomically(path, text.toUtf8(), 0644, false);
}

} // namespace

ServicePagesResult WriteServicePages(const QString& folder, const QString& base, const QString& version,
                                     const QString& updateAddress, const QStringList& sites) {
    ServicePagesResult r;
    // Both values are joined with "|" further down, so a "|" inside one would shift every field
    // after it.
    for (const QString& field : {version, updateAddress})
        if (field.contains(u'|') || field.contains(u'\n') || field.contains(u'\r')) {
            r.error = QStringLiteral("a field cannot hold \"|\" or a line end: %1").arg(field);
            return r;
        }
    for (const QString& site : sites)
        if (site.isEmpty() || site.contains(u'|')) {
            r.error = QStringLiteral("a site name must be a non-empty text without \"|\"");
            return r;
        }
    if (sites.size() < 2) {
        r.error = QStringLiteral("the site list needs at least two names");
        return r;
    }
    if (!QDir().mkpath(folder)) {
        r.error = QStringLiteral("cannot make the folder %1").arg(folder);
        return r;
    }
    QString root = base;
    while (root.endsWith(u'/'))
        root.chop(1);
    // The listing keeps the placeholder in its address, while the answer file below is named after
    // EditionName(); the two match once the placeholder is replaced by that name.
    const QString edition = MarkerText(ServiceMarker::EditionPlaceholder);
    const QString candidate = root + QStringLiteral("/answer-") + edition + QStringLiteral(".txt");
    const QString answer =
        Marked(QStringList{version, updateAddress, {}, {}, {}, {}, {}}.join(u'|'), ServiceMarker::FieldsStart,
               ServiceMarker::FieldsEnd) +
        Marked(QStringLiteral("ok"), ServiceMarker::StatusStart, ServiceMarker::StatusEnd) +
        Marked(sites.join(u'|'), ServiceMarker::SitesStart, ServiceMarker::SitesEnd);
    const QString dir = QDir(folder).absolutePath() + u'/';
    // The && chain stops at the first failed write, and pages written before it stay. In the
    // candidate listing the markers remain outside the cipher text, whereas the answer has its
    // markers enciphered along with the content.
    const bool written =
        Write(dir + QStringLiteral("norvale-service.txt"),
              Marked(root + QStringLiteral("/candidates.txt"), ServiceMarker::DirectoryStart,
                     ServiceMarker::DirectoryEnd) +
                  u'\n') &&
        Write(dir + QStringLiteral("candidates.txt"),
              Marked(Enciphered(candidate + MarkerText(ServiceMarker::CandidateSeparator)),
                     ServiceMarker::CandidatesStart, ServiceMarker::CandidatesEnd) +
                  u'\n') &&
        // The client cuts an answer at its first "O": a line end after the cipher text is harmless.
        Write(dir + QStringLiteral("answer-") + ServiceClient::EditionName() + QStringLiteral(".txt"),
              Enciphered(answer) + QStringLiteral("O\n"));
    if (!written) {
        r.error = QStringLiteral("cannot write the pages into %1").arg(dir);
        return r;
    }
    r.ok = true;
    r.serviceUrl = root + QStringLiteral("/norvale-service.txt");
    return r;
}
