/*
 * Lets the clerk restore one of two data files from an archive. Run reloads the period and the
 * settings, then shows the window. A restore button leads through Guarded to Obn, which hands the
 * engine the kind of file and a callback; ChooseArchive answers that callback with a file picked
 * in a dialog, or with an empty string when nothing was picked. The outcome comes back as a bool,
 * and success is written to the status line.
 */
#include "monthwin/restore_window.h"

#include <QFileDialog>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/messages.h"
#include "common/text_helpers.h"
#include "config/organisation.h"
#include "config/period_state.h"
#include "platform/drives.h"
#include "qtbase/qt_port.h"
#include "qtbase/qt_text.h"
#include "qtbase/window_place.h"
#include "stock/zor_proc.h"

namespace zorw {

TZorObn::TZorObn(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("TZorObn"));
  setWindowTitle(QStringLiteral("  Obnova dat po havarii"));
  movements_ = new QPushButton(QStringLiteral("  Mesicni obraty"), this);
  balances_ = new QPushButton(QStringLiteral("  Pocatecni mesicni stavy"), this);
  auto* help = new QPushButton(QStringLiteral("Napoveda"), this);
  auto* close = new QPushButton(QStringLiteral("  Konec"), this);
  for (QPushButton* button : {movements_, balances_, help, close}) {
    // With autoDefault off, Enter does not start a restore merely because the dialog picked a
    // default button.
    button->setAutoDefault(false);
    button->setMinimumWidth(240);
  }
  connect(movements_, &QPushButton::clicked, this,
          [this] { Guarded([this] { Obn(RestoreKind::Movements); }); });
  connect(balances_, &QPushButton::clicked, this,
          [this] { Guarded([this] { Obn(RestoreKind::Balances); }); });
  connect(help, &QPushButton::clicked, this, [] { Guarded([] { ZorProc().XHelp("ZorObn"); }); });
  connect(close, &QPushButton::clicked, this, &QDialog::reject);

  auto* column = new QVBoxLayout(this);
  for (QPushButton* button : {movements_, balances_, help, close}) column->addWidget(button);
  status_ = new QLabel(this);
  status_->setObjectName(QStringLiteral("StatusLine"));
  status_->setWordWrap(true);
  column->addWidget(status_);
}

int TZorObn::Run() {
  // Both reads come before the window runs, so a restore goes by the period and settings as they
  // stand at this opening.
  LoadPeriod();
  ReadInitFile();
  SizeToLayout(this);
  PlaceOverOpener(this);
  return ExecModal(*this);
}

bool TZorObn::Obn(RestoreKind kind) {
  // Cleared first, so that after a cancelled or refused restore the line does not still show an
  // earlier success.
  status_->clear();
  const bool restored = zorw::Obn(
      kind, [this](const std::string& dir, const std::string& filter) { return ChooseArchive(dir, filter); });
  // Said in the window's status line: the clerk sees what was put in place without a box to answer.
  if (restored)
    status_->setText(Qs("Soubor " + ShownPath(RestoreTarget(kind)) + " byl obnoven  (" + NowText() + ")"));
  return restored;
}

std::string TZorObn::ChooseArchive(const std::string& dir, const std::string& filter) {
  // "Text (mask)|mask": the part before the bar is the filter Qt shows and matches.
  const std::string shown = filter.substr(0, filter.find('|'));
  // If the directory has no host path, an empty string is passed and the choice of the starting
  // folder is left to Qt.
  QFileDialog dialog(this, QString(), QString::fromStdString(HostPath(dir).value_or("")), Qs(shown));
  dialog.setObjectName(QStringLiteral("ObnovaDialog"));
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setFileMode(QFileDialog::ExistingFile);
  // Cancelling and an empty selection both give "", so the caller has one value to test for no
  // choice.
  if (ExecModal(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return "";
  const std::string host = dialog.selectedFiles().front().toStdString();
  // A file with no name in the program's own path system is returned by its host path.
  return SystemPathOf(host).value_or(host);
}

}  // namespace zorw
