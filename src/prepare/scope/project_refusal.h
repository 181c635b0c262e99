#pragma once

#include "project_scope.h"

#include <QList>
#include <QString>

struct Session;

// The invalid-project box for a project that cannot be packed whole.
namespace ProjectRefusal {

// The box's text: the first problems, one a line, then how many more.
QString text(const QList<ProjectScope::Problem> &problems);

// Shows the box and opens the project directory for the user.
void show(Session &session, const QString &projectDirectory, const QList<ProjectScope::Problem> &problems);

} // namespace ProjectRefusal
