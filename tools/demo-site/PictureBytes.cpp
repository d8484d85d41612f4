#include "DemoSite.h"

#include <QBuffer>
#include <QColor>
#include <QImage>

#include <zlib.h>

namespace {

uint64_t SplitMix(uint64_t& x) {
    uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// Padding bytes: slices of one random block made once, so a large picture costs a copy, not a generator
// run, and the site is never the bottleneck of a benchmark.
QByteArray Noise(uint64_t state, int64_t n) {
    static const QByteArray block = [] {
        QByteArray b(8 << 20, Qt::Uninitialized);
        uint64_t s = 0x5EED;
        for (qsizetype i = 0; i + 8 <= b.size(); i += 8) {
            const uint64_t v = SplitMix(s);
            memcpy(b.data() + i, &v, 8);
        }
        return b;
    }();
    QByteArray out(n, Qt::Uninitialized);
    int64_t offset = int64_t(SplitMix(state) % uint64_t(block.size()));
    for (int64_t done = 0; done < n;) {
        const int64_t take = std::min<int64_t>(n - done, block.size() - offset);
        memcpy(out.data() + done, block.constData() + offset, size_t(take));
        done += take;
        offset = 0;
    }
    return out;
}

QByteArray Encoded(uint64_t seed, uint64_t key, bool png) {
    uint64_t s = seed ^ (key * 0x9E3779B97F4A7C15ull);
    const uint64_t c = SplitMix(s);
    QImage img(64, 48, QImage::Format_RGB32);
    img.fill(QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF)));
    for (int y = 0; y < 48; y += 8)
        for (int x = 0; x < 64; ++x)
            img.setPixel(x, y, 0xFFFFFF);
    QByteArray bytes;
    QBuffer buf(&bytes);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, png ? "PNG" : "JPEG", 85);
    return bytes;
}

void PutBigEndian16(QByteArray& b, int v) {
    b.append(char((v >> 8) & 0xFF));
    b.append(char(v & 0xFF));
}

void PutBigEndian32(QByteArray& b, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8)
        b.append(char((v >> shift) & 0xFF));
}

} // namespace

// A real, decodable picture, padded to the wanted size inside the format (JPEG comment segments,
// a private PNG chunk), so the bytes are both exact in size and a valid image.
QByteArray DemoSite::PictureBytes(uint64_t seed, uint64_t photoKey, int64_t size, bool png) {
    const QByteArray base = Encoded(seed, photoKey, png);
    uint64_t state = seed * 31 + photoKey;
    QByteArray out;
    out.reserve(std::max<int64_t>(size, base.size()) + 64);
    if (!png) {
        // SOI, the JFIF APP0 segment, then the padding, then the rest.
        const int app0End = 4 + ((uchar(base[4]) << 8) | uchar(base[5]));
        out.append(base.left(app0End));
        int64_t pad = size - base.size();
        while (pad >= 4) {
            int chunk = int(std::min<int64_t>(pad - 4, 65533));
            const int64_t rest = pad - (chunk + 4);
            if (rest > 0 && rest < 4) chunk -= 4; // no segment is shorter than its 4-byte head
            out.append(char(0xFF)).append(char(0xFE));
            PutBigEndian16(out, chunk + 2);
            out.append(Noise(state++, chunk));
            pad -= chunk + 4;
        }
        out.append(base.mid(app0End));
        return out;
    }
    // Signature (8) and IHDR (25), then a chunk of 12 bytes overhead plus its data.
    out.append(base.left(33));
    const int64_t pad = size - base.size() - 12;
    if (pad >= 0) {
        const QByteArray type = "nvSp";
        const QByteArray data = Noise(state, pad);
        PutBigEndian32(out, uint32_t(pad));
        out.append(type).append(data);
        uLong crc = crc32(0, reinterpret_cast<const Bytef*>(type.constData()), 4);
        crc = crc32(crc, reinterpret_cast<const Bytef*>(data.constData()), uInt(data.size()));
        PutBigEndian32(out, uint32_t(crc));
    }
    out.append(base.mid(33));
    return out;
}
