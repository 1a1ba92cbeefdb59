/*
 * Turns text, page images or painted pages into files and reports failures in message boxes.
 * WordSaveText and WordSavePages share one course: reject a code without an extension, look for
 * the programs, delete the earlier files, fill a WordDocument and give it to
 * SaveTargetAndWorkCopy. WordPasteFile reads its file and continues as WordPasteText.
 * WordSaveDrawnPages goes round WordDocument and lets the caller paint into a PDF writer.
 */
#include "render/word_export.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <algorithm>

#include "common/messages.h"
#include "common/text_helpers.h"
#include "platform/drives.h"
#include "platform/file_system.h"
#include "platform/process.h"
#include "qtbase/qt_text.h"

namespace zorw {
namespace {

// Drops every CR, so CR LF text reaches the clipboard with LF ends; without a QGuiApplication
// instance the cast gives null and nothing happens.
void ToClipboard(const std::string& text) {
  if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
    std::string lines;
    for (char c : text) {
      if (c != '\r') lines += c;
    }
    app->clipboard()->setText(Qs(lines));
  }
}

std::string BaseName(const std::string& path) {
  std::string base = NamePart(path);
  if (const size_t dot = base.rfind('.'); dot != std::string::npos) base.resize(dot);
  return base;
}

void ReportWriteFailure(const std::string& file, int error) {
  WarnBox("Soubor:\r\r\"" + ShownPath(file) +
          "\"\r\r     - nelze ulozit !  Chyba: " + std::to_string(error != 0 ? error : kErrGeneral));
}

// Writes the target and then the work copy as Doc (a copy of the target when that is a Doc already).
bool SaveTargetAndWorkCopy(const WordDocument& doc, int code, const std::string& target) {
  const std::string work = WordWorkCopy(target);
  int error = 0;
  if (!doc.SaveAs(target, code, &error)) {
    ReportWriteFailure(target, error);
    // Existence decides the result, not the outcome of the writes; after a failed target the work
    // copy is not tried.
    return FileExistsQuiet(target);
  }
  bool work_ok = false;
  if (code == kWordDoc) {
    // A finished Doc is copied rather than converted again. The && stops at a failed read, so
    // `error` keeps what the read left in it for the report.
    const std::optional<std::string> bytes = ReadWholeFile(target, &error);
    work_ok = bytes && (error = WriteFileAtomic(work, *bytes, true)) == kErrNone;
  } else {
    work_ok = doc.SaveAs(work, kWordDoc, &error);
  }
  if (!work_ok) ReportWriteFailure(work, error);
  return FileExistsQuiet(target);
}

}  // namespace

std::string WordVisibleFile(const std::string& source) {
  return "C:\\A_Run\\Work\\" + BaseName(source) + ".Odt";
}

bool WordPasteText(const std::string& text, const std::string& source, const QFont& font, const QColor& color,
                   const WordPrograms& programs) {
  ToClipboard(text);
  const std::string opener = FindProgram(programs.opener);
  if (opener.empty()) {
    InfoBox(kWordMissing);
    return false;
  }
  WordDocument doc(programs);
  doc.SetFont(font, color);
  doc.Paste(text);
  const std::string file = WordVisibleFile(source);
  int error = 0;
  if (!doc.SaveOdt(file, &error)) {
    ReportWriteFailure(file, error);
    return false;
  }
  return StartProcess(opener, {HostPath(file).value_or(file)}, false) != -1;
}

bool WordPasteFile(const std::string& file, const QFont& font, const QColor& color,
                   const WordPrograms& programs) {
  if (!FileFound(file)) return false;
  int error = 0;
  const std::optional<std::string> text = ReadWholeFile(file, &error);
  if (!text) {
    ReportWriteFailure(file, error);
    return false;
  }
  return WordPasteText(*text, file, font, color, programs);
}

bool WordSaveText(const std::string& text, const QFont& font, const QColor& color, int code,
                  const std::string& target, const WordPrograms& programs) {
  if (WordExtension(code).empty()) return false;
  ToClipboard(text);
  // The programs are looked for first: without them the earlier files stay.
  WordDocument doc(programs);
  // Doc is checked besides `code` because the work copy is always a Doc: even a plain text save
  // needs the programs that Doc needs.
  if (!doc.CanSave(code) || !doc.CanSave(kWordDoc)) {
    InfoBox(kWordMissing);
    return false;
  }
  DeleteFileQuiet(target);
  DeleteFileQuiet(WordWorkCopy(target));
  doc.SetFont(font, color);
  doc.Paste(text);
  return SaveTargetAndWorkCopy(doc, code, target);
}

bool WordPageFilesFound(const std::function<std::string(int page)>& page_file, int from, int to) {
  for (int page = to; page >= from; --page) {
    if (!FileFound(page_file(page))) return false;
  }
  return true;
}

QImage WordPagePicture(const QImage& page, int page_height) {
  const int width = page.width();
  // A page 1000 wide and 1200 high with page_height 0 gives the maximum of 1200, 0 and 1500, so
  // 300 white rows follow the image.
  const int height = std::max({page.height(), page_height, static_cast<int>(width * 1.5)});
  QImage picture(width, height, QImage::Format_RGB32);
  picture.fill(Qt::white);
  QPainter painter(&picture);
  painter.drawImage(0, 0, page);
  return picture;
}

bool WordSavePages(const std::function<std::string(int page)>& page_file, int from, int to, int code,
                   const std::string& target, int page_height,
                   const std::function<void(int page, int percent)>& progress, const WordPrograms& programs) {
  if (WordExtension(code).empty()) return false;
  WordDocument doc(programs);
  if (!doc.CanSave(code) || !doc.CanSave(kWordDoc)) {
    InfoBox(kWordMissing);
    return false;
  }
  DeleteFileQuiet(target);
  DeleteFileQuiet(WordWorkCopy(target));
  // AddPicture inserts at the start, so counting down is what gives page order: 3, 2, 1 inserted
  // in turn stand as 1, 2, 3.
  for (int page = to; page >= from; --page) {
    // With from 1 and to 3 the values are 0, 25 and 50; the 100 comes only after the loop, when
    // all pages are in the document.
    if (progress) progress(page, (to - page) * 100 / (to + 1));
    const std::string file = page_file(page);
    if (!FileFound(file)) return false;
    const std::optional<std::string> host = HostPath(file);
    QImage image;
    if (!host || !image.load(QString::fromStdString(*host))) {
      InfoBox("Sestavu nelze prevest do grafickeho formatu !", ShownPath(file));
      return false;
    }
    doc.AddPicture(WordPagePicture(image, page_height));
  }
  if (progress) progress(0, 100);
  return SaveTargetAndWorkCopy(doc, code, target);
}

bool WordSaveDrawnPages(const std::function<bool(QPagedPaintDevice& device)>& paint,
                        const std::string& target) {
  DeleteFileQuiet(target);
  const std::optional<std::string> host = HostPath(target);
  if (!host) {
    ReportWriteFailure(target, kErrGeneral);
    return false;
  }
  const std::string part = target + ".part";
  // A leftover part is removed first, so that one found after painting comes from this run.
  DeleteFileQuiet(part);
  bool drawn = false;
  {
    // QPdfWriter completes the file when it is destroyed, so this block has to end before the part
    // is looked for and renamed.
    QPdfWriter writer(QString::fromStdString(*host + ".part"));
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setCreator(QStringLiteral("ZorW"));
    writer.setTitle(Qs(BaseName(target)));
    drawn = paint(writer);
  }
  int error = kErrGeneral;
  // The || stops at the first failure, so `error` stays kErrGeneral unless the rename is reached
  // and gives its own code.
  if (!drawn || !FileExistsQuiet(part) || (error = RenameFile(part, target)) != kErrNone) {
    DeleteFileQuiet(part);
    ReportWriteFailure(target, error);
    return FileExistsQuiet(target);
  }
  return true;
}

void WordOfferToOpen(const std::string& target) {
  if (!FileExistsQuiet(target)) return;
  if (!AskYesNo("Byl vytvoren soubor: \r\r     " + target + "\r\rMa byt zobrazen ?")) return;
  int code = 0;
  if (!ShellOpen(target, &code, true)) {
    WarnBox("Pri pokusu o zobrazeni doslo k chybe.", "Chyba:  " + IntText(code, 5));
  }
}

}  // namespace zorw
