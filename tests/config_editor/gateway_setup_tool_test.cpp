// GatewaySetupTool as a process on the offscreen platform: it opens the named
// file, or the one beside the program, and ends cleanly when its window is
// closed (SIGTERM closes it as the close box does).

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include "tests/config_editor/editor_test_support.h"

namespace kavet::testing {

namespace {

void Start(QProcess& process, const QString& program, const QStringList& arguments) {
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert("QT_QPA_PLATFORM", "offscreen");
  process.setProcessEnvironment(environment);
  process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  process.start(program, arguments);
  QVERIFY(process.waitForStarted(10000));
  // Still running once the window had time to load the file.
  QVERIFY(!process.waitForFinished(1000));
}

}  // namespace

class TGatewaySetupToolTest : public QObject {
  Q_OBJECT

 private slots:
  void opensTheNamedFileAndEndsWhenClosed();
  void opensTheFileBesideTheProgram();
};

void TGatewaySetupToolTest::opensTheNamedFileAndEndsWhenClosed() {
  QProcess process;
  Start(process, KAVET_GATEWAY_SETUP_TOOL, {DemoConfigFile()});
  process.terminate();
  const bool finished = process.waitForFinished(15000);
  if (!finished) process.kill();
  QVERIFY2(finished, "the program did not end after its window was closed");
  QCOMPARE(process.exitStatus(), QProcess::NormalExit);
  QCOMPARE(process.exitCode(), 0);
}

void TGatewaySetupToolTest::opensTheFileBesideTheProgram() {
  QCOMPARE(QString::fromStdString(TfrmMain::DefaultConfigFile()),
           QCoreApplication::applicationDirPath() + "/RestServerConfig.xml");
  QTemporaryDir folder;
  const QString program = folder.filePath("GatewaySetupTool");
  QVERIFY(QFile::copy(KAVET_GATEWAY_SETUP_TOOL, program));
  QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  // A corrected client mode opens the file as changed, so closing asks
  // whether to save and the program stays; a file that did not load would
  // only have shown its message, and the program would end.
  WriteTextFile(folder, "RestServerConfig.xml",
                Version2Config("<host>h</host>",
                               "<DbConnectionSettings ID=\"1\" name=\"A\"><username/><password/>"
                               "<clientMode>2</clientMode></DbConnectionSettings>"));
  QProcess process;
  Start(process, program, {});
  process.terminate();
  const bool finished = process.waitForFinished(2000);
  process.kill();
  process.waitForFinished(5000);
  QVERIFY2(!finished, "the program ended without asking about the corrected file");
}

int RunGatewaySetupToolTests(int argc, char** argv) {
  TGatewaySetupToolTest test;
  return QTest::qExec(&test, argc, argv);
}

}  // namespace kavet::testing

#include "gateway_setup_tool_test.moc"
