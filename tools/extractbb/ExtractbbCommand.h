// The command lines extractbb is given: TeX Live's own, read by getopt's rules (letters may be
// grouped as in -qm, a value may be joined to its letter as in -p2, options may follow the
// files, -- ends the options), and the Windows distribution's "extractbb -p FILE", where a -p
// directly followed by a file name only marks that name and is dropped.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace zv::extractbb {

struct ExtractbbCommand {
    // Handed on to every run, one word each ("-q", "-p", "2", "-B", "cropbox").
    std::vector<std::string> options;
    // The last of -m and -x given, or empty; it only counts with -O, since otherwise both
    // bounding-box files are written.
    std::string format;
    bool toStandardOutput = false;  // -O: the box is printed, no file written
    std::vector<std::string> files;
    // Help, version, a long or unknown option, a value missing at the end, or no file: the
    // command line goes to TeX Live's extractbb unchanged, which answers it or says what is wrong.
    bool handOver = false;
};

ExtractbbCommand extractbbCommand(const std::vector<std::string>& arguments);

// Digits with an optional sign, as a page number after -p is written.
bool isPageNumber(std::string_view text);

}  // namespace zv::extractbb
