/*
 * Edits one file in a QTextEdit, either as rich text or as plain text in code page 1250. Open
 * decides which and notes how the lines of a plain file end; Content relies on both to turn the
 * document back into bytes, so Open must come before Content and Save. Save writes these bytes and
 * sets `saved_`, which becomes the result of Run. The Word exports work on PlainText instead, so
 * they take the text on screen, saved or not. The close button of the bar goes through
 * CloseEditor, which asks about changes.
 */
#include "dialogs/text_editor.h"

#include <QAction>
#include <QMenu>
#include <QTextCharFormat>
#include <QTextEdit>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "common/messages.h"
#include "dialogs/rich_text_convert.h"
#include "dialogs/word_export_window.h"
#include "platform/file_system.h"
#include "platform/text_codec.h"
#include "qtbase/qt_text.h"
#include "qtbase/window_place.h"
#include "render/graphic_pages.h"
#include "render/word_document.h"
#include "render/word_export.h"
#include "reports/print_settings.h"
#include "rtf/rtf_reader.h"
#include "rtf/rtf_writer.h"

namespace zorw {
namespace {

bool EndsWithRtf(const std::string& path) {
  if (path.size() < 4) return false;
  std::string tail = path.substr(path.size() - 4);
  // The cast matters for letters above 127: a negative char is outside what tolower accepts.
  // "LIST.RTF" and "list.rtf" both match.
  for (char& c : tail) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return tail == ".rtf";
}

}  // namespace

QFont TVEText::DefaultReportFont() {
  // The stored page settings win over those in memory, which serve when the file gives none.
  const std::optional<PrintPageSettings> stored = ReadNumRowFile();
  const ReportFont& f = stored ? stored->Font : PrintSettings().Font;
  QFont font(Qs(f.Name));
  // Qt accepts only sizes above zero, so any other value becomes 10 points.
  font.setPointSize(f.Size > 0 ? f.Size : 10);
  font.setBold((f.Style & kFontBold) != 0);
  font.setItalic((f.Style & kFontItalic) != 0);
  font.setUnderline((f.Style & kFontUnderline) != 0);
  font.setStrikeOut((f.Style & kFontStrikeOut) != 0);
  // If the family is not installed, Qt is asked for a typewriter face, so that columns made with
  // spaces stay aligned.
  font.setStyleHint(QFont::TypeWriter);
  return font;
}

TVEText::TVEText(QWidget* parent) : ZorDialog(parent) {
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                 Qt::WindowMaximizeButtonHint);
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(2, 2, 2, 2);
  auto* bar = new QToolBar(this);
  save_ = bar->addAction(Qs("Ulozit"));
  save_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
  separators_[0] = bar->addSeparator();
  bold_ = bar->addAction(Qs("Tucne"));
  bold_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_B));
  italic_ = bar->addAction(Qs("Kurziva"));
  italic_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_I));
  underline_ = bar->addAction(Qs("Podtrzeni"));
  underline_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_U));
  for (QAction* a : {bold_, italic_, underline_}) a->setCheckable(true);
  separators_[1] = bar->addSeparator();
  word_ = bar->addAction(Qs("MSWord"));
  auto* formats = new QMenu(this);
  for (const auto& [code, caption] : std::vector<std::pair<int, const char*>>{{kWordDoc, "Doc"},
                                                                              {kWordTxt, "Txt (Windows)"},
                                                                              {kWordTxtDos, "Txt (DOS)"},
                                                                              {kWordRtf, "Rtf"},
                                                                              {kWordHtml, "Html"},
                                                                              {kWordXml, "Xml"},
                                                                              {kWordPdf, "Pdf"},
                                                                              {kWordXps, "Xps"}}) {
    QAction* entry = formats->addAction(Qs(caption));
    // Kept with its code so that word_format_action can find the entry later.
    word_formats_.emplace_back(code, entry);
    const int format = code;  // a structured binding cannot be captured before C++20 in every compiler
    connect(entry, &QAction::triggered, this, [this, format] {
      // Text, path and font are read when the entry is clicked, so the menu built once here serves
      // whichever file is open then.
      Guard([this, format] { WordSaveTextAs(this, PlainText(), path_, report_font_, Qt::black, format); });
    });
  }
  auto* save_as = new QToolButton(this);
  save_as->setText(Qs("MSWord jako"));
  save_as->setMenu(formats);
  save_as->setPopupMode(QToolButton::InstantPopup);
  word_as_ = bar->addWidget(save_as);
  separators_[2] = bar->addSeparator();
  QAction* close = bar->addAction(Qs("Konec"));
  column->addWidget(bar);
  editor_ = new QTextEdit(this);
  editor_->setObjectName(QStringLiteral("Text"));
  editor_->setLineWrapMode(QTextEdit::NoWrap);
  // Tab types a tab character instead of moving to the next control.
  editor_->setTabChangesFocus(false);
  column->addWidget(editor_);
  resize(820, 600);

  connect(save_, &QAction::triggered, this, [this] { Guard([this] { Save(); }); });
  connect(word_, &QAction::triggered, this,
          [this] { Guard([this] { WordPasteText(PlainText(), path_, report_font_, Qt::black); }); });
  connect(close, &QAction::triggered, this, [this] { Guard([this] { CloseEditor(); }); });
  for (QAction* a : {bold_, italic_, underline_}) {
    connect(a, &QAction::triggered, this, [this, a] { ToggleStyle(a); });
  }
  // Keeps the buttons in step with the text at the cursor. setChecked does not emit triggered, so
  // this never runs ToggleStyle and changes no text.
  connect(editor_, &QTextEdit::currentCharFormatChanged, this, [this](const QTextCharFormat& format) {
    bold_->setChecked(format.fontWeight() >= QFont::DemiBold);
    italic_->setChecked(format.fontItalic());
    underline_->setChecked(format.fontUnderline());
  });
  PreviewChildren();
}

bool TVEText::Open(const std::string& path) {
  path_ = path;
  saved_ = false;
  // A font set before the opening is kept; the default is read only when there is none.
  if (!report_font_set_) SetReportFont(DefaultReportFont());
  setWindowTitle(Qs("  Editor:  " + ShownPath(path)));
  std::string content;
  // A file that is not there is no error: the editor opens empty under that path.
  if (FileFound(path)) {
    int error = 0;
    std::optional<std::string> read = ReadWholeFile(path, &error);
    if (!read) {
      WarnBox("Soubor nelze cist !  Chyba: " + std::to_string(error), ShownPath(path));
      return false;
    }
    content = std::move(*read);
  }
  // The content decides, and the name counts only for an empty or absent file. Plain text in a
  // file named "X.Rtf" is therefore edited as plain text.
  rtf_ = content.empty() ? EndsWithRtf(path) : rtf::LooksLikeRtf(content);
  for (QAction* a : {bold_, italic_, underline_}) a->setEnabled(rtf_ && !view_only_);
  editor_->setAcceptRichText(rtf_);
  // A text file shows in the report font enlarged until its lines are readable (a small print font
  // would be a few pixels high); the file and the print keep the report font.
  QFont shown = report_font_;
  // A font sized in pixels reports -1 points and stays as it is, since there is no point size to
  // multiply.
  if (!rtf_ && shown.pointSizeF() > 0) shown.setPointSizeF(shown.pointSizeF() * ReadableZoom(shown));
  editor_->document()->setDefaultFont(shown);
  editor_->setFont(shown);
  if (rtf_) {
    // Uses the report font without the zoom. Content passes the same font back, so text without a
    // family of its own keeps it.
    FillTextDocument(rtf::ReadRtf(content), *editor_->document(), report_font_);
  } else {
    // The file's own line ends are written back: CR LF unless it uses bare LF throughout.
    const bool has_crlf = content.find("\r\n") != std::string::npos;
    const bool has_lf = content.find('\n') != std::string::npos;
    // "a\nb" keeps LF. A file that mixes both kinds, or has no line end at all, gets CR LF, and
    // saving then writes that after every line.
    line_end_ = has_lf && !has_crlf ? "\n" : "\r\n";
    // The last line end is noted and cut off, so "a\r\nb\r\n" shows two lines and no empty third;
    // Content puts it back. An empty file counts as ending with one, so text typed into it is
    // saved with a final line end.
    final_line_end_ = content.empty() || content.back() == '\n';
    std::string lines = content;
    if (lines.size() >= line_end_.size() &&
        lines.compare(lines.size() - line_end_.size(), line_end_.size(), line_end_) == 0) {
      lines.resize(lines.size() - line_end_.size());
    }
    QString text = Qs(lines);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    editor_->setPlainText(text);
  }
  // Loading is no change by the user; without this CloseEditor would ask about saving an untouched
  // file.
  editor_->document()->setModified(false);
  editor_->moveCursor(QTextCursor::Start);
  editor_->setFocus();
  return true;
}

bool TVEText::Run(const std::string& path) {
  // The result is false for an unreadable file as well as for one closed without saving.
  if (!Open(path)) return false;
  Exec();
  return saved_;
}

std::optional<std::string> TVEText::Content() const {
  if (rtf_) return rtf::WriteRtf(FromTextDocument(*editor_->document(), report_font_));
  // The raw text keeps no-break spaces that the plain-text view would turn into spaces.
  QString text = editor_->document()->toRawText();
  // In Qt's raw text a paragraph separator stands between blocks and a line separator at a break
  // inside one. Both become '\n', so that the split below finds each line.
  text.replace(QChar(QChar::LineSeparator), QLatin1Char('\n'));
  text.replace(QChar(QChar::ParagraphSeparator), QLatin1Char('\n'));
  std::string utf8;
  const QStringList lines = text.split(QLatin1Char('\n'));
  for (qsizetype i = 0; i < lines.size(); ++i) {
    if (i > 0) utf8 += '\n';
    utf8 += lines[i].toStdString();
  }
  std::optional<std::string> out = Utf8ToCp1250(utf8);
  if (!out) {
    // A character the code page lacks would be lost without a word: the user decides.
    if (!AskYesNo("Text obsahuje znaky mimo kodovou stranku 1250,\rbudou ulozeny jako \"?\" .\r\rUlozit ?",
                  ShownPath(path_))) {
      // Save takes this as a failure, so nothing is written and CloseEditor leaves the editor
      // open.
      return std::nullopt;
    }
    out = Utf8ToCp1250Lossy(utf8);
  }
  std::string content;
  // Line ends are expanded only after the conversion; in this code page each character is one
  // byte, so a '\n' byte is always a line end.
  for (char c : *out) {
    if (c == '\n') {
      content += line_end_;
    } else {
      content += c;
    }
  }
  // "a\nb" from a CR LF file is written as "a\r\nb\r\n" if that file ended with a line end. A text
  // emptied by the user is written as an empty file.
  if (final_line_end_ && !text.isEmpty()) content += line_end_;
  return content;
}

void TVEText::SetViewOnly(bool on) {
  view_only_ = on;
  editor_->setReadOnly(on);
  // Help paragraphs are written as one line each; text to edit keeps its lines as they are.
  editor_->setLineWrapMode(on ? QTextEdit::WidgetWidth : QTextEdit::NoWrap);
  // Read-only text still takes the keyboard, so that it can be scrolled and copied from.
  if (on) editor_->setTextInteractionFlags(Qt::TextSelectableByKeyboard | Qt::TextSelectableByMouse);
  // The closing button is not in the list, so it stays usable in a read-only window. Disabling the
  // others also switches off their shortcuts, such as Ctrl+S.
  for (QAction* a :
       {save_, separators_[0], bold_, italic_, underline_, separators_[1], word_, word_as_, separators_[2]}) {
    a->setVisible(!on);
    a->setEnabled(!on);
  }
}

bool TVEText::Save() {
  if (view_only_) return false;
  const std::optional<std::string> content = Content();
  if (!content) return false;
  const int error = WriteFileAtomic(path_, *content, true);
  if (error != 0) {
    WarnBox("Soubor:\r\r\"" + ShownPath(path_) +
            "\"\r\r     - nelze ulozit !  Chyba: " + std::to_string(error));
    return false;
  }
  // Only a successful write clears the mark. After an error the text still counts as changed, and
  // closing asks again.
  editor_->document()->setModified(false);
  // Stays set until the next Open: one successful save makes Run return true, even if later
  // changes are dropped.
  saved_ = true;
  return true;
}

void TVEText::CloseEditor() {
  // The order of the conditions matters: an unchanged text closes without a question, "no" closes
  // without saving, and "yes" closes only if the save succeeds.
  if (editor_->document()->isModified() && AskYesNo("Ulozit zmeny ?", ShownPath(path_)) && !Save()) return;
  done(saved_ ? QDialog::Accepted : QDialog::Rejected);
}

QAction* TVEText::word_format_action(int code) const {
  for (const auto& [c, action] : word_formats_) {
    if (c == code) return action;
  }
  // A code without a menu entry gives null, so callers have to test the result.
  return nullptr;
}

// For the Word exports: lines end in CR LF whatever `line_end_` holds, and rich text loses its
// formatting.
std::string TVEText::PlainText() const {
  return Cp(editor_->toPlainText()
                .replace(QChar(QChar::Nbsp), QLatin1Char(' '))
                .replace(QLatin1Char('\n'), QStringLiteral("\r\n")));
}

void TVEText::ToggleStyle(QAction* action) {
  // SetViewOnly(false) enables the style buttons for plain text too, so the kind of file is tested
  // again here.
  if (!rtf_ || view_only_) return;
  // Only the clicked property is set, so the merge leaves the family, size, colour and other
  // styles of the selection as they are.
  QTextCharFormat format;
  if (action == bold_) format.setFontWeight(action->isChecked() ? QFont::Bold : QFont::Normal);
  if (action == italic_) format.setFontItalic(action->isChecked());
  if (action == underline_) format.setFontUnderline(action->isChecked());
  editor_->mergeCurrentCharFormat(format);
}

}  // namespace zorw
