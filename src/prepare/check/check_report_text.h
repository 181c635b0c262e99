#pragma once

#include "check_report.h"

#include <QLocale>
#include <QString>

// The check's report as a person reads it on a terminal: each finding under
// its box's title, in its box's words, each file as the scene or object writes it.
namespace CheckReportText {

// Lines ending in "\n"; sizes in `locale`'s numbers, as the box shows them.
QString text(const CheckReport &report, const QLocale &locale);

} // namespace CheckReportText
