/*
 * Joins address and fallback: "a" and "b" give "a", CR LF, "b".
 */
#include "download/Picture.h"

QString HistoryAddressOf(const Picture& picture) {
    return picture.fallback.isEmpty() ? picture.address
                                      : picture.address + QStringLiteral("\r\n") + picture.fallback;
}
