/*
 * Replaces only the two delays of tool tips, in milliseconds; other style hints go to the base
 * style.
 */
#include "shell/internal/hint_style.h"

namespace zorw {

int HintStyle::styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                         QStyleHintReturn* data) const {
  if (hint == SH_ToolTip_WakeUpDelay) return 100;
  if (hint == SH_ToolTip_FallAsleepDelay) return 5000;
  return QProxyStyle::styleHint(hint, option, widget, data);
}

}  // namespace zorw
