// Test support: the operator's paste into a text box, by keyboard or by its context menu.
#pragma once

#include "platform/forms/text_box.h"

#include <gtest/gtest.h>

#include <QAbstractScrollArea>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QMenu>
#include <QTest>

namespace forms_test {

// The operator's paste: Ctrl+V, or Paste of the box's context menu.
enum class PasteBy { Keyboard, ContextMenu };

inline void pasteInto(TextBox& box, const QString& clip, PasteBy by) {
  QGuiApplication::clipboard()->setText(clip);
  if (by == PasteBy::Keyboard) {
    QTest::keyClick(box.widget(), Qt::Key_V, Qt::ControlModifier);
    return;
  }
  auto* scrolled = qobject_cast<QAbstractScrollArea*>(box.widget());
  QWidget* target = scrolled ? scrolled->viewport() : box.widget();
  QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(2, 2),
                          target->mapToGlobal(QPoint(2, 2)));
  QApplication::sendEvent(target, &event);
  auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
  ASSERT_TRUE(menu);
  QAction* paste = nullptr;
  for (QAction* action : menu->actions()) {
    if (action->text().startsWith(QStringLiteral("&Paste"))) paste = action;
  }
  ASSERT_TRUE(paste);
  ASSERT_TRUE(paste->isEnabled());
  paste->trigger();
  menu->close();
}

}  // namespace forms_test
