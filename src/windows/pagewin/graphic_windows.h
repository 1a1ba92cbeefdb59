// The two graphic page windows: `TIma` ("  Vytvoreni sestavy v grafickem rezimu ", "Sestava III" of
// the table screen) draws the report as framed table pages and makes them at its first showing when
// asked to; `TTxIma` (" Prevedeni textove sestavy do grafickeho rezimu ", "&Grafika" of the output
// dialog) draws any report as plain text pages when "Vytvoreni sestavy" is pressed.
#pragma once

#include <QFont>

#include "pagewin/page_image_window.h"

class QCheckBox;

namespace zorw {

class TIma : public PageImageWindow {
  Q_OBJECT

 public:
  explicit TIma(QWidget* parent = nullptr);

  // Set by the table screen before showing.
  void SetInput(const TablePagesInput& input) { input_ = input; }
  void SetAutoGenerate(bool on) { auto_generate_ = on; }
  // The showing steps (run by the first show): without the report or the work Def the window stays
  // empty; otherwise the pages are made when automatic generation is set.
  void Prepare();

  // "Volba fontu pro hlavicku" / "Volba fontu pro polozky" with the font the dialog returned.
  void ApplyHeaderFont(const QFont& font);
  void ApplyBodyFont(const QFont& font);

  const TablePagesInput& input() const { return input_; }
  QCheckBox* frames_box() const { return frames_; }

 protected:
  std::string ReportFile() const override { return input_.report_file; }
  bool Ready() const override { return ready_; }
  PagesResult MakePages(const PageProgress& progress) override;
  int PictureHeight() const override { return estimated_height_; }
  QFont LineFont() const override { return GraphicQFont(input_.body_font); }
  void showEvent(QShowEvent* event) override;
  void done(int result) override;

 private:
  void ChooseFont(bool header);

  TablePagesInput input_;
  bool auto_generate_ = false;
  bool prepared_ = false;
  bool ready_ = false;
  int estimated_height_ = 0;
  QCheckBox* frames_ = nullptr;
};

class TTxIma : public PageImageWindow {
  Q_OBJECT

 public:
  explicit TTxIma(QWidget* parent = nullptr);

  // Set by the output dialog before showing: the report file, the rows per page and the editor's font.
  void SetInput(const TextPagesInput& input) { input_ = input; }
  // The showing steps (run by the first show): a missing report gets the file-not-found warning and
  // the window closes itself.
  void Prepare();
  // "Volba fontu pro polozky" with the font the dialog returned.
  void ApplyFont(const QFont& font);

  const TextPagesInput& input() const { return input_; }

 protected:
  std::string ReportFile() const override { return input_.report_file; }
  bool Ready() const override { return ready_; }
  PagesResult MakePages(const PageProgress& progress) override;
  QFont LineFont() const override { return GraphicQFont(input_.font); }
  void showEvent(QShowEvent* event) override;
  void done(int result) override;

 private:
  TextPagesInput input_;
  bool prepared_ = false;
  bool ready_ = false;
};

}  // namespace zorw
