#pragma once

#include "archive_additions.h"
#include "base/base_directory.h"

#include <QString>

// Where one preparation's files lie in the base directory, derived from it once.
struct PreparationPaths
{
    explicit PreparationPaths(const QString &baseDirectory)
        : base(baseDirectory)
        , sevenZip(baseDirectory + BaseDirectory::sevenZip)
        , scratch(baseDirectory + BaseDirectory::scratchFolder)
        , additions(scratch + u'/' + ArchiveAdditions::folderName)
        , storedList(scratch + BaseDirectory::storedListFile)
        , archiveFolder(baseDirectory + BaseDirectory::archiveFolder)
        , lockFile(baseDirectory + BaseDirectory::lockFile)
    {}

    QString base;
    QString sevenZip;
    QString scratch;
    // The files from outside the project, laid out for 7za.
    QString additions;
    QString storedList;
    QString archiveFolder;
    QString lockFile;
};
