#pragma once

#include "archive_listing.h"

#include <QList>
#include <QString>

// Every file below the project directory as 7za reads it when it follows
// symbolic links: hidden ones included, links to files as the file they point
// to, links to folders as the folder with all it holds. A folder that holds
// the link leading back into it is not entered again (the link check refuses
// such projects before anything is packed).
QList<ListedFile> filesAsSevenZipReads(const QString &projectDirectory);
