/*
 * Runs the output dialog for one report file: it shows, edits, prints or exports it. Buttons that
 * need the file resolve it at the moment of the click, so a masked copy written by Adjust() takes
 * the report's place until Back(), ShowStep() or done() deletes it. Page range, mask and margins
 * live in VystKept(), shared by all showings; the boxes are copied there on losing focus, before
 * printing and on closing. Print font and printer belong to the dialog object, and ShowStep() sets
 * them from the print settings, so it must run before any output.
 */
#include "dialogs/vyst_dialog.h"

#include <QApplication>
#include <QEvent>
#include <QFileDialog>
#include <QFontDialog>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/messages.h"
#include "common/text_helpers.h"
#include "dialogs/report_printer.h"
#include "dialogs/text_editor.h"
#include "platform/drives.h"
#include "platform/file_system.h"
#include "qtbase/qt_port.h"
#include "render/word_export.h"
#include "reports/print_settings.h"
#include "reports/ses_output.h"

namespace zorw {
namespace {

// The report file's text for printing; a failed read is reported with its error code.
std::optional<std::string> ReadReport(const std::string& file) {
  // The reader may fail without setting a code; the general one then stands in, so that a failure
  // is not reported as code 0. Callers stop on nullopt.
  int error = 0;
  std::optional<std::string> content = ReadWholeFile(file, &error);
  if (!content) FatalCode(error ? error : kErrGeneral, ShownPath(file));
  return content;
}

// The pages asked for in the kept page boxes.
PageRange AskedPages(const VystState& kept) {
  return PageRange{NumberFromDigits(kept.from_text), NumberFromDigits(kept.to_text)};
}

}  // namespace

// Built on the first call and kept until the program ends. Callers get a reference, so a change
// made through one dialog is seen by the next.
VystState& VystKept() {
  static VystState state;
  return state;
}

TVyst::TVyst(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("Zobrazeni/Editace/Tisk textoveho souboru"));
  auto* grid = new QGridLayout;
  file_edit_ = new QLineEdit(this);
  file_edit_->setMinimumWidth(420);
  grid->addWidget(file_edit_, 0, 0, 1, 2);
  const auto add_box = [&](int row, const char* label) {
    auto* edit = new QLineEdit(this);
    grid->addWidget(new QLabel(QString::fromLatin1(label), this), row, 0);
    grid->addWidget(edit, row, 1);
    // The filter is what carries these five boxes into VystKept() as the focus moves. The file box
    // is left out and uses editingFinished instead.
    edit->installEventFilter(this);
    return edit;
  };
  from_edit_ = add_box(1, "Tisk od strany:");
  to_edit_ = add_box(2, "Tisk do strany:");
  mask_edit_ = add_box(3, "Maska:");
  left_edit_ = add_box(4, "Levy okraj (vynechany pocet znaku):");
  top_edit_ = add_box(5, "Horni okraj (vynechany pocet radku):");
  for (QLineEdit* box : {left_edit_, top_edit_}) box->setAlignment(Qt::AlignRight);
  connect(file_edit_, &QLineEdit::editingFinished, this, [this] {
    Guarded([this] {
      const std::string typed = Cp(file_edit_->text());
      // editingFinished also fires when the focus leaves an unchanged box. Without this test
      // ShowStep() would then delete the masked copy and reset the chosen print font. ShowStep()
      // writes the full name back into the box, so the comparison holds afterwards.
      if (typed == report_file_) return;
      report_file_ = typed;
      ShowStep();
    });
  });

  // The empty row below the boxes takes the spare height, which keeps them together at the top.
  grid->setRowStretch(6, 1);

  auto* buttons = new QVBoxLayout;
  const auto add = [&](const char* caption, std::function<void()> action) {
    buttons->addWidget(AddButton(caption, std::move(action)));
  };
  add("&Upravit..", [this] { Adjust(); });
  add("&Zobraz..", [this] { View(); });
  add("&T-Zobraz", [this] { StartViewer(); });
  add("&Editor..", [this] { StartEditor(); });
  add("  Consolovy tisk", [this] { StartConsole(); });
  add("&Grafika", [this] { ShowGraphic(); });
  add("      Graficky tisk", [this] { PrintGraphic(); });
  add("      Textovy tisk", [this] { PrintText(); });
  add("Font pro tisk", [this] { ChooseFont(); });
  add("      Tiskarny", [this] { SetupPrinter(); });
  add("&Word...", [this] { Word(); });
  add(" Z&pet...", [this] { Back(); });
  add("&Konec", [this] { reject(); });

  auto* layout = new QGridLayout(this);
  layout->addLayout(grid, 0, 0);
  layout->addLayout(buttons, 0, 1);
}

TVyst::~TVyst() = default;

QPushButton* TVyst::AddButton(const char* caption, std::function<void()> action) {
  auto* b = new QPushButton(QString::fromLatin1(caption), this);
  // An auto-default button would be pressed by Enter in a line edit, so finishing a page number
  // could start an action.
  b->setAutoDefault(false);
  // A caption without an action gives a disabled button. The lambda holds its own copy of the
  // action because the parameter is gone by the time of the click.
  if (action) {
    connect(b, &QPushButton::clicked, this, [action] { Guarded(action); });
  } else {
    b->setEnabled(false);
  }
  buttons_.append(b);
  return b;
}

// Compares the whole caption, ampersands and leading spaces included: "&Konec" is found, "Konec"
// gives nullptr.
QPushButton* TVyst::button(const QString& caption) const {
  for (QPushButton* b : buttons_) {
    if (b->text() == caption) return b;
  }
  return nullptr;
}

int TVyst::Run() {
  ShowStep();
  return ExecModal(*this);
}

void TVyst::ShowStep() {
  DeleteMaskedCopy(report_file_);
  if (!report_file_.empty()) report_file_ = AbsoluteSystemPath(report_file_);
  file_edit_->setText(Qs(report_file_));
  const VystState& kept = VystKept();
  from_edit_->setText(Qs(kept.from_text));
  to_edit_->setText(Qs(kept.to_text));
  mask_edit_->setText(Qs(kept.mask_text));
  left_edit_->setText(Qs(MarginBoxText(kept.left_margin)));
  top_edit_->setText(Qs(MarginBoxText(kept.top_margin)));
  // Font and orientation come afresh from the settings each time, so a font picked in ChooseFont()
  // lasts only until the next show step, which a newly typed file name also triggers.
  print_font_ = ReportQFont(PrintSettings().Font);
  ApplyOrientation(printer_, PrintSettings().Orientation);
}

// Page and mask boxes are emptied on entry so that typing starts afresh, while margins keep their
// number. On leaving, the entry is brought into its display form and kept. The event is passed on
// in either case, since the line edit needs it for its own focus handling.
bool TVyst::eventFilter(QObject* watched, QEvent* event) {
  auto* box = qobject_cast<QLineEdit*>(watched);
  if (box == nullptr) return QDialog::eventFilter(watched, event);
  VystState& kept = VystKept();
  if (event->type() == QEvent::FocusIn) {
    if (box == from_edit_ || box == to_edit_ || box == mask_edit_) box->clear();
  } else if (event->type() == QEvent::FocusOut) {
    const int n = NumberFromDigits(Cp(box->text()));
    if (box == from_edit_ || box == to_edit_) {
      // The box is set first and read back, so the kept text is the formatted one. Margins work
      // the other way: the number is kept and the text derived from it.
      box->setText(Qs(PageBoxText(n)));
      (box == from_edit_ ? kept.from_text : kept.to_text) = Cp(box->text());
    } else if (box == left_edit_ || box == top_edit_) {
      (box == left_edit_ ? kept.left_margin : kept.top_margin) = n;
      box->setText(Qs(MarginBoxText(n)));
    } else if (box == mask_edit_) {
      kept.mask_text = Cp(box->text());
    }
  }
  return QDialog::eventFilter(watched, event);
}

// accept() and reject() both end here, so the clean-up covers "&Konec" and Escape alike. The boxes
// are read first because the one being edited may not have lost the focus yet.
void TVyst::done(int result) {
  ReadBoxes();
  DeleteMaskedCopy(report_file_);
  QDialog::done(result);
}

void TVyst::ReadBoxes() {
  VystState& kept = VystKept();
  kept.from_text = Cp(from_edit_->text());
  kept.to_text = Cp(to_edit_->text());
  kept.mask_text = Cp(mask_edit_->text());
  kept.left_margin = NumberFromDigits(Cp(left_edit_->text()));
  kept.top_margin = NumberFromDigits(Cp(top_edit_->text()));
}

// Returns an empty string for a missing file, on which the callers leave without a message.
std::string TVyst::FileForOutput() const {
  const std::string file = OutputFileName(report_file_);
  return FileFound(file) ? file : std::string();
}

// Puts the page range returned by the print routine into the boxes and the kept state together, so
// the next print starts from what is shown.
void TVyst::ShowClampedRange(int from, int to) {
  from_edit_->setText(Qs(ClampedPageBoxText(from)));
  to_edit_->setText(Qs(ClampedPageBoxText(to)));
  VystKept().from_text = Cp(from_edit_->text());
  VystKept().to_text = Cp(to_edit_->text());
}

void TVyst::Word() {
  const std::string file = FileForOutput();
  if (file.empty()) return;
  // In the text editor's font: the dialog's print font.
  QApplication::setOverrideCursor(Qt::WaitCursor);
  // Restores the cursor from a destructor so that an exception in the export cannot leave the wait
  // cursor on.
  struct Restore {
    ~Restore() { QApplication::restoreOverrideCursor(); }
  } restore;
  WordPasteFile(file, print_font_, Qt::black);
}

// Masks the report itself, not FileForOutput(): a second mask is applied to the full text and not
// to an already masked copy.
void TVyst::Adjust() {
  if (!FileFound(report_file_)) return;
  ReadBoxes();
  WriteMaskedCopy(report_file_, Cp(mask_edit_->text()));
}

void TVyst::View() {
  const std::string file = FileForOutput();
  if (file.empty()) return;
  // The system's text editor window, in the dialog's print font; the user may edit and save.
  TVEText editor(this);
  editor.SetReportFont(print_font_);
  editor.Run(file);
}

// Does nothing when the output file, the tools directory or the program is missing.
void TVyst::StartTool(const char* program) {
  const std::string file = FileForOutput();
  if (file.empty() || tools_dir_.empty()) return;
  const std::string path = JoinPath(tools_dir_, program);
  if (!FileFound(path)) return;
  RunProgram(path, file, false);
}

// Returned by reference so that the viewer can be installed by assignment; it stays empty until
// then.
std::function<void(QWidget*, const TextPagesInput&)>& TextPagesViewer() {
  static std::function<void(QWidget*, const TextPagesInput&)> viewer;
  return viewer;
}

void TVyst::ShowGraphic() {
  // The masked copy when there is one; the page window warns about a missing file and closes.
  if (!TextPagesViewer()) return;
  TextPagesInput in;
  in.report_file = OutputFileName(report_file_);
  in.rows_per_page = PrintSettings().NumRow;
  // Font and rows come from the print settings, not from print_font_, so a choice made in
  // ChooseFont() does not reach this window.
  in.font = PrintSettings().Font;
  TextPagesViewer()(this, in);
}

void TVyst::StartViewer() {
  StartTool("Vidnar.Exe");
}
void TVyst::StartEditor() {
  StartTool("Ostra.Exe");
}
void TVyst::StartConsole() {
  StartTool("Prelo.Exe");
}

void TVyst::PrintGraphic() {
  const std::string file = FileForOutput();
  if (file.empty()) return;
  // Must precede AskedPages() and the margins below, which are taken from the kept state and not
  // from the boxes.
  ReadBoxes();
  // Without any printer of the desktop the setup dialog comes first (it offers printing to a file).
  if (printer_.printerName().isEmpty() && printer_.outputFileName().isEmpty() && !SetupPrinter()) return;
  const std::optional<std::string> content = ReadReport(file);
  if (!content) return;
  const VystState& kept = VystKept();
  const PageRange asked = AskedPages(kept);
  // The namespace is spelled out because the member of the same name hides the free function.
  const PrintResult r =
      zorw::PrintGraphic(printer_, print_font_, *content, asked, kept.left_margin, kept.top_margin);
  // For a report that is too wide the boxes keep the range the user asked for.
  if (r.outcome != PrintOutcome::kTooWide) ShowClampedRange(r.range.from, r.range.to);
}

void TVyst::PrintText() {
  const std::string file = FileForOutput();
  if (file.empty()) return;
  ReadBoxes();
  // A preset output file suppresses the question below even when there is no printer; cancelling
  // that question prints nothing.
  std::string out = text_output_file_;
  const std::string queue = Cp(printer_.printerName());
  if (out.empty() && queue.empty()) {
    // No printer queue: the text goes into a file the user names.
    const QString chosen = QFileDialog::getSaveFileName(this, QStringLiteral("Textovy tisk do souboru"));
    if (chosen.isEmpty()) return;
    out = chosen.toStdString();
  }
  const std::optional<std::string> content = ReadReport(file);
  if (!content) return;
  const VystState& kept = VystKept();
  const PageRange asked = AskedPages(kept);
  // Only the left margin is handed on; the top margin has no effect on text printing.
  const PrintResult r = zorw::PrintText(*content, asked, kept.left_margin, queue, out);
  ShowClampedRange(r.range.from, r.range.to);
}

void TVyst::ChooseFont() {
  bool ok = false;
  const QFont chosen = QFontDialog::getFont(&ok, print_font_, this, QStringLiteral("Font pro tisk"),
                                            QFontDialog::MonospacedFonts);
  RethrowIfEnding();
  if (ok) print_font_ = chosen;
}

bool TVyst::SetupPrinter() {
  // The dialog works directly on printer_, so the accepted printer is the one both print actions
  // use next.
  QPrintDialog dialog(&printer_, this);
  return ExecModal(dialog) == QDialog::Accepted;
}

// Unlike ShowStep(), leaves the boxes, font and printer as they are.
void TVyst::Back() {
  DeleteMaskedCopy(report_file_);
}

}  // namespace zorw
