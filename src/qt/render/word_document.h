// The word processor behind the Word export: a document with a font, pasted text and inserted
// pictures, saved under the save-format codes of the export into files that Word and LibreOffice
// open. Qt Gui only. Text formats, RTF, HTML, Word 2003 XML and PDF are written here; Doc goes
// through LibreOffice run headless and XPS through Ghostscript (from the PDF), each with a time limit
// and started without a shell. Every file appears under its name only when complete.
#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <string>
#include <vector>

namespace zorw {

inline constexpr const char* kWordMissing = "Aplikace Microsoft Word neni dostupna !";

// The save-format codes.
enum WordFormat : int {
  kWordDoc = 0,
  kWordTxt = 2,
  kWordTxtDos = 4,
  kWordRtf = 6,
  kWordHtml = 8,
  kWordXml = 11,
  kWordPdf = 17,
  kWordXps = 18,
};

// The extension text of a code ("Doc", "Txt", "Rtf", "Html", "Xml", "Pdf", "Xps"); "" for any code
// that does nothing.
std::string WordExtension(int code);

// "C:\A_Run\Work\" + the target's base name (without directory and extension) + ".Doc".
std::string WordWorkCopy(const std::string& target);

// The outside programs: each a path, or a name searched in PATH. The environment may name others
// ($ZORW_SOFFICE, $ZORW_GS, $ZORW_OPENER), so that a run can do without them or use other ones.
struct WordPrograms {
  std::string office = "soffice";
  std::string ghostscript = "gs";
  std::string opener = "xdg-open";
  int timeout_ms = 180000;  // for each conversion
  static WordPrograms FromEnvironment();
};
// The host path of an executable program: as given when it holds a '/', else found in PATH; "" when
// there is none.
std::string FindProgram(const std::string& program);

class WordDocument {
 public:
  explicit WordDocument(WordPrograms programs = WordPrograms::FromEnvironment());

  // The font of the whole document; the pasted text takes it.
  void SetFont(const QFont& font, const QColor& color = Qt::black);
  // Appends Windows-1250 text (CR LF or LF line ends); a line holding only a form feed starts a new
  // page in the formats that have pages, and stays as it is in text files.
  void Paste(const std::string& text);
  // Inserts a picture at the start of the document, on a page of its own.
  void AddPicture(const QImage& picture);

  // True when every program that a save in `code` needs is installed (also true for a code that
  // does nothing).
  bool CanSave(int code) const;
  // Writes the document to `target` (system or host path) in the format of `code`; false when the code
  // does nothing, a program is missing or failed, or the file could not be written (nothing is left
  // under the name then). `error` gets a Windows error code where one applies.
  bool SaveAs(const std::string& target, int code, int* error = nullptr) const;
  // The OpenDocument text that the desktop's program opens for the visible document.
  bool SaveOdt(const std::string& target, int* error = nullptr) const;

  const QFont& font() const { return font_; }
  const std::string& text() const { return text_; }
  size_t picture_count() const { return pictures_.size(); }
  const WordPrograms& programs() const { return programs_; }

 private:
  std::string Bytes(int code, bool* ok) const;

  WordPrograms programs_;
  QFont font_;
  QColor color_ = Qt::black;
  std::string text_;              // Windows-1250, lines ended by "\n"
  std::vector<QImage> pictures_;  // in document order
};

}  // namespace zorw
