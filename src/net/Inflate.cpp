/*
 * Inflates a compressed body through an 8 KB buffer, testing the size after each piece, so the
 * output passes the limit by at most 8192 bytes before it is dropped.
 */
#include "net/Inflate.h"

#include <zlib.h>

std::pair<QByteArray, bool> InflateBody(const QByteArray& bytes, qsizetype limit, bool* tooLarge) {
    QByteArray out;
    if (tooLarge) *tooLarge = false;
    z_stream zs{};
    // 15 + 32: zlib or gzip header detected automatically; raw deflate is not accepted.
    if (inflateInit2(&zs, 47) != Z_OK) return {out, false};
    zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.constData()));
    zs.avail_in = static_cast<uInt>(bytes.size());
    unsigned char buf[8192];
    bool ok = false;
    for (;;) {
        zs.next_out = buf;
        zs.avail_out = sizeof buf;
        const int rc = inflate(&zs, Z_NO_FLUSH);
        out.append(reinterpret_cast<const char*>(buf), static_cast<qsizetype>(sizeof buf - zs.avail_out));
        if (out.size() > limit) {
            out = QByteArray();
            if (tooLarge) *tooLarge = true;
            break;
        }
        if (rc == Z_STREAM_END) {
            ok = true;
            break;
        }
        // Input that ends early gives Z_BUF_ERROR once nothing more can be inflated: the text so
        // far is kept and ok stays false.
        if (rc != Z_OK) break;
    }
    inflateEnd(&zs);
    return {out, ok};
}
