/*
 * Turns reports into page images, as framed tables in TIma and as plain text in TTxIma, both built
 * on PageImageWindow. The caller sets the input before showing; the first show event runs Prepare,
 * which resets the model and sets ready_ by whether the needed files exist. MakePages then works
 * on a copy of the input, to which the progress callback is added. Closing passes through done,
 * which clears prepared_ and ready_ so that the next showing prepares again.
 */
#include "pagewin/graphic_windows.h"

#include <QApplication>
#include <QCheckBox>
#include <QFontDialog>
#include <QHBoxLayout>
#include <QToolButton>

#include "common/messages.h"
#include "dialogs/strip_windows.h"
#include "qtbase/qt_port.h"
#include "render/report_print.h"

namespace zorw {

TIma::TIma(QWidget* parent)
    : PageImageWindow(QStringLiteral("  Vytvoreni sestavy v grafickem rezimu "), PageKind::Table, parent) {
  SetGaugeHold(0);  // the progress strip tells the end; the gauge goes back to 0 at once
  AddButton("Font H", "Volba fontu pro hlavicku", [this] { ChooseFont(true); });
  AddButton("Font P", "Volba fontu pro polozky", [this] { ChooseFont(false); });
  frames_ = new QCheckBox(QStringLiteral("Ramecky"), toolbar());
  frames_->setChecked(true);
  // Connected after the box is first checked, so that first change does not reach input_; Prepare
  // copies the state instead.
  connect(frames_, &QCheckBox::toggled, this, [this](bool on) { input_.frames = on; });
  bar()->addWidget(frames_);
  auto* close = new QToolButton(toolbar());
  close->setText(QStringLiteral("Konec"));
  // reject ends in done, so this button also runs the reset there.
  connect(close, &QToolButton::clicked, this, [this] { reject(); });
  bar()->addWidget(close);
  bar()->addStretch();
}

void TIma::Prepare() {
  // Set before the work, so a show event arriving meanwhile does not start it a second time.
  prepared_ = true;
  // The box wins over the frames value that came with SetInput.
  input_.frames = frames_->isChecked();
  model().Reset();
  RefreshBoxes();
  ready_ = FileExistsQuiet(input_.report_file) && FileExistsQuiet(input_.def_file);
  if (!ready_) return;
  if (auto_generate_) {
    // Cleared before generating, so one request makes the pages once.
    auto_generate_ = false;
    Generate();
  }
}

void TIma::showEvent(QShowEvent* event) {
  PageImageWindow::showEvent(event);
  // Show events can come more than once while the window is open; prepared_ lets only the first
  // one prepare it.
  if (!prepared_) Guarded([&] { Prepare(); });
}

PagesResult TIma::MakePages(const PageProgress& progress) {
  // The progress strip and the hourglass while the pages are made, gone on every way out.
  struct Strip {
    TVp window;
    explicit Strip(QWidget* parent) : window(parent) { window.ShowProgress(); }
    ~Strip() { window.CloseProgress(); }
  } strip(this);
  // The callback goes into a copy, so input_ does not keep it after this call.
  TablePagesInput in = input_;
  in.progress = progress;
  // Measured before the pages are generated, so PictureHeight already answers for this run while
  // they are being made.
  estimated_height_ = MeasureTablePages(in).estimated_height;
  return GenerateTablePages(in);
}

void TIma::ApplyHeaderFont(const QFont& font) {
  // The colour is carried over from the present font, since a QFont holds none.
  input_.header_font = ReportFontOf(font, input_.header_font.Color);
}

void TIma::ApplyBodyFont(const QFont& font) {
  input_.body_font = ReportFontOf(font, input_.body_font.Color);
}

void TIma::ChooseFont(bool header) {
  if (!Ready()) return;
  bool ok = false;
  const QFont font = QFontDialog::getFont(
      &ok, GraphicQFont(header ? input_.header_font : input_.body_font), this,
      header ? QStringLiteral("Volba fontu pro hlavicku") : QStringLiteral("Volba fontu pro polozky"));
  // Called before ok is looked at, so anything it throws goes ahead of the quiet return for a
  // cancelled dialog.
  RethrowIfEnding();
  if (!ok) return;
  if (header) {
    ApplyHeaderFont(font);
  } else {
    ApplyBodyFont(font);
  }
}

void TIma::done(int result) {
  PageImageWindow::done(result);
  // The next showing starts afresh: frames on, no automatic generation, the page texts released.
  frames_->setChecked(true);
  auto_generate_ = false;
  prepared_ = false;
  ready_ = false;
  // File names and chosen fonts stay in input_ until the next SetInput replaces it.
  input_.top_lines.clear();
  input_.bottom_lines.clear();
  input_.top_ima.clear();
  input_.bottom_ima.clear();
}

TTxIma::TTxIma(QWidget* parent)
    : PageImageWindow(QStringLiteral(" Prevedeni textove sestavy do grafickeho rezimu "), PageKind::Text,
                      parent) {
  AddButton("Font", "Volba fontu pro polozky", [this] {
    if (!Ready()) return;
    bool ok = false;
    const QFont font =
        QFontDialog::getFont(&ok, GraphicQFont(input_.font), this, QStringLiteral("Volba fontu pro polozky"));
    RethrowIfEnding();
    if (ok) ApplyFont(font);
  });
  auto* close = new QToolButton(toolbar());
  close->setText(QStringLiteral("Konec"));
  connect(close, &QToolButton::clicked, this, [this] { reject(); });
  bar()->addWidget(close);
  bar()->addStretch();
}

void TTxIma::Prepare() {
  prepared_ = true;
  model().Reset();
  RefreshBoxes();
  // The window is still inside its show event here, so on a missing file the reject is queued and
  // runs once the event loop gets to it.
  ready_ = FileFound(input_.report_file);
  // Without the report the window closes itself as soon as it is up (after the warning).
  if (!ready_) QMetaObject::invokeMethod(this, &QDialog::reject, Qt::QueuedConnection);
}

void TTxIma::showEvent(QShowEvent* event) {
  PageImageWindow::showEvent(event);
  if (!prepared_) Guarded([&] { Prepare(); });
}

PagesResult TTxIma::MakePages(const PageProgress& progress) {
  // Qt stacks override cursors, so this one needs exactly one restore on each way out: in the
  // catch before rethrowing, or after success.
  QApplication::setOverrideCursor(Qt::WaitCursor);
  TextPagesInput in = input_;
  in.progress = progress;
  PagesResult result;
  try {
    result = GenerateTextPages(in);
  } catch (...) {
    QApplication::restoreOverrideCursor();
    throw;
  }
  QApplication::restoreOverrideCursor();
  return result;
}

void TTxIma::ApplyFont(const QFont& font) {
  input_.font = ReportFontOf(font, input_.font.Color);
}

void TTxIma::done(int result) {
  PageImageWindow::done(result);
  // input_ is kept; clearing this flag makes the next showing look for the report again.
  prepared_ = false;
  ready_ = false;
}

}  // namespace zorw
