// GatewaySetupTool as a process on the offscreen platform: it opens the named
// file, or the one beside the program, and ends cleanly when its window is
// closed (SIGTERM closes it as the close box does). A file that does not load
// leaves a message box open, so the process would not end.

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include "tests/config_editor/editor_test_support.h"

namespace kavet::testing {

namespace {

void RunAndClose(const QString& program, const QStringList& arguments) {
  QProcess process;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert("QT_QPA_PLATFORM", "offscreen");
  process.setProcessEnvironment(environment);
  process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  process.start(program, arguments);
  QVERIFY(process.waitForStarted(10000));
  // Still running once the window had time to load the file.
  QVERIFY(!process.waitForFinished(1000));
  process.terminate();
  const bool finished = process.waitForFinished(15000);
  if (!finished) process.kill();
  QVERIFY2(finished, "the program did not end after its window was closed");
  QCOMPARE(process.exitStatus(), QProcess::NormalExit);
  QCOMPARE(process.exitCode(), 0);
}

}  // namespace

class TGatewaySetupToolTest : public QObject {
  Q_OBJECT

 private slots:
  void opensTheNamedFileAndEndsWhenClosed();
  void opensTheFileBesideTheProgram();
};

void TGatewaySetupToolTest::opensTheNamedFileAndEndsWhenClosed() {
  RunAndClose(KAVET_GATEWAY_SETUP_TOOL, {DemoConfigFile()});
}

void TGatewaySetupToolTest::opensTheFileBesideTheProgram() {
  QTemporaryDir folder;
  const QString program = folder.filePath("GatewaySetupTool");
  QVERIFY(QFile::copy(KAVET_GATEWAY_SETUP_TOOL, program));
  QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  CopyDemoConfig(folder);
  RunAndClose(program, {});
}

int RunGatewaySetupToolTests(int argc, char** argv) {
  TGatewaySetupToolTest test;
  return QTest::qExec(&test, argc, argv);
}

}  // namespace kavet::testing

#include "gateway_setup_tool_test.moc"
