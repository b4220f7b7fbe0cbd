#include "outside/posix/PosixPlatform.h"

namespace zv {

PosixPlatform::PosixPlatform(UserInterface& ui, Console& console, PosixProcessesOptions processes)
    : processes_(console, std::move(processes)),
      dde_([this](const std::string& program) { processes_.shellOpen(program, "", "", false); }),
      platform_{files_, processes_, registry_, dde_, host_, ui, clock_} {}

}  // namespace zv
