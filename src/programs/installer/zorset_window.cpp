/*
 * Lays out the installer's form and passes the user's choices to ZorSetModel, which holds the
 * paths, the organisation texts and the progress. The first show event loads the model and fills
 * the controls from it. Later a changed drive or directory goes to the model first and the
 * affected controls are then refilled from it. The organisation edits travel the other way only
 * when the install starts.
 */
#include "installer/zorset_window.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QShowEvent>

#include "qtbase/qt_port.h"
#include "qtbase/qt_text.h"
#include "qtbase/window_place.h"

namespace zorw {

namespace {

constexpr int kWidth = 351;
constexpr int kHeight = 504;
// List items keep their full path under this role, because the visible text is only an indented
// label.
constexpr int kPathRole = Qt::UserRole + 1;

QLabel* Label(QWidget* parent, const char* text, int x, int y, int w) {
  auto* label = new QLabel(Qs(text), parent);
  label->setGeometry(x, y, w, 18);
  return label;
}

}  // namespace

TZorSet::TZorSet(const std::string& program_path, QWidget* parent)
    : QWidget(parent), program_path_(program_path) {
  setWindowTitle(Qs("Instalace programu ZorW"));
  setFixedSize(kWidth, kHeight);

  Label(this, "Instalovat z disku:", 12, 8, 200);
  source_drive_ = new QComboBox(this);
  source_drive_->setObjectName(QStringLiteral("SourceDrive"));
  source_drive_->setGeometry(12, 26, 327, 24);
  Label(this, "Instalovat z adresare:", 12, 56, 200);
  directory_edit_ = new QLineEdit(this);
  directory_edit_->setObjectName(QStringLiteral("DirectoryEdit"));
  directory_edit_->setReadOnly(true);
  directory_edit_->setGeometry(12, 74, 327, 24);
  directories_ = new QListWidget(this);
  directories_->setObjectName(QStringLiteral("Directories"));
  directories_->setGeometry(12, 102, 327, 128);

  Label(this, "Instalovat  na disk:", 12, 238, 200);
  target_drive_ = new QComboBox(this);
  target_drive_->setObjectName(QStringLiteral("TargetDrive"));
  target_drive_->setGeometry(12, 256, 150, 24);

  const char* captions[] = {"Zavod:", "Sprava:", "Stredisko:", "Zor:"};
  for (int i = 0; i < 4; ++i) {
    // Rows start at 290, 320, 350 and 380; the last edit ends at 404, above the check box at 412.
    // The 18-pixel labels sit 3 pixels lower to centre on the 24-pixel edits.
    const int y = 290 + i * 30;
    Label(this, captions[i], 12, y + 3, 72);
    edits_[i] = new QLineEdit(this);
    edits_[i]->setGeometry(86, y, 253, 24);
  }
  edits_[0]->setObjectName(QStringLiteral("Company"));
  edits_[1]->setObjectName(QStringLiteral("Administration"));
  edits_[2]->setObjectName(QStringLiteral("Centre"));
  edits_[3]->setObjectName(QStringLiteral("DataDir"));

  shortcut_ = new QCheckBox(Qs("Vytvorit zastupce"), this);
  shortcut_->setObjectName(QStringLiteral("Shortcut"));
  shortcut_->setGeometry(12, 412, 200, 22);
  shortcut_->setChecked(true);
  gauge_ = new QProgressBar(this);
  gauge_->setObjectName(QStringLiteral("Gauge"));
  gauge_->setRange(0, 100);
  gauge_->setGeometry(12, 440, 327, 18);
  install_ = new QPushButton(Qs("Instaluj"), this);
  install_->setObjectName(QStringLiteral("Install"));
  install_->setGeometry(12, 468, 150, 28);
  end_ = new QPushButton(Qs("Konec"), this);
  end_->setObjectName(QStringLiteral("End"));
  end_->setGeometry(189, 468, 150, 28);

  connect(source_drive_, &QComboBox::activated, this, [this](int index) { ChooseSourceDrive(index); });
  connect(directories_, &QListWidget::itemActivated, this, [this](QListWidgetItem* item) {
    Guarded([&] {
      // The path is copied out of the item first, because FillDirectories clears the list and so
      // deletes the item.
      model_.SetSourceDir(Cp(item->data(kPathRole).toString()));
      FillDirectories();
    });
  });
  // Unlike activated, currentIndexChanged also fires when code fills or sets the box, which is why
  // ChooseTarget checks filling_.
  connect(target_drive_, &QComboBox::currentIndexChanged, this, [this](int index) { ChooseTarget(index); });
  connect(install_, &QPushButton::clicked, this, [this] { RunInstall(); });
  connect(end_, &QPushButton::clicked, this, &QWidget::close);
}

void TZorSet::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // A window gets a show event each time it reappears; filling again would throw away the user's
  // choices.
  if (shown_) return;
  shown_ = true;
  Guarded([this] {
    model_.Show(program_path_);
    filling_ = true;
    source_drive_->clear();
    for (const std::string& drive : ZorSetModel::SourceDrives()) source_drive_->addItem(Qs(drive));
    source_drive_->setCurrentIndex(std::max(0, source_drive_->findText(Qs(model_.source_drive()))));
    target_drive_->clear();
    for (char drive : ZorSetModel::MappedDrives()) target_drive_->addItem(Qs(std::string(1, drive) + ":"));
    // findText returns -1 when there is no "c:" entry, and max turns that into the first entry.
    // The match is case-sensitive, so the drive letter must be in lower case.
    target_drive_->setCurrentIndex(std::max(0, target_drive_->findText(QStringLiteral("c:"))));
    filling_ = false;
    gauge_->setValue(model_.progress);
    CentreOnScreen(this);
    FillOrganisation();
    FillDirectories();
    target_drive_->setFocus();
  });
}

// The order of texts must match that of edits_: company, administration, centre, data directory.
// RunInstall relies on the same order when it reads them back.
void TZorSet::FillOrganisation() {
  const InstallOrganisation& org = model_.organisation;
  const std::string* texts[] = {&org.company, &org.administration, &org.centre, &org.data_dir};
  for (int i = 0; i < 4; ++i) edits_[i]->setText(Qs(*texts[i]));
}

void TZorSet::FillDirectories() {
  directories_->clear();
  for (const DirectoryEntry& entry : model_.DirectoryEntries()) {
    // Two spaces per level show the tree in a flat list: an entry of depth 3 is indented by 6.
    // Passing directories_ as the parent adds the item and gives the list its ownership.
    auto* item =
        new QListWidgetItem(QString(entry.depth * 2, QLatin1Char(' ')) + Qs(entry.label), directories_);
    item->setData(kPathRole, Qs(entry.path));
    if (entry.current) directories_->setCurrentItem(item);
  }
  directory_edit_->setText(Qs(model_.shown_dir()));
}

void TZorSet::ChooseSourceDrive(int index) {
  Guarded([&] {
    model_.SetSourceDrive(Cp(source_drive_->itemText(index)));
    FillDirectories();
  });
}

void TZorSet::ChooseTarget(int index) {
  // An index of -1 means the box has no current entry, as after clear(), so there is no drive
  // letter to take.
  if (filling_ || index < 0) return;
  Guarded([&] {
    model_.SetTargetDrive(Cp(target_drive_->itemText(index)).at(0));
    // The edits are rewritten from the model, so texts typed before the target drive was changed
    // are replaced.
    FillOrganisation();
  });
}

void TZorSet::RunInstall() {
  Guarded([this] {
    InstallOrganisation& org = model_.organisation;
    std::string* texts[] = {&org.company, &org.administration, &org.centre, &org.data_dir};
    // Typed texts reach the model only here, so this must come before Install.
    for (int i = 0; i < 4; ++i) *texts[i] = Cp(edits_[i]->text());
    model_.desktop_shortcut = shortcut_->isChecked();
    directory_edit_->setText(Qs(SourceTreeOf(model_.source_dir())));
    model_.Install([this](int p) {
      gauge_->setValue(p);
      // The install runs inside the click handler, so without this the gauge would not repaint
      // until the end. It also delivers other waiting events, clicks included.
      QApplication::processEvents();
    });
    // An ending marked by an event handled during the install is raised here, before the window
    // goes back to its normal display.
    RethrowIfEnding();
    directory_edit_->setText(Qs(model_.shown_dir()));
  });
}

}  // namespace zorw
