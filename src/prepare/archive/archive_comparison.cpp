#include "archive_comparison.h"

#include <algorithm>

namespace {

void sortForComparison(QList<ListedFile> &files)
{
    for (ListedFile &file : files)
        file.path.replace(u'\n', u'_');
    std::sort(files.begin(), files.end(), [](const ListedFile &left, const ListedFile &right) {
        return left.path < right.path || (left.path == right.path && left.size < right.size);
    });
}

} // namespace

QList<ArchiveDifference> compareWithListing(QList<ListedFile> expected, QList<ListedFile> listed)
{
    using Kind = ArchiveDifference::Kind;
    sortForComparison(expected);
    sortForComparison(listed);
    QList<ArchiveDifference> differences;
    qsizetype wanted = 0;
    qsizetype found = 0;
    while (wanted < expected.size() || found < listed.size()) {
        if (found == listed.size() || (wanted < expected.size() && expected.at(wanted).path < listed.at(found).path)) {
            differences.append({Kind::Missing, expected.at(wanted++).path});
        } else if (wanted == expected.size() || listed.at(found).path < expected.at(wanted).path) {
            differences.append({Kind::Unexpected, listed.at(found++).path});
        } else {
            if (expected.at(wanted).size != listed.at(found).size)
                differences.append({Kind::OtherSize, expected.at(wanted).path});
            ++wanted;
            ++found;
        }
    }
    return differences;
}
