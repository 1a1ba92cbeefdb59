/*
 * Drives the accounting transfer: a month edit, a step that builds and shows the transfer file,
 * and two ways to copy it. Run fills the month and shows the window; each button then reaches its
 * method through Guarded. Vytvor and the copying are tied together by the file itself: Kopirovat
 * looks it up by name and stops if it is not there. The month is checked as the focus leaves its
 * edit, through an event filter.
 */
#include "monthwin/transfer_window.h"

#include <QFileDialog>
#include <QFocusEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>

#include "common/messages.h"
#include "config/data_names.h"
#include "dialogs/progress_scope.h"
#include "platform/drives.h"
#include "qtbase/qt_port.h"
#include "qtbase/window_place.h"
#include "stock/transfer_accounting.h"

namespace zorw {

TZorUct::TZorUct(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("TZorUct"));
  setWindowTitle(QStringLiteral(" Prevod do ucetnictvi"));
  month_ = new QLineEdit(this);
  month_->setObjectName(QStringLiteral("Mesic"));
  month_->setMaxLength(2);
  month_->setFixedWidth(40);
  // The edit's events now pass through eventFilter first; without this the month would not be
  // checked on leaving.
  month_->installEventFilter(this);
  gauge_ = new QProgressBar(this);
  gauge_->setRange(0, 100);
  gauge_->setValue(0);
  build_ = new QPushButton(QStringLiteral("  Vytvoreni souboru"), this);
  diskette_ = new QPushButton(QStringLiteral("Disketa"), this);
  copy_ = new QPushButton(QStringLiteral("Kopirovat"), this);
  auto* close = new QPushButton(QStringLiteral("  Konec"), this);
  for (QPushButton* button : {build_, diskette_, copy_, close}) button->setAutoDefault(false);
  connect(build_, &QPushButton::clicked, this, [this] { Guarded([this] { Vytvor(); }); });
  connect(diskette_, &QPushButton::clicked, this, [this] { Guarded([this] { Disketa(); }); });
  connect(copy_, &QPushButton::clicked, this, [this] { Guarded([this] { Kopirovat(); }); });
  connect(close, &QPushButton::clicked, this, &QDialog::reject);

  auto* grid = new QGridLayout(this);
  grid->addWidget(new QLabel(QStringLiteral("Mesic:  "), this), 0, 0);
  grid->addWidget(month_, 0, 1, Qt::AlignLeft);
  grid->addWidget(gauge_, 1, 0, 1, 4);
  grid->addWidget(build_, 2, 0);
  grid->addWidget(diskette_, 2, 1);
  grid->addWidget(copy_, 2, 2);
  grid->addWidget(close, 2, 3);
}

int TZorUct::Run() {
  FormShow();
  SizeToLayout(this);
  PlaceOverOpener(this);
  return ExecModal(*this);
}

void TZorUct::FormShow() {
  month_->setText(Qs(TransferMonthOnShow()));
}

bool TZorUct::CheckMonth() {
  if (TransferMonthValid(Cp(month_->text()))) return true;
  WarnBox("Chybne zadany mesic!");
  month_->setFocus();
  return false;
}

std::string TZorUct::Vytvor() {
  gauge_->setValue(0);
  std::string transfer;
  {
    // The inner block ends the progress strip before the table browser opens below.
    ProgressScope progress;
    transfer = BuildTransferFile();
    // The gauge has no steps in between: it jumps from 0 to 100 on success and stays at 0 when no
    // file was made.
    if (!transfer.empty()) gauge_->setValue(100);
  }
  if (transfer.empty()) return "";
  ShowTransferFile();
  gauge_->setValue(0);
  return transfer;
}

bool TZorUct::Disketa() {
  // The namespace must be spelled out: a plain Disketa() here would find this method and call
  // itself without end.
  return zorw::Disketa();
}

bool TZorUct::Kopirovat() {
  const std::string transfer = TransferFileName();
  if (!FileFound(transfer)) return false;
  const std::string mask = TransferCopyMask();
  // The mask serves as both text and pattern: a mask M becomes the Qt filter "M (M)".
  QFileDialog dialog(this, QString(), QString::fromStdString(HostPath(TransferDir()).value_or("")),
                     Qs(mask + " (" + mask + ")"));
  dialog.setObjectName(QStringLiteral("KopirovatDialog"));
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  // Qt does not ask before an existing file is chosen; the name goes straight on to the engine's
  // copy.
  dialog.setOption(QFileDialog::DontConfirmOverwrite);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  // A name typed without an extension gets this one: "prevod" comes back as "prevod.Cds".
  dialog.setDefaultSuffix(QStringLiteral("Cds"));
  dialog.selectFile(QString::fromStdString(HostPath(transfer).value_or(transfer)));
  if (ExecModal(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return false;
  const std::string host = dialog.selectedFiles().front().toStdString();
  // A file inside the drive map is named as the program names its files; any other stays a host path.
  return zorw::Kopirovat(SystemPathOf(host).value_or(host));
}

bool TZorUct::eventFilter(QObject* watched, QEvent* event) {
  // Leaving the edit for another control checks it; the focus lost to the message box itself does not.
  if (watched == month_ && event->type() == QEvent::FocusOut && !checking_) {
    const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
    // Switching to another window or opening a popup such as the edit's context menu is not
    // leaving the field. Moving on with Tab or the mouse has a different reason and is checked.
    if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
      // CheckMonth opens a message box and sets the focus again, which can bring further focus
      // events before it returns. The flag keeps those from starting a second check.
      checking_ = true;
      Guarded([this] { CheckMonth(); });
      checking_ = false;
    }
  }
  // The event is passed on even after a check, so the edit still does its own handling of the lost
  // focus.
  return QDialog::eventFilter(watched, event);
}

}  // namespace zorw
