/*
 * Checks how a response body becomes text: inflating when asked, then decoding by charset header
 * or flags. Most tests hand ResponseToText a result built in memory. One fetches from a local
 * server, to see what FetchUrl itself records for a deflate body, and the last drives InflateBody
 * directly with whole, cut and foreign data.
 */
#include "net/ResponseText.h"
#include "base/Utf16.h"
#include "net/HttpFetch.h"
#include "net/Inflate.h"

#include "TestServers.h"

#include <gtest/gtest.h>

#include <zlib.h>

namespace {

FetchResult Response(const char* headers, const QByteArray& body) {
    FetchResult r;
    r.rawHeaders = headers;
    r.body = body;
    // The flag follows from the header text by a case-sensitive search, so a test turns it on just
    // by naming gzip in its headers.
    r.gzipped = r.rawHeaders.contains("gzip");
    return r;
}

TEST(ResponseToText, CharsetGbkIsExactCase) {
    const QByteArray gbk("\xD6\xD0\xCE\xC4"); // 中文
    EXPECT_EQ(
        ResponseToText(Response("Content-Type: text/html; charset=GBK\r\n", gbk), TEXT_INFLATE | TEXT_UTF8),
        U(u"中文"));
    // The lower-case name is not matched, so TEXT_UTF8 decides and the GBK bytes come out as
    // something else.
    EXPECT_NE(
        ResponseToText(Response("Content-Type: text/html; charset=gbk\r\n", gbk), TEXT_INFLATE | TEXT_UTF8),
        U(u"中文"));
    // GBK text ends at its first zero byte.
    EXPECT_EQ(ResponseToText(Response("charset=GBK\r\n", QByteArray("ab\0cd", 5)), 0), "ab");
}

// Entities are the parsers' business: decoded here, an escaped "<" would turn into markup before parsing.
TEST(ResponseToText, DecodingChoiceLeavesEntitiesAsSent) {
    const QByteArray utf8 = U(u"中 &amp;lt;").toUtf8();
    EXPECT_EQ(ResponseToText(Response("", utf8), TEXT_UTF8), U(u"中 &amp;lt;"));
    EXPECT_EQ(ResponseToText(Response("", utf8), TEXT_AUTO), U(u"中 &amp;lt;"));
    // D6 opens a two-byte UTF-8 sequence, but D0 is no continuation byte, so the automatic choice
    // cannot take these bytes as UTF-8 and reads them as GBK.
    EXPECT_EQ(ResponseToText(Response("", QByteArray("\xD6\xD0")), TEXT_AUTO), U(u"中"));
    EXPECT_EQ(ResponseToText(Response("", QByteArray("\xD6\xD0")), 0), U(u"中"));
    EXPECT_EQ(ResponseToText(Response("", QByteArray("\xB0\xA1")), TEXT_EUCKR), U(u"가"));
    EXPECT_EQ(ResponseToText(Response("", QByteArray("\xA4\xA4")), TEXT_BIG5), U(u"中"));
}

TEST(ResponseToText, GzipInflatedOnlyWithTheFlag) {
    const QByteArray gz = QByteArray::fromStdString(Gzip("hello"));
    const FetchResult r = Response("Content-Encoding: gzip\r\n", gz);
    EXPECT_EQ(ResponseToText(r, TEXT_INFLATE | TEXT_UTF8), "hello");
    EXPECT_NE(ResponseToText(r, TEXT_UTF8), "hello");
}

TEST(ResponseToText, DeflateAloneIsNotInflated) {
    QByteArray z(64, '\0');
    // In and out: the room in z on entry, the compressed length afterwards, which the truncate
    // below relies on.
    uLongf len = z.size();
    compress(reinterpret_cast<Bytef*>(z.data()), &len, reinterpret_cast<const Bytef*>("hello"), 5);
    z.truncate(len);
    // Declared after z, so it is destroyed first: the handler holds z by reference.
    HttpTestServer s;
    s.server.Get("/d", [&](const httplib::Request&, httplib::Response& res) {
        res.set_header("Content-Encoding", "deflate");
        res.set_content(z.toStdString(), "text/html");
    });
    s.start();
    FetchRequest req(QString::fromStdString(s.base() + "/d"), QString(), 5000);
    FetchResult resp;
    ASSERT_TRUE((resp = FetchUrl(req)).ok());
    EXPECT_FALSE(resp.gzipped);
    EXPECT_EQ(resp.body, z); // bodies arrive as sent
    EXPECT_NE(ResponseToText(resp, TEXT_INFLATE | TEXT_UTF8), "hello");
}

TEST(InflateBody, GzipZlibTruncatedAndRaw) {
    std::string plain;
    for (int i = 0; i < 20000; ++i)
        plain += std::to_string(i * 7919 % 100003) + ",";
    const QByteArray gz = QByteArray::fromStdString(Gzip(plain));

    auto [whole, ok] = InflateBody(gz);
    EXPECT_TRUE(ok);
    EXPECT_EQ(whole.toStdString(), plain);

    // Half the stream loses the final data and the gzip trailer, so success must be false although
    // text comes out.
    auto [part, partOk] = InflateBody(gz.left(gz.size() / 2));
    EXPECT_FALSE(partOk);
    EXPECT_GT(part.size(), 8192); // the decodable beginning is kept
    EXPECT_EQ(part.toStdString(), plain.substr(0, part.size()));

    QByteArray z(static_cast<int>(compressBound(plain.size())), '\0');
    uLongf len = z.size();
    compress(reinterpret_cast<Bytef*>(z.data()), &len, reinterpret_cast<const Bytef*>(plain.data()),
             plain.size());
    z.truncate(len);
    EXPECT_EQ(InflateBody(z).first.toStdString(), plain);
    // Drops zlib's two-byte header and four-byte checksum, hence size minus 6, leaving the bare
    // deflate data.
    EXPECT_TRUE(InflateBody(z.mid(2, z.size() - 6)).first.isEmpty()); // raw deflate is not accepted

    auto [garbage, garbageOk] = InflateBody("this is not compressed at all");
    EXPECT_FALSE(garbageOk);
    EXPECT_TRUE(garbage.isEmpty());
}

} // namespace
