#pragma once

#include "lightwave_file_reference.h"
#include "name_sites.h"

#include <QByteArrayView>

// The files of an object's clips, collected each once in the order of the
// file, and where every name lies (NameSites) for the rewriter. LWO2 and LWO3
// hold the same data for each kind of clip: LWO2 in a sub-chunk of that id,
// LWO3 in the blank-id chunk of a form of that type.
class ClipNames
{
public:
    // Without `recordSites`, only the files are collected.
    explicit ClipNames(bool recordSites)
        : m_recordSites(recordSites)
    {}

    // Where data handed in lies in the file, and the container that holds it.
    struct Origin
    {
        qint64 offset = 0;
        int container = -1;
    };

    // The clip data of this id (an LWO2 sub-chunk, an LWO3 form type) names files.
    static bool namesFiles(QByteArrayView clipId);
    // The older formats' surface sub-chunk of this id names an image.
    static bool isSurfaceImage(QByteArrayView subChunkId);

    // A chunk or form around names; its number for the origins inside it.
    int addContainer(const NameSites::Container &container);

    // The data of a clip's STIL, ISEQ, ANIM or STCC; other ids name no file.
    void addClipData(QByteArrayView id, QByteArrayView data, Origin origin);
    // A name written as a plain string at the start of the data of the chunk
    // `id` (the older formats' surface images).
    void addName(QByteArrayView id, QByteArrayView data, Origin origin);

    LightwaveFiles::References take() { return m_references.take(); }
    NameSites::Sites takeSites() { return std::move(m_sites); }

private:
    void addSequence(QByteArrayView data, Origin origin);
    // The string at the start of `data`, read as `written`, as a site.
    void addSite(QByteArrayView data, Origin origin, const QString &written);

    const bool m_recordSites;
    LightwaveFiles::ReferenceList m_references;
    NameSites::Sites m_sites;
};
