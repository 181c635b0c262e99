#include "archive_comparison.h"

#include <QHash>
#include <algorithm>

namespace {

void sortForComparison(QList<ListedFile> &files)
{
    std::sort(files.begin(), files.end(), [](const ListedFile &left, const ListedFile &right) {
        return left.path < right.path || (left.path == right.path && left.size < right.size);
    });
}

// The usual case, told without sorting: every listed file is an expected one,
// once, with its size, and none is left over.
bool alike(const QList<ListedFile> &expected, const QList<ListedFile> &listed)
{
    if (expected.size() != listed.size())
        return false;
    QHash<QString, qint64> sizes;
    sizes.reserve(expected.size());
    for (const ListedFile &file : expected) {
        if (sizes.contains(file.path))
            return false;
        sizes.insert(file.path, file.size);
    }
    for (const ListedFile &file : listed) {
        const auto found = sizes.constFind(file.path);
        if (found == sizes.cend() || *found != file.size || file.size < 0)
            return false;
        sizes.erase(found);
    }
    return true;
}

} // namespace

QList<ArchiveDifference> compareWithListing(QList<ListedFile> expected, QList<ListedFile> listed)
{
    using Kind = ArchiveDifference::Kind;
    for (ListedFile &file : expected)
        file.path.replace(u'\n', u'_');
    for (ListedFile &file : listed)
        file.path.replace(u'\n', u'_');
    if (alike(expected, listed))
        return {};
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
