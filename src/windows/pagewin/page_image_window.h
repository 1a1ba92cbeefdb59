// The common face of the two graphic page windows (`TIma`, `TTxIma`): the toolbar, the page boxes
// and the scale box, the page image, moving between pages, printing a page or the pages Str1 to Str2
// scaled to the paper, editing a page in the image editor, the "  PDF" export hook, Esc stopping
// the generation, and the clean-up at closing. The rules live in PageWindowModel; the pages are made
// by the subclasses through the page generator.
#pragma once

#include <QDialog>
#include <QImage>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "render/graphic_pages.h"
#include "reports/page_window_model.h"

class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPagedPaintDevice;
class QProgressBar;
class QScrollArea;
class QToolButton;

namespace zorw {

// The export of pages as pictures behind the page windows' "  PDF" button; the button is disabled
// while it is empty.
using PagePdfAction = std::function<void(const PagePicturesRequest&)>;
PagePdfAction& PagePdfHook();

class PageImageWindow : public QDialog {
  Q_OBJECT

 public:
  // The toolbar's actions.
  void Generate();  // "Vytvoreni sestavy"
  void First();
  void Prior();
  void Next();
  void Last();
  void ShowStr1();
  void PrintCurrent();
  void PrintRange();
  void EditPage();
  void ExportPdf();
  // Prints pages first..last onto a device, one report page per printed page, scaled by the scale
  // box; `orient` first turns the paper as page 1 lies (portrait when taller than wide). A page is
  // drawn as the generator drew it, text as text; a page changed in the image editor prints its
  // image. False when nothing was printed.
  bool PrintPages(QPagedPaintDevice& device, int first, int last, bool orient = true);
  // The page on screen is drawn `zoom` times its size (the printed size stays); the generation sets
  // the zoom at which the report's lines are readable. Ctrl with +, - or the mouse wheel changes it.
  void SetZoom(double zoom);
  double zoom() const { return zoom_; }

  PageWindowModel& model() { return model_; }
  const QImage& page_image() const { return image_; }
  QLabel* page_view() const { return view_; }
  QLineEdit* str1_edit() const { return str1_; }
  QLineEdit* str2_edit() const { return str2_; }
  QLineEdit* scale_edit() const { return scale_; }
  QProgressBar* gauge() const { return gauge_; }
  QWidget* toolbar() const { return toolbar_; }
  // The toolbar button with this hint, or nullptr.
  QToolButton* Button(const QString& hint) const;
  // The page file of a page of this window's report.
  std::string PageFile(int page) const;

 protected:
  PageImageWindow(const QString& title, PageKind kind, QWidget* parent);

  // The report whose pages these are ("" before the input is set).
  virtual std::string ReportFile() const = 0;
  // Whether the showing steps found the report (the buttons do nothing otherwise).
  virtual bool Ready() const = 0;
  // Makes the pages.
  virtual PagesResult MakePages(const PageProgress& progress) = 0;
  // The page height the export of pages as pictures makes each picture at least; 0: the page's own.
  virtual int PictureHeight() const { return 0; }
  // The font of the report's lines, whose readable size sets the zoom after generation.
  virtual QFont LineFont() const = 0;
  // The toolbar buttons and boxes of a window, added after the common ones.
  QToolButton* AddButton(const char* text, const char* hint, std::function<void()> action);
  QHBoxLayout* bar() const { return bar_; }
  // How long the gauge stays at 100 after the last page (milliseconds).
  void SetGaugeHold(int ms) { gauge_hold_ = ms; }

  void ShowPage(int page);
  void RefreshBoxes();
  // Closing: the page files and the work bitmap deleted, the state reset.
  void done(int result) override;
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // The printing of pages first..last through the print dialog.
  void PrintWithDialog(int first, int last);

  // The page shown at the zoom: drawn anew from its drawing, or its image enlarged once edited.
  QImage ShownImage(int page) const;
  bool Drawn(int page) const;

  PageKind kind_;
  PageWindowModel model_;
  QImage image_;
  std::vector<PageDrawing> drawings_;  // of the pages generated, page 1 first
  std::set<int> edited_;               // pages changed in the image editor
  double zoom_ = 1.0;
  bool generating_ = false;
  bool stop_asked_ = false;
  int gauge_hold_ = 1000;
  QWidget* toolbar_ = nullptr;
  QHBoxLayout* bar_ = nullptr;
  QLabel* view_ = nullptr;
  QScrollArea* scroll_ = nullptr;
  QLineEdit* str1_ = nullptr;
  QLineEdit* str2_ = nullptr;
  QLineEdit* scale_ = nullptr;
  QProgressBar* gauge_ = nullptr;
  QToolButton* pdf_ = nullptr;
  std::vector<QToolButton*> buttons_;
};

}  // namespace zorw
