#pragma once

#include <QList>
#include <QString>
#include <QStringView>

struct ApplicationProfile;
struct Session;

// Brings the scene file's name into the form the farm accepts: no blank, one
// dot, a base of at most FarmName::maximumBaseLength characters. Lengths count
// UTF-16 code units.
namespace SceneName {

// The name with every occurrence of `text` removed.
QString withoutText(const QString &name, QStringView text);
// Every blank (U+0020 only) replaced by "_".
QString withUnderscores(const QString &name);
// Every occurrence of `extension` removed ignoring case, the other dots turned
// into "_", and `extension` appended.
QString withoutExtraDots(const QString &name, QStringView extension);
// The first characters of the name followed by `extension` when the base is too
// long (never half of a surrogate pair at the cut); empty when it is short enough.
QString shortened(const QString &name, QStringView extension);

// Why a scene is renamed, in the order the renames are made.
enum class Reason
{
    // Text its application adds of its own accord (Terragen's " (gathered)").
    ApplicationText,
    Blanks,
    ExtraDots,
    // Asked before it is made.
    TooLong,
};

struct Rename
{
    QString from;
    QString to;
    Reason reason = Reason::Blanks;

    friend bool operator==(const Rename &, const Rename &) = default;
};

// The renames the name needs, each from the name the one before leaves; none
// when the farm takes it as it is.
QList<Rename> renames(const QString &sceneName, const ApplicationProfile &profile);

// Renames the scene file in its folder step by step and tells the user what was
// done; the shortening asks first. `sceneName` follows every rename: afterwards
// it is the name the scene has on disk. A rename is never made over an existing
// file, and a rename that cannot be made is reported; both stop the preparation,
// as does declining the shortening: false then.
bool normalise(Session &session, const QString &projectDirectory, const ApplicationProfile &profile,
               QString &sceneName);

} // namespace SceneName
