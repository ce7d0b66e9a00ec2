// GatewaySetupTool [FILE]: opens FILE in the configuration editor's window,
// else "RestServerConfig.xml" in the program's folder. SIGTERM and SIGINT
// close the window as its close box does (with the save question when
// something was edited).

#include <unistd.h>
#include <csignal>

#include <QApplication>
#include <QSocketNotifier>
#include <QTimer>

#include "config_editor/dialogs/qt_editor_dialogs.h"
#include "config_editor/main_form/main_form.h"
#include "core/config/rest_server_configuration.h"
#include "core/shared/module_paths.h"
#include "core/shared/shared_dates.h"

namespace {

int close_pipe[2] = {-1, -1};

void RequestClose(int) {
  const char byte = 1;
  [[maybe_unused]] const ssize_t written = write(close_pipe[1], &byte, 1);
}

void InstallCloseSignals() {
  if (pipe(close_pipe) != 0) return;
  struct sigaction action {};
  action.sa_handler = RequestClose;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  sigaction(SIGTERM, &action, nullptr);
  sigaction(SIGINT, &action, nullptr);
}

}  // namespace

int main(int argc, char* argv[]) {
  kavet::InitModulePaths();
  kavet::InitProcessDateFormat();
  InstallCloseSignals();
  QApplication application(argc, argv);

  const QStringList arguments = QApplication::arguments();
  std::string config_file =
      arguments.size() > 1 ? arguments.at(1).toStdString() : kavet::TfrmMain::DefaultConfigFile();
  kavet::TQtEditorDialogs dialogs;
  kavet::TfrmMain window(dialogs, kavet::GetRestServerConfiguration(), std::move(config_file));

  QSocketNotifier close_requests(close_pipe[0], QSocketNotifier::Read);
  QObject::connect(&close_requests, &QSocketNotifier::activated, &window, [&window] {
    char byte;
    [[maybe_unused]] const ssize_t got = read(close_pipe[0], &byte, 1);
    window.close();
  });
  // Shown from the event loop: the messages of the first load are then
  // modal boxes of a running application.
  QTimer::singleShot(0, &window, [&window] { window.show(); });
  return QApplication::exec();
}
