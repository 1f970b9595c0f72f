// Test support for the main window: a program folder of its own and recorded message boxes.
#pragma once

#include "app/error_report.h"
#include "app/frm_patn.h"
#include "platform/forms/message_service.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <memory>

// Each test gets an empty program folder and a message service that records every box.
class WindowTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }

  std::unique_ptr<frmPatn> openWindow(const EditionProfile& profile = profiles::VantaroTessel2E) {
    setAppTitle(profile.sAppTitle);
    return std::make_unique<frmPatn>(profile, m_dir.path());
  }

  QString folder() const { return m_dir.path(); }
  QString settingsPath() const { return QDir(m_dir.path()).filePath("CommSett.Dat"); }

  void writeSettings(const QByteArray& bytes) {
    QFile file(settingsPath());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(file.write(bytes), bytes.size());
  }

  QByteArray readSettings() const {
    QFile file(settingsPath());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }

  // Texts of the standard reports that name a procedure of the window.
  std::vector<QString> reportsOf(const QString& procedure) const {
    std::vector<QString> texts;
    const QString where = QStringLiteral(".frmPatn.") + procedure + QStringLiteral(" at line ");
    for (const MessageRequest& box : messages.shown)
      if (box.text.contains(where)) texts.push_back(box.text);
    return texts;
  }

  ScriptedMessages messages;

 private:
  QTemporaryDir m_dir;
};
