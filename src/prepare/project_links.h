#pragma once

#include <QString>

struct Session;

// The links of a project directory, judged by the walk of the project scope.
namespace ProjectLinks {

// True when every link below the project directory can be packed whole. Else
// shows the invalid-project box with the first problems, one a line, opens the
// project directory for the user and returns false. Run when the project is
// checked and again right before 7za starts, as links can change in between.
bool areValid(Session &session, const QString &projectDirectory);

} // namespace ProjectLinks
