#include "check_command.h"

#include "base/application_profile.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "prepare/check/check_report_json.h"
#include "prepare/check/check_report_text.h"
#include "prepare/check/project_examination.h"
#include "window_options.h"

#include <QCommandLineParser>
#include <QDir>
#include <QJsonDocument>
#include <algorithm>

namespace CheckCommand {

namespace {

constexpr QStringView programName = u"KORVObinder";

// The profile the chooser offers; the only one with a pre-flight of its own.
const ApplicationProfile &lightwaveProfile()
{
    return *std::find_if(
        applicationProfiles.cbegin(), applicationProfiles.cend(),
        [](const ApplicationProfile &profile) { return profile.preFlight == PreFlight::Kind::Lightwave; });
}

// The options and their help, in one place.
struct Options
{
    QCommandLineOption check{QStringLiteral("check"),
                             QStringLiteral("Checks the LightWave project in <directory> as \"Prepare project\" does, "
                                            "without a window, and changes nothing anywhere."),
                             QStringLiteral("directory")};
    QCommandLineOption json{QStringLiteral("json"), QStringLiteral("Prints the report as one JSON object.")};
    QCommandLineOption lightwave9{QStringLiteral("lightwave-9"),
                                  QStringLiteral("The project is a LightWave 9.6 project (by default, LightWave 10, "
                                                 "11, 2015 or 2018).")};
    QCommandLineOption bit32{QStringLiteral("32-bit"),
                             QStringLiteral("The project's plug-ins are 32-bit (by default, 64-bit).")};
    QCommandLineOption leaveOutside{QStringLiteral("leave-outside-files"),
                                    QStringLiteral("Files outside the project are not copied into the archive, so "
                                                   "the farm misses them (by default, copies are added).")};
};

// Everything printed has reached the stream's device.
bool written(QTextStream &out)
{
    out.flush();
    return out.status() == QTextStream::Ok;
}

int usageError(QTextStream &err, const QString &what)
{
    err << programName << ": " << what << "\nTry '" << programName << " --help'.\n";
    return UsageError;
}

// Absolute, cleaned, ending in "/", as the window's chooser gives it. A ".."
// leaves the folder the system reached, not the text before it: after a link,
// that is the link's target's parent (as `ls jump/..` shows), so everything
// up to the last ".." is resolved by the system.
QString projectDirectory(const QString &argument)
{
    const QString absolute =
        argument.startsWith(u'/') ? argument : Platform::Files::currentDirectory() + u'/' + argument;
    const QStringList parts = absolute.split(u'/');
    const qsizetype lastUp = parts.lastIndexOf(QStringLiteral(".."));
    QString path = absolute;
    if (lastUp > 0) {
        const QString reached = Platform::Files::canonicalPath(parts.first(lastUp + 1).join(u'/'));
        if (!reached.isEmpty())
            path = reached + u'/' + parts.sliced(lastUp + 1).join(u'/');
    }
    return Platform::Paths::withTrailingSlash(QDir::cleanPath(path));
}

// The usage line names the program as a user types it, not the path it was started by.
QString helpText(const QCommandLineParser &parser)
{
    QString text = parser.helpText();
    const qsizetype nameStart = text.indexOf(u' ') + 1;
    const qsizetype nameEnd = text.indexOf(QLatin1String(" [options]"));
    if (nameStart > 0 && nameEnd > nameStart)
        text.replace(nameStart, nameEnd - nameStart, programName.toString() + QLatin1String(" --check <directory>"));
    return text;
}

int exitStatus(CheckReport::Verdict verdict)
{
    switch (verdict) {
    case CheckReport::Verdict::Ready:
        return NothingToReport;
    case CheckReport::Verdict::Findings:
        return Findings;
    case CheckReport::Verdict::Refused:
        return Refused;
    }
    return Refused;
}

} // namespace

int notWritten(QTextStream &err)
{
    err << programName << ": the report could not be written to standard output.\n";
    err.flush();
    return OutputError;
}

bool wanted(const QStringList &arguments)
{
    const QStringList own = WindowOptions::withoutWindowOptions(arguments);
    return std::any_of(own.cbegin() + std::min<qsizetype>(1, own.size()), own.cend(),
                       [](const QString &argument) { return argument.startsWith(u'-'); });
}

int run(const QStringList &givenArguments, const Platform::AppContext &context, QTextStream &out, QTextStream &err)
{
    const QStringList arguments = WindowOptions::withoutWindowOptions(givenArguments);
    const Options options;
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Checks a LightWave project for the render farm without a window.\n"
                       "Exit status: 0 nothing to report, 1 findings, 2 the project would be refused, "
                       "64 a usage error, 74 the report could not be written."));
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption version = parser.addVersionOption();
    parser.addOptions({options.check, options.json, options.lightwave9, options.bit32, options.leaveOutside});
    if (!parser.parse(arguments))
        return usageError(err, parser.errorText());
    if (parser.isSet(help) || parser.isSet(QStringLiteral("help-all"))) {
        out << helpText(parser);
        return written(out) ? NothingToReport : notWritten(err);
    }
    if (parser.isSet(version)) {
        out << programName << ' ' << context.programVersion << '\n';
        return written(out) ? NothingToReport : notWritten(err);
    }
    // "--check -- DIR": the folder follows the end of the options, so that one
    // whose name begins with "-" can be given.
    QStringList positional = parser.positionalArguments();
    QString directory = parser.value(options.check);
    if (directory == QLatin1String("--") && !positional.isEmpty())
        directory = positional.takeFirst();
    if (!positional.isEmpty())
        return usageError(err, QStringLiteral("Unexpected argument '%1'.").arg(positional.first()));
    if (!parser.isSet(options.check))
        return usageError(err, QStringLiteral("Nothing to do: give --check and the project directory."));
    if (parser.values(options.check).size() > 1)
        return usageError(err, QStringLiteral("--check takes one project directory."));
    if (directory.isEmpty())
        return usageError(err, QStringLiteral("The project directory after '--check' is empty."));
    // Deeper than the system's path limit the working folder has no name to
    // start from: guessing one would check another folder.
    if (!directory.startsWith(u'/') && Platform::Files::currentDirectory().isEmpty())
        return usageError(err, QStringLiteral("The working folder's path is longer than the system accepts: give the "
                                              "project directory from the root ('/')."));

    ProjectExamination::Answers answers;
    answers.version10 = !parser.isSet(options.lightwave9);
    answers.bit64 = !parser.isSet(options.bit32);
    answers.addOutsideFiles = !parser.isSet(options.leaveOutside);
    const CheckReport report =
        ProjectExamination::examine(projectDirectory(directory), lightwaveProfile(), answers, context);
    if (parser.isSet(options.json))
        out << QJsonDocument(CheckReportJson::object(report)).toJson(QJsonDocument::Indented);
    else
        out << CheckReportText::text(report, context.locale);
    // A pipeline that reads the status alone must not take a report that
    // never arrived (a full disk, a closed pipe) for a verdict.
    return written(out) ? exitStatus(report.verdict()) : notWritten(err);
}

} // namespace CheckCommand
