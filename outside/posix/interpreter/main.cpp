// zv-cmd: the command interpreter that the editor starts wherever a command line names `cmd`.
#include "outside/posix/interpreter/Interpreter.h"

int main(int argc, char** argv) {
    return zv::posix::interpreterMain(argc, argv);
}
