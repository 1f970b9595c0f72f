// The program-wide texts that report generation and the report viewer share.
#include "app/report/report_texts.h"

QString sReportName;
QString sReportPath;
