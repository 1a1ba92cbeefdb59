/*
 * Shows a report's RTF page files in a rich-text box, where they can be edited and printed. The
 * first show runs Prepare(), which hands the input to the model and may start Generate(); from
 * then on the model names page files, ShowPage() reads one into the editor and SaveEditorTo()
 * writes the editor's text back as RTF. The editor's document is thus the working copy of the
 * current page, and both print buttons print from it, while PrintPages() builds a document of its
 * own. Closing clears prepared_, so the next show goes through the same steps again.
 */
#include "pagewin/ram_window.h"

#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QFontDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QProgressBar>
#include <QTextBlockFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include "common/messages.h"
#include "dialogs/rich_text_convert.h"
#include "platform/file_system.h"
#include "qtbase/qt_port.h"
#include "qtbase/qt_text.h"
#include "render/report_print.h"
#include "rtf/rtf_reader.h"
#include "rtf/rtf_writer.h"

namespace zorw {

TRam::TRam(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("  Vytvoreni sestavy ohranicene ramecky"));
  auto* layout = new QVBoxLayout(this);
  auto* bar = new QHBoxLayout;
  layout->addLayout(bar);
  // Takes a member function pointer, so each button is tied to its action in one line. The hint is
  // also the key that Button() looks for.
  auto add = [&](const char* text, const char* hint, void (TRam::*action)()) {
    auto* b = new QToolButton(this);
    b->setText(QString::fromLatin1(text));
    b->setToolTip(QString::fromLatin1(hint));
    b->setAccessibleName(QString::fromLatin1(hint));
    connect(b, &QToolButton::clicked, this, [this, action] { Guarded([&] { (this->*action)(); }); });
    bar->addWidget(b);
    buttons_.push_back(b);
  };
  add("|<", "Prvni stranka", &TRam::First);
  add("<", "Predchazejici stranka", &TRam::Prior);
  add(">", "Nasledujici stranka", &TRam::Next);
  add(">|", "Posledni stranka", &TRam::Last);
  add("Str1", "Zobrazeni stranky Str1", &TRam::ShowStr1);
  bar->addWidget(new QLabel(QStringLiteral("Str1:"), this));
  str1_ = new QLineEdit(QStringLiteral("0000"), this);
  bar->addWidget(str1_);
  bar->addWidget(new QLabel(QStringLiteral("Str2:"), this));
  str2_ = new QLineEdit(QStringLiteral("9999"), this);
  bar->addWidget(str2_);
  for (QLineEdit* box : {str1_, str2_}) {
    box->setMaxLength(4);
    box->setFixedWidth(fontMetrics().horizontalAdvance(QStringLiteral("00000")) + 12);
    box->installEventFilter(this);
  }
  add("Tisk", "Tisk aktualni stranky", &TRam::PrintCurrent);
  add("Tisk 1-2", "Tisk stranek Str1 az Str2", &TRam::PrintRange);
  add("Sestava", "Vytvoreni sestavy", &TRam::Generate);
  add("Font", "Font pro vystupni sestavu", &TRam::ChooseFont);
  add("Edit", "Povolit / Zakazat editaci", &TRam::ToggleEdit);
  frames_ = new QCheckBox(QStringLiteral("Ramecky"), this);
  // Checked before the signal is connected, so the model hears only of later changes; Prepare()
  // passes the starting state through input_.frames.
  frames_->setChecked(true);
  connect(frames_, &QCheckBox::toggled, this, [this](bool on) { model_.SetFrames(on); });
  bar->addWidget(frames_);
  // Not built through `add`, so it has no hint and Button() does not find it.
  auto* close = new QToolButton(this);
  close->setText(QStringLiteral("Konec"));
  connect(close, &QToolButton::clicked, this, [this] { reject(); });
  bar->addWidget(close);
  bar->addStretch();
  gauge_ = new QProgressBar(this);
  gauge_->setRange(0, 100);
  gauge_->setValue(0);
  layout->addWidget(gauge_);
  editor_ = new QTextEdit(this);
  editor_->setReadOnly(true);
  editor_->setLineWrapMode(QTextEdit::NoWrap);
  editor_->setAcceptRichText(true);
  layout->addWidget(editor_, 1);
  resize(900, 640);
}

QToolButton* TRam::Button(const QString& hint) const {
  for (QToolButton* b : buttons_) {
    if (b->toolTip() == hint) return b;
  }
  return nullptr;
}

QFont TRam::OutputQFont() const {
  return ReportQFont(model_.input().output_font);
}

void TRam::Prepare() {
  // Set first, so that showing the window again before it is closed does not repeat these steps,
  // even if one of them throws.
  prepared_ = true;
  editor_->clear();
  editor_->setReadOnly(true);
  // The check box overrides whatever frames value the caller gave in SetInput().
  input_.frames = frames_->isChecked();
  if (!model_.Show(input_)) return;
  editor_->setFont(OutputQFont());
  RefreshBoxes();
  if (auto_generate_) {
    // Cleared before the call, so one request leads to one automatic generation.
    auto_generate_ = false;
    Generate();
  }
}

void TRam::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (!prepared_) Guarded([&] { Prepare(); });
}

// The caller must ask for automatic generation again before each showing. Ticking the box reaches
// the model through the toggled signal if it was unticked.
void TRam::done(int result) {
  model_.Close();
  prepared_ = false;
  auto_generate_ = false;
  frames_->setChecked(true);
  QDialog::done(result);
}

void TRam::RefreshBoxes() {
  str1_->setText(Qs(model_.str1()));
  str2_->setText(Qs(model_.str2()));
}

void TRam::Generate() {
  if (!model_.ready()) return;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  // Works on a copy of the model's input, to which the gauge callback is added. Show() has to run
  // again before Generate(), because that is how the model receives the copy.
  RamPageInput in = model_.input();
  in.progress = [this](int percent) { gauge_->setValue(percent); };
  model_.Show(in);
  const int pages = model_.Generate();
  gauge_->setValue(100);
  Pause(500);
  gauge_->setValue(0);
  QApplication::restoreOverrideCursor();
  RefreshBoxes();
  // With no pages made, the editor keeps the text it had.
  if (pages > 0) ShowPage(model_.CurrentPageFile());
}

// The model moves and returns the file to show; an empty name makes ShowPage() do nothing, so
// these methods need no check of their own.
void TRam::First() {
  ShowPage(model_.First());
}
void TRam::Prior() {
  ShowPage(model_.Prior());
}
void TRam::Next() {
  ShowPage(model_.Next());
}
void TRam::Last() {
  ShowPage(model_.Last());
}
void TRam::ShowStr1() {
  ShowPage(model_.ShowStr1());
}

// An empty name or an unreadable file leaves the text on screen as it is.
void TRam::ShowPage(const std::string& file) {
  if (file.empty()) return;
  const std::optional<std::string> data = ReadWholeFile(file);
  if (!data) return;
  FillTextDocument(rtf::ReadRtf(*data), *editor_->document(), OutputQFont());
  // Puts the cursor at the start, so each page is seen from its top.
  editor_->moveCursor(QTextCursor::Start);
}

// The reverse of ShowPage(): the document goes back to RTF with the same output font. A failed
// write is reported to the user but not to the caller, which carries on.
void TRam::SaveEditorTo(const std::string& file) {
  const std::string rtf = rtf::WriteRtf(FromTextDocument(*editor_->document(), OutputQFont()));
  const int code = WriteFileAtomic(file, rtf, false);
  if (code != kErrNone)
    InfoBox("Chyba" + std::to_string(code) + " -Soubor nelze vytvorit !\r" + ShownPath(file));
}

void TRam::ToggleEdit() {
  // Page 0 means there is no current page, and so no file the edited text could be saved to.
  if (!model_.ready() || model_.current_page() == 0) return;
  if (editor_->isReadOnly()) {
    editor_->setReadOnly(false);
  } else {
    // Turning editing off is what saves the page; while it is on, changes exist only in the
    // editor.
    editor_->setReadOnly(true);
    SaveEditorTo(model_.CurrentPageFile());
  }
}

bool TRam::ApplyFont(const QFont& font) {
  // Qt returns -1 as the point size of a font sized in pixels, and 8 is used then. If the model
  // refuses the font, the editor is left alone.
  if (!model_.ChooseFont(Cp(font.family()), font.pointSize() > 0 ? font.pointSize() : 8)) return false;
  editor_->setCurrentFont(font);
  return true;
}

void TRam::ChooseFont() {
  if (!model_.ready()) return;
  bool ok = false;
  const QFont font = QFontDialog::getFont(
      &ok, OutputQFont(), this, QStringLiteral("Font pro vystupni sestavu"), QFontDialog::MonospacedFonts);
  RethrowIfEnding();
  if (ok) ApplyFont(font);
}

// Joins the files in one document and prints it as a single job. `first` stays true until a file
// has been read, so it both holds back the leading page break and tells at the end that nothing
// was found.
bool TRam::PrintPages(QPagedPaintDevice& device, const std::vector<std::string>& files) {
  QTextDocument doc;
  QTextCursor cursor(&doc);
  bool first = true;
  for (const std::string& file : files) {
    const std::optional<std::string> data = ReadWholeFile(file);
    if (!data) continue;
    QTextDocument page;
    FillTextDocument(rtf::ReadRtf(*data), page, OutputQFont());
    if (!first) {
      QTextBlockFormat format;
      // The break belongs to the block that opens the next page. Of three files with the second
      // unreadable, two are printed with one break between them and no empty sheet.
      format.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
      cursor.insertBlock(format);
    }
    cursor.insertFragment(QTextDocumentFragment(&page));
    first = false;
  }
  if (first) return false;
  ApplyOrientation(device, PrintSettings().Orientation);
  doc.print(&device);
  return true;
}

void TRam::PrintCurrent() {
  if (!model_.ready() || model_.current_page() == 0) return;
  QPrinter printer;
  ApplyOrientation(printer, PrintSettings().Orientation);
  QPrintDialog dialog(&printer, this);
  if (ExecModal(dialog) != QDialog::Accepted) return;
  // The text on screen is saved to a work file and the print job is named after that, so printing
  // during an edit does not overwrite the page's own file.
  const std::string work = RamWorkFile(model_.input().report_file);
  SaveEditorTo(work);
  printer.setDocName(Qs(work));
  editor_->document()->print(&printer);
}

void TRam::PrintRange() {
  if (!model_.ready()) return;
  QPrinter printer;
  ApplyOrientation(printer, PrintSettings().Orientation);
  QPrintDialog dialog(&printer, this);
  if (ExecModal(dialog) != QDialog::Accepted) return;
  // The pages pass through the editor one by one, and each is printed as a separate job named
  // after its file.
  for (const std::string& file : model_.PrintRange()) {
    ShowPage(file);
    printer.setDocName(Qs(file));
    editor_->document()->print(&printer);
  }
}

bool TRam::eventFilter(QObject* watched, QEvent* event) {
  // The boxes' texts belong to the model: it gives the one to show on entry and turns the typed
  // one into its own form on exit.
  if (watched == str1_ || watched == str2_) {
    const int box = watched == str1_ ? 1 : 2;
    QLineEdit* edit = box == 1 ? str1_ : str2_;
    if (event->type() == QEvent::FocusIn) {
      edit->setText(Qs(model_.EnterBox(box)));
    } else if (event->type() == QEvent::FocusOut) {
      Guarded([&] { edit->setText(Qs(model_.LeaveBox(box, Cp(edit->text())))); });
    }
  }
  return QDialog::eventFilter(watched, event);
}

}  // namespace zorw
