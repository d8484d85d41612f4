/*
 * Inflates arbitrary bytes, then converts them to text as a response whose headers, gzip flag,
 * stop marker and last argument come from the first input byte: 5 gives gzip with the marker.
 */
#include "FuzzInput.h"
#include "net/Inflate.h"
#include "net/ResponseText.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const QByteArray bytes(reinterpret_cast<const char*>(data) + 1, qsizetype(size - 1));
    InflateBody(bytes);
    FetchResult resp;
    const uint8_t mode = data[0];
    resp.rawHeaders = (mode & 1) ? "Content-Encoding: gzip\r\n" : "Content-Type: text/html\r\n";
    if (mode & 2) resp.rawHeaders += "Content-Type: text/html; charset=GBK\r\n";
    resp.gzipped = mode & 1;
    resp.body = bytes;
    if (mode & 4) resp.stopMarker = "id=\"footer\">";
    ResponseToText(resp, mode >> 3);
    return 0;
}
