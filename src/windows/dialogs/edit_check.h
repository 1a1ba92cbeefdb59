// The check a dialog runs on its edit when the user leaves it: the text last checked and its outcome,
// so that an unchanged text is not checked again, and a hold that keeps the dialog's own focus moves
// (a warning box of the check, closing) from counting as leaving.
#pragma once

#include <QLineEdit>
#include <string>

#include "dialogs/internal/focus_check.h"
#include "qtbase/qt_text.h"
#include "qtbase/window_place.h"

namespace zorw::dlg {

class EditCheck {
 public:
  // `ok_before_check`: the outcome reported before the first check has run.
  explicit EditCheck(bool ok_before_check) : ok_(ok_before_check) {}

  void Attach(QLineEdit* edit) { edit_ = edit; }

  // Fills the edit with a freshly loaded text, selected and focused; its check has not run yet.
  void Load(const std::string& text) {
    edit_->setText(Qs(text));
    checked_ = kUnchecked;
    edit_->selectAll();
    edit_->setFocus();
  }

  std::string Text() const { return Cp(edit_->text()); }
  // The edit holds another text than the one last checked.
  bool Changed() const { return Text() != checked_; }
  bool ok() const { return ok_; }

  // Checks the edit's text with the model (SetText, then Validate, which may warn). With `complete`
  // the edit then shows the model's completed text. A failed check puts the focus back with the
  // text selected.
  template <class Model>
  bool Check(Model& model, bool complete) {
    const std::string text = Text();
    model.SetText(text);
    checking_ = true;
    ok_ = model.Validate();
    checking_ = false;
    checked_ = text;
    if (complete) {
      edit_->setText(Qs(model.text()));
      checked_ = model.text();
    }
    if (!ok_) {
      edit_->setFocus();
      edit_->selectAll();
    }
    return ok_;
  }

  // Runs `action` (closing, moving the focus) without its focus moves counting as leaving the edit.
  template <class F>
  void Hold(F&& action) {
    checking_ = true;
    action();
    checking_ = false;
  }

  // True when `event` on `watched` is the user leaving the edit of the shown `dialog`, outside a
  // check or a hold.
  bool Leaves(QObject* watched, QEvent* event, const QWidget* dialog) const {
    return watched == edit_ && LeavesEdit(event) && !checking_ && dialog->isVisible();
  }

 private:
  QLineEdit* edit_ = nullptr;
  std::string checked_;
  bool ok_;
  bool checking_ = false;
};

}  // namespace zorw::dlg
