/*
 * Rewrites the captions of the menu bar and, by recursion, of its submenus. AssignIn puts the
 * actions in order of precedence and keeps one set of used letters per menu; Marked then picks a
 * letter for one caption at a time, so earlier actions choose first.
 */
#include "shell/internal/menu_mnemonics.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QSet>
#include <vector>

namespace zorw {

namespace {

// The caption with "&" before its first free letter (word starts first); unchanged when every
// letter is taken.
QString Marked(const QString& caption, QSet<QChar>& used) {
  std::vector<qsizetype> order;
  for (int pass = 0; pass < 2; ++pass) {
    for (qsizetype i = 0; i < caption.size(); ++i) {
      const bool word_start = i == 0 || caption[i - 1] == QLatin1Char(' ');
      if (caption[i].isLetter() && word_start == (pass == 0)) order.push_back(i);
    }
  }
  // With T already used, "Tisk tabulky" fails at both word starts (indexes 0 and 5), then takes
  // index 1 and becomes "T&isk tabulky".
  for (const qsizetype i : order) {
    const QChar letter = caption[i].toUpper();
    if (used.contains(letter)) continue;
    used.insert(letter);
    return caption.left(i) + QLatin1Char('&') + caption.mid(i);
  }
  return caption;
}

void AssignIn(const QList<QAction*>& actions, const QList<QAction*>& last) {
  QList<QAction*> ordered;
  for (QAction* action : actions) {
    if (!last.contains(action)) ordered.push_back(action);
  }
  for (QAction* action : actions) {
    if (last.contains(action)) ordered.push_back(action);
  }
  QSet<QChar> used;
  for (QAction* action : ordered) {
    if (action->isSeparator()) continue;
    action->setText(Marked(action->text(), used));
    if (QMenu* menu = action->menu()) AssignIn(menu->actions(), {});
  }
}

}  // namespace

void AssignMnemonics(QMenuBar* bar, const QList<QAction*>& last) {
  AssignIn(bar->actions(), last);
}

}  // namespace zorw
