// appserver-sim: the application-server simulator as a program. Its command
// line is in tools/appserver-sim/sim_program.h. Prints one line
// "listening on N" (the port it listens on; with --port 0 a free one) when
// it is ready, and runs until SIGTERM or SIGINT.

#include "tools/appserver-sim/sim_program.h"

int main(int argc, char** argv) {
  appserver_sim::TSimArguments args;
  if (!appserver_sim::ParseSimulatorArguments(argc, argv, args)) {
    return 2;
  }
  return appserver_sim::RunSimulatorProgram(
      "appserver-sim", args.Options, [&](appserver_sim::TAppServerSimulator& simulator) {
        simulator.Faults().SetVersionRefusal(args.RefuseVersion);
        simulator.Faults().SetLoginRefusal(args.RefuseLogin);
      });
}
