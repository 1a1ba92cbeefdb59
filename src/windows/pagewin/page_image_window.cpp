/*
 * Shows a report's generated pages as images, lets the user move, zoom and edit, and prints or
 * exports them. Generate() gets the page count and the drawings from MakePages(); after that the
 * model picks a page number, and ShowPage() turns that page's JPEG into the work bitmap, loads it
 * into image_ and puts the zoomed picture in the label. The shared drawings_ and edited_ decide,
 * for the zoomed view and for print, whether a page is painted from its drawing or taken from its
 * image. Printing also needs page 1's file, whose size sets the orientation and scale; done()
 * deletes the files and resets this state.
 */
#include "pagewin/page_image_window.h"

#include <QApplication>
#include <QEvent>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPageLayout>
#include <QPainter>
#include <QPixmap>
#include <QPrintDialog>
#include <QPrinter>
#include <QProgressBar>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <algorithm>
#include <optional>

#include "common/messages.h"
#include "config/local_paths.h"
#include "dialogs/pictures.h"
#include "platform/drives.h"
#include "platform/file_system.h"
#include "qtbase/qt_port.h"
#include "qtbase/qt_text.h"

namespace zorw {
namespace {

// The text whose printed width against its width on the page image gives the printer's scale.
constexpr const char* kRulerText = "QWERTYUIOPqwertyuiopASDFGHJKLasdfghjklZXCVBNMzxcvbnm1234567890";

// Gives a null image when the path has no host path or the file cannot be loaded, so callers test
// isNull() instead of catching an error.
QImage LoadImage(const std::string& system_path) {
  QImage image;
  if (const std::optional<std::string> host = HostPath(system_path))
    image.load(QString::fromStdString(*host));
  return image;
}

// Printer pixels per pixel of the page image.
double PrinterRatio(QPaintDevice& device, const QImage& image) {
  // The font is sized in points, so its width in pixels follows each device's resolution. If the
  // text measures 500 pixels on the image and 3000 on the printer, the ratio is 6.0; a zero width
  // on the image gives 1.0 instead of a division by zero.
  const QFont font(QStringLiteral("Courier New"), 10);
  const QString text = QString::fromLatin1(kRulerText);
  const double on_image = QFontMetricsF(font, &image).horizontalAdvance(text);
  return on_image > 0 ? QFontMetricsF(font, &device).horizontalAdvance(text) / on_image : 1.0;
}

}  // namespace

// One hook serves the whole program: it is created empty at the first call and returned by
// reference, so a caller installs an action by assigning to the result.
PagePdfAction& PagePdfHook() {
  static PagePdfAction hook;
  return hook;
}

PageImageWindow::PageImageWindow(const QString& title, PageKind kind, QWidget* parent)
    : QDialog(parent), kind_(kind) {
  setWindowTitle(title);
  auto* layout = new QVBoxLayout(this);
  toolbar_ = new QWidget(this);
  // Without tracking, mouse moves would arrive only while a button is held down, and eventFilter()
  // could not re-read the scale box as the pointer crosses the toolbar.
  toolbar_->setMouseTracking(true);
  toolbar_->installEventFilter(this);
  bar_ = new QHBoxLayout(toolbar_);
  bar_->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(toolbar_);
  AddButton("|<", "Prvni stranka", [this] { First(); });
  AddButton("<", "Predchazejici stranka", [this] { Prior(); });
  AddButton(">", "Nasledujici stranka", [this] { Next(); });
  AddButton(">|", "Posledni stranka", [this] { Last(); });
  AddButton("Str1", "Zobrazeni stranky Str1", [this] { ShowStr1(); });
  bar_->addWidget(new QLabel(QStringLiteral("Str1:"), toolbar_));
  str1_ = new QLineEdit(QStringLiteral("0000"), toolbar_);
  bar_->addWidget(str1_);
  bar_->addWidget(new QLabel(QStringLiteral("Str2:"), toolbar_));
  str2_ = new QLineEdit(QStringLiteral("9999"), toolbar_);
  bar_->addWidget(str2_);
  for (QLineEdit* box : {str1_, str2_}) {
    box->setMaxLength(4);
    box->setFixedWidth(fontMetrics().horizontalAdvance(QStringLiteral("00000")) + 12);
    box->installEventFilter(this);
  }
  AddButton("Tisk", "Tisk aktualni stranky", [this] { PrintCurrent(); });
  AddButton("Tisk 1-2", "Tisk stranek Str1 az Str2", [this] { PrintRange(); });
  AddButton("Edit", "Editace aktualni stranky", [this] { EditPage(); });
  AddButton("Sestava", "Vytvoreni sestavy", [this] { Generate(); });
  scale_ = new QLineEdit(Qs(model_.ScaleText()), toolbar_);
  scale_->setToolTip(QStringLiteral("Procento rozmeru plochy urcene k tisku"));
  scale_->setAccessibleName(scale_->toolTip());
  scale_->setAlignment(Qt::AlignRight);
  scale_->setMaxLength(4);
  scale_->setFixedWidth(fontMetrics().horizontalAdvance(QStringLiteral("00000")) + 12);
  bar_->addWidget(scale_);
  pdf_ = AddButton("  PDF", "  PDF", [this] { ExportPdf(); });
  // The hook is read here just once, so it has to be set before the window is constructed for the
  // button to start enabled.
  pdf_->setEnabled(static_cast<bool>(PagePdfHook()));
  gauge_ = new QProgressBar(this);
  gauge_->setRange(0, 100);
  gauge_->setValue(0);
  layout->addWidget(gauge_);
  view_ = new QLabel(this);
  view_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  view_->setBackgroundRole(QPalette::Base);
  scroll_ = new QScrollArea(this);
  scroll_->setWidget(view_);
  // The label keeps its own size inside the scroll area, so whoever sets a new pixmap must also
  // resize the label, as ShowPage() and SetZoom() do.
  scroll_->setWidgetResizable(false);
  scroll_->viewport()->installEventFilter(this);
  layout->addWidget(scroll_, 1);
  resize(1000, 720);
}

// The hint is the tooltip, the accessible name and the key that Button() searches by, so two
// buttons with the same hint would leave the second one unreachable there. Both texts are read as
// Latin-1.
QToolButton* PageImageWindow::AddButton(const char* text, const char* hint, std::function<void()> action) {
  auto* b = new QToolButton(toolbar_);
  b->setText(QString::fromLatin1(text));
  b->setToolTip(QString::fromLatin1(hint));
  b->setAccessibleName(b->toolTip());
  connect(b, &QToolButton::clicked, this, [action = std::move(action)] { Guarded(action); });
  bar_->addWidget(b);
  buttons_.push_back(b);
  return b;
}

QToolButton* PageImageWindow::Button(const QString& hint) const {
  for (QToolButton* b : buttons_) {
    if (b->toolTip() == hint) return b;
  }
  return nullptr;
}

std::string PageImageWindow::PageFile(int page) const {
  return GraphicPageFile(kind_, ReportFile(), page);
}

void PageImageWindow::RefreshBoxes() {
  str1_->setText(Qs(model_.str1()));
  str2_->setText(Qs(model_.str2()));
}

void PageImageWindow::Generate() {
  // The stop callback below processes events, so a click on the button can arrive while pages are
  // still being made; generating_ turns that second call away.
  if (!Ready() || generating_) return;
  generating_ = true;
  stop_asked_ = false;
  // With image_ null, a zoom change during the generation only stores the factor and draws
  // nothing.
  image_ = QImage();
  view_->clear();
  PageProgress progress;
  progress.gauge = [this](int percent) { gauge_->setValue(percent); };
  progress.stop = [this] {
    // Lets the Esc key reach keyPressEvent(), which sets stop_asked_; without this the flag could
    // not change while MakePages() is running.
    QApplication::processEvents();
    return stop_asked_;
  };
  PagesResult result;
  try {
    result = MakePages(progress);
  } catch (...) {
    // The flag is cleared before the exception goes on, or every later Generate() would return at
    // once and Esc would no longer close the window.
    generating_ = false;
    throw;
  }
  generating_ = false;
  // A stopped run hands over neither drawings nor a page count; reject() leads to done(), which
  // deletes the page files.
  if (result.status == PagesStatus::kStopped) {
    reject();
    return;
  }
  drawings_ = std::move(result.drawings);
  // The new page files hold no edits. A mark left from the last run would make Drawn() refuse the
  // fresh drawing of that page.
  edited_.clear();
  zoom_ = ReadableZoom(LineFont());
  if (result.PageCount() > 0) {
    gauge_->setValue(100);
    Pause(gauge_hold_);
  }
  gauge_->setValue(0);
  model_.Generated(result.PageCount());
  RefreshBoxes();
  if (model_.current_page() > 0) ShowPage(model_.current_page());
}

void PageImageWindow::ShowPage(int page) {
  if (page < 1 || !Ready()) return;
  // The page's JPEG becomes the work bitmap, which is shown (and which the image editor gets).
  const std::string bitmap = GraphicWorkBitmap(kind_, ReportFile());
  if (!JpgToBmp(PageFile(page), bitmap)) return;
  // image_ keeps the page at its original size and only the label gets the zoomed copy, so
  // repeated zooming always starts from the full image and loses no sharpness.
  image_ = LoadImage(bitmap);
  const QImage shown = ShownImage(page);
  view_->setPixmap(QPixmap::fromImage(shown));
  view_->resize(shown.size());
  RefreshBoxes();
}

// Page numbers start at 1 and the vector at 0: with three drawings page 3 uses index 2, while
// pages 0 and 4 give false. An edited page or one with an empty paint function gives false too,
// and its image is used.
bool PageImageWindow::Drawn(int page) const {
  return page >= 1 && page <= static_cast<int>(drawings_.size()) && edited_.count(page) == 0 &&
         drawings_[static_cast<size_t>(page - 1)].paint;
}

QImage PageImageWindow::ShownImage(int page) const {
  // A null image is returned as it is, even when the page has a drawing.
  if (zoom_ == 1.0 || image_.isNull()) return image_;
  if (Drawn(page)) return PaintedPage(drawings_[static_cast<size_t>(page - 1)], zoom_);
  // An 800 by 1000 image at zoom 1.5 becomes 1200 by 1500.
  return image_.scaled(image_.size() * zoom_, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

void PageImageWindow::SetZoom(double zoom) {
  // Steps beyond the limits stay at the limit: 4.0 plus 0.25 is still 4.0. The factor is stored
  // even with no page on screen and applies to the next one shown.
  zoom_ = std::clamp(zoom, 0.5, 4.0);
  if (model_.current_page() > 0 && !image_.isNull()) {
    const QImage shown = ShownImage(model_.current_page());
    view_->setPixmap(QPixmap::fromImage(shown));
    view_->resize(shown.size());
  }
}

// In this and the next four methods Ready() is tested before the model is asked, so the current
// page does not move while there is no report.
void PageImageWindow::First() {
  if (Ready()) ShowPage(model_.First());
}
void PageImageWindow::Prior() {
  if (Ready()) ShowPage(model_.Prior());
}
void PageImageWindow::Next() {
  if (Ready()) ShowPage(model_.Next());
}
void PageImageWindow::Last() {
  if (Ready()) ShowPage(model_.Last());
}
void PageImageWindow::ShowStr1() {
  if (Ready()) ShowPage(model_.ShowStr1());
}

bool PageImageWindow::PrintPages(QPagedPaintDevice& device, int first, int last, bool orient) {
  // Page 1 is loaded even when the range does not include it, because every page is placed by its
  // size and by the printer ratio measured on it.
  const QImage page1 = LoadImage(PageFile(1));
  if (page1.isNull() || first > last) return false;
  // Takes over a percentage typed but not yet read, since PlacePage() below uses model_.scale()
  // and not the box.
  scale_->setText(Qs(model_.ReadScaleBox(Cp(scale_->text()))));
  if (orient) {
    // Set before the painter begins, so that the first sheet already has it. A square page 1
    // counts as landscape.
    device.setPageOrientation(page1.width() >= page1.height() ? QPageLayout::Landscape
                                                              : QPageLayout::Portrait);
  }
  // Read back from the device and not from page 1, because with `orient` false the device's own
  // setting decides.
  const bool landscape = device.pageLayout().orientation() == QPageLayout::Landscape;
  QPainter painter;
  bool started = false;
  for (int page = first; page <= last; ++page) {
    // The drawing keeps the text as text; an edited page (or one without a drawing) is its image.
    const bool drawn = Drawn(page);
    const QImage image = drawn ? QImage() : LoadImage(PageFile(page));
    // Skipped before newPage() is called, so a page that cannot be loaded leaves no blank sheet.
    // If no page can be loaded, the painter never begins and the result is false.
    if (!drawn && image.isNull()) continue;
    const PageDrawing* drawing = drawn ? &drawings_[static_cast<size_t>(page - 1)] : nullptr;
    const int width = drawn ? drawing->width : image.width();
    const int height = drawn ? drawing->height : image.height();
    if (!started) {
      if (!painter.begin(&device)) return false;
      started = true;
    } else if (!device.newPage()) {
      // The sheets painted so far are kept, and the result then depends on painter.end().
      break;
    }
    const QRect area = painter.viewport();
    const PrintBox box = PlacePage(width, height, page1.width(), page1.height(), PrinterRatio(device, page1),
                                   model_.scale(), area.width(), area.height(), landscape);
    if (!drawn) {
      painter.drawImage(QRectF(box.x, box.y, box.width, box.height), image);
      continue;
    }
    // Saving and restoring keeps one page's shift, scale and clip from adding to the next. The
    // shift comes before the scale, so box.x and box.y stay in device pixels. A drawing 800 wide
    // in a box 4000 wide is scaled by 5, and the clip at 800 ends at the box's edge.
    painter.save();
    painter.translate(box.x, box.y);
    painter.scale(box.width / width, box.height / height);
    painter.setClipRect(0, 0, width, height);
    drawing->paint(painter);
    painter.restore();
  }
  return started && painter.end();
}

void PageImageWindow::PrintWithDialog(int first, int last) {
  if (!Ready() || model_.page_count() == 0 || first > last) return;
  QPrinter printer(QPrinter::HighResolution);
  const QImage page1 = LoadImage(PageFile(1));
  // Only presets the dialog's orientation; the user can still change it there.
  if (!page1.isNull())
    printer.setPageOrientation(page1.width() >= page1.height() ? QPageLayout::Landscape
                                                               : QPageLayout::Portrait);
  QPrintDialog dialog(&printer, this);
  if (ExecModal(dialog) != QDialog::Accepted) return;
  printer.setDocName(Qs(PageFile(first)));
  PrintPages(printer, first, last, false);  // the orientation as the print dialog left it
}

void PageImageWindow::PrintCurrent() {
  PrintWithDialog(model_.current_page(), model_.current_page());
}

void PageImageWindow::PrintRange() {
  PrintWithDialog(model_.RangeFirst(), model_.RangeLast());
}

void PageImageWindow::EditPage() {
  if (!Ready() || model_.current_page() == 0) return;
  const std::string editor = ProgramDir() + "\\Pictor.Exe";
  if (!FileFound(editor)) return;
  const std::string bitmap = GraphicWorkBitmap(kind_, ReportFile());
  RunProgram(editor, bitmap, true);
  BmpToJpg(bitmap, PageFile(model_.current_page()));
  // Marked before ShowPage(), so that a zoomed view and later prints use the JPEG just written and
  // not the generator's drawing, which lacks the edit.
  edited_.insert(model_.current_page());
  ShowPage(model_.current_page());
}

void PageImageWindow::ExportPdf() {
  if (!Ready() || !PagePdfHook() || model_.page_count() == 0) return;
  PagePicturesRequest request;
  request.report_file = ReportFile();
  request.kind = kind_;
  request.from = model_.RangeFirst();
  request.to = model_.RangeLast();
  request.page_height = PictureHeight();
  // Shows the page being exported in the Str1 box. The range was copied into the request
  // beforehand, so changing Str1 here does not shift it.
  request.show_page = [this](int page) {
    model_.SetStr1(page);
    str1_->setText(Qs(model_.str1()));
    QApplication::processEvents();
  };
  // Without drawings `paint` stays empty. Otherwise it captures the range by value and prints
  // through PrintPages(), turning the paper as page 1 lies.
  if (!drawings_.empty()) {
    request.paint = [this, from = request.from, to = request.to](QPagedPaintDevice& device) {
      return PrintPages(device, from, to, true);
    };
  }
  PagePdfHook()(request);
}

// Both accept() and reject() end here. The zoom is not reset, because the next Generate() sets it
// anew.
void PageImageWindow::done(int result) {
  if (!ReportFile().empty()) DeleteGraphicPages(kind_, ReportFile());
  model_.Reset();
  image_ = QImage();
  drawings_.clear();
  edited_.clear();
  view_->clear();
  RefreshBoxes();
  QDialog::done(result);
}

void PageImageWindow::keyPressEvent(QKeyEvent* event) {
  // Esc is kept from QDialog during the generation, as QDialog would close the window while
  // MakePages() is still running.
  if (generating_ && event->key() == Qt::Key_Escape) {
    stop_asked_ = true;  // the generation stops after the current page and closes the window
    return;
  }
  if (event->modifiers() & Qt::ControlModifier) {
    // On many keyboards + is Shift with the = key, so = is accepted as well and Ctrl works without
    // Shift.
    if (event->key() == Qt::Key_Plus || event->key() == Qt::Key_Equal) {
      SetZoom(zoom_ + 0.25);
      return;
    }
    if (event->key() == Qt::Key_Minus) {
      SetZoom(zoom_ - 0.25);
      return;
    }
  }
  QDialog::keyPressEvent(event);
}

bool PageImageWindow::eventFilter(QObject* watched, QEvent* event) {
  if (scroll_ != nullptr && watched == scroll_->viewport() && event->type() == QEvent::Wheel) {
    auto* wheel = static_cast<QWheelEvent*>(event);
    if (wheel->modifiers() & Qt::ControlModifier) {
      SetZoom(zoom_ + (wheel->angleDelta().y() > 0 ? 0.25 : -0.25));
      // The event is consumed, so the page does not scroll while it is being zoomed.
      return true;
    }
  }
  // Reaching a toolbar button with the mouse crosses the toolbar, so a typed percentage is read
  // and shown in the model's form before the click.
  if (watched == toolbar_ && (event->type() == QEvent::Enter || event->type() == QEvent::MouseMove)) {
    scale_->setText(Qs(model_.ReadScaleBox(Cp(scale_->text()))));
  } else if (watched == str1_ || watched == str2_) {
    const int box = watched == str1_ ? 1 : 2;
    QLineEdit* edit = box == 1 ? str1_ : str2_;
    // The model supplies the text on entering a box, and on leaving turns what was typed into the
    // text to show. The event still goes on to the line edit, which needs it for its cursor.
    if (event->type() == QEvent::FocusIn) {
      edit->setText(Qs(model_.EnterBox(box)));
    } else if (event->type() == QEvent::FocusOut) {
      Guarded([&] { edit->setText(Qs(model_.LeaveBox(box, Cp(edit->text())))); });
    }
  }
  return QDialog::eventFilter(watched, event);
}

}  // namespace zorw
