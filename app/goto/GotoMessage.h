// Going to a line of a source from outside the editor: `zuvevaraderi --goto FILE:LINE`, as a PDF
// viewer runs it when the user clicks in the PDF, hands the place to the running editor over the
// editor's own DDE service. This file holds the argument and the command text that carries it;
// nothing here needs Qt.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace zv {

// The service and topic a running editor answers.
inline constexpr const char* kGotoService = "ZuveVaraderi";
inline constexpr const char* kGotoTopic = "goto";

// A source file by its absolute path, and a line in it counted from 1.
struct GotoRequest {
    std::string file;
    int line = 0;

    friend bool operator==(const GotoRequest&, const GotoRequest&) = default;
};

// "FILE:LINE" as given on the command line, split at the last ':' so that a name may hold ':'.
// A relative FILE is taken from `currentDir`, and FILE is found as the file system finds it
// (resolvedPlaceFile: ".." after a link to a folder leads out of the folder the link names).
// nullopt when there is no ':', FILE is empty, or LINE is not a positive decimal number.
std::optional<GotoRequest> parseGotoArgument(std::string_view argument,
                                             std::string_view currentDir);

// The command text: "GOTO", a blank, the line in decimal, a line feed, then the file's bytes as
// they are (a name may hold blanks, quotes, line feeds or any other character but NUL).
std::string formatGotoCommand(const GotoRequest& request);
// nullopt for any other text, a line that is not positive, or a file that is not an absolute
// path or holds a NUL.
std::optional<GotoRequest> parseGotoCommand(std::string_view command);

}  // namespace zv
