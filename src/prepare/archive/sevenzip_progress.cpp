#include "sevenzip_progress.h"

namespace {

constexpr int maximumPercentDigits = 3;
constexpr int fullPercent = 100;

// Every movement back starts a new state of the line. Counting columns instead
// would go wrong on names whose characters 7za counts differently from bytes.
bool movesBack(char byte)
{
    return byte == '\b' || byte == '\r' || byte == '\n';
}

} // namespace

std::optional<int> SevenZipProgress::feed(QByteArrayView bytes)
{
    std::optional<int> percentage;
    for (const char byte : bytes) {
        if (movesBack(byte)) {
            m_place = Place::LineStart;
            continue;
        }
        switch (m_place) {
        case Place::LineStart:
            if (byte >= '0' && byte <= '9') {
                m_place = Place::Number;
                m_number = byte - '0';
                m_digits = 1;
            } else if (byte != ' ') {
                m_place = Place::RestOfLine;
            }
            break;
        case Place::Number:
            if (byte >= '0' && byte <= '9' && m_digits < maximumPercentDigits) {
                m_number = m_number * 10 + (byte - '0');
                ++m_digits;
            } else {
                if (byte == '%' && m_number <= fullPercent)
                    percentage = m_number;
                m_place = Place::RestOfLine;
            }
            break;
        case Place::RestOfLine:
            break;
        }
    }
    return percentage;
}
