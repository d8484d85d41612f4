/*
 * Maps an album's failure cause to a fixed phrase, looked up at each call, so the text follows the
 * translators installed then.
 */
#include "core/AlbumCause.h"

#include <QCoreApplication>

QString AlbumCauseText(AlbumOutcome::Cause cause) {
    // No default label, so compilers that check enum switches can flag a newly added cause.
    switch (cause) {
    case AlbumOutcome::Cause::Removed:
        return QCoreApplication::translate("AlbumCause", "相册已不存在");
    case AlbumOutcome::Cause::PageUnreadable:
        return QCoreApplication::translate("AlbumCause", "页面读取失败");
    case AlbumOutcome::Cause::PageEmpty:
        return QCoreApplication::translate("AlbumCause", "页面没有图片");
    case AlbumOutcome::Cause::FewerThanListed:
        return QCoreApplication::translate("AlbumCause", "图片少于列表所示");
    case AlbumOutcome::Cause::NotWritten:
        return QCoreApplication::translate("AlbumCause", "文件写入失败");
    case AlbumOutcome::Cause::PicturesRemoved:
        return QCoreApplication::translate("AlbumCause", "图片已被删除");
    case AlbumOutcome::Cause::PicturesFailed:
    case AlbumOutcome::Cause::None:
        break;
    }
    // Reached for PicturesFailed, None and any value without a case.
    return {};
}
