#pragma once
// The systemd unit of the gateway: --install writes it and --uninstall
// removes it, each only over a unit that --install wrote (it carries a
// marker line), so an administrator's own unit of that name is never
// replaced (unless asked to) or deleted.

#include <cstddef>
#include <string>

namespace kavet {

struct TSystemdUnit {
  static constexpr const char* FileName = "KavetRESTService.service";
  static constexpr const char* Marker = "# Written by WebGatewayService --install.";
  // Where units go unless the setting says otherwise.
  static constexpr const char* DefaultDirectory = "/etc/systemd/system";

  // Seconds systemd waits after SIGTERM before it kills the service: the
  // longest stop grace (60 s) and the 5 s the stop takes after it, with room
  // to spare.
  static constexpr int StopTimeoutSec = 75;

  // Descriptors the service may hold (LimitNOFILE: the soft and the hard
  // limit alike; the HTTP server raises its soft limit to the hard one when
  // it starts): one for each connection the HTTP server keeps open, and room
  // for everything else. 8192.
  static size_t OpenFileLimit();

  // The unit's text: ExecStart runs the program in the foreground on the
  // configuration file (both absolute paths), restarted when it fails but
  // not for a setting it refused (exit status 2: a restart cannot mend it),
  // started once the network is online, killed when a stop takes longer
  // than StopTimeoutSec, held to OpenFileLimit() descriptors. Raises
  // rtl::EArgumentException for a path that cannot stand in a unit file (a
  // line break).
  static std::string UnitText(const std::string& Executable, const std::string& ConfigFile);

  // Writes the unit into Directory and returns its path. Raises
  // rtl::EInOutError when ConfigFile is not an existing file (the unit would
  // fail and restart for ever), when a unit of that name is there that
  // --install did not write (unless Force), or when it cannot be written.
  static std::string Install(const std::string& Directory, const std::string& Executable,
                             const std::string& ConfigFile, bool Force = false);
  // Removes the unit from Directory: true when removed, false when there is
  // none. Raises rtl::EInOutError for a unit that --install did not write or
  // one that cannot be removed.
  static bool Uninstall(const std::string& Directory);

  // The steps that make systemd take up (or drop) the unit.
  static std::string InstallSteps();
  static std::string UninstallSteps();
};

}  // namespace kavet
