/*
 * Picks the QColor to paint for a colour number. Plain values are converted directly, and system
 * colours are looked up in the application palette, which is read on each call, so a colour
 * resolved earlier does not follow a later palette change.
 */
#include "platform/forms/system_colors.h"

#include <QGuiApplication>
#include <QPalette>

QColor resolveOleColor(OleColor color) {
  if (!isSystemColor(color)) return toQColor(color);
  const QPalette palette = QGuiApplication::palette();
  // Only the low byte is the index: &H8000000F gives 15 and so the button colour.
  switch (color & 0xFF) {
    case 5:  // window background
      return palette.color(QPalette::Base);
    case 7:  // menu text
    case 9:  // caption text
      return palette.color(QPalette::WindowText);
    case 8:  // window text
      return palette.color(QPalette::Text);
    case 12:  // application workspace
    case 16:  // button shadow
      return palette.color(QPalette::Mid);
    case 13:
      return palette.color(QPalette::Highlight);
    case 14:
      return palette.color(QPalette::HighlightedText);
    case 15:  // button face
      return palette.color(QPalette::Button);
    case 17:  // grey text
      return palette.color(QPalette::Disabled, QPalette::Text);
    case 18:
      return palette.color(QPalette::ButtonText);
    case 20:
      return palette.color(QPalette::Light);
    case 21:
      return palette.color(QPalette::Shadow);
    case 22:
      return palette.color(QPalette::Midlight);
    case 23:
      return palette.color(QPalette::ToolTipText);
    case 24:
      return palette.color(QPalette::ToolTipBase);
    // Indexes without a case of their own get the window colour, so there is a result for any
    // number.
    default:
      return palette.color(QPalette::Window);
  }
}
