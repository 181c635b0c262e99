#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <functional>
#include <optional>

// A copy of a LightWave scene in which some of the names it loads files by are
// replaced. Every other byte stays as it is, line ends included.
namespace SceneRewriter {

// The new name for a name as the scene reader reads it, or nothing to keep it.
using Renamer = std::function<std::optional<QString>(const QString &written)>;

struct Result
{
    QByteArray scene;
    int renamed = 0;
};

// Each name that the scene reader takes for a file (LightwaveSceneFiles) is
// offered to `renamed`. Inside a plug-in block, a count written right before
// an unquoted name that gives its length (with or without a closing zero)
// follows the new name.
Result rewrite(QByteArrayView scene, const Renamer &renamed);

} // namespace SceneRewriter
