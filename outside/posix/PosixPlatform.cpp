#include "outside/posix/PosixPlatform.h"

namespace zv {

PosixPlatform::PosixPlatform(UserInterface& ui, Console& console, PosixProcessesOptions processes,
                             std::string programPath)
    : files_(std::move(programPath)),
      processes_(console, std::move(processes)),
      dde_(
          [this](const std::string& program) {
              // Shell open reads a command line: a path with a blank must arrive quoted, and one
              // from a file association already is.
              const std::string commandLine =
                  program.starts_with('"') ? program : quotePath(PathStyle::Posix, program);
              if (!processes_.isOwnProgram(commandLine)) {
                  return false;
              }
              processes_.shellOpen(commandLine, "", "", false);
              return true;
          },
          ddeRuntimeDirectory(), {}, [&ui] { ui.handlePendingMessages(); }),
      platform_{files_, processes_, registry_, dde_, host_, ui, clock_} {}

}  // namespace zv
