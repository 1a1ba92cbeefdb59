/*
 * Saves text or report pages in a chosen word-processor format or as PDF. Each entry point first
 * obtains a target through ChooseTarget(), then writes under a wait cursor, and offers to open the
 * result only when writing succeeded. A false result covers both a cancelled dialog and a failed
 * export. PDF export has two routes: pages with their own drawing routine are written directly,
 * others go as page picture files through WordSavePagesAs().
 */
#include "dialogs/word_export_window.h"

#include <QApplication>
#include <QFileDialog>

#include "common/messages.h"
#include "dialogs/info_windows.h"
#include "dialogs/strip_windows.h"
#include "platform/drives.h"
#include "platform/file_system.h"
#include "qtbase/qt_port.h"
#include "qtbase/qt_text.h"
#include "render/word_document.h"
#include "render/word_export.h"

namespace zorw {
namespace {

std::optional<std::string> RunSaveDialog(QWidget* parent, const std::string& filter, const std::string& dir,
                                         const std::string& name) {
  // "Ext soubory|*.Ext" in Qt's form "Ext soubory (*.Ext)".
  const size_t bar = filter.find('|');
  const std::string qt_filter = filter.substr(0, bar) + " (" + filter.substr(bar + 1) + ")";
  // The dialog needs a host directory; when the system path has no host form it is used as it
  // stands. The result is turned back the same way below.
  QFileDialog dialog(parent, QString(), QString::fromStdString(HostPath(dir).value_or(dir)), Qs(qt_filter));
  dialog.setObjectName(QStringLiteral("WordSaveDialog"));
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.selectFile(Qs(name));
  if (ExecModal(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  const std::string host = dialog.selectedFiles().front().toStdString();
  return SystemPathOf(host).value_or(host);
}

// Cuts at the last dot only: "list.v2.txt" gives "list.v2", and ".txt" gives an empty base, which
// ChooseTarget() treats like a cancelled dialog.
std::string BaseOf(const std::string& path) {
  std::string base = NamePart(path);
  if (const size_t dot = base.rfind('.'); dot != std::string::npos) base.resize(dot);
  return base;
}

// The save dialog for `code`, started at the source's directory and base name.
std::optional<std::string> ChooseTarget(QWidget* parent, const std::string& source, int code) {
  const std::string ext = WordExtension(code);
  if (ext.empty()) return std::nullopt;
  const std::optional<std::string> chosen =
      WordChooser()(parent, ext + " soubory|*." + ext, DirPart(source), BaseOf(source));
  if (!chosen || BaseOf(*chosen).empty()) return std::nullopt;
  return WordTarget(*chosen, code);
}

// Not copyable, because each destructor takes one cursor off Qt's stack and a copy would take off
// one too many.
struct Hourglass {
  Hourglass() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~Hourglass() { QApplication::restoreOverrideCursor(); }
  Hourglass(const Hourglass&) = delete;
  Hourglass& operator=(const Hourglass&) = delete;
};

}  // namespace

// Holds the save dialog by default; assigning to the reference replaces it for all exports here.
WordSaveChooser& WordChooser() {
  static WordSaveChooser chooser = RunSaveDialog;
  return chooser;
}

// The format decides the extension, whatever was typed: "list.txt" saved with extension "pdf"
// becomes "list.pdf" in the same directory.
std::string WordTarget(const std::string& chosen, int code) {
  return JoinPath(DirPart(chosen), BaseOf(chosen) + "." + WordExtension(code));
}

bool WordSaveTextAs(QWidget* parent, const std::string& text, const std::string& source, const QFont& font,
                    const QColor& color, int code) {
  const std::optional<std::string> target = ChooseTarget(parent, source, code);
  if (!target) return false;
  // The block ends the wait cursor before the user is asked about opening the file.
  bool made = false;
  {
    Hourglass wait;
    made = WordSaveText(text, font, color, code, *target);
  }
  if (made) WordOfferToOpen(*target);
  return made;
}

bool WordSavePagesAs(QWidget* parent, const std::string& report_file,
                     const std::function<std::string(int page)>& page_file, int from, int to, int code,
                     const std::function<void(int page, int percent)>& show_page, int page_height) {
  // Pages count from 1 and both ends are included. Format, range and page files are checked before
  // the dialog, so nobody picks a name for an export that cannot start.
  if (WordExtension(code).empty() || from < 1 || to < from) return false;
  if (!WordPageFilesFound(page_file, from, to)) return false;
  const std::optional<std::string> target = ChooseTarget(parent, report_file, code);
  if (!target) return false;
  bool made = false;
  {
    // The strip, the hourglass and the information window are gone on every way out.
    struct Strip {
      TVp window;
      explicit Strip(QWidget* p) : window(p) { window.ShowProgress(); }
      ~Strip() { window.CloseProgress(); }
    } strip(parent);
    TInfo info(parent);
    bool info_shown = false;
    made = WordSavePages(page_file, from, to, code, *target, page_height, [&](int page, int percent) {
      // Page numbers above 0 report progress. Page 0 or less marks the conversion after the last
      // page: the display goes back to the first page at 0 percent and the information window
      // appears.
      if (page > 0) {
        if (show_page) show_page(page, percent);
      } else {
        if (show_page) show_page(from, 0);
        info.close_delay_ms = 1000;
        info.ShowInfo("Informace:", "Sestava byla vlozena do aplikace MSWord.",
                      "Nyni se prevadi do formatu " + WordExtension(code) + ".");
        info_shown = true;
      }
      // The export blocks the event loop, so the windows are repainted from here. User input is
      // held back, otherwise a click could start a second export inside this one.
      QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    });
    if (info_shown) info.CloseInfo();
  }
  if (made) WordOfferToOpen(*target);
  return made;
}

bool WordSavePagesAsPdf(QWidget* parent, const PagePicturesRequest& request) {
  // A drawing routine takes precedence over page files. On this route the range is only checked;
  // the routine alone is handed to the writer.
  if (request.paint) {
    // The pages' own drawings: the PDF is written at once, its text readable.
    if (request.from < 1 || request.to < request.from) return false;
    const std::optional<std::string> target = ChooseTarget(parent, request.report_file, kWordPdf);
    if (!target) return false;
    bool made = false;
    {
      Hourglass wait;
      TInfo info(parent);
      info.ShowInfo("Informace:", "Sestava se uklada ve formatu " + WordExtension(kWordPdf) + ".",
                    "Soubor:  " + *target);
      made = WordSaveDrawnPages(request.paint, *target);
      info.CloseInfo();
    }
    if (made) WordOfferToOpen(*target);
    return made;
  }
  // Both lambdas refer to the caller's request, which is sound because WordSavePagesAs() uses them
  // only before it returns.
  const auto page_file = [&request](int page) {
    return GraphicPageFile(request.kind, request.report_file, page);
  };
  const auto show = [&request](int page, int) {
    if (request.show_page) request.show_page(page);
  };
  return WordSavePagesAs(parent, request.report_file, page_file, request.from, request.to, kWordPdf, show,
                         request.page_height);
}

}  // namespace zorw
