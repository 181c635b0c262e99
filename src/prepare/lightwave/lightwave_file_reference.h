#pragma once

#include <QHashFunctions>
#include <QList>
#include <QSet>
#include <QString>

// A file that a LightWave scene or object names, as it is written there.
namespace LightwaveFiles {

enum class Kind
{
    // A file that must exist under this very name.
    File,
    // An object the scene loads; it is read in turn for the images it uses.
    Object,
    // An older image sequence, written as its name before the frame number
    // followed by " (sequence)": one numbered frame must exist.
    NumberedSequence,
};

struct Reference
{
    QString path;
    Kind kind = Kind::File;

    friend bool operator==(const Reference &, const Reference &) = default;
};

inline size_t qHash(const Reference &reference, size_t seed = 0)
{
    return qHashMulti(seed, reference.path, int(reference.kind));
}

using References = QList<Reference>;

// The references of one file in the order they are first named, each once.
class ReferenceList
{
public:
    void add(const Reference &reference)
    {
        if (m_seen.contains(reference))
            return;
        m_seen.insert(reference);
        m_references.append(reference);
    }

    qsizetype size() const { return m_references.size(); }
    References take() { return std::move(m_references); }

private:
    QSet<Reference> m_seen;
    References m_references;
};

// How LightWave's older formats mark an image sequence after its name.
inline constexpr QStringView sequenceMarker = u" (sequence)";

// Text that LightWave writes in Latin-1 on older systems and in UTF-8 on newer
// ones: UTF-8 when the bytes are valid UTF-8, else Latin-1.
QString decodeName(QByteArrayView bytes);

} // namespace LightwaveFiles
