// The registry port on Linux: one small text file per hive (HKCU.ini, HKLM.ini) in a directory
// of the user's configuration, in the format RegistryFile describes.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "outside/Platform.h"

namespace zv {

class PosixRegistry : public Registry {
  public:
    // $XDG_CONFIG_HOME/zuvevaraderi/registry, or ~/.config/zuvevaraderi/registry.
    static std::string defaultDirectory();

    explicit PosixRegistry(std::string directory = defaultDirectory());

    std::optional<std::string> readString(Hive hive, const std::string& key,
                                          const std::string& value) override;
    // Creates the directory and the hive's file when missing and replaces the file atomically.
    bool writeDword(Hive hive, const std::string& key, const std::string& value,
                    std::uint32_t data) override;

    std::string hivePath(Hive hive) const;

  private:
    std::string directory_;
};

}  // namespace zv
