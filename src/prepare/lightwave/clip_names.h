#pragma once

#include "lightwave_file_reference.h"

#include <QByteArrayView>

// The files of an object's clips, collected each once in the order of the
// file. LWO2 and LWO3 hold the same data for each kind of clip: LWO2 in a
// sub-chunk of that id, LWO3 in the blank-id chunk of a form of that type.
class ClipNames
{
public:
    // The data of a clip's STIL, ISEQ, ANIM or STCC; other ids name no file.
    void addClipData(QByteArrayView id, QByteArrayView data);
    // A name written as a plain string (the older formats' surface images).
    void addName(QByteArrayView name);

    LightwaveFiles::References take() { return m_references.take(); }

private:
    void addSequence(QByteArrayView data);

    LightwaveFiles::ReferenceList m_references;
};
