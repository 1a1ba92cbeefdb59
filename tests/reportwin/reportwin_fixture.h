// A fresh workstation for each test of the report windows: a temporary drive map with C:\A_Run, the
// scripted message port, a fixed clock, default print page settings and a fresh output dialog state;
// and helpers that make report texts and read back PDF files (pdfinfo, pdftotext).
#pragma once

#include <QRectF>
#include <QString>
#include <string>

#include "platform/clock.h"
#include "platform/scripted_port.h"
#include "platform/temp_drive_map.h"

namespace zorw::test {

class Workstation {
 public:
  Workstation();
  ~Workstation();
  Workstation(const Workstation&) = delete;
  Workstation& operator=(const Workstation&) = delete;

  // Host path of a system path on drive C: ("C:\A_Run\Work\x" -> <map>/c/A_Run/Work/x).
  std::string Host(const std::string& system_path) const;
  void Put(const std::string& system_path, const std::string& content) const;
  std::string Read(const std::string& system_path) const;
  bool Exists(const std::string& system_path) const;
  // A PDF path in the temporary directory (outside the drive map).
  std::string Pdf(const std::string& name) const { return map.root() + "/" + name; }

  zorw::testing::TempDriveMap map;
  ScriptedPort port;
  ScopedPort port_guard{port};
  FixedClock clock{LocalDateTime{2017, 5, 15, 9, 30, 0}};
};

// A report of `pages` pages, each with a first line "Strana NNN" and `lines` further lines of `width`
// characters, pages separated by a line holding only a form feed; CR LF line ends.
std::string MakeReport(int pages, int lines, int width = 60);

// The page count pdfinfo reports (-1 when it cannot read the file), and the text of one page.
int PdfPageCount(const std::string& pdf);
QString PdfPageText(const std::string& pdf, int page);
// The box of the first occurrence of `word` on a page, in points from the page's top left corner
// (pdftotext -bbox); an empty box when the word is not there.
QRectF PdfWordBox(const std::string& pdf, int page, const QString& word);

}  // namespace zorw::test
