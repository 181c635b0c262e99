#pragma once

#include "platform/tree_description.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

// The project split in two: the files stored as they are, because their content
// does not compress, and everything else, which 7za compresses as it walks the
// project. The stored files reach 7za as a list file, one name a line; the
// compressing run walks the project and leaves exactly those names out.
struct ArchiveSets
{
    // Paths below the project directory, "/"-separated.
    QStringList stored;
    qint64 storedBytes = 0;
    qint64 compressedBytes = 0;
};

// Decides per file of the project's description (see Compressibility). Only
// names that a list file carries unchanged can be stored; the others stay with
// the compressed set.
ArchiveSets splitProject(const QString &projectDirectory, const QList<Platform::Files::TreeFile> &files);

// False for names that 7za would read differently from a list file: it ends a
// name at a line break, trims blanks around it, strips quotes and takes "*" and
// "?" as wildcards.
bool fitsListFile(QStringView relativePath);

// The list file's bytes: UTF-8, one name a line.
QByteArray listFileContent(const QStringList &names);
