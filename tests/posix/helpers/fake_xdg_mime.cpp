// Stands in for xdg-mime: `query filetype FILE` prints ZV_FAKE_MIME_TYPE, `query default TYPE`
// prints ZV_FAKE_MIME_DEFAULT when TYPE is ZV_FAKE_MIME_TYPE; an unset answer fails with
// status 1. With ZV_FAKE_MIME_HANG set it sleeps for a minute first.
#include <unistd.h>

#include <cstdlib>
#include <iostream>
#include <string>

int main(int argc, char** argv) {
    if (std::getenv("ZV_FAKE_MIME_HANG") != nullptr) {
        sleep(60);
    }
    const char* type = std::getenv("ZV_FAKE_MIME_TYPE");
    const char* entry = std::getenv("ZV_FAKE_MIME_DEFAULT");
    if (argc != 4 || std::string(argv[1]) != "query" || type == nullptr) {
        return 1;
    }
    if (std::string(argv[2]) == "filetype") {
        std::cout << type << "\n";
        return 0;
    }
    if (std::string(argv[2]) == "default" && entry != nullptr && argv[3] == std::string(type)) {
        std::cout << entry << "\n";
        return 0;
    }
    return 1;
}
