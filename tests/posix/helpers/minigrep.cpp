// Stands in for grep: `minigrep [-E] PATTERN FILE` prints the lines of FILE that contain
// PATTERN (with -E: that match it as an extended regular expression); status 1 when none does,
// 2 when FILE cannot be read.
#include <fstream>
#include <iostream>
#include <regex>
#include <string>

int main(int argc, char** argv) {
    const bool extended = argc == 4 && std::string(argv[1]) == "-E";
    if (argc != (extended ? 4 : 3)) {
        std::cerr << "usage: minigrep [-E] PATTERN FILE\n";
        return 2;
    }
    const std::string pattern = argv[extended ? 2 : 1];
    std::ifstream in(argv[extended ? 3 : 2]);
    if (!in) {
        std::cerr << "minigrep: cannot read " << argv[extended ? 3 : 2] << "\n";
        return 2;
    }
    const std::regex expression(extended ? pattern : std::string(), std::regex::extended);
    bool found = false;
    for (std::string line; std::getline(in, line);) {
        if (extended ? std::regex_search(line, expression)
                     : line.find(pattern) != std::string::npos) {
            std::cout << line << '\n';
            found = true;
        }
    }
    return found ? 0 : 1;
}
