// The Alt letters of the main menu: each action of the menu bar and of every menu below it gets a
// letter ("&") that no other action of the same menu has, so Alt+letter opens a menu and a letter
// chooses an item. The first letter of a word of the caption is taken where it is free, else any
// other letter of it; the caption's text stays as it was.
#pragma once

#include <QList>

class QAction;
class QMenuBar;

namespace zorw {

// Marks the bar's actions and, in turn, those of each menu below. The actions in `last` choose their
// letters after all others of the bar (a menu not every user sees yields to the ones they all see).
void AssignMnemonics(QMenuBar* bar, const QList<QAction*>& last);

}  // namespace zorw
