/*
 * Collects text and page pictures and turns them into a document in the format chosen by a code.
 * Plain text, RTF and WordML are assembled directly as bytes; HTML and PDF come from a
 * QTextDocument; Doc and XPS are made by an outside program from an ODT or PDF of that same
 * QTextDocument. Bytes produces the content and SaveAs writes it, so the target is not touched
 * when producing it failed. The text is kept as Windows-1250 with bare line feeds, and the
 * builders convert it as their format needs. Pictures come before the text, and the plain text
 * formats leave them out.
 */
#include "render/word_document.h"

#include <unistd.h>

#include <QBuffer>
#include <QPageSize>
#include <QPdfWriter>
#include <QTextBlockFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentWriter>
#include <QTextImageFormat>
#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "common/messages.h"
#include "common/text_helpers.h"
#include "platform/drives.h"
#include "platform/file_system.h"
#include "platform/process.h"
#include "platform/text_codec.h"
#include "qtbase/qt_text.h"
#include "rtf/rtf_document.h"
#include "rtf/rtf_writer.h"

namespace zorw {
namespace {

// A picture's width in the document (pixels at 96 per inch): the text width of an A4 page with margins
// of 2 cm, so that a page image padded to 1.5 times its width fills one page.
constexpr double kPictureWidth = 620.0;

std::string TempRoot() {
  if (const char* t = std::getenv("TMPDIR"); t && *t == '/') return t;
  return "/tmp";
}

// A private temporary directory, removed with its contents by the destructor.
class TempDir {
 public:
  explicit TempDir(const std::string& prefix) {
    std::string templ = TempRoot() + "/" + prefix + std::to_string(getpid()) + "-XXXXXX";
    // mkdtemp replaces the X's in `templ` itself and creates the directory for this user only.
    // When it fails, path_ stays empty, and users of the class have to test for that.
    if (mkdtemp(templ.data()) != nullptr) path_ = templ;
  }
  ~TempDir() {
    // The error_code form of remove_all reports errors without throwing, which a destructor must
    // not do.
    std::error_code ec;
    if (!path_.empty()) std::filesystem::remove_all(path_, ec);
  }
  // A copy would delete the directory while the other object still uses it.
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

// LibreOffice's profile for this process: private, so that a running office of the user neither takes
// the job nor is disturbed; kept for the conversions of the run and removed at its end.
const std::string& OfficeProfile() {
  // Created at the first call and removed at normal program exit. A failure to create it is kept
  // as well: path() then stays empty, and Doc conversions fail for the rest of the run.
  static TempDir dir("zorw-office-");
  return dir.path();
}

// A line feed at the very end adds no extra line: "a\n" gives one line, "a\n\nb" gives three, and
// empty text gives none.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::string line;
  std::istringstream in(text);
  while (std::getline(in, line)) lines.push_back(line);
  return lines;
}

bool IsPageBreak(const std::string& line) {
  // Only a line that is exactly one form feed counts. This relies on Paste having removed the
  // carriage returns, as "\f\r" would not match.
  return line == "\f";
}

// The line without control characters (a form feed inside text, stray bytes below 32).
std::string Printable(const std::string& line) {
  std::string out;
  for (char c : line) {
    // Without the cast, Windows-1250 letters above 127 would be negative where char is signed, and
    // accented text would be lost.
    if (static_cast<unsigned char>(c) >= 32 || c == '\t') out += c;
  }
  return out;
}

QByteArray Jpeg(const QImage& image) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "JPG", 90);
  return bytes;
}

// Going byte by byte is correct for UTF-8, since bytes of a multi-byte character are never equal
// to one of these four ASCII characters. Text in Windows-1250 has to be converted first.
std::string XmlEscaped(const std::string& utf8) {
  std::string out;
  for (char c : utf8) {
    switch (c) {
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '&':
        out += "&amp;";
        break;
      case '"':
        out += "&quot;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

std::string HexOf(const QByteArray& bytes) {
  return bytes.toHex().toStdString();
}

}  // namespace

std::string WordExtension(int code) {
  switch (code) {
    case kWordDoc:
      return "Doc";
    case kWordTxt:
    case kWordTxtDos:
      return "Txt";
    case kWordRtf:
      return "Rtf";
    case kWordHtml:
      return "Html";
    case kWordXml:
      return "Xml";
    case kWordPdf:
      return "Pdf";
    case kWordXps:
      return "Xps";
    default:
      // Bytes takes the empty extension as the sign of an unknown code, so a new format needs its
      // entry here before it can be saved.
      return "";
  }
}

std::string WordWorkCopy(const std::string& target) {
  std::string base = NamePart(target);
  // Cuts at the last dot only: "List.2.Rtf" becomes "List.2" and the work copy is "List.2.Doc".
  if (const size_t dot = base.rfind('.'); dot != std::string::npos) base.resize(dot);
  return "C:\\A_Run\\Work\\" + base + ".Doc";
}

WordPrograms WordPrograms::FromEnvironment() {
  // An unset variable leaves the default in place. One that is set but empty replaces it, and
  // FindProgram then finds nothing, so the formats needing that program count as unavailable.
  WordPrograms p;
  if (const char* v = std::getenv("ZORW_SOFFICE")) p.office = v;
  if (const char* v = std::getenv("ZORW_GS")) p.ghostscript = v;
  if (const char* v = std::getenv("ZORW_OPENER")) p.opener = v;
  return p;
}

std::string FindProgram(const std::string& program) {
  if (program.empty()) return "";
  const auto runnable = [](const std::string& path) {
    // Directories usually pass the X_OK test too, hence the second check.
    return access(path.c_str(), X_OK) == 0 && std::filesystem::is_regular_file(path);
  };
  // A name with a slash is taken as a path and is not searched for in PATH.
  if (program.find('/') != std::string::npos) return runnable(program) ? program : "";
  const char* env = std::getenv("PATH");
  std::stringstream dirs(env != nullptr ? env : "");
  std::string dir;
  while (std::getline(dirs, dir, ':')) {
    // Shells read an empty PATH entry as the current directory; here it is skipped.
    if (dir.empty()) continue;
    const std::string candidate = dir + "/" + program;
    if (runnable(candidate)) return candidate;
  }
  return "";
}

WordDocument::WordDocument(WordPrograms programs) : programs_(std::move(programs)) {}

void WordDocument::SetFont(const QFont& font, const QColor& color) {
  font_ = font;
  color_ = color;
}

void WordDocument::Paste(const std::string& text) {
  for (char c : text) {
    // TextBytes puts a carriage return before each line feed, so one kept here would come out
    // doubled.
    if (c != '\r') text_ += c;
  }
}

void WordDocument::AddPicture(const QImage& picture) {
  // The newest picture goes to the front: adding A and then B gives B, A. To have pages read in
  // order, add the last one first.
  pictures_.insert(pictures_.begin(), picture);
}

bool WordDocument::CanSave(int code) const {
  if (code == kWordDoc) return !FindProgram(programs_.office).empty();
  if (code == kWordXps) return !FindProgram(programs_.ghostscript).empty();
  // True also for codes that do not exist; Bytes rejects those by their empty extension.
  return true;
}

namespace {

// The document as Qt's rich text: the pictures first, each on a page of its own, then the text lines
// in the document's font, a form-feed line starting a new page. Picture resources are named by data
// URLs, so that the HTML carries them inside.
void BuildTextDocument(QTextDocument& doc, const std::vector<QImage>& pictures, const std::string& text,
                       const QFont& font, const QColor& color) {
  doc.setDefaultFont(font);
  doc.setDocumentMargin(0);
  QTextCursor cursor(&doc);
  QTextCharFormat chars;
  chars.setFont(font);
  // Qt's OpenDocument writer names the face from the single-family property only.
  chars.setProperty(QTextFormat::FontFamily, font.family());
  chars.setForeground(color);
  bool first_block = true;
  bool break_before = false;
  // Opens the paragraph for the next picture or line and uses up a pending page break. A new
  // QTextDocument already holds one empty block, which the first call formats instead of inserting
  // another; otherwise the document would begin with a blank paragraph.
  const auto new_block = [&] {
    QTextBlockFormat block;
    if (break_before) block.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
    break_before = false;
    if (first_block) {
      cursor.setBlockFormat(block);
    } else {
      cursor.insertBlock(block, chars);
    }
    first_block = false;
  };
  for (size_t i = 0; i < pictures.size(); ++i) {
    const QImage& picture = pictures[i];
    const QString name =
        QStringLiteral("data:image/jpeg;base64,") + QString::fromLatin1(Jpeg(picture).toBase64());
    doc.addResource(QTextDocument::ImageResource, QUrl(name), picture);
    QTextImageFormat image;
    image.setName(name);
    image.setWidth(kPictureWidth);
    // Keeps the proportions: a picture of 800 x 1200 becomes 620 x 930. The test avoids dividing
    // by the zero width of a null image.
    image.setHeight(picture.width() > 0 ? kPictureWidth * picture.height() / picture.width() : 0);
    new_block();
    cursor.insertImage(image);
    // The break is only noted here and takes effect with the next block, so a document ending in a
    // picture gets no empty page after it.
    break_before = true;
  }
  for (const std::string& line : Lines(text)) {
    if (IsPageBreak(line)) {
      // A break before any content is dropped, and several in a row set the same flag, so they
      // give one new page and no blank ones.
      if (!first_block) break_before = true;
      continue;
    }
    new_block();
    cursor.insertText(Qs(Printable(line)), chars);
  }
}

std::string OdtBytes(const QTextDocument& doc) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  QTextDocumentWriter writer(&buffer, "ODF");
  // An empty string is the failure sign for Bytes and SaveOdt.
  if (!writer.write(&doc)) return "";
  return bytes.toStdString();
}

std::string PdfBytes(const QTextDocument& doc) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  {
    // The inner block destroys the writer before `bytes` is read, so that the PDF is complete by
    // then.
    QPdfWriter writer(&buffer);
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setResolution(300);
    writer.setCreator(QStringLiteral("ZorW"));
    doc.print(&writer);
  }
  return bytes.toStdString();
}

std::string RtfBytes(const std::vector<QImage>& pictures, const std::string& text, const QFont& font,
                     const QColor& color) {
  rtf::RtfDocument doc;
  doc.fonts.push_back(rtf::FontEntry{0, font.family().toStdString(), 238});
  rtf::CharStyle style;
  style.bold = font.bold();
  style.italic = font.italic();
  style.underline = font.underline();
  // RTF counts font sizes in half points: 9 points give 18. A font sized in pixels has no point
  // size and gets 20, that is 10 points.
  style.half_points = font.pointSize() > 0 ? font.pointSize() * 2 : 20;
  if (color != QColor(Qt::black)) {
    // This first entry only takes up index 0, so that the text colour stands at index 1, the value
    // set in the style. Black text needs no colour table.
    doc.colors.push_back(rtf::ColorEntry{});
    doc.colors.push_back(rtf::ColorEntry{false, color.red(), color.green(), color.blue()});
    style.color = 1;
  }
  for (const std::string& line : Lines(text)) {
    rtf::Paragraph paragraph;
    const std::string shown = Printable(line);
    // An empty line adds no run, but its paragraph is still stored, so that blank lines keep their
    // height in the document.
    if (!shown.empty()) rtf::RtfDocument::Append(paragraph, Cp1250ToUtf8(shown), style);
    doc.paragraphs.push_back(paragraph);
  }
  std::string out = rtf::WriteRtf(doc);
  if (pictures.empty()) return out;
  // The pictures lead the body, each in a paragraph of its own followed by a page break.
  std::string groups;
  for (const QImage& picture : pictures) {
    // At 96 pixels and 1440 twips per inch a pixel is 15 twips, so the width is 620 x 15 = 9300. A
    // picture of 800 x 1200 gets the height 9300 x 1200 / 800 = 13950.
    const int twips_w = static_cast<int>(kPictureWidth * 15);
    const int twips_h = picture.width() > 0 ? twips_w * picture.height() / picture.width() : 0;
    groups += "\\pard{\\pict\\jpegblip\\picw" + std::to_string(picture.width()) + "\\pich" +
              std::to_string(picture.height()) + "\\picwgoal" + std::to_string(twips_w) + "\\pichgoal" +
              std::to_string(twips_h) + "\r\n" + HexOf(Jpeg(picture)) + "}\\par\\page\r\n";
  }
  // The pictures have to follow the font and colour tables, so they go in before the first
  // paragraph. When there is none, they go before the last closing brace, which ends the whole RTF
  // group.
  size_t at = out.find("\\pard");
  if (at == std::string::npos) at = out.rfind('}');
  out.insert(at, groups);
  return out;
}

std::string WordXmlBytes(const std::vector<QImage>& pictures, const std::string& text, const QFont& font,
                         const QColor& color) {
  // Escaped because the name is placed inside quoted attributes, where a quote or ampersand would
  // break the XML.
  const std::string face = XmlEscaped(font.family().toStdString());
  std::string run_props =
      "<w:rPr><w:rFonts w:ascii=\"" + face + "\" w:h-ansi=\"" + face + "\" w:cs=\"" + face + "\"/>";
  if (font.bold()) run_props += "<w:b/>";
  if (font.italic()) run_props += "<w:i/>";
  if (font.underline()) run_props += "<w:u w:val=\"single\"/>";
  if (color != QColor(Qt::black)) {
    // name() gives "#0000ff" for blue; WordML wants "0000FF", without the hash sign.
    run_props += "<w:color w:val=\"" + color.name().mid(1).toUpper().toStdString() + "\"/>";
  }
  const int half_points = font.pointSize() > 0 ? font.pointSize() * 2 : 20;
  run_props += "<w:sz w:val=\"" + std::to_string(half_points) + "\"/></w:rPr>";

  // xml:space="preserve" on the root keeps runs of spaces in the lines, on which the columns of a
  // report depend.
  std::string out =
      "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n"
      "<?mso-application progid=\"Word.Document\"?>\r\n"
      "<w:wordDocument xmlns:w=\"http://schemas.microsoft.com/office/word/2003/wordml\""
      " xmlns:v=\"urn:schemas-microsoft-com:vml\" xmlns:o=\"urn:schemas-microsoft-com:office:office\""
      " xml:space=\"preserve\">\r\n<w:body>\r\n";
  int n = 0;
  for (const QImage& picture : pictures) {
    ++n;
    // Points are 1/72 inch, so 620 pixels at 96 per inch make 465 points. A picture of 800 x 1200
    // is then 697.5 points high, written as 697.
    const double width_pt = kPictureWidth * 0.75;
    const double height_pt = picture.width() > 0 ? width_pt * picture.height() / picture.width() : 0;
    // The name ties the embedded data to the shape that shows it, so it has to differ from picture
    // to picture.
    const std::string name = "wordml://" + std::to_string(n) + ".jpg";
    out += "<w:p><w:r><w:pict><w:binData w:name=\"" + name + "\">" + Jpeg(picture).toBase64().toStdString() +
           "</w:binData><v:shape style=\"width:" + std::to_string(static_cast<int>(width_pt)) +
           "pt;height:" + std::to_string(static_cast<int>(height_pt)) + "pt\"><v:imagedata src=\"" + name +
           "\"/></v:shape></w:pict></w:r></w:p>\r\n<w:p><w:r><w:br w:type=\"page\"/></w:r></w:p>\r\n";
  }
  for (const std::string& line : Lines(text)) {
    if (IsPageBreak(line)) {
      out += "<w:p><w:r><w:br w:type=\"page\"/></w:r></w:p>\r\n";
      continue;
    }
    // The order matters: control characters go first, since XML 1.0 forbids most of them, then the
    // bytes become UTF-8, and escaping comes last.
    out += "<w:p><w:r>" + run_props + "<w:t>" + XmlEscaped(Cp1250ToUtf8(Printable(line))) +
           "</w:t></w:r></w:p>\r\n";
  }
  out += "</w:body>\r\n</w:wordDocument>\r\n";
  return out;
}

// Form feeds stay in the text as they are, so page ends survive in both text formats.
std::string TextBytes(const std::string& text, bool dos) {
  std::string out;
  for (char c : text) {
    if (c == '\n') out += '\r';
    out += c;
  }
  return dos ? RecodeText(out, 1, 2) : out;
}

// Converts `input` (a file in `dir`) with a program that writes `output` in the same directory; the
// bytes written, or nullopt when the program failed, ran out of time or wrote nothing.
std::optional<std::string> Converted(const std::string& program, const std::vector<std::string>& args,
                                     const std::string& output, int timeout_ms) {
  if (RunWithTimeout(program, args, timeout_ms) != 0) return std::nullopt;
  std::optional<std::string> bytes = ReadWholeFile(output);
  if (!bytes || bytes->empty()) return std::nullopt;
  return bytes;
}

}  // namespace

// Success is told by `ok`, which must not be null, and not by the returned string: an empty
// document saved as text gives an empty string with `ok` true. Returning early leaves `ok` false,
// so each new format has to set it itself.
std::string WordDocument::Bytes(int code, bool* ok) const {
  *ok = false;
  if (WordExtension(code).empty() || !CanSave(code)) return "";
  std::string bytes;
  switch (code) {
    case kWordTxt:
    case kWordTxtDos:
      *ok = true;
      return TextBytes(text_, code == kWordTxtDos);
    case kWordRtf:
      *ok = true;
      return RtfBytes(pictures_, text_, font_, color_);
    case kWordXml:
      *ok = true;
      return WordXmlBytes(pictures_, text_, font_, color_);
    default:
      break;
  }
  QTextDocument doc;
  BuildTextDocument(doc, pictures_, text_, font_, color_);
  if (code == kWordHtml) {
    *ok = true;
    return doc.toHtml().toUtf8().toStdString();
  }
  if (code == kWordPdf) {
    bytes = PdfBytes(doc);
    *ok = !bytes.empty();
    return bytes;
  }
  // Removed with its files on each return below; the result has been read into memory by then.
  TempDir dir("zorw-word-");
  if (dir.path().empty()) return "";
  if (code == kWordDoc) {
    const std::string odt = OdtBytes(doc);
    // Without a profile directory the conversion is not started, as the office program would be
    // given an empty profile path.
    if (odt.empty() || OfficeProfile().empty() || WriteFileAtomic(dir.path() + "/in.odt", odt, false) != 0)
      return "";
    // The office program takes only an output directory and names the result after the input, so
    // in.odt has to be looked for as in.doc.
    const std::optional<std::string> out =
        Converted(FindProgram(programs_.office),
                  {"-env:UserInstallation=file://" + OfficeProfile(), "--headless", "--norestore",
                   "--convert-to", "doc:MS Word 97", "--outdir", dir.path(), dir.path() + "/in.odt"},
                  dir.path() + "/in.doc", programs_.timeout_ms);
    *ok = out.has_value();
    return out.value_or("");
  }
  // XPS: Ghostscript's XPS device from the PDF.
  const std::string pdf = PdfBytes(doc);
  // Ghostscript reads PDF and not ODT, so the page layout of the XPS file is the one Qt made for
  // the PDF.
  if (pdf.empty() || WriteFileAtomic(dir.path() + "/in.pdf", pdf, false) != 0) return "";
  const std::optional<std::string> out =
      Converted(FindProgram(programs_.ghostscript),
                {"-q", "-dBATCH", "-dNOPAUSE", "-dSAFER", "-sDEVICE=xpswrite", "-o", dir.path() + "/out.xps",
                 dir.path() + "/in.pdf"},
                dir.path() + "/out.xps", programs_.timeout_ms);
  *ok = out.has_value();
  return out.value_or("");
}

// `error` may be null. A failed conversion gives kErrGeneral without writing; otherwise the code
// is that of the file write.
bool WordDocument::SaveAs(const std::string& target, int code, int* error) const {
  if (error) *error = kErrNone;
  bool ok = false;
  const std::string bytes = Bytes(code, &ok);
  if (!ok) {
    if (error) *error = kErrGeneral;
    return false;
  }
  const int code_written = WriteFileAtomic(target, bytes, true);
  if (error) *error = code_written;
  return code_written == kErrNone;
}

bool WordDocument::SaveOdt(const std::string& target, int* error) const {
  QTextDocument doc;
  BuildTextDocument(doc, pictures_, text_, font_, color_);
  const std::string bytes = OdtBytes(doc);
  // Needs no outside program, so it works where CanSave refuses the Doc format. With no bytes the
  // write is skipped and an existing target stays as it was.
  const int code_written = bytes.empty() ? kErrGeneral : WriteFileAtomic(target, bytes, true);
  if (error) *error = code_written;
  return code_written == kErrNone;
}

}  // namespace zorw
