#include <gmock/gmock.h>

#include <QApplication>
#include <QStandardPaths>

int main(int argc, char* argv[]) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  // Keeps what Qt's file dialog remembers out of the user's own settings.
  QStandardPaths::setTestModeEnabled(true);
  const QApplication application(argc, argv);
  testing::InitGoogleMock(&argc, argv);
  return RUN_ALL_TESTS();
}
