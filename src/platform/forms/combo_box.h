// ComboBox: a drop-down list with the runtime's selection semantics.
#pragma once

#include "platform/forms/control.h"

class QComboBox;

// A drop-down list. Setting ListIndex from code fires onClick, also for the index already
// selected. In list style (entries only) setting Text selects the matching entry and fires onClick;
// a text the list lacks raises RuntimeError 383 and leaves the selection as it was.
class ComboBox : public Control {
 public:
  enum class Style { DropDownCombo, DropDownList };
  explicit ComboBox(Style style = Style::DropDownList);
  Style style() const { return m_style; }

  void AddItem(const QString& item);
  void Clear();
  int ListCount() const;
  QString List(int index) const;
  int ListIndex() const;  // -1 = nothing selected
  void setListIndex(int index);
  QString Text() const;
  void setText(const QString& text);

  std::function<void()> onClick;

 private:
  QComboBox* combo() const;
  Style m_style;
};
