#pragma once

#include "lightwave_file_reference.h"

#include <QByteArrayView>
#include <functional>

class QIODevice;

// The files a LightWave scene (.lws, a text of keyword lines) loads: the
// objects of its LoadObject and LoadObjectLayer lines, the images of the older
// image keywords, every quoted file name on its other lines (images, image
// sequences and data files of its clips and plug-ins), and the unquoted file
// names of plug-in blocks. Output names such as the render prefixes are left alone.
namespace LightwaveSceneFiles {

// Lines longer than this hold no file name LightWave could write; they are skipped.
inline constexpr qsizetype maximumLineLength = 4096;
// A scene naming more files than this is not a scene; the rest is not collected.
inline constexpr qsizetype maximumReferences = 100000;

// A name in a line: what it references, and its bytes' place in the line.
struct WrittenName
{
    LightwaveFiles::Reference reference;
    qsizetype offset = 0;
    qsizetype length = 0;
};

// The names of one line (its end of line removed), in order, each where it is written.
QList<WrittenName> lineNames(QByteArrayView line, bool inPluginBlock = false);

// Follows the plug-in blocks of a scene line by line.
class PluginBlocks
{
public:
    // True when the line lies inside a block (its Plugin and EndPlugin lines do not).
    bool enter(QByteArrayView line);

private:
    int m_depth = 0;
};

// The references of one line (its end of line removed), in order. Inside a
// plug-in block (between "Plugin ..." and "EndPlugin") an unquoted value that
// ends in the extension of a file LightWave loads counts too.
LightwaveFiles::References lineReferences(QByteArrayView line, bool inPluginBlock = false);

// Receives each line of the scene read, its end of line removed.
using LineSink = std::function<void(QByteArrayView line)>;

// Every reference of the scene, each once, in the order of first mention.
// Reads the device as a stream in blocks; any bytes are safe, and lines end at
// a line feed, a carriage return or both. Each line not skipped for its length
// goes to `eachLine` too, so that other readers of the scene need no reading of their own.
LightwaveFiles::References read(QIODevice &scene, const LineSink &eachLine = {});

} // namespace LightwaveSceneFiles
