// Reading a document into memory that is mapped in one go: on a virtual machine each first
// touch of a fresh page is a costly fault, so a large document's buffer is populated by one system
// call instead of thousands of faults. And reading a file in pieces, never held whole.
#pragma once

#include <memory>
#include <string>

#include "outside/Platform.h"

namespace zv::posix {

// The file's bytes. The file is opened without waiting for a writer or a device, and only a
// regular file of at most kLargestDocumentBytes is read (one that grows beyond that while it is
// read is refused too). Throws Failure naming the path and the reason otherwise.
std::unique_ptr<const FileContents> readDocument(const std::string& path);

// The file, read in pieces as they are asked for; nullptr when its size says nothing (a file of
// the kernel: the caller then reads it whole). Opened and refused as by readDocument.
std::unique_ptr<FileReader> openPieceReader(const std::string& path);

}  // namespace zv::posix
