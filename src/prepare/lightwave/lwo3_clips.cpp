/*
 * Walks the chunks and nested FORMs of an LWO3 object recursively, reading only through an
 * Iff::Window, and hands each clip's naming chunk to ClipNames. Every FORM and every naming chunk
 * is registered with ClipNames as a container, and the number it returns is passed down so that
 * each container knows its parent. The first fault writes its text into the caller's problem
 * string. It then stops the whole walk, because every level returns false at once.
 */
#include "lwo3_clips.h"

#include "clip_names.h"
#include "iff_window.h"
#include "lightwave_object_clips.h"
#include "reader_problems.h"

namespace Lwo3 {

namespace {

constexpr qint64 chunkHeaderSize = 8;
constexpr qint64 formTypeSize = 4;
constexpr QByteArrayView blankId = "    ";

class Walk
{
public:
    Walk(Iff::Window &window, ClipNames &names, QString &problem)
        : m_window(window)
        , m_names(names)
        , m_problem(problem)
    {}

    // The chunks and forms from `position` to `end` inside a form of `type`
    // (the container numbered `container`) whose parent form is of
    // `parentType`; geometry and other data chunks are passed by their headers.
    bool form(qint64 position, qint64 end, const QByteArray &type, const QByteArray &parentType, int depth,
              int container)
    {
        // A blank-id chunk carries a file name only when it lies directly inside a form whose
        // parent is CLIP, and only for a form type that ClipNames::namesFiles accepts.
        const bool clipData = parentType == "CLIP" && ClipNames::namesFiles(type);
        while (position < end) {
            // Fewer than eight bytes before `end` cannot hold an id and a length, so the form is
            // malformed.
            const std::optional<QByteArrayView> header =
                end - position < chunkHeaderSize ? std::nullopt : m_window.view(position, chunkHeaderSize);
            if (!header)
                return fail(ReaderProblems::chunkHeaderCut.toString().arg(end - position).arg(position));
            const Iff::Id idBytes = Iff::idOf(*header);
            const QByteArrayView id = idBytes.view();
            const qint64 length = Iff::bigEndian32(header->sliced(4, 4));
            const qint64 dataStart = position + chunkHeaderSize;
            if (!Iff::isId(id))
                return fail(ReaderProblems::notAnId.toString().arg(position).arg(ReaderProblems::idText(id)));
            // m_chunks counts across every level of the recursion, so the limit bounds the whole
            // file rather than each form.
            if (++m_chunks > LightwaveObjectClips::maximumChunks)
                return fail(ReaderProblems::tooManyChunks.toString().arg(LightwaveObjectClips::maximumChunks));
            // A chunk's data must end within its form; the pad byte after it is not part of this
            // test.
            if (length > end - dataStart)
                return fail(
                    ReaderProblems::chunkPastForm.toString().arg(ReaderProblems::idText(id)).arg(position).arg(end));
            // The length field lies at position + 4 and is four bytes wide. The chunk counts as
            // padded only when its length is odd and a byte remains before the form's end,
            // matching the pad skip below. Example: a 5-byte chunk with data at 100 in a form
            // ending at 200 is padded, but not in one ending at 105.
            const NameSites::Container inside{
                position + 4, 4, dataStart, length, (length & 1) && dataStart + length < end, container};
            // A FORM's data starts with its four-byte type, so the recursion walks from the byte
            // after the type to the end its length gives. The depth test stops nesting at
            // maximumNesting levels.
            if (id == "FORM") {
                const std::optional<QByteArray> innerType =
                    length < formTypeSize ? std::nullopt : m_window.bytes(dataStart, formTypeSize);
                if (!innerType)
                    return fail(ReaderProblems::formTooShort.toString().arg(position));
                if (depth >= maximumNesting)
                    return fail(ReaderProblems::nestedTooDeep.toString()
                                    .arg(ReaderProblems::idText(*innerType))
                                    .arg(position)
                                    .arg(maximumNesting));
                // The form is registered before its inside is walked, so its number is lower than
                // the numbers of every container inside it.
                if (!form(dataStart + formTypeSize, dataStart + length, *innerType, type, depth + 1,
                          m_names.addContainer(inside)))
                    return false;
            } else if (clipData && id == blankId) {
                const std::optional<QByteArray> data = length > LightwaveObjectClips::maximumNamingChunk
                                                           ? std::nullopt
                                                           : m_window.bytes(dataStart, length);
                if (!data)
                    return fail(ReaderProblems::namingChunkTooLong.toString()
                                    .arg(ReaderProblems::idText(id))
                                    .arg(position)
                                    .arg(LightwaveObjectClips::maximumNamingChunk));
                // The naming chunk becomes its own container inside the form numbered `container`,
                // and its data start goes along so that each name can be placed by its file
                // offset.
                m_names.addClipData(type, *data, {dataStart, m_names.addContainer(inside)});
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
    // Only stores the text; each caller returns false straight after, so the first fault found is
    // the one reported.
    bool fail(const QString &problem)
    {
        m_problem = problem;
        return false;
    }

    Iff::Window &m_window;
    ClipNames &m_names;
    QString &m_problem;
    qint64 m_chunks = 0;
};

} // namespace

bool readClips(Iff::Window &window, qint64 start, qint64 end, ClipNames &names, QString &problem)
{
    // The top form is container 0.
    return Walk(window, names, problem).form(start, end, "LWO3", QByteArray(), 0, 0);
}

} // namespace Lwo3
