/*
 * Joins the path: "D:/pics" with owner "Ann/" and no subfolder gives "D:/pics/Ann/".
 */
#include "core/Listing.h"

QString MemberFolderOf(const QString& saveFolder, const MemberFacts& member) {
    QString folder = saveFolder.trimmed();
    if (folder.isEmpty()) return {};
    if (!folder.endsWith(u'/')) folder += u'/';
    return folder + member.ownerFolder + member.subFolder;
}
