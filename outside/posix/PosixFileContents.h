// Reading a whole file into memory that is mapped in one go: on a virtual machine each first
// touch of a fresh page is a costly fault, so a large document's buffer is populated by one system
// call instead of thousands of faults. And reading a file in pieces, never held whole.
#pragma once

#include <memory>
#include <string>

#include "outside/Platform.h"

namespace zv::posix {

// The file's bytes; nullptr when the file is not a regular file of known size (the caller then
// reads it as a stream). Throws Failure naming the path when it cannot be read.
std::unique_ptr<const FileContents> readMapped(const std::string& path);

// The file, read in pieces as they are asked for; nullptr when it is not a regular file of known
// size (the caller then reads it whole). Throws Failure naming the path when it cannot be opened.
std::unique_ptr<FileReader> openPieceReader(const std::string& path);

}  // namespace zv::posix
