// The hints of the windows: shown 100 ms after the pointer rests on a control, for 5000 ms.
#pragma once

#include <QProxyStyle>

namespace zorw {

class HintStyle : public QProxyStyle {
 public:
  int styleHint(StyleHint hint, const QStyleOption* option = nullptr, const QWidget* widget = nullptr,
                QStyleHintReturn* data = nullptr) const override;
};

}  // namespace zorw
