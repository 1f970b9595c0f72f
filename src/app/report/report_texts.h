// The program-wide texts that report generation and the report viewer share.
#pragma once

#include <QString>

// The report's base name (patient name in capitals, "_", the date), set by every report; the
// viewer's Save names the patient copy after it.
extern QString sReportName;
// The viewer's document path, taken at each activation; the viewer's Save writes back to it.
extern QString sReportPath;
