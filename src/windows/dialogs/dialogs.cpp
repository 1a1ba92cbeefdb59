#include "dialogs/dialogs.h"

#include <QPointer>

namespace zorw {
namespace {

SharedDialogSet g_set;
QPointer<QWidget> g_owner;

}  // namespace

void CreateSharedDialogs(QWidget* owner) {
  if (g_owner != nullptr) return;
  g_owner = owner;
  g_set.obd = new TObd(owner);
  g_set.obd1 = new TObd1(owner);
  g_set.obd12 = new TObd12(owner);
  g_set.dat1 = new TDat1(owner);
  g_set.vp = new TVp(owner);
  g_set.inf_cap = new TInfCap(owner);
  g_set.info = new TInfo(owner);
  g_set.inf_lab = new TInfLab(owner);
  g_set.inf_memo = new TInfMemo(owner);
  g_set.ent_str = new TEntStr(owner);
  g_set.tex_rad = new TTexRad(owner);
  g_set.ve_text = new TVEText(owner);
  g_set.kalendar = new TKalendar(owner);
  g_set.hodiny = new THodiny(owner);
  g_set.calcul = new TCalcul(owner);
  // The set empties itself when its owner goes, so that no caller reaches a deleted window.
  QObject::connect(owner, &QObject::destroyed, [] { g_set = SharedDialogSet{}; });
}

const SharedDialogSet& SharedDialogs() {
  return g_set;
}

}  // namespace zorw
