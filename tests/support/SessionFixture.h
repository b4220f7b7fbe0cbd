// A session object on a fake platform, with helpers to read back what it did.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "session/TTeX_U.h"
#include "support/FakePlatform.h"

namespace zv::test {

struct SessionFixture {
    explicit SessionFixture(PathStyle style = PathStyle::Windows) : fake(style) {}

    // Creates the session (sending its first host message) and forgets what that did.
    TTeX& start() {
        tex = std::make_unique<TTeX>(fake.platform());
        forget();
        return *tex;
    }

    void forget() {
        fake.events.clear();
        fake.launches.clear();
        fake.hostMessages.clear();
        fake.boxes.clear();
        fake.ddeLog.clear();
        fake.frontCount = 0;
        fake.pumpCount = 0;
    }

    // Host texts as "code text".
    std::vector<std::string> hostLines() const {
        std::vector<std::string> out;
        for (const auto& [receiver, record] : fake.hostMessages) {
            out.push_back(std::to_string(record.code) + " " + hostText(record));
        }
        return out;
    }

    // Each launch as one command text: a shell open's program and parameters, else the command
    // line of the started or captured process.
    std::vector<std::string> commands() const {
        std::vector<std::string> out;
        for (const Launch& launch : fake.launches) {
            out.push_back(launch.kind == Launch::Kind::ShellOpen
                              ? launch.program + " " + launch.parameters
                              : launch.commandLine);
        }
        return out;
    }

    std::vector<std::string> boxTexts() const {
        std::vector<std::string> out;
        for (const auto& box : fake.boxes) {
            out.push_back(box.text);
        }
        return out;
    }

    FakePlatform fake;
    std::unique_ptr<TTeX> tex;
};

}  // namespace zv::test
