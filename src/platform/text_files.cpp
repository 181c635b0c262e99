#include "files.h"

#include <QFile>
#include <QSaveFile>
#include <sys/stat.h>

// Whole text files: read at once and split at any line end, written in UTF-8
// with line feeds.
namespace Platform::Files {

bool TextFileReader::open(const QString &path)
{
    m_data.clear();
    m_position = 0;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    m_data = file.readAll();
    return true;
}

bool TextFileReader::atEnd() const
{
    return m_position >= m_data.size();
}

QString TextFileReader::readLine()
{
    const qsizetype start = m_position;
    qsizetype end = start;
    while (end < m_data.size() && m_data[end] != '\n' && m_data[end] != '\r' && m_data[end] != '\0')
        ++end;
    m_position = end;
    if (end < m_data.size()) {
        const bool pair = m_data[end] == '\r' && end + 1 < m_data.size() && m_data[end + 1] == '\n';
        m_position += pair ? 2 : 1;
    }
    return QString::fromUtf8(m_data.constData() + start, end - start);
}

TextFileWriter::TextFileWriter() = default;
TextFileWriter::~TextFileWriter() = default;

bool TextFileWriter::create(const QString &path)
{
    m_file = std::make_unique<QFile>(path);
    m_sound = m_file->open(QIODevice::WriteOnly | QIODevice::Truncate);
    return m_sound;
}

bool TextFileWriter::isOpen() const
{
    return m_file && m_file->isOpen();
}

void TextFileWriter::writeLine(const QString &line)
{
    if (!isOpen() || !m_sound)
        return;
    const QByteArray bytes = line.toUtf8() + '\n';
    m_sound = m_file->write(bytes) == bytes.size();
}

bool TextFileWriter::finish()
{
    if (!isOpen())
        return false;
    m_sound = m_sound && m_file->flush();
    m_file->close();
    return m_sound;
}

bool writeTextFileAtomically(const QString &path, const QStringList &lines, int permissions)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // The temporary file may have taken over the wider mode of an older file.
    if (::fchmod(file.handle(), static_cast<mode_t>(permissions)) != 0)
        return false;
    QByteArray content;
    for (const QString &line : lines)
        content += line.toUtf8() + '\n';
    // QSaveFile buffers the bytes and commit() renames even when the final flush
    // fails (a full disk), so flush here and give up on any short write.
    if (file.write(content) != content.size() || !file.flush()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

} // namespace Platform::Files
