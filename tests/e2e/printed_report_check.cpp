// Checks a report printed to a PDF file: one A4 page with the A-scan picture, and the refraction
// tables legible beside the patient's name. Prints the heights it measured; exit status 1 with the
// faults when there are any.
//   printed_report_check <PDF file> <patient name>
#include "app/report/printed_report_test_support.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  if (argc != 3) {
    std::fprintf(stderr, "usage: printed_report_check <PDF file> <patient name>\n");
    return 2;
  }
  const QString pdf = QString::fromLocal8Bit(argv[1]);
  const QString name = QString::fromLocal8Bit(argv[2]);
  const std::vector<PdfWord> words = pdfWords(pdf);
  QStringList faults = printedLensTableFaults(words, name);
  if (pdfPageCount(pdf) != 1) faults << QStringLiteral("%1 pages").arg(pdfPageCount(pdf));
  if (pdfPageSize(pdf) != QLatin1String("595 x 842 pts (A4)"))
    faults << QStringLiteral("page size %1").arg(pdfPageSize(pdf));
  if (pdfImageCount(pdf) < 1) faults << QStringLiteral("no picture");
  std::printf("%s\n", qPrintable(printedHeights(words, name)));
  for (const QString& fault : faults) std::printf("fault: %s\n", qPrintable(fault));
  return faults.isEmpty() ? 0 : 1;
}
