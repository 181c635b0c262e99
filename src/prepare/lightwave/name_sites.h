#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// Where the object reader found each name: the facts the rewriter needs to
// put another name there, so that reading and rewriting walk the file once
// and can never disagree on where a name lies.
namespace NameSites {

// A chunk, sub-chunk or form whose length counts a name.
struct Container
{
    // Where its length field lies, and how wide it is: 4 bytes, or 2 for an
    // LWO2 or older sub-chunk.
    qint64 lengthOffset = 0;
    int lengthBytes = 4;
    qint64 dataStart = 0;
    qint64 length = 0;
    // A pad byte follows its odd length in the file.
    bool padded = false;
    // The container it lies in, -1 for the top form.
    int parent = -1;
};

// One name as the reader reads it.
struct Site
{
    // As the reader reads it: the name the renamer is asked about.
    QString written;
    // Its bytes as written, without the zero after them.
    QByteArray bytes;
    // The string with its zero and pad byte.
    qint64 offset = 0;
    qint64 span = 0;
    // The innermost container that holds it.
    int container = -1;
};

struct Sites
{
    QList<Container> containers;
    QList<Site> names;
};

} // namespace NameSites
