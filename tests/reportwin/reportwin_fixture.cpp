/*
 * Builds the simulated workstation of the report window tests, makes their report texts and reads
 * printed PDF files back. The constructor sets state that the whole process shares (clock, current
 * directory, print settings, output dialog state), so two workstations must not live at the same
 * time. Tests name files by system paths, and Put, Read and Exists turn them into host paths
 * through Host. The PDF helpers run pdfinfo and pdftotext, which must be on PATH, and answer with
 * -1, an empty text or an empty box when the program does not finish.
 */
#include "reportwin_fixture.h"

#include <QProcess>
#include <QRegularExpression>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "common/text_helpers.h"
#include "dialogs/vyst_dialog.h"
#include "platform/drives.h"
#include "reports/print_settings.h"

namespace zorw::test {

Workstation::Workstation() {
  SetClock(&clock);
  const std::string c = map.AddDrive('c');
  for (const char* dir : {"/A_Run/Work", "/A_Run/PomSoub", "/A_Run/Sestavy"})
    std::filesystem::create_directories(c + dir);
  SetCurrentDir("C:\\");
  PrintSettings() = PrintPageSettings{};
  VystKept() = VystState{};
}

// This body runs before the members are destroyed, so the clock pointer is cleared while the clock
// still exists.
Workstation::~Workstation() {
  PrintSettings() = PrintPageSettings{};
  VystKept() = VystState{};
  SetClock(nullptr);
}

// The first two characters are cut off unread: any drive letter leads to drive C, and a path
// shorter than that makes substr throw.
std::string Workstation::Host(const std::string& system_path) const {
  std::string tail = system_path.substr(2);
  for (char& ch : tail) {
    if (ch == '\\') ch = '/';
  }
  return map.map() + "/c" + tail;
}

void Workstation::Put(const std::string& system_path, const std::string& content) const {
  zorw::testing::TempDriveMap::Put(Host(system_path), content);
}

// A missing file reads as an empty string; Exists tells the two apart.
std::string Workstation::Read(const std::string& system_path) const {
  std::ifstream in(Host(system_path), std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

bool Workstation::Exists(const std::string& system_path) const {
  return std::filesystem::exists(Host(system_path));
}

std::string MakeReport(int pages, int lines, int width) {
  std::string out;
  for (int p = 1; p <= pages; ++p) {
    if (p > 1) out += "\f\r\n";
    out += "Strana " + IntTextZ(p, 3) + "\r\n";
    for (int i = 1; i <= lines; ++i) {
      std::string line = "radek " + IntTextZ(i, 3) + " ";
      while (static_cast<int>(line.size()) < width) line += static_cast<char>('a' + line.size() % 26);
      // The filler letter depends on the column alone, so the lines of a page differ only in their
      // number. A width below 9 cuts into that number.
      out += line.substr(0, width) + "\r\n";
    }
  }
  return out;
}

int PdfPageCount(const std::string& pdf) {
  QProcess p;
  p.start(QStringLiteral("pdfinfo"), {QString::fromStdString(pdf)});
  if (!p.waitForFinished(60000) || p.exitCode() != 0) return -1;
  const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)"))
                                        .match(QString::fromUtf8(p.readAllStandardOutput()));
  return m.hasMatch() ? m.captured(1).toInt() : -1;
}

QString PdfPageText(const std::string& pdf, int page) {
  QProcess p;
  const QString n = QString::number(page);
  p.start(QStringLiteral("pdftotext"),
          {QStringLiteral("-layout"), QStringLiteral("-f"), n, QStringLiteral("-l"), n,
           QString::fromStdString(pdf), QStringLiteral("-")});
  if (!p.waitForFinished(60000)) return {};
  return QString::fromUtf8(p.readAllStandardOutput());
}

}  // namespace zorw::test

namespace zorw::test {

QRectF PdfWordBox(const std::string& pdf, int page, const QString& word) {
  QProcess p;
  const QString n = QString::number(page);
  p.start(QStringLiteral("pdftotext"),
          {QStringLiteral("-bbox"), QStringLiteral("-f"), n, QStringLiteral("-l"), n,
           QString::fromStdString(pdf), QStringLiteral("-")});
  if (!p.waitForFinished(60000)) return {};
  const QRegularExpression re(QStringLiteral(
      "<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" yMax=\"([0-9.]+)\">([^<]*)</word>"));
  for (const QRegularExpressionMatch& m : re.globalMatch(QString::fromUtf8(p.readAllStandardOutput()))) {
    // The whole word must match, and the first one in pdftotext's order wins.
    if (m.captured(5) != word) continue;
    return QRectF(QPointF(m.captured(1).toDouble(), m.captured(2).toDouble()),
                  QPointF(m.captured(3).toDouble(), m.captured(4).toDouble()));
  }
  return {};
}

}  // namespace zorw::test
