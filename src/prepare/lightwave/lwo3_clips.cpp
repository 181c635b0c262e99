#include "lwo3_clips.h"

#include "clip_names.h"
#include "iff_window.h"
#include "lightwave_object_clips.h"

namespace Lwo3 {

namespace {

constexpr qint64 chunkHeaderSize = 8;
constexpr qint64 formTypeSize = 4;
constexpr QByteArrayView blankId = "    ";

bool holdsClipData(QByteArrayView formType)
{
    return formType == "STIL" || formType == "ISEQ" || formType == "ANIM" || formType == "STCC";
}

class Walk
{
public:
    Walk(Iff::Window &window, ClipNames &names)
        : m_window(window)
        , m_names(names)
    {}

    // The chunks and forms from `position` to `end` inside a form of `type`
    // whose parent form is of `parentType`; geometry and other data chunks are
    // passed by their headers.
    bool form(qint64 position, qint64 end, const QByteArray &type, const QByteArray &parentType, int depth)
    {
        const bool clipData = parentType == "CLIP" && holdsClipData(type);
        while (position < end) {
            if (end - position < chunkHeaderSize)
                return false;
            const std::optional<QByteArray> header = m_window.bytes(position, chunkHeaderSize);
            if (!header)
                return false;
            const QByteArrayView id = QByteArrayView(*header).first(4);
            const qint64 length = Iff::bigEndian32(QByteArrayView(*header).sliced(4, 4));
            const qint64 dataStart = position + chunkHeaderSize;
            if (length > end - dataStart)
                return false;
            if (id == "FORM") {
                if (length < formTypeSize || depth >= maximumNesting)
                    return false;
                const std::optional<QByteArray> innerType = m_window.bytes(dataStart, formTypeSize);
                if (!innerType || !form(dataStart + formTypeSize, dataStart + length, *innerType, type, depth + 1))
                    return false;
            } else if (clipData && id == blankId) {
                if (length > LightwaveObjectClips::maximumNamingChunk)
                    return false;
                const std::optional<QByteArray> data = m_window.bytes(dataStart, length);
                if (!data)
                    return false;
                m_names.addClipData(type, *data);
            }
            position = dataStart + length;
            // The pad byte after an odd length, unless the form ends there.
            if ((length & 1) && position < end)
                ++position;
        }
        // Every chunk ended inside the form, and no bytes too few for a chunk are left.
        return true;
    }

private:
    Iff::Window &m_window;
    ClipNames &m_names;
};

} // namespace

bool readClips(Iff::Window &window, qint64 start, qint64 end, ClipNames &names)
{
    return Walk(window, names).form(start, end, "LWO3", QByteArray(), 0);
}

} // namespace Lwo3
