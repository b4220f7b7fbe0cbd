// The problems a TeX run wrote into its log, in the order it wrote them.
//
// Errors ("! message" with the "l.N" of TeX's context, or "FILE:N: message"), LaTeX, package and
// class warnings (continuation lines joined, "on input line N" taken as the line), over- and
// underfull boxes, undefined references and citations, requests to build again, and files that
// were not found. Each problem belongs to the file TeX was reading, followed through the log's
// parentheses; the text of messages, contexts and boxes (the user's own text) is never taken for
// parentheses. Logs broken at 79 characters and logs written unbroken read alike.
#pragma once

#include <string_view>
#include <vector>

#include "texlog/Problem.h"

namespace zv::texlog {

std::vector<Problem> parseTeXLog(std::string_view log, const FileTest& isFile = {});

}  // namespace zv::texlog
