#pragma once

#include "check_report.h"

#include <QJsonObject>

// The check's report for a program to read: one JSON object, its keys named
// in the README's "Checking a project without the window".
namespace CheckReportJson {

QJsonObject object(const CheckReport &report);

} // namespace CheckReportJson
