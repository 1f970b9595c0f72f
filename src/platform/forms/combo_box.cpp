/*
 * Wraps a QComboBox and keeps changes made by code apart from the operator's choices. Code changes
 * the widget with its signals blocked, and setListIndex() then calls onClick itself; the
 * operator's choices arrive through the activated signal and reach onClick by way of
 * runEventHandler(). In list style setText() ends in setListIndex(), while in combo style the edit
 * text lives apart from the selected index.
 */
#include "platform/forms/combo_box.h"

#include "base/runtime_error.h"
#include "platform/forms/event_errors.h"

#include <QComboBox>
#include <QLineEdit>
#include <QSignalBlocker>

ComboBox::ComboBox(Style style) : Control(new QComboBox), m_style(style) {
  combo()->setEditable(m_style == Style::DropDownCombo);
  // Without this, Enter in the edit field would add the typed text to the list.
  combo()->setInsertPolicy(QComboBox::NoInsert);
  combo()->setMaxVisibleItems(8);
  // The operator's choice, also of the entry already selected.
  QObject::connect(combo(), &QComboBox::activated, widget(), [this](int) {
    if (onClick) runEventHandler([this] { onClick(); });
  });
}

QComboBox* ComboBox::combo() const { return static_cast<QComboBox*>(widget()); }

void ComboBox::AddItem(const QString& item) {
  const QSignalBlocker block(combo());
  // Adding the first entry can move the index from -1 to 0 and change the edit text, so both are
  // saved first and put back.
  const int index = combo()->currentIndex();
  const QString text = combo()->currentText();
  combo()->addItem(item);
  // Qt selects the first entry of an empty list; the runtime leaves nothing selected.
  if (combo()->currentIndex() != index) combo()->setCurrentIndex(index);
  if (m_style == Style::DropDownCombo) combo()->setEditText(text);
}

void ComboBox::Clear() {
  const QSignalBlocker block(combo());
  combo()->clear();
  if (m_style == Style::DropDownCombo) combo()->clearEditText();
}

int ComboBox::ListCount() const { return combo()->count(); }

QString ComboBox::List(int index) const {
  return index >= 0 && index < combo()->count() ? combo()->itemText(index) : QString();
}

int ComboBox::ListIndex() const {
  if (m_style == Style::DropDownCombo) {
    // The edit text selects an entry only while it is that entry's text.
    const int index = combo()->currentIndex();
    // With the entries "1" and "2", index 1 and the typed text "21", the result is -1.
    return index >= 0 && combo()->itemText(index) == combo()->currentText() ? index : -1;
  }
  return combo()->currentIndex();
}

void ComboBox::setListIndex(int index) {
  // The check comes before any change, so a refused index leaves the selection as it was; -1 is
  // allowed and clears it.
  if (index < -1 || index >= combo()->count()) {
    throw RuntimeError(RuntimeErrors::kInvalidPropertyValue, "Invalid property value");
  }
  {
    const QSignalBlocker block(combo());
    combo()->setCurrentIndex(index);
    if (index < 0 && m_style == Style::DropDownCombo) combo()->clearEditText();
  }
  if (onClick) onClick();
}

QString ComboBox::Text() const { return combo()->currentText(); }

void ComboBox::setText(const QString& text) {
  if (m_style == Style::DropDownCombo) {
    const QSignalBlocker block(combo());
    combo()->setEditText(text);
    return;
  }
  // The exact spelling goes first, so that of two entries differing only in case the right one is
  // found.
  int index = combo()->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
  if (index < 0) index = combo()->findText(text, Qt::MatchFixedString);  // any case
  if (index < 0) {
    throw RuntimeError(RuntimeErrors::kPropertyIsReadOnly, "'Text' property is read-only");
  }
  setListIndex(index);
}
