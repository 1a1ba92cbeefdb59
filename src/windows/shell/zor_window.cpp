/*
 * Builds the main window from the command table and drives its life from Qt events. Menu items and
 * tool buttons start disabled under a handler name; SetCommand stores an action for that name and
 * enables them, and a click goes through RunCommand, which checks the roles first. The first show
 * event fills the labels, then a queued FormActivate runs the start sequence with hooks back into
 * this window. The menus and buttons must exist before commands are wired, because SetCommand
 * enables just the actions it finds at that moment.
 */
#include "shell/zor_window.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QShortcut>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

#include "access/login.h"
#include "common/data_disk.h"
#include "common/messages.h"
#include "common/text_helpers.h"
#include "config/local_paths.h"
#include "config/organisation.h"
#include "dialogs/dialogs.h"
#include "dialogs/window_commands.h"
#include "platform/drives.h"
#include "qtbase/qt_port.h"
#include "reports/print_settings.h"
#include "shell/internal/menu_mnemonics.h"
#include "shell/internal/tool_glyphs.h"
#include "shell/login_dialog.h"
#include "shell/rights_editor.h"

namespace zorw {
namespace {

// CheckRights without its message: editing is allowed or the command opens for viewing.
bool HoldsRole(const std::vector<std::string>& roles) {
  // Rights are one string with a bar on both sides of each role name. A general administrator or
  // the role Admin passes whatever roles are asked for.
  const LoginIdentity& identity = CurrentIdentity();
  if (identity.general_admin || identity.rights.find("|Admin|") != std::string::npos) return true;
  return std::any_of(roles.begin(), roles.end(), [&identity](const std::string& role) {
    // The bars make this a whole-name match: role "Ab" is found in "|Ab|Cd|" but not in "|Abc|".
    // An empty role is skipped, as it would search for "||".
    return !role.empty() && identity.rights.find("|" + role + "|") != std::string::npos;
  });
}

// Outer size including the frame; the constructor subtracts the frame's share for the client area.
constexpr int kWindowWidth = 640;
constexpr int kWindowHeight = 539;
// The caption spreads name, version and date across the title bar.
const std::string kCaption =
    "ZorW" + std::string(24, ' ') + "Verze 1.1" + std::string(24, ' ') + "01.02.2012";

// Sizes are in pixels, not points, so that the text fits the fixed window at any screen resolution
// setting.
QFont Face(const char* family, int pixels, bool bold) {
  QFont font(QString::fromLatin1(family));
  font.setPixelSize(pixels);
  font.setBold(bold);
  return font;
}

// The picture behind the organisation when the data disk has no Zor.Jpg of its own.
QPixmap DefaultBackground() {
  // As wide as the client area (640 - 8); the label stretches it to the panel's real size.
  QPixmap pixmap(632, 440);
  QPainter painter(&pixmap);
  QLinearGradient gradient(0, 0, 0, pixmap.height());
  gradient.setColorAt(0.0, QColor(0x9d, 0xc3, 0xd8));
  gradient.setColorAt(0.55, QColor(0x4a, 0x7f, 0x9e));
  gradient.setColorAt(1.0, QColor(0x1d, 0x3c, 0x55));
  painter.fillRect(pixmap.rect(), gradient);
  return pixmap;
}

}  // namespace

// The flags name the wanted title-bar buttons one by one and leave out maximize, since the size is
// fixed. The checks come before any widget is built, so a failed one ends the program with no
// half-made window.
TZor::TZor(const QStringList& arguments, QWidget* parent)
    : QMainWindow(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                              Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint |
                              Qt::CustomizeWindowHint) {
  setObjectName(QStringLiteral("Zor"));
  // The system date must be a valid day.month.year: TodayText ends the program on a wrong format, the
  // calendar check shows "{date}\r\rChybne uvedene Datum !" itself.
  if (!CheckSystemDate()) EndProgram();
  // EndProgram leaves by exception, so the call of first() below always has an element to read.
  if (arguments.isEmpty()) {
    InfoBox("Nedostatecny pocet parametru", "ZorW");
    EndProgram();
  }
  root_ = ResolveDataDisk(Cp(arguments.first()));
  SetDataRoot(root_);
  program_dir_ = ProgramDir();

  std::string caption = kCaption;
  if (ScreenDpi() >= 96) caption = RemoveSpaceRuns(caption, 10);
  setWindowTitle(Qs(caption));
  // Client area of 632 by 505.
  setFixedSize(kWindowWidth - 8, kWindowHeight - 34);
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    const QRect area = screen->geometry();
    // Centres the outer size on the full screen, task bar included. On 1920 by 1080 this gives x =
    // 640 + 1 = 641 and y = 270 + 1 = 271.
    move(area.x() + (area.width() - kWindowWidth) / 2 + 1,
         area.y() + (area.height() - kWindowHeight) / 2 + 1);
  }
  // From here on Permitted and RunCommand look at the roles; while this is false, commands run
  // unchecked.
  rights_checks_ = true;
  start_pending_ = true;

  // The panels come first: the tool bar is laid out in panel1_, and label_w_ is created with
  // panel2_.
  BuildPanels();
  BuildMenus();
  BuildToolBar();
  label_w_->setText(QStringLiteral("WIN 32"));

  // The dialogs are children of this window, so Qt deletes them with it.
  login_ = new THesloG(this);
  rights_editor_ = new THesloP(this);
  CreateSharedDialogs(this);
  WireBuiltInCommands();

  // Both keys bypass RunCommand and the command table, so no gate applies here; the rights editor
  // does its own check when it opens.
  auto* rights_key = new QShortcut(QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_A), this);
  connect(rights_key, &QShortcut::activated, this, [this] { Guarded([this] { OpenRightsEditor(); }); });
  auto* login_key = new QShortcut(QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_H), this);
  connect(login_key, &QShortcut::activated, this, [this] { Guarded([this] { LoginAgain(); }); });
}

TZor::~TZor() = default;

void TZor::BuildPanels() {
  auto* central = new QWidget(this);
  auto* column = new QVBoxLayout(central);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);

  panel1_ = new QWidget(central);
  panel1_->setObjectName(QStringLiteral("Panel1"));
  panel1_->setFixedHeight(30);
  column->addWidget(panel1_);

  panel2_ = new QLabel(Qs("Rurozudo dudorovur"), central);
  panel2_->setObjectName(QStringLiteral("Panel2"));
  panel2_->setFixedHeight(30);
  panel2_->setFont(Face("Tahoma", 19, true));
  panel2_->setAlignment(Qt::AlignCenter);
  // The selector limits the style to this label. Without it label_w_, a child label, would inherit
  // the colour and border.
  panel2_->setStyleSheet(QStringLiteral("QLabel#Panel2 { color: green; border: 1px solid #a0a0a0; }"));
  label_w_ = new QLabel(panel2_);
  label_w_->setObjectName(QStringLiteral("LabelW"));
  label_w_->setFont(Face("Small Fonts", 9, false));
  // Placed by hand because panel2_ has no layout.
  label_w_->setGeometry(6, 8, 60, 14);
  column->addWidget(panel2_);

  panel3_ = new QWidget(central);
  panel3_->setObjectName(QStringLiteral("Panel3"));
  // Picture, organisation lines and period all go into cell 0,0, so they overlap instead of
  // standing side by side.
  auto* grid = new QGridLayout(panel3_);
  grid->setContentsMargins(0, 0, 0, 0);
  image1_ = new QLabel(panel3_);
  image1_->setObjectName(QStringLiteral("Image1"));
  image1_->setScaledContents(true);
  // Ignored stops the picture's own size from pushing the layout; together with scaled contents it
  // fills whatever room the panel has.
  image1_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
  image1_->setPixmap(DefaultBackground());
  grid->addWidget(image1_, 0, 0);

  auto* organisation = new QWidget(panel3_);
  auto* lines = new QVBoxLayout(organisation);
  lines->setContentsMargins(24, 24, 24, 24);
  lines->setSpacing(8);
  const QFont organisation_font = Face("Lucida Console", 16, true);
  // The loop goes over the addresses of the members, so each new label lands in its own field.
  for (QLabel** label : {&label1_, &label2_, &label3_}) {
    *label = new QLabel(organisation);
    (*label)->setFont(organisation_font);
    (*label)->setStyleSheet(QStringLiteral("color: navy;"));
    lines->addWidget(*label);
  }
  label1_->setObjectName(QStringLiteral("Label1"));
  label2_->setObjectName(QStringLiteral("Label2"));
  label3_->setObjectName(QStringLiteral("Label3"));
  grid->addWidget(organisation, 0, 0, Qt::AlignTop | Qt::AlignLeft);

  label5_ = new QLabel(panel3_);
  label5_->setObjectName(QStringLiteral("Label5"));
  label5_->setFont(Face("Elephant", 32, true));
  label5_->setStyleSheet(QStringLiteral("color: white; margin: 0 16px 12px 0;"));
  grid->addWidget(label5_, 0, 0, Qt::AlignBottom | Qt::AlignRight);
  // Keeps both texts above the picture that shares their cell.
  organisation->raise();
  label5_->raise();
  // The one row with a stretch factor: it takes all the height left by the two 30-pixel panels.
  column->addWidget(panel3_, 1);

  setCentralWidget(central);
}

void TZor::BuildMenus() {
  QMenuBar* bar = menuBar();
  for (const std::string& title : MenuBarTitles()) {
    QMenu* menu = bar->addMenu(Qs(title));
    menu->setObjectName(QString::fromStdString("Menu" + title));
    menus_[title] = menu;
  }
  // Throws std::out_of_range unless the bar titles contain "Dos". The pointer is kept so that the
  // start sequence can show or hide this menu.
  dos_menu_ = menus_.at("Dos");
  for (const CommandSpec& spec : CommandTable()) {
    if (spec.button) continue;
    // Walk the path, creating the submenus on first use.
    std::string path;
    // Still null at the first level, so every path must begin with a title of the menu bar, which
    // the loop above has already entered in menus_.
    QMenu* menu = nullptr;
    size_t start = 0;
    // For "Dos|X" the first pass finds the bar at 3 and looks up "Dos"; the second starts at 4,
    // finds no bar, creates "X" under the key "Dos|X" and stops.
    while (start <= spec.menu.size()) {
      const size_t bar_at = spec.menu.find('|', start);
      const std::string level =
          spec.menu.substr(start, bar_at == std::string::npos ? std::string::npos : bar_at - start);
      // The whole path is the key, so equal captions under different menus stay separate menus.
      path = path.empty() ? level : path + "|" + level;
      auto found = menus_.find(path);
      if (found == menus_.end()) {
        QMenu* sub = menu->addMenu(Qs(level));
        sub->setObjectName(QString::fromStdString("Menu" + path));
        found = menus_.emplace(path, sub).first;
      }
      menu = found->second;
      if (bar_at == std::string::npos) break;
      start = bar_at + 1;
    }
    QAction* action = menu->addAction(Qs(spec.caption));
    action->setObjectName(QString::fromStdString(spec.handler));
    // An item with a handler stays grey until SetCommand wires it. One handler may have several
    // items and buttons, hence the list. An item without a handler stays enabled but triggers
    // nothing.
    if (!spec.handler.empty()) {
      action->setEnabled(false);
      actions_[spec.handler].push_back(action);
      connect(action, &QAction::triggered, this,
              [this, handler = spec.handler] { Guarded([&] { RunCommand(handler); }); });
    }
  }
  AssignMnemonics(bar, {dos_menu_->menuAction()});
}

void TZor::BuildToolBar() {
  auto* row = new QHBoxLayout(panel1_);
  row->setContentsMargins(4, 2, 4, 2);
  row->setSpacing(2);
  bool stretched = false;
  for (const CommandSpec& spec : CommandTable()) {
    if (!spec.button) continue;
    // One stretch before the first right-side button pushes it and everything after it to the
    // right edge, so the table must list those buttons last.
    if (spec.right_side && !stretched) {
      row->addStretch(1);
      stretched = true;
    }
    auto* button = new QToolButton(panel1_);
    button->setAutoRaise(true);
    button->setFixedSize(26, 26);
    // The action belongs to its button and is deleted with it.
    auto* action = new QAction(ToolGlyph(spec.handler), Qs(spec.caption), button);
    action->setToolTip(Qs(spec.caption));
    button->setDefaultAction(action);
    button->setToolTipDuration(5000);
    if (!spec.handler.empty()) {
      action->setObjectName(QString::fromStdString("Button" + spec.handler));
      action->setEnabled(false);
      actions_[spec.handler].push_back(action);
      connect(action, &QAction::triggered, this,
              [this, handler = spec.handler] { Guarded([&] { RunCommand(handler); }); });
    } else {
      // A button without a handler is neither disabled nor connected.
      action->setObjectName(QStringLiteral("ButtonNapoveda"));
    }
    row->addWidget(button);
  }
}

void TZor::WireBuiltInCommands() {
  // Goes through closeEvent, so the close question is asked here too.
  SetCommand("ProgClose", [this] { close(); });
  SetCommand("Datum", [] { SharedDialogs().kalendar->ShowFree(); });
  SetCommand("Cas", [] { SharedDialogs().hodiny->ShowClock(); });
  // Once the text window returns, the file is read again and the organisation lines follow it; the
  // period label is left alone.
  SetCommand("DefInic", [this] {
    SharedDialogs().ve_text->Run(InitFilePath());
    ReadInitFile();
    ShowOrganisation(CurrentLabels());
  });
  SetCommand("DefDokl", [this] { EditDefinitionText("\\QZorW\\DefSoub\\Dokl.Def"); });
  SetCommand("DefDoklP", [this] { EditDefinitionText("\\QZorW\\DefSoub\\DoklP.Def"); });
  SetCommand("DefDoklZ", [this] { EditDefinitionText("\\QZorW\\DefSoub\\DoklZ.Def"); });
  SetCommand("DefInvP", [this] { EditDefinitionText("\\QZorW\\DefSoub\\InvP.Def"); });
  SetCommand("DefInvR", [this] { EditDefinitionText("\\QZorW\\DefSoub\\InvR.Def"); });
  SetCommand("DefInvZ", [this] { EditDefinitionText("\\QZorW\\DefSoub\\InvZ.Def"); });
  // The four Edit handlers pass the data directory as a parameter, the two below do not; ProhlObr
  // is the one that asks to wait.
  SetCommand("EditAt", [this] { StartOutsideProgram("Notar.Exe", true, false); });
  SetCommand("EditRt", [this] { StartOutsideProgram("Lyrad.Exe", true, false); });
  SetCommand("EditRv", [this] { StartOutsideProgram("Quirv.Exe", true, false); });
  SetCommand("EditIm", [this] { StartOutsideProgram("Pictor.Exe", true, false); });
  SetCommand("ProhlObr", [this] { StartOutsideProgram("Optik.Exe", false, true); });
  SetCommand("PrehrMedii", [this] { StartOutsideProgram("Sonar.Exe", false, false); });
}

// A second call for the same handler replaces the earlier action. A name without menu item or
// button is stored as well and can be run through RunCommand.
void TZor::SetCommand(const std::string& handler, std::function<void()> action) {
  commands_[handler] = std::move(action);
  for (QAction* a : ActionsOf(handler)) a->setEnabled(true);
}

void TZor::WireRegisteredCommands() {
  // What a registered command may use of the main window.
  class Host : public CommandHost {
   public:
    explicit Host(TZor& zor) : zor_(zor) {}
    QWidget* window() override { return &zor_; }
    void RefreshLabels() override { zor_.RefreshLabels(); }
    bool edit_permitted() const override { return zor_.edit_permitted(); }
    const std::string& program_dir() const override { return zor_.program_dir(); }

   private:
    TZor& zor_;
  };
  for (const auto& [handler, action] : WindowCommands()) {
    // The lambda keeps its own copy of the action, independent of the loop variable.
    SetCommand(handler, [this, run = action] {
      // The host lives on the stack for this one run, so an action must not keep a reference to it
      // after returning.
      Host host(*this);
      run(host);
    });
  }
}

std::vector<QAction*> TZor::ActionsOf(const std::string& handler) const {
  const auto found = actions_.find(handler);
  return found == actions_.end() ? std::vector<QAction*>{} : found->second;
}

// Submenus are found by their full path, such as "Dos|X"; an unknown one gives null.
QMenu* TZor::MenuOf(const std::string& title) const {
  const auto found = menus_.find(title);
  return found == menus_.end() ? nullptr : found->second;
}

bool TZor::Permitted(const CommandSpec& spec) {
  if (!rights_checks_) return true;
  switch (spec.gate) {
    case Gate::Rights:
      return RightsAmong(spec.roles);
    case Gate::Status:
      return StatusAmong(spec.roles);
    case Gate::None:
    case Gate::AdminMenu:
    case Gate::EditOrView:
      // These gates never refuse a command here; EditOrView is settled in RunCommand, where it
      // decides between editing and viewing.
      break;
  }
  return true;
}

bool TZor::RunCommand(const std::string& handler) {
  const auto command = commands_.find(handler);
  if (command == commands_.end()) return false;
  // Reset on each run, so that a view-only command does not leave its restriction to the next one.
  edit_permitted_ = true;
  for (const CommandSpec& spec : CommandTable()) {
    // The first table row with this handler decides, so a menu item and a button sharing a handler
    // follow the gate and roles of whichever row comes first.
    if (spec.handler == handler) {
      if (!Permitted(spec)) return false;
      // Missing roles do not stop the command: the action still runs and reads edit_permitted() to
      // open for viewing.
      if (spec.gate == Gate::EditOrView && rights_checks_) edit_permitted_ = HoldsRole(spec.roles);
      break;
    }
  }
  command->second();
  return true;
}

void TZor::StartOutsideProgram(const std::string& exe, bool with_root, bool wait) {
  // With root_ "X:" the parameter is "X:\QZorW"; without with_root it is empty.
  RunProgram(JoinPath(program_dir_, exe), with_root ? root_ + "\\QZorW" : std::string(), wait);
}

void TZor::EditDefinitionText(const std::string& tail) {
  SharedDialogs().ve_text->Run(SharedPath(tail));
}

// Kept apart from ShowLabels so that the organisation can be refreshed without touching the
// period.
void TZor::ShowOrganisation(const MainLabels& labels) {
  label1_->setText(Qs(labels.company));
  label2_->setText(Qs(labels.administration));
  label3_->setText(Qs(labels.centre));
}

void TZor::RefreshLabels() {
  ShowLabels(CurrentLabels());
}

void TZor::ShowLabels(const MainLabels& labels) {
  ShowOrganisation(labels);
  label5_->setText(Qs(labels.period));
}

void TZor::FormShow() {
  ShowLabels(sequence_.Show());
  // A workstation without print page settings gets the usual ones now, without a word: otherwise
  // the first code list or report of the day greets the clerk with a missing file and a request to
  // correct settings nobody has chosen yet.
  if (!FileExistsQuiet(kNumRowFontFile)) NumRowFont::Put();
  // Set from the window's place at this moment: at 641, 271 the dialog goes to 1031, 401. It does
  // not follow later moves.
  SharedDialogs().obd->SetPosition(x() + 390, y() + 130);
  // Leaves no control of the window with the keyboard focus at the start.
  if (QWidget* focus = focusWidget()) focus->clearFocus();
}

void TZor::FormActivate() {
  // A dialog opened by the sequence can bring a new activation of this window while it still runs;
  // activating_ turns that away, and pending() turns away calls after the sequence is done.
  if (activating_ || !sequence_.pending()) return;
  activating_ = true;
  // The destructor clears the flag even when the sequence leaves by an exception.
  struct Reset {
    bool& flag;
    ~Reset() { flag = false; }
  } reset{activating_};
  // The sequence reaches the window and its dialogs just through these functions.
  ActivationHooks hooks;
  hooks.login = [this] { login_->Run(); };
  hooks.dos_menu = [this](bool visible) { dos_menu_->menuAction()->setVisible(visible); };
  hooks.background = [this](const std::string& jpg) { LoadBackground(jpg); };
  hooks.show_caption = [](const std::string& text) { SharedDialogs().inf_cap->ShowCaption(text); };
  hooks.close_caption = [] { SharedDialogs().inf_cap->CloseCaption(); };
  sequence_.Activate(hooks);
  start_pending_ = sequence_.pending();
}

bool TZor::FormCloseQuery() {
  return sequence_.CloseQuery();
}

void TZor::LoadBackground(const std::string& jpg_path) {
  const auto host = HostPath(jpg_path);
  QPixmap picture;
  // A path that cannot be mapped or a picture that does not load leaves the present background in
  // place.
  if (host && picture.load(QString::fromStdString(*host))) image1_->setPixmap(picture);
}

void TZor::LoginAgain() {
  login_->Run();
}

void TZor::OpenRightsEditor() {
  rights_editor_->Run();
}

void TZor::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  // Show events can come again, for instance after the window was hidden; the start steps belong
  // to the first one.
  if (shown_once_) return;
  shown_once_ = true;
  Guarded([this] { FormShow(); });
  // Without a window manager the window may never be activated; the sequence runs once either way.
  QTimer::singleShot(0, this, [this] { Guarded([this] { FormActivate(); }); });
}

void TZor::changeEvent(QEvent* event) {
  QMainWindow::changeEvent(event);
  // This event also comes when the window loses activity, hence isActiveWindow(). shown_once_
  // keeps the sequence from starting before the first show.
  if (event->type() == QEvent::ActivationChange && isActiveWindow() && shown_once_) {
    // The zero timer lets Qt finish the current event first. If the timer of showEvent fires as
    // well, FormActivate ignores the later call.
    QTimer::singleShot(0, this, [this] { Guarded([this] { FormActivate(); }); });
  }
}

void TZor::closeEvent(QCloseEvent* event) {
  // Stays false unless the query returns true, so a query that is cut short does not close the
  // window.
  bool may_close = false;
  Guarded([&] { may_close = FormCloseQuery(); });
  if (may_close) {
    event->accept();
    // Windows shown without blocking (calendar, clock, calculator) end with the main window.
    QCoreApplication::quit();
  } else {
    event->ignore();
  }
}

}  // namespace zorw
