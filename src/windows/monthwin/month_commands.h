// The month-end and service commands of the main window that need no window of their own, and the
// ones that open one: each is what its menu item runs once the role check passed.
#pragma once

#include <QWidget>
#include <functional>

namespace zorw {

// "Uzaverka" > "Mesicni": the question, then the closing window; `period_changed` after a closing.
void RunUzavMes(QWidget* parent, const std::function<void()>& period_changed);
// "Prevody" > "Ucetnictvi": the transfer window.
void RunUcto(QWidget* parent);
// "Servis" > "Archivace" > "Ulozeni dat": the archiving under "ZorW:  Probiha archivace databasi !",
// then an information box naming the generations made (or saying that none was needed).
void RunArchFile();
// "Obnova dat po havarii": the restore window.
void RunObnovaDat(QWidget* parent);
// "Obnova dat s poslednim ulozenym dokladem" under the progress strip.
void RunObnovaDatPoslDokl();

enum class DosConversion { Balances, Movements, CodeLists };
// The "Dos" menu: one conversion under the progress strip, up to the current period's year.
int RunDosConversion(DosConversion which);

}  // namespace zorw
